// Tests of the theory: damping rates, arc lengths, and the continuous motion's time to the
// bottom on every track, against closed forms and limits.
#include "theory.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "experiment.h"

namespace cycloid {
namespace {

constexpr TTrackShape Shapes[] = {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline};

TEST(Theory, DampingRateAndArcLength) {
  EXPECT_NEAR(DampingRate(0.99, 0.03), 0.33501, 1e-5);
  EXPECT_EQ(DampingRate(1, 0.03), 0);
  EXPECT_EQ(DampingRate(0.99, 0), 0);
  // From the cusp: half a cycloid's arch is 4 r; the circle's 60 degrees of radius 14; the
  // incline's straight line.
  EXPECT_NEAR(ArcLength(TTrack{TTrackShape::Cycloid}, 0), 14, 1e-12);
  EXPECT_NEAR(ArcLength(TTrack{TTrackShape::Circle}, 0), 14 * std::numbers::pi / 3, 1e-12);
  EXPECT_NEAR(ArcLength(TTrack{TTrackShape::Incline}, 0), std::hypot(7, 3.5 * std::numbers::pi),
              1e-12);
  for (const TTrackShape shape : Shapes)
    EXPECT_EQ(ArcLength(TTrack{shape}, 7), 0);
}

// The circle as a pendulum: 60 degrees from depth 0, none at the lowest point, none elsewhere.
TEST(Theory, TheCirclesReleaseAngle) {
  const TTrack circle{TTrackShape::Circle};
  EXPECT_NEAR(*ReleaseAngle(circle, 0), 60, 1e-12);
  EXPECT_NEAR(*ReleaseAngle(circle, 7 - 14 * (1 - std::cos(0.5))), 0.5 * 180 / M_PI, 1e-9);
  EXPECT_NEAR(*ReleaseAngle(circle, 7), 0, 1e-12);
  EXPECT_FALSE(ReleaseAngle(TTrack{}, 0));
  EXPECT_FALSE(ReleaseAngle(TTrack{TTrackShape::Incline}, 0));
}

// The swing's angle on both curved tracks, and the small-swing time it is measured against: the
// pendulum table's ratios are the exact theory's, undamped; damped, the cycloid's time is the
// small swing's from every depth.
TEST(Theory, SwingAngleAndThePendulumTable) {
  const TTrack circle{TTrackShape::Circle}, cycloid{TTrackShape::Cycloid};
  EXPECT_NEAR(*SwingAngle(cycloid, 0), 90, 1e-9);
  EXPECT_NEAR(*SwingAngle(cycloid, 7 - 3.5), 45, 1e-9);  // half the height: sin^2 = 1/2
  EXPECT_NEAR(*SwingAngle(cycloid, 7), 0, 1e-12);
  EXPECT_EQ(SwingAngle(circle, 1.5), ReleaseAngle(circle, 1.5));
  EXPECT_FALSE(SwingAngle(TTrack{TTrackShape::Incline}, 0));
  EXPECT_FALSE(SmallSwingTime(TTrack{TTrackShape::Incline}, 9.81, 0));
  EXPECT_TRUE(std::isinf(*SmallSwingTime(circle, 0, 0)));
  EXPECT_TRUE(std::isinf(*SmallSwingTime(circle, 9.81, 2 * std::sqrt(9.81 / 14))));
  const double small = *SmallSwingTime(circle, 9.81, 0);
  EXPECT_NEAR(small, std::numbers::pi / 2 * std::sqrt(14 / 9.81), 1e-12);
  for (const TPendulumTableRow& row : PendulumTable) {
    SCOPED_TRACE(row.Angle);
    const double depth = 7 - 14 * (1 - std::cos(row.Angle * std::numbers::pi / 180));
    EXPECT_NEAR(TimeToBottom(circle, depth, 9.81, 0) / small, row.Ratio, 5e-5);
    EXPECT_NEAR(TimeToBottom(circle, depth, 9.81, 1e-9) / small, row.Ratio, 5e-5);
  }
  for (const double depth : {0.0, 2.0, 6.5})
    EXPECT_NEAR(TimeToBottom(cycloid, depth, 9.81, 0.4), *SmallSwingTime(cycloid, 9.81, 0.4),
                1e-12);
}

TEST(Theory, DepthAtArcLengthUndoesArcLength) {
  for (const TTrackShape shape : Shapes) {
    const TTrack track{shape};
    SCOPED_TRACE(track.Name());
    for (const double y : {0.001, 1.0, 3.5, 6.0, 6.99, 7.0}) {
      // Rounding in the square roots and the arc cosine, on lengths of up to 14 m.
      EXPECT_NEAR(DepthAtArcLength(track, ArcLength(track, y)), y, 1e-9);
      EXPECT_NEAR(DepthAtArcLength(track, -ArcLength(track, y)), y, 1e-9);
    }
    EXPECT_EQ(DepthAtArcLength(track, ArcLength(track, 0) + 1), 0);
  }
}

// On the cycloid the damped time is one for every depth: 2.161 s at the demonstration's
// damping, 0.99 per 0.03 s step.
TEST(Theory, TheDampedCycloidIsStillTautochronous) {
  const double rate = DampingRate(0.99, 0.03);
  for (const double depth : {0.0, 1.0, 3.0, 5.2, 6.5, 6.99}) {
    SCOPED_TRACE(depth);
    EXPECT_NEAR(TimeToBottom(TTrack{}, depth, 9.81, rate), 2.1609, 5e-4);
  }
}

TEST(Theory, WithoutDampingTheClassicalTimes) {
  for (const TTrackShape shape : Shapes) {
    for (const double depth : {0.0, 2.0, 6.0}) {
      SCOPED_TRACE(testing::Message() << TTrack{shape}.Name() << " from " << depth);
      const double undamped = TTrack{shape}.DescentTime(depth, 9.81);
      EXPECT_EQ(TimeToBottom(TTrack{shape}, depth, 9.81, 0), undamped);
      // The integrator, with damping too weak to matter, meets the closed forms: its tolerance
      // is 1e-12 per step, so a few parts in 1e9 over a descent.
      EXPECT_NEAR(TimeToBottom(TTrack{shape}, depth, 9.81, 1e-12), undamped, 1e-8 * undamped);
    }
  }
}

// The damped incline has a closed form for the distance, s0 - a/K (t - (1 - e^-Kt) / K): the
// integrated time reaches its root.
TEST(Theory, TheDampedInclineMeetsItsClosedForm) {
  const TTrack incline{TTrackShape::Incline};
  const double rate = 0.8, depth = 1.5;
  const double time = TimeToBottom(incline, depth, 9.81, rate);
  const double along = 9.81 / std::hypot(1, InclineSlope);
  const double left =
      ArcLength(incline, depth) - along / rate * (time - (1 - std::exp(-rate * time)) / rate);
  EXPECT_NEAR(left, 0, 1e-9);
  EXPECT_GT(time, incline.DescentTime(depth, 9.81));
}

TEST(Theory, NoArrival) {
  constexpr double Never = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TimeToBottom(TTrack{}, 3, 0, 0), Never);
  // Critical damping and beyond: the ball creeps towards the bottom for ever.
  const double critical = 2 * std::sqrt(9.81 / 14);
  EXPECT_EQ(TimeToBottom(TTrack{TTrackShape::Cycloid}, 3, 9.81, critical), Never);
  EXPECT_EQ(TimeToBottom(TTrack{TTrackShape::Circle}, 3, 9.81, 2 * critical), Never);
  EXPECT_TRUE(std::isfinite(TimeToBottom(TTrack{TTrackShape::Incline}, 3, 9.81, 50)));
}

// The arc length over time: where it started at 0, and at the lowest point when the theory says
// the ball arrives.
TEST(Theory, ArcLengthOverTime) {
  for (const TTrackShape shape : Shapes) {
    for (const double rate : {0.0, 0.335}) {
      SCOPED_TRACE(testing::Message() << TTrack{shape}.Name() << " at " << rate << "/s");
      const TTrack track{shape};
      EXPECT_EQ(TheoryArcLength(track, 2, 9.81, rate, 0), ArcLength(track, 2));
      const double arrival = TimeToBottom(track, 2, 9.81, rate);
      EXPECT_NEAR(TheoryArcLength(track, 2, 9.81, rate, arrival), 0, 1e-8);
      EXPECT_GT(TheoryArcLength(track, 2, 9.81, rate, arrival * 0.9), 0);
    }
  }
}

// Heavy damping makes the motion stiff for the integrator: what it gives is bounded, and correct
// as far as it goes (the ball creeps towards the bottom, never past it).
TEST(Theory, StiffMotionIsBounded) {
  std::vector<double> times;
  for (int k = 0; k <= 2000; ++k)
    times.push_back(59.0 * 1000 * k / 2000);
  const std::vector<double> lengths =
      TheoryArcLengths(TTrack{TTrackShape::Circle}, 0, 9.81, 100, times);
  ASSERT_LE(lengths.size(), times.size());
  ASSERT_FALSE(lengths.empty());
  for (std::size_t i = 1; i < lengths.size(); ++i) {
    EXPECT_LE(lengths[i], lengths[i - 1] + 1e-9);
    EXPECT_GE(lengths[i], -1e-9);
  }
}

// The incline's V integrated a half at a time, where the pull is constant and the motion smooth
// (classical Runge-Kutta at a fixed step, each pass found by bisecting the length of the step
// that crossed): the passes its closed form is held to.
std::vector<double> IntegratedVPasses(double startDepth, double gravity, double rate,
                                      std::size_t count) {
  using TState = std::array<double, 2>;  // distance from the lowest point on its side, speed
  const double along = gravity / std::hypot(1, InclineSlope);
  const auto slope = [&](const TState& x) { return TState{x[1], -along - rate * x[1]}; };
  const auto step = [&](const TState& x, double h) {
    const auto plus = [](const TState& a, const TState& b, double f) {
      return TState{a[0] + f * b[0], a[1] + f * b[1]};
    };
    const TState k1 = slope(x), k2 = slope(plus(x, k1, h / 2)), k3 = slope(plus(x, k2, h / 2)),
                 k4 = slope(plus(x, k3, h));
    return TState{x[0] + h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]),
                  x[1] + h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1])};
  };
  constexpr double H = 1e-4;
  std::vector<double> passes;
  TState x{ArcLength(TTrack{TTrackShape::Incline}, startDepth), 0};
  // The time as the latest pass's and the whole steps since, which rounds once a step.
  double latest = 0;
  long long steps = 0;
  while (passes.size() < count) {
    TState next = step(x, H);
    if (next[0] > 0) {
      x = next;
      ++steps;
      continue;
    }
    double low = 0, high = H;
    for (int i = 0; i < 100; ++i) {
      const double middle = (low + high) / 2;
      (step(x, middle)[0] > 0 ? low : high) = middle;
    }
    next = step(x, high);
    latest += static_cast<double>(steps) * H + high;
    steps = 0;
    passes.push_back(latest);
    // Over the lowest point onto the other side, where the same pull brings it back.
    x = {-next[0], -next[1]};
  }
  return passes;
}

