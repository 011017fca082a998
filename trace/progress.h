// A progress line on a terminal for long work: what is being done, how far it got, how long is
// left.
#pragma once

#include <chrono>
#include <string>

namespace cycloid {

/// Shows, while standard error is a terminal, one line that it rewrites in place: what, percent
/// done and the time left. It appears only once the work has gone on for half a second and looks
/// like taking more than a second, at most ten times a second, and is wiped when done.
class TProgress {
 public:
  explicit TProgress(std::string what, bool quiet = false);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  /// `done` of `total` units of work are done. Cheap enough to call for every step.
  void Update(long long done, long long total);
  /// Goes on to the next part of the work under a new name.
  void Rename(std::string what);
  /// Wipes the line, if one is shown.
  void Clear();

 private:
  using TClock = std::chrono::steady_clock;

  std::string m_what;
  bool m_terminal;
  TClock::time_point m_start;
  TClock::time_point m_shown{};  ///< when the line was last written
  bool m_showing = false;
  long long m_checked = 0;  ///< the work done when the clock was last read
};

}  // namespace cycloid
