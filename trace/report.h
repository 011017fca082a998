// The trace tool's outputs: the CSV trace and the summary table.
#pragma once

#include <string>
#include <vector>

#include "ballset.h"
#include "experiment.h"
#include "options.h"
#include "run.h"
#include "sweep.h"

namespace cycloid {

/// Writes CSV rows to standard output through a large buffer; the format is read by scripts and
/// must not change. Every write is checked: Write and Flush throw TWriteError.
class TCsvWriter {
 public:
  explicit TCsvWriter(double dt);
  void Write(long long step, const TBallSet& balls);
  void Flush();

 private:
  double m_dt;
  std::string m_buffer;
};

/// The readable table of a finished run, with the arrival spread and the classical descent time.
std::string FormatSummary(const TTraceOptions& options, const std::array<TBallEvents, 4>& events);

/// The readable table of a swing on each track's whole arch: every ball's passes through the
/// lowest point and the times between them beside the theory's, and per track the largest
/// differences.
std::string FormatSwingSummary(const TTraceOptions& options, const std::vector<TSwingRun>& runs);

/// The readable table of a sweep: per track, how many arrived, the spread of their times and
/// the worst relative difference from the undamped theory.
std::string FormatSweepSummary(const TTraceOptions& options, const std::vector<double>& starts,
                               const std::vector<TSweepResult>& sweeps);

}  // namespace cycloid
