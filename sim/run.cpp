// A run of the four balls at a fixed step length, and its events.
#include "run.h"

#include <cmath>
#include <string>

#include "theory.h"
#include "track.h"

namespace cycloid {

RunError::RunError(long long step, const FloatingPointError& error)
    : std::runtime_error(std::string(error.what()) + " in step " + std::to_string(step)) {}

void RunSteps(const TScenario& scenario, double dt, long long steps,
              const std::function<void(long long step, const TBallSet& balls)>& observe) {
  // The run is driven by step count, not by time: the clock is never read for a step length.
  TBallSet balls([] { return TDateTime{0}; }, scenario);
  balls.CreateBalls();
  observe(0, balls);
  for (long long step = 1; step <= steps; ++step) {
    try {
      balls.Step(dt);
    } catch (const FloatingPointError& error) {
      throw RunError(step, error);
    }
    observe(step, balls);
  }
}

void TEventRecorder::Observe(long long step, const TBallSet& balls) {
  const auto masses = balls.Masses();
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    const TMass& before = m_previous[i];
    const TMass& now = masses[i];
    TBallEvents& events = m_events[i];
    if (step > 0) {
      // The floor and wall tests of a step look at the position the previous step left.
      if (before.Y > FloorY) {
        ++events.FloorBounces;
        if (events.FirstFloorStep < 0) events.FirstFloorStep = step;
      }
      if (before.X > WallX) ++events.WallBounces;
      // Balls start above the lowest point; the first step that takes one to its depth is the
      // one it leaves the track on (or, crawling under strong damping, falls past its end).
      // In a swing the lowest point is reached where the ball passes it.
      const TTrack& track = balls.Scenario().Track;
      const bool reached = balls.Scenario().Swing ? now.X > track.LowestX() : now.Y >= LowestDepth;
      if (events.ArrivalStep < 0 && reached) {
        events.ArrivalStep = step;
        events.ArrivalX = now.X;
      }
      if (events.RestStep < 0 && before.AY != 0 && now.AY == 0) events.RestStep = step;
    }
    events.Final = now;
    m_previous[i] = now;
  }
}

void TPassRecorder::Observe(long long step, const TBallSet& balls) {
  const auto masses = balls.Masses();
  const TTrack& track = balls.Scenario().Track;
  const double lowest = track.LowestX();
  for (std::size_t i = 0; i < masses.size() && i < m_passes.size(); ++i) {
    const TMass& mass = masses[i];
    const bool right = mass.X > lowest;
    const double along = ArcLength(track, std::min(mass.Y, LowestDepth));
    if (step == 0) {
      m_right[i] = right;
      m_passes[i].clear();
      m_amplitudes[i] = {along};
      m_totals[i] = 0;
      continue;
    }
    const bool kept = m_passes[i].size() < MaxPassesKept;
    if (right != m_right[i]) {
      m_right[i] = right;
      m_latest[i] = {m_latest[i][1], step};
      ++m_totals[i];
      if (kept) {
        m_passes[i].push_back(step);
        m_amplitudes[i].push_back(0);
      }
    }
    if (kept) m_amplitudes[i].back() = std::max(m_amplitudes[i].back(), along);
  }
}

std::optional<long long> TPassRecorder::LatestInterval(std::size_t ball) const {
  if (m_totals.at(ball) < 2) return std::nullopt;
  return m_latest[ball][1] - m_latest[ball][0];
}

std::optional<double> RestingX(TMass mass, double dt, double damping) {
  // Once its fall has ended a ball only rolls, its speed shrinking by the damping factor each
  // step; follow it until what is left of its travel no longer shows.
  if (mass.AY != 0 || mass.Y != FloorY) return std::nullopt;
  constexpr long long MaxSteps = 10'000'000;
  for (long long step = 0; step < MaxSteps; ++step) {
    if (std::abs(mass.VX) * dt < 1e-12) return mass.X;
    mass.Advance(dt, damping);
  }
  return std::nullopt;
}

}  // namespace cycloid
