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

// The cycloid as a track value is the curve above, to the last bit.
TEST(Tracks, TheCycloidValueIsTheCurve) {
  const TTrack cycloid;
  for (int i = -50; i <= 750; ++i) {
    const double y = i / 100.0 + 1e-3;
    ASSERT_EQ(cycloid.X(y), TrackX(y)) << y;
    ASSERT_EQ(cycloid.TangentY(y), TangentY(y)) << y;
    ASSERT_EQ(cycloid.TangentX(y), TangentX(y)) << y;
  }
}

// Each track runs from (0, 0) down to its lowest point at depth 7, where it ends.
TEST(Tracks, CircleAndInclineFollowTheirGeometry) {
  const TTrack circle{TTrackShape::Circle}, incline{TTrackShape::Incline};
  // A point of the circle lies 14 from its centre, 14 above the lowest point (12.12, 7).
  EXPECT_NEAR(CircleCentreX, std::sqrt(147.0), Exact);
  for (const double y : {0.5, 2.0, 3.5, 5.2, 6.9, 6.999}) {
    SCOPED_TRACE(y);
    const double dx = circle.X(y) - CircleCentreX, dy = y + 7;
    EXPECT_NEAR(dx * dx + dy * dy, 14 * 14, 1e-9);
    EXPECT_LT(circle.X(y), CircleCentreX);
    // The slope is the curve's own, as a small difference shows it.
    const double h = 1e-6;
    EXPECT_NEAR(circle.Slope(y) / ((circle.X(y + h) - circle.X(y - h)) / (2 * h)), 1, 1e-4);
    EXPECT_NEAR(incline.X(y), y * pi / 2, Exact);
    EXPECT_NEAR(incline.Slope(y), pi / 2, Exact);
    for (const TTrack& track : {circle, incline}) {
      const double ty = track.TangentY(y), tx = track.TangentX(y);
      EXPECT_NEAR(ty * ty + tx * tx, 1, Exact);
    }
  }
  // At 3.5 the circle's radius is 60 - 41.4 degrees from the vertical: known by hand.
  EXPECT_NEAR(circle.X(3.5), std::sqrt(147.0) - std::sqrt(196 - 10.5 * 10.5), Exact);
  for (const TTrack& track : {circle, incline}) {
    SCOPED_TRACE(track.Name());
    EXPECT_NEAR(track.X(1e-9), 0, 1e-8);  // from the start at (0, 0)
    for (const double y : {0.0, -1.0, 7.0, 9.0}) {
      EXPECT_EQ(track.X(y), 0);
      EXPECT_EQ(track.TangentY(y), 1);
    }
  }
  EXPECT_NEAR(incline.X(std::nextafter(7.0, 0.0)), 3.5 * pi, 1e-9);  // the cycloid's bottom
  // Horizontal there, and finite right up to it.
  EXPECT_NEAR(circle.TangentX(std::nextafter(7.0, 0.0)), 1, 1e-6);
  EXPECT_LT(circle.Slope(std::nextafter(7.0, 0.0)), 1e9);
}

TEST(Tracks, DescentTimesOfTheTheory) {
  const double g = 9.81;
  const double cycloid = pi * std::sqrt(3.5 / g);
  const TTrack circle{TTrackShape::Circle}, incline{TTrackShape::Incline};
  for (const double y0 : {0.0, 3.0, 6.5})
    EXPECT_NEAR(TTrack{}.DescentTime(y0, g), cycloid, Exact);
  // From depth 0 the circle swings through 60 degrees: K(sin 30 degrees) = 1.685750...
  EXPECT_NEAR(circle.DescentTime(0, g), std::sqrt(14 / g) * 1.6857503548125961, 1e-9);
  // Small swings take the cycloid's time; larger ones longer.
  EXPECT_NEAR(circle.DescentTime(6.9999, g), cycloid, 1e-5);
  EXPECT_GT(circle.DescentTime(3, g), circle.DescentTime(5, g));
  // The incline: 7 down, 3.5 pi across, under g sin(alpha).
  const double length = std::hypot(7.0, 3.5 * pi);
  EXPECT_NEAR(incline.DescentTime(0, g), std::sqrt(2 * length / (g * 7 / length)), Exact);
  EXPECT_TRUE(std::isinf(incline.DescentTime(1, 0)));
  EXPECT_EQ(TrackNamed("circle"), circle);
  EXPECT_EQ(TrackNamed("cycloid"), TTrack{});
  EXPECT_FALSE(TrackNamed("Circle"));
  EXPECT_FALSE(TrackNamed(""));
}

}  // namespace
}  // namespace cycloid
