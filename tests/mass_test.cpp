// Tests of one ball's step: guidance, floor, wall, move and contact.
#include "mass.h"

#include <gtest/gtest.h>

#include "track.h"

namespace cycloid {
namespace {

TEST(Advance, NewBallIsAllZero) {
  const TMass mass;
  EXPECT_EQ(mass.Y, 0);
  EXPECT_EQ(mass.X, 0);
  EXPECT_EQ(mass.VY, 0);
  EXPECT_EQ(mass.VX, 0);
  EXPECT_EQ(mass.AY, 0);
  EXPECT_EQ(mass.AX, 0);
  EXPECT_FALSE(mass.OnTrack);
  EXPECT_EQ(mass.Color, 0u);
}

TEST(Advance, BallAtTheCuspDropsStraightDownThenFollowsTheCurve) {
  TMass mass;
  mass.OnTrack = true;
  mass.AY = Gravity;

  mass.Advance(0.03);
  // The step adds AY * dt to the speed before damping it, and Y then moves by the new speed:
  // 0.2943 becomes 0.291357, so Y ends at 0.00874071.
  EXPECT_DOUBLE_EQ(mass.VY, 9.81 * 0.03 * 0.99);
  EXPECT_EQ(mass.VX, 0);  // the tangent at the cusp is (1, 0)
  EXPECT_DOUBLE_EQ(mass.Y, mass.VY * 0.03);
  EXPECT_TRUE(mass.OnTrack);
  EXPECT_EQ(mass.X, TrackX(mass.Y));

  mass.Advance(0.03);
  // The second step starts below the cusp, where the tangent has an X part, so guidance turns some
  // of the fall into VX.
  EXPECT_GT(mass.VX, 0);
  EXPECT_TRUE(mass.OnTrack);
  EXPECT_EQ(mass.X, TrackX(mass.Y));
}

// One step of a single ball from a given state, with the state it must end in.
struct StepCase {
  const char* name;
  TMass before;
  double dt;
  TMass after;
};

// Y comes before X in both pairs, and swapped arguments would still compile; AX and Color stay
// zero.
TMass Ball(double y, double x, double vy, double vx, double ay, bool onTrack) {
  TMass mass;
  mass.Y = y;
  mass.X = x;
  mass.VY = vy;
  mass.VX = vx;
  mass.AY = ay;
  mass.OnTrack = onTrack;
  return mass;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in StepCase's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class AdvanceStep : public testing::TestWithParam<StepCase> {};

TEST_P(AdvanceStep, EndsInTheExpectedState) {
  const StepCase& c = GetParam();
  TMass mass = c.before;
  mass.Advance(c.dt);
  EXPECT_DOUBLE_EQ(mass.Y, c.after.Y);
  EXPECT_DOUBLE_EQ(mass.X, c.after.X);
  EXPECT_DOUBLE_EQ(mass.VY, c.after.VY);
  EXPECT_DOUBLE_EQ(mass.VX, c.after.VX);
  EXPECT_EQ(mass.AY, c.after.AY);
  EXPECT_EQ(mass.OnTrack, c.after.OnTrack);
}

const double OnCurveX = TrackX(3.0);

// Damping keeps 0.99 of each speed. A bounce off the floor at 12.5 or the wall at 17 also reverses
// it and keeps 0.6, so 5 becomes -5 * 0.99 * 0.6 = -2.97, and the ball moves on from the surface
// itself. The slow bounce, from 1, stops instead and clears AY. At Y = 3.5 the tangent lies at 45
// degrees, so the speed (2, 0) projects to (1, 1) before damping. Case names become test names:
// unique, letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceStep,
    testing::Values(
        // dt = 0 only damps; a ball lying exactly on the track is not below it.
        StepCase{"ZeroStepOnlyDamps", Ball(3.0, OnCurveX, 2, 1, 9.81, false), 0,
                 Ball(3.0, OnCurveX, 1.98, 0.99, 9.81, false)},
        StepCase{"ZeroStepProjectsOnTrack", Ball(3.5, TrackX(3.5), 2, 0, 9.81, true), 0,
                 Ball(3.5, TrackX(3.5), 0.99, 0.99, 9.81, false)},
        StepCase{"FloorExactlyIsNotABounce", Ball(12.5, 14, 3, 0, 0, false), 0.01,
                 Ball(12.5 + 2.97 * 0.01, 14, 2.97, 0, 0, false)},
        StepCase{"JustBelowTheFloorBounces", Ball(12.5000001, 14, 5, 0, 0, false), 0.01,
                 Ball(12.5 - 2.97 * 0.01, 14, -2.97, 0, 0, false)},
        StepCase{"SlowBounceEndsTheFall", Ball(12.6, 14, 1, 2, 9.81, false), 0.01,
                 Ball(12.5, 14 + 1.98 * 0.01, 0, 1.98, 0, false)},
        StepCase{"WallExactlyIsNotABounce", Ball(10, 17, 0, 2, 0, false), 0.01,
                 Ball(10, 17 + 1.98 * 0.01, 0, 1.98, 0, false)},
        StepCase{"RightOfTheWallBounces", Ball(10, 17.01, 0, 2, 0, false), 0.01,
                 Ball(10, 17 - 1.188 * 0.01, 0, -1.188, 0, false)},
        StepCase{"FloorAndWallInOneStep", Ball(12.7, 17.2, 4, 3, 0, false), 0.1,
                 Ball(12.5 - 2.376 * 0.1, 17 - 1.782 * 0.1, -2.376, -1.782, 0, false)},
        // Rolled back left of 0 under the track: caught at X = 0.
        StepCase{"CaughtLeftOfTheTrack", Ball(12.5, 0.01, 0, -2, 0, false), 0.01,
                 Ball(12.5, 0, 0, -1.98, 0, true)}),
    [](const testing::TestParamInfo<StepCase>& param) { return param.param.name; });

}  // namespace
}  // namespace cycloid
