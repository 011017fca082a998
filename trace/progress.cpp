// The progress line of long work.
#include "progress.h"

#include <unistd.h>

#include <cstdio>

#include "output.h"

namespace cycloid {

TProgress::TProgress(std::string what, bool quiet)
    : m_what(std::move(what)),
      m_terminal(!quiet && isatty(STDERR_FILENO) == 1),
      m_start(TClock::now()) {}

TProgress::~TProgress() { Clear(); }

void TProgress::Rename(std::string what) { m_what = std::move(what); }

void TProgress::Update(long long done, long long total) {
  // The clock is read a few thousand times in all: a step takes well under a microsecond.
  if (!m_terminal || total <= 0 || done - m_checked < total / 4000) return;
  m_checked = done;
  const TClock::time_point now = TClock::now();
  const double elapsed = std::chrono::duration<double>(now - m_start).count();
  if (elapsed < 0.5 || (m_showing && now - m_shown < std::chrono::milliseconds(100))) return;
  const double fraction = static_cast<double>(done) / static_cast<double>(total);
  const double left = fraction > 0 ? elapsed * (1 - fraction) / fraction : 1e9;
  if (!m_showing && elapsed + left < 1) return;
  char line[160];
  if (left < 3600) {
    std::snprintf(line, sizeof line, "\rcycloid-trace: %s %3d%%, about %.0f s left\033[K",
                  m_what.c_str(), static_cast<int>(100 * fraction), left);
  } else {
    std::snprintf(line, sizeof line, "\rcycloid-trace: %s %3d%%\033[K", m_what.c_str(),
                  static_cast<int>(100 * fraction));
  }
  // A terminal that cannot be written to is no reason to stop the work.
  try {
    WriteAll(STDERR_FILENO, line, "standard error");
  } catch (const TWriteError&) {
    m_terminal = false;
  }
  m_showing = true;
  m_shown = now;
}

void TProgress::Clear() {
  if (!m_showing) return;
  m_showing = false;
  try {
    WriteAll(STDERR_FILENO, "\r\033[K", "standard error");
  } catch (const TWriteError&) {
  }
}

}  // namespace cycloid
