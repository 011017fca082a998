// The isochrony experiment: one ball at a time, released from many depths, timed to the bottom.
#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "ballset.h"
#include "track.h"

namespace cycloid {

/// What a sweep runs: each start alone on one track, with one step length and one physics.
struct TSweep {
  TTrack Track;
  double Dt = 0.03;          ///< seconds per step
  long long MaxSteps = 300;  ///< a ball that has not arrived by then never does
  double Gravity = cycloid::Gravity;
  double Damping = cycloid::Damping;  ///< velocity factor per step
};

/// A floating-point error in one of the sweep's runs, naming the start depth and the step.
class SweepError : public std::runtime_error {
 public:
  SweepError(double startDepth, long long step, const FloatingPointError& error);
};

/// The step on which a ball released at rest at `startDepth` first reaches the track's lowest
/// depth, 7; -1 when it does not within the sweep's steps. Throws SweepError.
long long ArrivalStep(const TSweep& sweep, double startDepth);

/// ArrivalStep for every start depth, in their order, spread over `threads` threads (0: one per
/// core; always one in the web page, which has no threads). The result does not depend on the
/// number of threads. Throws SweepError: the one of the first start depth, in their order, whose
/// run failed. `onProgress`, where given, is called on the caller's thread with the number of start
/// depths done so far.
std::vector<long long> ArrivalSteps(const TSweep& sweep, std::span<const double> startDepths,
                                    unsigned threads = 0,
                                    const std::function<void(std::size_t done)>& onProgress = {});

/// One track's sweep: the step each start depth arrived on, -1 for never.
struct TSweepResult {
  TTrack Track;
  std::vector<long long> Steps;
};

/// `count` depths spread evenly over [from, to): from, from + (to - from) / count, ...
std::vector<double> EvenDepths(double from, double to, int count);

}  // namespace cycloid
