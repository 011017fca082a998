// The trace tool's outputs: the CSV trace and the summary table.
#pragma once

#include <string>

#include "ballset.h"
#include "options.h"
#include "run.h"

namespace cycloid {

/// Writes CSV rows to standard output through a large buffer; the format is read by scripts and
/// must not change. Every write is checked: Write and Flush throw TWriteError.
class TCsvWriter {
 public:
  explicit TCsvWriter(double dt);
  void Write(long long step, const TBallSet& balls);
  void Flush();

 private:
  void Number(double value);
  void Whole(long long value);

  double m_dt;
  std::string m_buffer;
};

/// The readable table of a finished run, with the arrival spread and the classical descent time.
std::string FormatSummary(const TTraceOptions& options, const std::array<TBallEvents, 4>& events);

/// Descent time of an undamped ball on the cycloid, pi * sqrt(r / g), seconds.
double DescentTime(double gravity);

}  // namespace cycloid
