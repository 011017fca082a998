// Where cycloid-trace writes: standard output and picture files, every write checked, all
// outputs or none.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace cycloid {

/// A write that failed: what was being written and the system's reason.
class TWriteError : public std::runtime_error {
 public:
  TWriteError(const std::string& what, int error);
};

/// Keeps the standard streams from being taken over by files the tool opens: a closed one is
/// held by a descriptor that cannot be written, so that writing to it still fails.
void HoldClosedStandardStreams();

/// Whether `path` names the file standard output goes to (/dev/stdout, or the file it was
/// redirected to).
bool SameFileAsStandardOutput(const std::string& path);

/// Makes the signals that end the tool (interrupt, termination, hang-up, a broken pipe) remove
/// the files staged for a commit first; those the caller ignores stay ignored.
void RemoveStagedFilesOnSignals();

/// Writes all of `data` to descriptor `fd`; throws TWriteError naming `what`.
void WriteAll(int fd, std::string_view data, const std::string& what);

/// Writes all of `data` to descriptor `fd` and closes it; throws TWriteError naming `what`.
void WriteAndClose(int fd, std::string_view data, const std::string& what);

/// Writes `data` to standard output; throws TWriteError.
void WriteStandardOutput(std::string_view data);

/// Outputs that appear together or not at all. Each is checked when it is added, before any
/// work; Commit writes them all, and no file is replaced until every one is complete.
class TOutputSet {
 public:
  TOutputSet() = default;
  TOutputSet(const TOutputSet&) = delete;
  TOutputSet& operator=(const TOutputSet&) = delete;
  ~TOutputSet();

  /// Adds the target of `option`. Returns why it cannot be written (a usage error), or nothing.
  std::string Add(const std::string& option, const TPictureTarget& target);

  /// Why the outputs added so far cannot all be written (two of them name the same file, or
  /// standard output), or nothing.
  std::string Clash() const;

  /// Gives the output of `option` its contents.
  void SetContents(const std::string& option, std::string contents);

  /// Writes every output: regular files are written beside their targets and put in place only
  /// once all are complete; standard output and special files (devices, FIFOs) are written
  /// straight into. Throws TWriteError, and then no regular file has been touched.
  void Commit();

 private:
  struct TOutput {
    std::string Option;
    TPictureTarget Target;
    std::string Identity;           ///< the file it names, for telling two names of one file apart
    bool ToStandardOutput = false;  ///< "-", or another name of the same file
    bool InPlace = false;           ///< standard output or a special file: written straight into
    std::string Destination;        ///< the regular file it replaces, symbolic links followed
    mode_t Mode = 0;                ///< the permissions of the file it replaces; 0 for a new one
    std::string Contents;
    std::string Staged;  ///< the complete copy waiting to replace a regular file
  };
  std::string What(const TOutput& output) const;
  void Discard();

  std::vector<TOutput> m_outputs;
};

}  // namespace cycloid