// The incline's passes in closed form against its motion integrated a side at a time: from the
// top, halfway and near the bottom, undamped, at the lab's damping, heavily damped and at a
// strong gravity; and its first pass the time to the bottom.
TEST(Theory, TheInclinesPassesInClosedForm) {
  struct Case {
    double Start, Gravity, Rate;
    std::size_t Passes;
  };
  const Case cases[] = {
      {0, 9.81, 0, 20},     {3, 9.81, 0.335, 60}, {6.5, 9.81, 0.335, 200},
      {5.2, 9.81, 0.8, 60}, {1, 3, 2, 60},        {0, 1000, 5, 60},
  };
  const TTrack incline{TTrackShape::Incline};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "from " << c.Start << " at " << c.Gravity << " m/s^2, " << c.Rate << "/s");
    TSwingPasses passes(incline, c.Start, c.Gravity, c.Rate);
    passes.Extend(c.Passes, 1'000'000);
    ASSERT_EQ(passes.Times().size(), c.Passes);
    EXPECT_EQ(passes.Times()[0], TimeToBottom(incline, c.Start, c.Gravity, c.Rate));
    const std::vector<double> integrated = IntegratedVPasses(c.Start, c.Gravity, c.Rate, c.Passes);
    for (std::size_t k = 0; k < c.Passes; ++k) {
      // The fixed step's error and its rounding, over up to a minute and a half of motion: a
      // few picoseconds.
      EXPECT_NEAR(passes.Times()[k], integrated[k], 1e-10) << k;
    }
    for (std::size_t k = 2; k < c.Passes; ++k) {
      const double half = passes.Times()[k] - passes.Times()[k - 1];
      const double before = passes.Times()[k - 1] - passes.Times()[k - 2];
      if (c.Rate == 0) {
        // Undamped, every half the same: down and up again as far, 2 sqrt(2 L / a).
        EXPECT_NEAR(half / before, 1, 1e-12) << k;
        EXPECT_NEAR(half, HalfPeriod(incline, ArcLength(incline, c.Start), c.Gravity, 0),
                    1e-12 * half)
            << k;
      } else {
        // Damped, the swing dies down and its halves shorten.
        EXPECT_LT(half, before) << k;
      }
    }
  }
}

