// A run of the four balls at a fixed step length, and what each ball did during it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ballset.h"

namespace cycloid {

/// A floating-point error during a run, with the step it happened in.
class RunError : public std::runtime_error {
 public:
  RunError(long long step, const FloatingPointError& error);
};

/// Restarts the balls of `scenario` and calls `observe` with step 0 (the state right after the
/// restart), then advances them `steps` times by dt, calling `observe` after each step.
/// Throws RunError.
void RunSteps(const TScenario& scenario, double dt, long long steps,
              const std::function<void(long long step, const TBallSet& balls)>& observe);

/// What one ball did during a run; a step of -1 means it never happened.
struct TBallEvents {
  long long ArrivalStep = -1;  ///< the first step that took it to the lowest point's depth or past
  double ArrivalX = 0;         ///< its horizontal position then, track units
  long long FirstFloorStep = -1;  ///< the step of its first floor bounce
  int FloorBounces = 0;
  int WallBounces = 0;
  long long RestStep = -1;  ///< the step a floor bounce ended its fall
  TMass Final;              ///< its state after the last step
};

/// Watches a run step by step and notes each ball's events.
class TEventRecorder {
 public:
  void Observe(long long step, const TBallSet& balls);
  const std::array<TBallEvents, 4>& Events() const { return m_events; }

 private:
  std::array<TMass, 4> m_previous{};
  std::array<TBallEvents, 4> m_events{};
};

/// Watches a swing step by step: each ball's passes through the lowest point and, between them,
/// how far it swung out. A swing that dies down in a V may pass ever more often: the first
/// MaxPassesKept passes of each ball are kept, the rest counted.
class TPassRecorder {
 public:
  static constexpr std::size_t MaxPassesKept = 100'000;

  void Observe(long long step, const TBallSet& balls);
  /// Each ball's first passes: the steps that took it to the other side of the lowest point.
  const std::array<std::vector<long long>, 4>& Passes() const { return m_passes; }
  /// Each ball's amplitudes, arc length in m, for the passes kept: before its first pass its
  /// start's, then the farthest it swung out between one pass and the next (the last one while
  /// it still swings).
  const std::array<std::vector<double>, 4>& Amplitudes() const { return m_amplitudes; }
  /// How many passes each ball made in all.
  const std::array<long long, 4>& Totals() const { return m_totals; }
  /// Each ball's latest time between two passes, in steps; none before its second pass.
  std::optional<long long> LatestInterval(std::size_t ball) const;

 private:
  std::array<bool, 4> m_right{};
  std::array<std::vector<long long>, 4> m_passes;
  std::array<std::vector<double>, 4> m_amplitudes;
  std::array<long long, 4> m_totals{};
  std::array<std::array<long long, 2>, 4> m_latest{};  ///< the last two passes' steps
};

/// Where a ball whose fall has ended stops rolling, track units, when it is advanced on alone by
/// dt per step; none while it still falls or when nothing slows it down.
std::optional<double> RestingX(TMass mass, double dt, double damping);

}  // namespace cycloid
