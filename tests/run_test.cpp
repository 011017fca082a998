// Whole runs at a constant step: the figures a run must reproduce, and its bounds.
#include "run.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "track.h"

namespace cycloid {
namespace {

struct RunResult {
  std::array<TBallEvents, 4> events;
  bool allOnTrackAfterStepOne = false;
  double maxLeftDepth = 0;  // how far past the lowest point a ball was when it left
};

RunResult RunAt(double dt, long long steps, const TScenario& scenario = {}) {
  RunResult result;
  TEventRecorder recorder;
  RunSteps(scenario, dt, steps, [&](long long step, const TBallSet& balls) {
    recorder.Observe(step, balls);
    if (step == 1) {
      result.allOnTrackAfterStepOne = true;
      for (const TMass& m : balls.Masses())
        result.allOnTrackAfterStepOne &= m.OnTrack;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (recorder.Events()[i].ArrivalStep == step) {
        result.maxLeftDepth = std::max(result.maxLeftDepth, balls.Masses()[i].Y);
      }
    }
  });
  result.events = recorder.Events();
  return result;
}

TEST(GoldenRun, AtThirtyMilliseconds) {
  const RunResult run = RunAt(0.03, 300);
  EXPECT_TRUE(run.allOnTrackAfterStepOne);
  EXPECT_LT(run.maxLeftDepth, 7.003);
  // Where the balls come to rest on the floor, to the figures' two decimals.
  const double restX[] = {6.14, 9.63, 13.23, 16.72};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TBallEvents& e = run.events[i];
    EXPECT_EQ(e.ArrivalStep, 70);
    EXPECT_GE(e.ArrivalX, 10.92);
    EXPECT_LE(e.ArrivalX, 11.01);
    EXPECT_GE(e.FirstFloorStep, 108);
    EXPECT_LE(e.FirstFloorStep, 109);
    EXPECT_EQ(e.FloorBounces, 6);
    EXPECT_GE(e.RestStep, 204);
    EXPECT_LE(e.RestStep, 205);
    const std::optional<double> rest = RestingX(e.Final, 0.03, Damping);
    ASSERT_TRUE(rest);
    EXPECT_NEAR(*rest, restX[i], 0.005);
  }
}

TEST(GoldenRun, AllBallsLeaveTheTrackTogether) {
  struct Case {
    double dt;
    long long step;
  };
  const Case cases[] = {{0.016, 155}, {0.02, 115}, {0.03, 70}, {0.04, 50}, {0.05, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    const RunResult run = RunAt(c.dt, c.step + 1);
    for (const TBallEvents& e : run.events)
      EXPECT_EQ(e.ArrivalStep, c.step);
  }
}

TEST(GoldenRun, LongStepsBounceForEver) {
  const double dt = 0.05;
  int caughtAtZero = 0;
  double lastBounceSpeed = 0;
  TMass previous[4];
  RunSteps({}, dt, 2000, [&](long long step, const TBallSet& balls) {
    for (std::size_t i = 0; i < 4; ++i) {
      const TMass& m = balls.Masses()[i];
      if (step > 1000 && previous[i].Y > FloorY) lastBounceSpeed = std::abs(m.VY);
      previous[i] = m;
    }
  });
  for (const TMass& m : previous) {
    EXPECT_EQ(m.AY, Gravity);  // the fall never ends
    if (m.X == 0) ++caughtAtZero;
  }
  EXPECT_EQ(caughtAtZero, 2);
  EXPECT_NEAR(lastBounceSpeed, 1.09, 0.01);
}

TEST(GoldenRun, RestartAfterAFinishedRunRepeatsIt) {
  std::vector<double> first;
  std::vector<double> second;
  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  for (auto* out : {&first, &second}) {
    for (int step = 0; step < 400; ++step) {
      balls.Step(0.03);
      for (const TMass& m : balls.Masses())
        out->insert(out->end(), {m.Y, m.X, m.VY, m.VX});
    }
    balls.Restart();
  }
  EXPECT_EQ(first, second);
}

TEST(GoldenRun, RestartWhileOnTheTrackChangesLittle) {
  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  for (int step = 0; step < 30; ++step)
    balls.Step(0.03);
  balls.Restart();
  TEventRecorder recorder;
  recorder.Observe(0, balls);
  for (int step = 1; step <= 300; ++step) {
    balls.Step(0.03);
    recorder.Observe(step, balls);
  }
  const double restX[] = {6.14, 9.63, 13.23, 16.72};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recorder.Events()[i].ArrivalStep, 70);
    // A few hundredths of a unit from a fresh run.
    EXPECT_NEAR(*RestingX(recorder.Events()[i].Final, 0.03, Damping), restX[i], 0.05);
  }
}

// Any sequence of step lengths the clock can produce keeps every value finite and bounded, on
// every track.
TEST(RandomSteps, StayFiniteAndBounded) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> stepLength(0, 60);
  std::uniform_int_distribution<int> percent(0, 99);
  for (const TTrackShape shape :
       {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
    TScenario scenario;
    scenario.Track = TTrack{shape};
    SCOPED_TRACE(scenario.Track.Name());
    for (int sequence = 0; sequence < 10; ++sequence) {
      TBallSet balls([] { return 0.0; }, scenario);
      balls.CreateBalls();
      for (int step = 0; step < 2000; ++step) {
        if (percent(random) == 0) balls.Restart();
        // Short steps as well as long ones, so that balls also run the track.
        const double dt = percent(random) < 50 ? stepLength(random) : stepLength(random) / 1000;
        ASSERT_NO_THROW(balls.Step(dt)) << "sequence " << sequence << " step " << step;
        for (const TMass& m : balls.Masses()) {
          for (const double v : {m.Y, m.X, m.VY, m.VX, m.AY}) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LT(std::abs(v), 2e5);
          }
        }
      }
    }
  }
}

TEST(RunSteps, NamesTheStepOfAFloatingPointError) {
  TScenario scenario;
  scenario.Gravity = 1e308;  // the first step's velocity overflows
  int observed = 0;
  try {
    RunSteps(scenario, 10, 5, [&](long long, const TBallSet&) { ++observed; });
    ADD_FAILURE() << "no error";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "floating-point error: overflow in step 1");
  }
  EXPECT_EQ(observed, 1);  // the restart only: no step with broken values is passed on
}

TEST(Scenario, StartsGravityAndDampingAreUsed) {
  TScenario scenario;
  scenario.Starts = {1, 2, 4, 6.9};
  scenario.Damping = 1;
  const RunResult run = RunAt(0.0005, 4000, scenario);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(run.events[i].ArrivalStep, 0);
    // Within half a percent of the tautochrone's descent time pi * sqrt(r / g).
    const double arrival = static_cast<double>(run.events[i].ArrivalStep) * 0.0005;
    EXPECT_NEAR(arrival / (std::numbers::pi * std::sqrt(3.5 / 9.81)), 1, 0.005);
  }
}

}  // namespace
}  // namespace cycloid
