// Where cycloid-trace writes: checked writes, pictures staged beside their targets, special
// files written in place.
#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace cycloid {

namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

TWriteError::TWriteError(const std::string& what, int error)
    : std::runtime_error("write error on " + what + ": " + Reason(error)) {}

void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free descriptor, which is this one; read-only, so that a write
      // to it fails as it did while it was closed.
      if (open("/dev/null", O_RDONLY) != fd) std::abort();
    }
  }
}

void WriteAll(int fd, std::string_view data, const std::string& what) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw TWriteError(what, errno);
    }
    if (written == 0) throw TWriteError(what, EIO);
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WriteAndClose(int fd, std::string_view data, const std::string& what) {
  try {
    WriteAll(fd, data, what);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) throw TWriteError(what, errno);
}

void WriteStandardOutput(std::string_view data) {
  WriteAll(STDOUT_FILENO, data, "standard output");
}

TOutputSet::~TOutputSet() { Discard(); }

std::string TOutputSet::What(const TOutput& output) const {
  if (output.Target.IsStandardOutput()) return "standard output";
  return output.Option + " file " + Quote(output.Target.Path);
}

std::string TOutputSet::Add(const std::string& option, const TPictureTarget& target) {
  TOutput output{option, target, "-", true, {}, {}, {}};
  if (!target.IsStandardOutput()) {
    const std::string& path = target.Path;
    const auto refuse = [&](int error) {
      return "cannot write " + What(output) + ": " + Reason(error);
    };
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return refuse(EISDIR);
      output.Identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
      // A device or a FIFO stays what it is and gets the picture; a regular file is replaced.
      output.InPlace = !S_ISREG(status.st_mode);
      if (output.InPlace && access(path.c_str(), W_OK) != 0) return refuse(errno);
      if (!output.InPlace) output.Destination = Canonical(path);
    } else if (errno != ENOENT) {
      return refuse(errno);
    } else {
      output.InPlace = false;
      output.Destination = path;
      output.Identity = Canonical(DirectoryOf(path)) + "/" + BaseOf(path);
    }
    if (!output.InPlace) {
      const std::string directory = DirectoryOf(output.Destination);
      if (stat(directory.c_str(), &status) != 0) return refuse(errno);
      if (!S_ISDIR(status.st_mode)) return refuse(ENOTDIR);
      if (access(directory.c_str(), W_OK | X_OK) != 0) return refuse(errno);
    }
  }
  m_outputs.push_back(std::move(output));
  return {};
}

std::string TOutputSet::Clash() const {
  for (std::size_t i = 0; i < m_outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < m_outputs.size(); ++j) {
      if (m_outputs[i].Identity != m_outputs[j].Identity) continue;
      if (m_outputs[i].Identity == "-") return "only one output can go to standard output";
      return m_outputs[i].Option + " and " + m_outputs[j].Option + " name the same file " +
             Quote(m_outputs[j].Target.Path);
    }
  }
  return {};
}

void TOutputSet::SetContents(const std::string& option, std::string contents) {
  for (TOutput& output : m_outputs)
    if (output.Option == option) output.Contents = std::move(contents);
}

void TOutputSet::Discard() {
  for (TOutput& output : m_outputs) {
    if (!output.Staged.empty()) unlink(output.Staged.c_str());
    output.Staged.clear();
  }
}

void TOutputSet::Commit() {
  try {
    const mode_t mask = umask(0);
    umask(mask);
    // Complete copies of the regular files first, beside their targets.
    for (TOutput& output : m_outputs) {
      if (output.InPlace) continue;
      const std::string& target = output.Destination;
      std::string staged = DirectoryOf(target) + "/." + BaseOf(target) + ".XXXXXX";
      const int fd = mkstemp(staged.data());
      if (fd < 0) throw TWriteError(What(output), errno);
      output.Staged = staged;
      fchmod(fd, 0666 & ~mask);
      WriteAndClose(fd, output.Contents, What(output));
    }
    // What cannot be taken back: standard output and special files.
    for (TOutput& output : m_outputs) {
      if (!output.InPlace) continue;
      if (output.Target.IsStandardOutput()) {
        WriteAll(STDOUT_FILENO, output.Contents, What(output));
        continue;
      }
      const int fd = open(output.Target.Path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) throw TWriteError(What(output), errno);
      WriteAndClose(fd, output.Contents, What(output));
    }
    // Every output is complete: the regular files replace their targets.
    for (TOutput& output : m_outputs) {
      if (output.Staged.empty()) continue;
      if (rename(output.Staged.c_str(), output.Destination.c_str()) != 0)
        throw TWriteError(What(output), errno);
      output.Staged.clear();
    }
  } catch (...) {
    Discard();
    throw;
  }
}

}  // namespace cycloid
