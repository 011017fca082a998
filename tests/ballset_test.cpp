// Tests of the ball set: the clock's step length, restart, tick and the floating-point guard.
#include "ballset.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "track.h"

namespace cycloid {
namespace {

// An ordinary afternoon: 2026-12-15 14:30 local time.
constexpr TDateTime Afternoon = 46371 + 14.5 / 24;

TDateTime Plus(TDateTime t, double ms) { return t + ms / MSecsPerDay; }

TEST(StepLength, FromElapsedMilliseconds) {
  struct Case {
    double ms;
    double dt;
  };
  const Case cases[] = {
      {0, 0},
      {30, 0.03},
      {999, 0.999},
      {59'999, 59.999},
      {60'000, 0},
      {61'500, 1.5},
      {3'600'000, 0},
      {-30, 0.03},
      {3'600'030, 0.03},        // clock put forward an hour between two ticks
      {30 - 3'600'000, 59.97},  // ... or back an hour: one long step
      {0.4, 0},
      {29.6, 0.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_DOUBLE_EQ(StepLength(Plus(Afternoon, c.ms) - Afternoon), c.dt);
  }
}

TEST(StepLength, HalvesRoundToEven) {
  // 2^-11 days is exactly 42187.5 ms and 3 * 2^-11 days exactly 126562.5 ms.
  EXPECT_EQ(ElapsedMilliseconds(std::ldexp(1.0, -11)), 42'188);
  EXPECT_EQ(ElapsedMilliseconds(3 * std::ldexp(1.0, -11)), 126'562);
  EXPECT_EQ(ElapsedMilliseconds(-3 * std::ldexp(1.0, -11)), -126'562);
  EXPECT_DOUBLE_EQ(StepLength(3 * std::ldexp(1.0, -11)), 6.562);
}

TEST(Now, IsTodayToTheMillisecond) {
  const TDateTime now = Now();
  EXPECT_GT(now, 46'000);  // after 2025-12-08
  const double ms = now * MSecsPerDay;
  EXPECT_NEAR(ms, std::nearbyint(ms), 0.01);
}

bool SameState(std::span<const TMass> a, std::span<const TMass> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TMass& p, const TMass& q) {
    return p.Y == q.Y && p.X == q.X && p.VY == q.VY && p.VX == q.VX && p.AY == q.AY &&
           p.AX == q.AX && p.OnTrack == q.OnTrack && p.Color == q.Color;
  });
}

// A ball set on a clock that only moves when the test moves it.
class BallSetTest : public testing::Test {
 protected:
  TDateTime time = Afternoon;
  TBallSet balls{[this] { return time; }};
};

TEST_F(BallSetTest, TickWithoutBallsOnlyReadsTheClock) {
  time = Plus(time, 30);
  EXPECT_FALSE(balls.Tick());
  EXPECT_EQ(balls.LastTime(), time);
  EXPECT_TRUE(balls.Masses().empty());
}

TEST_F(BallSetTest, CreateBallsRestsThemOnTheTrack) {
  balls.CreateBalls();
  EXPECT_EQ(balls.LastTime(), Afternoon);
  ASSERT_EQ(balls.Masses().size(), 4u);
  const double depths[] = {0, 3.0, 5.2, 6.5};
  const TColor colors[] = {0x800000, 0x0000FF, 0x008000, 0x00FFFF};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TMass& m = balls.Masses()[i];
    EXPECT_EQ(m.Y, depths[i]);
    EXPECT_EQ(m.X, TrackX(depths[i]));
    EXPECT_EQ(m.VY, 0);
    EXPECT_EQ(m.VX, 0);
    EXPECT_EQ(m.AY, 9.81);
    EXPECT_EQ(m.AX, 0);
    EXPECT_FALSE(m.OnTrack);
    EXPECT_EQ(m.Color, colors[i]);
  }
}

TEST_F(BallSetTest, TickAdvancesByTheMeasuredTime) {
  balls.CreateBalls();
  TBallSet reference{[] { return 0.0; }};
  reference.CreateBalls();

  time = Plus(time, 30);
  ASSERT_TRUE(balls.Tick());
  reference.Step(0.03);
  EXPECT_EQ(balls.Masses()[2].Y, reference.Masses()[2].Y);

  // Two ticks in the same millisecond: a step of 0, the balls are still advanced.
  ASSERT_TRUE(balls.Tick());
  reference.Step(0);
  EXPECT_EQ(balls.Masses()[1].VY, reference.Masses()[1].VY);
  EXPECT_NE(balls.Masses()[1].VY, 0);
}

// Every ball on the track, in flight within the scene, or on the floor.
void ExpectInTheScene(std::span<const TMass> masses) {
  for (const TMass& m : masses) {
    SCOPED_TRACE(testing::Message() << "ball at " << m.X << ", " << m.Y);
    EXPECT_GE(m.Y, 0);
    EXPECT_LE(m.Y, FloorY);
    EXPECT_LE(m.X, WallX);
  }
}

TEST_F(BallSetTest, APauseIsMadeUpInShortSteps) {
  // A long pause at any moment of the run (in flight, bouncing, at rest), and the clock set
  // back: the balls go on as if the ticks had come, and none leaves the scene.
  const double pauses[] = {100, 101, 2'000, 8'000, 45'000, 59'999, 300'030, -8'000, -3'600'000};
  for (const int ticksBefore : {30, 75, 120, 400}) {
    for (const double pause : pauses) {
      SCOPED_TRACE(testing::Message() << ticksBefore << " ticks, then a pause of " << pause);
      time = Afternoon;
      balls.CreateBalls();
      for (int i = 0; i < ticksBefore; ++i) {
        time = Plus(time, 30);
        balls.Tick();
      }
      TBallSet reference{[] { return 0.0; }};
      reference.CreateBalls();
      for (int i = 0; i < ticksBefore; ++i)
        reference.Step(0.03);
      // The time made up, in equal steps of at most one timer interval.
      const double dt = StepLength(pause / MSecsPerDay);
      const int pieces = dt > MaxTickStep ? static_cast<int>(std::ceil(dt / TickInterval)) : 1;
      for (int i = 0; i < pieces; ++i)
        reference.Step(dt / pieces);

      time = Plus(time, pause);
      ASSERT_TRUE(balls.Tick());
      EXPECT_TRUE(SameState(balls.Masses(), reference.Masses()));
      ExpectInTheScene(balls.Masses());
      for (int i = 0; i < 300; ++i) {
        time = Plus(time, 30);
        balls.Tick();
      }
      ExpectInTheScene(balls.Masses());
    }
  }
}

TEST_F(BallSetTest, AnOrdinaryTickIsOneStep) {
  // Up to a little over three timer intervals, a late tick is still one step, as it always was.
  for (const double ms : {30.0, 45.0, 99.0, 100.0}) {
    SCOPED_TRACE(ms);
    time = Afternoon;
    balls.CreateBalls();
    TBallSet reference{[] { return 0.0; }};
    reference.CreateBalls();
    time = Plus(time, ms);
    balls.Tick();
    reference.Step(ms / 1000);
    EXPECT_TRUE(SameState(balls.Masses(), reference.Masses()));
  }
}

TEST_F(BallSetTest, RestartKeepsTheClockAndTheTrackFlag) {
  balls.CreateBalls();
  for (int i = 0; i < 20; ++i) {
    time = Plus(time, 30);
    balls.Tick();
  }
  balls.Masses()[0].AY = 0;  // as after a finished fall
  const TDateTime lastTime = balls.LastTime();
  balls.Restart();
  EXPECT_EQ(balls.LastTime(), lastTime);
  for (const TMass& m : balls.Masses()) {
    EXPECT_EQ(m.X, TrackX(m.Y));
    EXPECT_EQ(m.VY, 0);
    EXPECT_EQ(m.AY, 9.81);
    EXPECT_TRUE(m.OnTrack);  // still on the track when the restart came
  }
  time = Plus(time, 30);
  balls.Tick();
  EXPECT_GT(balls.Masses()[3].VX, 0);  // the first step is projected along the track
}

// Overflow, invalid operations and divisions by zero stop the step with an error, and the step
// is taken back.
TEST(FloatingPointGuard, ThrowsNamingTheConditionAndKeepsTheBalls) {
  struct Case {
    const char* name;
    double vy;
    double ay;
    double dt;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"overflow", 1e308, 1e308, 10, "overflow"},
      {"infinity times zero", 0, inf, 0, "invalid operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBallSet balls([] { return 0.0; });
    balls.CreateBalls();
    balls.Step(0.03);
    balls.Masses()[2].VY = c.vy;
    balls.Masses()[2].AY = c.ay;
    const std::vector<TMass> before(balls.Masses().begin(), balls.Masses().end());
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        balls.Step(c.dt);
        ADD_FAILURE() << "no error";
      } catch (const FloatingPointError& error) {
        EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
      }
      EXPECT_TRUE(SameState(balls.Masses(), before));
    }
#ifdef FE_INVALID
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
#endif
  }
}

// Without the hardware's flags a step is judged by the values it leaves.
TEST(FloatingPointGuard, NonFiniteValuesNameTheirFault) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double TMass::*field;
    double value;
    int faults;
  };
  const Case cases[] = {
      {"finite", &TMass::X, 1e300, 0},
      {"depth overflows", &TMass::Y, inf, fpOverflow},
      {"speed overflows downward", &TMass::VX, -inf, fpOverflow},
      {"not a number", &TMass::VY, nan, fpInvalidOperation},
      {"acceleration", &TMass::AX, nan, fpInvalidOperation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMass masses[4];
    masses[3].*c.field = c.value;
    EXPECT_EQ(NonFiniteFaults(masses), c.faults);
  }
  TMass both[2];
  both[0].Y = inf;
  both[1].X = nan;
  EXPECT_EQ(NonFiniteFaults(both), fpOverflow | fpInvalidOperation);
  EXPECT_STREQ(FloatingPointError(fpOverflow | fpInvalidOperation).what(),
               "floating-point error: invalid operation, overflow");
}

}  // namespace
}  // namespace cycloid
