// Where cycloid-trace writes: checked writes, pictures staged beside their targets, special
// files written in place.
#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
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

// Standard output was closed when the tool started (and is held by a read-only /dev/null).
bool StandardOutputClosed = false;

// The files being staged, for the signal handler to remove: fixed buffers, since a handler may
// call nothing that allocates.
constexpr std::size_t MaxStaged = 8;
char StagedPaths[MaxStaged][PATH_MAX];
volatile sig_atomic_t StagedCount = 0;

void RemoveStagedAndDie(int signal) {
  for (sig_atomic_t i = 0; i < StagedCount; ++i)
    if (StagedPaths[i][0] != '\0') unlink(StagedPaths[i]);
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// Blocks the signals that end a run while the list of staged files changes.
class TSignalsBlocked {
 public:
  TSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals)
      sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &m_before);
  }
  ~TSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
  TSignalsBlocked(const TSignalsBlocked&) = delete;
  TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

  static constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

 private:
  sigset_t m_before;
};

// A staged file's name, made and noted for the signal handler at once.
int MakeStaged(std::string& path) {
  const TSignalsBlocked blocked;
  if (StagedCount >= static_cast<sig_atomic_t>(MaxStaged) || path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = mkstemp(path.data());
  if (fd < 0) return -1;
  std::memcpy(StagedPaths[StagedCount], path.c_str(), path.size() + 1);
  StagedCount = StagedCount + 1;
  return fd;
}

// Forgets a staged file once it is renamed or removed.
void ForgetStaged(const std::string& path) {
  const TSignalsBlocked blocked;
  for (sig_atomic_t i = 0; i < StagedCount; ++i)
    if (path == StagedPaths[i]) StagedPaths[i][0] = '\0';
}

}  // namespace

bool SameFileAsStandardOutput(const std::string& path) {
  if (StandardOutputClosed) {
    // Its stand-in is /dev/null, which other names may mean for themselves.
    return path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
  }
  struct stat file {
  }, out{};
  return stat(path.c_str(), &file) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
         file.st_dev == out.st_dev && file.st_ino == out.st_ino;
}

void RemoveStagedFilesOnSignals() {
  for (const int signal : TSignalsBlocked::EndingSignals) {
    struct sigaction action {
    }, before{};
    sigaction(signal, nullptr, &before);
    // A signal the caller chose to ignore (nohup, a shell's trap '' PIPE) stays ignored.
    if (before.sa_handler == SIG_IGN) continue;
    action.sa_handler = RemoveStagedAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

TWriteError::TWriteError(const std::string& what, int error)
    : std::runtime_error("write error on " + what + ": " + Reason(error)) {}

void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free descriptor, which is this one; read-only, so that a write
      // to it fails as it did while it was closed.
      if (open("/dev/null", O_RDONLY) != fd) std::abort();
      if (fd == STDOUT_FILENO) StandardOutputClosed = true;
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
  if (output.ToStandardOutput) return "standard output";
  return output.Option + " file " + Quote(output.Target.Path);
}

std::string TOutputSet::Add(const std::string& option, const TPictureTarget& target) {
  TOutput output{option, target, "-", true, true, {}, 0, {}, {}};
  // Standard output by another name (/dev/stdout, say) is standard output.
  if (!target.IsStandardOutput() && !SameFileAsStandardOutput(target.Path)) {
    output.ToStandardOutput = false;
    const std::string& path = target.Path;
    const auto refuse = [&](int error) {
      return "cannot write " + What(output) + ": " + Reason(error);
    };
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) return refuse(EISDIR);
      output.Identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
      // A device or a FIFO stays what it is and gets the picture; a regular file is replaced,
      // but only where the user may write it, and it keeps its permissions.
      output.InPlace = !S_ISREG(status.st_mode);
      if (access(path.c_str(), W_OK) != 0) return refuse(errno);
      if (!output.InPlace) {
        output.Destination = Canonical(path);
        output.Mode = status.st_mode & 07777;
      }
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
    if (output.Staged.empty()) continue;
    unlink(output.Staged.c_str());
    ForgetStaged(output.Staged);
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
      const int fd = MakeStaged(staged);
      if (fd < 0) throw TWriteError(What(output), errno);
      output.Staged = staged;
      fchmod(fd, output.Mode != 0 ? output.Mode : 0666 & ~mask);
      WriteAndClose(fd, output.Contents, What(output));
    }
    // What cannot be taken back: standard output and special files.
    for (TOutput& output : m_outputs) {
      if (!output.InPlace) continue;
      if (output.ToStandardOutput) {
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
      ForgetStaged(output.Staged);
      output.Staged.clear();
    }
  } catch (...) {
    Discard();
    throw;
  }
}

}  // namespace cycloid
