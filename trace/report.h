// The trace tool's outputs: the CSV trace and the summary table.
#pragma once

#include <string>
#include <vector>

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

/// One track's sweep: the step each start depth arrived on, -1 for never.
struct TSweepResult {
  TTrack Track;
  std::vector<long long> Steps;
};

/// The sweep as CSV: track,start_depth,arrival_step,arrival_time, numbers in their shortest form
/// and an empty arrival for a ball that did not arrive.
std::string FormatSweepCsv(const TTraceOptions& options, const std::vector<double>& starts,
                           const std::vector<TSweepResult>& sweeps);

/// The readable table of a sweep: per track, how many arrived, the spread of their times and
/// the worst relative difference from the undamped theory.
std::string FormatSweepSummary(const TTraceOptions& options, const std::vector<double>& starts,
                               const std::vector<TSweepResult>& sweeps);

}  // namespace cycloid
