// The swing on a track's whole arch: passes through the lowest point against the theory's.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "experiment.h"
#include "run.h"
#include "theory.h"

namespace cycloid {
namespace {

struct TSwung {
  std::array<std::vector<double>, 4> Passes;  // seconds
  std::array<std::vector<double>, 4> Amplitudes;
  std::array<TMass, 4> Final;
};

TSwung Swing(TTrack track, std::array<double, 4> starts, double rate, double dt, long long steps) {
  TScenario scenario;
  scenario.Track = track;
  scenario.Starts = starts;
  scenario.Damping = FactorFromRate(rate, dt);
  scenario.Swing = true;
  TPassRecorder recorder;
  TSwung swung;
  RunSteps(scenario, dt, steps, [&](long long step, const TBallSet& balls) {
    recorder.Observe(step, balls);
    if (step == steps)
      for (std::size_t i = 0; i < 4; ++i)
        swung.Final[i] = balls.Masses()[i];
  });
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<long long>& passes = recorder.Passes()[i];
    for (const long long step : passes)
      swung.Passes[i].push_back(static_cast<double>(step) * dt);
    swung.Amplitudes[i] = recorder.Amplitudes()[i];
    // Fewer passes than the most kept: every one is kept, and the latest interval is theirs.
    EXPECT_EQ(recorder.Totals()[i], static_cast<long long>(passes.size()));
    if (passes.size() >= 2) {
      EXPECT_EQ(recorder.LatestInterval(i), passes.back() - passes[passes.size() - 2]);
    }
  }
  return swung;
}

// On the cycloid every ball passes the lowest point at the closed form's times, from any start,
// damped or not, within 0.2 % at a fine step, ten passes and more; and it never leaves the arch.
TEST(Swing, TheCycloidsPassesKeepTime) {
  struct Case {
    std::array<double, 4> Starts;
    double Rate;
    double Dt;
  };
  const Case cases[] = {
      {{0, 3, 5.2, 6.5}, 0.2, 0.0005},
      {{0.5, 2, 4, 6}, 0, 0.0005},
      {{1, 2.5, 4.5, 6.8}, 0.25, 0.001},
  };
  const TTrack cycloid{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rate);
    const long long steps = std::llround(40 / c.Dt);
    const TSwung swung = Swing(cycloid, c.Starts, c.Rate, c.Dt, steps);
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(c.Starts[i]);
      const std::vector<double> theory = TheoryPasses(cycloid, c.Starts[i], Gravity, c.Rate, 40);
      ASSERT_GE(theory.size(), 10u);
      ASSERT_GE(swung.Passes[i].size(), 10u);
      for (std::size_t k = 0; k < 10; ++k)
        EXPECT_NEAR(swung.Passes[i][k] / theory[k], 1, 0.002) << k;
      EXPECT_GE(swung.Final[i].Y, 0);
      EXPECT_LT(swung.Final[i].Y, LowestDepth);
    }
  }
}

