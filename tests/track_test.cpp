// Tests of the track curve and its tangent.
#include "track.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace cycloid {
namespace {

using std::numbers::pi;

// Formulas evaluated with the library's acos agree with ours to rounding.
constexpr double Exact = 1e-12;

TEST(TrackX, KnownDepths) {
  struct Case {
    double y;
    double expected;
  };
  const Case cases[] = {
      {0, 0},
      {7, 0},
      {7.5, 0},
      {100, 0},
      {-1e-300, 0},
      {-3, 0},
      {3.0, 3.5 * std::acos(1.0 / 7) - 2 * std::sqrt(3.0)},
      {3.5, 3.5 * pi / 2 - 3.5},
      {5.2, 3.5 * std::acos(-1.7 / 3.5) - std::sqrt(9.36)},
      {6.5, 3.5 * std::acos(-3 / 3.5) - std::sqrt(3.25)},
      {6.99, 3.5 * std::acos(-3.49 / 3.5) - std::sqrt(6.99 * 0.01)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_NEAR(TrackX(c.y), c.expected, Exact);
  }
  // The rounded figures users see.
  EXPECT_NEAR(TrackX(3.0), 1.53, 0.005);
  EXPECT_NEAR(TrackX(3.5), 2.00, 0.005);
  EXPECT_NEAR(TrackX(5.2), 4.21, 0.005);
  EXPECT_NEAR(TrackX(6.5), 7.30, 0.005);
  EXPECT_NEAR(TrackX(6.99), 10.47, 0.005);
}

TEST(TrackX, RunsToTheLowestPointThenStops) {
  EXPECT_NEAR(TrackX(6.999999), 3.5 * pi, 0.01);
  EXPECT_LT(TrackX(6.999999), 3.5 * pi);
  EXPECT_EQ(TrackX(std::nextafter(7.0, 0.0)) > 10.99, true);
  EXPECT_EQ(TrackX(7.0), 0.0);
  // Rising monotonically from the cusp to the lowest point.
  double previous = 0;
  for (int i = 1; i < 700; ++i) {
    const double x = TrackX(i / 100.0);
    ASSERT_GT(x, previous) << "depth " << i / 100.0;
    previous = x;
  }
}

TEST(TrackTangent, SlopesAndUnitTangents) {
  struct Case {
    double y;
    double slope;
    double ty;
    double tx;
  };
  const Case cases[] = {
      {3.5, 1, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0)},
      {1, 1 / std::sqrt(6.0), std::sqrt(6.0 / 7), 1 / std::sqrt(7.0)},
      {6, std::sqrt(6.0), 1 / std::sqrt(7.0), std::sqrt(6.0 / 7)},
      // Outside the curve the tangent points straight down.
      {0, 0, 1, 0},
      {-2, 0, 1, 0},
      {7, 0, 1, 0},
      {12.5, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_NEAR(TrackSlope(c.y), c.slope, Exact);
    EXPECT_NEAR(TangentY(c.y), c.ty, Exact);
    EXPECT_NEAR(TangentX(c.y), c.tx, Exact);
    EXPECT_NEAR(TangentY(c.y) * TangentY(c.y) + TangentX(c.y) * TangentX(c.y), 1, Exact);
  }
}

TEST(TrackTangent, TurnsHorizontalAtTheLowestPoint) {
  const double nearBottom = std::nextafter(7.0, 0.0);
  EXPECT_GT(TrackSlope(nearBottom), 1e7);
  EXPECT_LT(TrackSlope(nearBottom), 1e9);
  EXPECT_LT(TangentY(nearBottom), 1e-7);
  EXPECT_NEAR(TangentX(nearBottom), 1, 1e-12);
  // Next to the cusp the radicand is tiny but positive; closer still, the domain test already
  // sees depth 0.
  EXPECT_GT(TrackSlope(1e-15), 0);
  EXPECT_NEAR(TangentY(1e-15), 1, 1e-12);
  EXPECT_EQ(TrackSlope(1e-17), 0);
}

}  // namespace
}  // namespace cycloid