// However a swing's passes are worked out, a piece at a time or all at once, they are the same
// to the last bit, on every track; a piece's work is bounded, and the passes stop where the
// theory has none.
TEST(Theory, SwingPassesInPieces) {
  for (const TTrackShape shape : Shapes) {
    for (const double rate : {0.0, 0.335}) {
      const TTrack track{shape};
      SCOPED_TRACE(testing::Message() << track.Name() << " at " << rate << "/s");
      const std::vector<double> whole = TheoryPasses(track, 2, 9.81, rate, 60);
      ASSERT_GE(whole.size(), 10u);
      TSwingPasses pieces(track, 2, 9.81, rate);
      while (pieces.Times().size() < whole.size()) {
        const std::size_t before = pieces.Times().size();
        const long long spent = pieces.Extend(whole.size(), 3);
        EXPECT_LE(spent, 3);
        EXPECT_GE(pieces.Times().size(), before);
        ASSERT_FALSE(pieces.Finished());
      }
      for (std::size_t k = 0; k < whole.size(); ++k)
        EXPECT_EQ(pieces.Times()[k], whole[k]) << k;
      for (std::size_t k = 1; k < whole.size(); ++k)
        EXPECT_GT(whole[k], whole[k - 1]) << k;
    }
  }
  for (const auto& [shape, start, gravity, rate] : {std::tuple{TTrackShape::Cycloid, 2.0, 0.0, 0.0},
                                                    {TTrackShape::Incline, 7.0, 9.81, 0.0},
                                                    {TTrackShape::Circle, 2.0, 9.81, 10.0},
                                                    {TTrackShape::Cycloid, 2.0, 9.81, 10.0}}) {
    SCOPED_TRACE(TTrack{shape}.Name());
    TSwingPasses none(TTrack{shape}, start, gravity, rate);
    EXPECT_TRUE(none.Finished());
    EXPECT_EQ(none.Extend(10, 100), 0);
    EXPECT_TRUE(none.Times().empty());
  }
}

}  // namespace
}  // namespace cycloid