// The circle's first half-periods follow the exact pendulum's for the swing's amplitude, and
// shrink as damping takes the swing; the incline's V its closed form.
TEST(Swing, TheCircleAndTheIncline) {
  const TTrack circle{TTrackShape::Circle};
  const TSwung undamped = Swing(circle, {0, 3, 5.2, 6.5}, 0, 0.0005, 40'000);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<double>& passes = undamped.Passes[i];
    ASSERT_GE(passes.size(), 3u);
    for (std::size_t k = 0; k + 1 < 3; ++k) {
      const double expected = HalfPeriod(circle, undamped.Amplitudes[i][k + 1], Gravity, 0);
      EXPECT_NEAR((passes[k + 1] - passes[k]) / expected, 1, 0.002) << i << " " << k;
    }
  }
  const TSwung damped = Swing(circle, {0, 3, 5.2, 6.5}, 0.3, 0.0005, 80'000);
  const std::vector<double>& passes = damped.Passes[0];
  ASSERT_GE(passes.size(), 8u);
  EXPECT_GT(passes[1] - passes[0], passes[7] - passes[6]);
  const std::vector<double> theory = TheoryPasses(circle, 0, Gravity, 0.3, 40);
  for (std::size_t k = 0; k < 8; ++k)
    EXPECT_NEAR(passes[k] / theory[k], 1, 0.002) << k;

  const TTrack incline{TTrackShape::Incline};
  const std::array<double, 4> starts{0, 3, 5.2, 6.5};
  const TSwung v = Swing(incline, starts, 0, 0.0005, 30'000);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<double> expected = TheoryPasses(incline, starts[i], Gravity, 0, 15);
    ASSERT_GE(v.Passes[i].size(), 3u);
    ASSERT_GE(expected.size(), 3u);
    // Undamped, the V's closed form: down in sqrt(2 L / a), then across and back in twice that.
    const double along = ArcLength(incline, starts[i]);
    const double down =
        std::sqrt(2 * along / (Gravity / std::sqrt(1 + InclineSlope * InclineSlope)));
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(v.Passes[i][k] / expected[k], 1, 0.003) << i << " " << k;
      EXPECT_NEAR(expected[k] / (down * static_cast<double>(2 * k + 1)), 1, 1e-9) << i << " " << k;
    }
  }
}

// However long the step, up to the longest a setting accepts, no ball ever has more energy than
// it started with, on every track, damped or not, under the usual gravity and the strongest:
// a step that would leave the arch is cut where the energy allows. Every ball stays on the
// arch, and a damped swing dies down.
TEST(Swing, NoStepGivesABallMoreEnergyThanItsStart) {
  const double longest = std::nextafter(settings::Dt.Range.High, 0.0);
  ASSERT_TRUE(settings::Dt.Range.Contains(longest));
  const double dts[] = {0.0005, 0.003, 0.03, 0.1, 0.3, 0.65, 0.75, 1, 2, 10, longest};
  const double dampings[] = {1, Damping, 0.5};
  for (const TTrackShape shape :
       {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
    for (const double gravity : {Gravity, settings::Gravity.Range.High}) {
      for (const double damping : dampings) {
        for (const double dt : dts) {
          SCOPED_TRACE(std::string(TTrack{shape}.Name()) + " g " + std::to_string(gravity) +
                       " damping " + std::to_string(damping) + " dt " + std::to_string(dt));
          TScenario scenario;
          scenario.Track = TTrack{shape};
          scenario.Gravity = gravity;
          scenario.Damping = damping;
          scenario.Swing = true;
          // A minute of swinging, and at least a couple of thousand steps.
          const long long steps = std::max(2000LL, std::min(std::llround(60 / dt), 120'000LL));
          // The sums' rounding: a few units in the last place of the largest energy, g 7 J/kg
          // (1.4e-14 J/kg at 9.81 m/s^2); the step's error even at the finest step is billions of
          // times more.
          const double tolerance = 1e-13 * gravity * LowestDepth;
          std::array<double, 4> start{}, worst{}, end{};
          worst.fill(-INFINITY);
          bool onArch = true;
          RunSteps(scenario, dt, steps, [&](long long step, const TBallSet& balls) {
            for (std::size_t i = 0; i < 4; ++i) {
              const TMass& m = balls.Masses()[i];
              const double energy = EnergyPerKg(m, gravity).Total();
              if (step == 0) start[i] = energy;
              worst[i] = std::max(worst[i], energy - start[i]);
              end[i] = energy;
              onArch = onArch && m.Y >= 0 && m.Y < LowestDepth;
            }
          });
          for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LE(worst[i], tolerance) << "ball " << i << " from " << start[i] << " J/kg";
            // Damped, a swing of long steps, cut short by the arch, dies down all the same: its
            // 2000 steps take at least 1 - 0.99^4000 of the energy.
            if (damping < 1 && steps == 2000) {
              EXPECT_LT(end[i], start[i] / 2) << "ball " << i;
            }
          }
          EXPECT_TRUE(onArch);
        }
      }
    }
  }
}

}  // namespace
}  // namespace cycloid
