// Track curves: the cycloid and its unit tangent, and the tracks it is compared with.
#include "track.h"

#include <cmath>
#include <numbers>

#include <boost/math/special_functions/ellint_1.hpp>

namespace cycloid {

namespace {

// One comparison decides the domain; the formulas are evaluated only strictly inside it.
bool OnCurve(double y) { return std::abs(y - TrackRadius) < TrackRadius; }

}  // namespace

double ArcCos(double x) { return std::atan2(std::sqrt(1 - x * x), x); }

double TrackX(double y) {
  if (!OnCurve(y)) return 0;
  return TrackRadius * ArcCos((TrackRadius - y) / TrackRadius) - std::sqrt(y * (LowestDepth - y));
}

double TrackSlope(double y) {
  if (!OnCurve(y)) return 0;
  const double radicand = (2 * y * TrackRadius) - (y * y);
  return y / std::sqrt(radicand);
}

double TangentY(double y) {
  const double s = TrackSlope(y);
  return 1 / std::sqrt(s * s + 1);
}

double TangentX(double y) {
  const double s = TrackSlope(y);
  return s / std::sqrt(s * s + 1);
}

const double CircleCentreX = std::sqrt(CircleRadius * CircleRadius - LowestDepth * LowestDepth);
const double InclineSlope = std::numbers::pi * TrackRadius / LowestDepth;

namespace {

// Depth of the circle's centre: its radius above the lowest point.
constexpr double CircleCentreY = LowestDepth - CircleRadius;

// R^2 - (y - yc)^2 as (R - y + yc)(R + y - yc) = (7 - y)(21 + y): 7 - y is exact near the lowest
// point, so the radicand stays positive right up to it, where the other form rounds to 0.
double CircleRadicand(double y) { return (LowestDepth - y) * (CircleRadius - CircleCentreY + y); }

double CircleX(double y) {
  if (!OnCurve(y)) return 0;
  return CircleCentreX - std::sqrt(CircleRadicand(y));
}

double CircleSlope(double y) {
  if (!OnCurve(y)) return 0;
  return (y - CircleCentreY) / std::sqrt(CircleRadicand(y));
}

double InclineX(double y) { return OnCurve(y) ? y * InclineSlope : 0; }

double InclineSlopeAt(double y) { return OnCurve(y) ? InclineSlope : 0; }

}  // namespace

// Boost.Math's, the same natively and in WebAssembly, whose C++ library has no special
// functions.
double CompleteEllipticK(double k) { return boost::math::ellint_1(k); }

double TTrack::X(double y) const {
  switch (Shape) {
    case TTrackShape::Circle:
      return CircleX(y);
    case TTrackShape::Incline:
      return InclineX(y);
    case TTrackShape::Cycloid:
      break;
  }
  return TrackX(y);
}

double TTrack::Slope(double y) const {
  switch (Shape) {
    case TTrackShape::Circle:
      return CircleSlope(y);
    case TTrackShape::Incline:
      return InclineSlopeAt(y);
    case TTrackShape::Cycloid:
      break;
  }
  return TrackSlope(y);
}

double TTrack::LowestX() const { return X(std::nextafter(LowestDepth, 0)); }

double TTrack::DepthAtX(double x) const {
  // X grows with depth: halve the depths between the ends until they meet.
  double low = 0, high = std::nextafter(LowestDepth, 0);
  if (!(x > X(std::nextafter(0.0, 1.0)))) return 0;
  if (!(x < X(high))) return high;
  for (int i = 0; i < 100 && std::nextafter(low, high) < high; ++i) {
    const double middle = (low + high) / 2;
    (X(middle) < x ? low : high) = middle;
  }
  return high;
}

double TTrack::TangentY(double y) const {
  const double s = Slope(y);
  return 1 / std::sqrt(s * s + 1);
}

double TTrack::TangentX(double y) const {
  const double s = Slope(y);
  return s / std::sqrt(s * s + 1);
}

double TTrack::DescentTime(double startDepth, double gravity) const {
  switch (Shape) {
    case TTrackShape::Circle: {
      // A pendulum of length R released theta0 from the vertical takes a quarter period,
      // sqrt(R / g) K(sin(theta0 / 2)), to swing through it.
      const double theta0 = std::acos((startDepth - CircleCentreY) / CircleRadius);
      return std::sqrt(CircleRadius / gravity) * CompleteEllipticK(std::sin(theta0 / 2));
    }
    case TTrackShape::Incline: {
      // Uniform acceleration g sin(alpha) along s = sqrt(1 + slope^2) (7 - y0).
      const double length = std::sqrt(1 + InclineSlope * InclineSlope) * (LowestDepth - startDepth);
      const double sinAlpha = 1 / std::sqrt(1 + InclineSlope * InclineSlope);
      return std::sqrt(2 * length / (gravity * sinAlpha));
    }
    case TTrackShape::Cycloid:
      break;
  }
  return std::numbers::pi * std::sqrt(TrackRadius / gravity);
}

const char* TTrack::Name() const {
  switch (Shape) {
    case TTrackShape::Circle:
      return "circle";
    case TTrackShape::Incline:
      return "incline";
    case TTrackShape::Cycloid:
      break;
  }
  return "cycloid";
}

std::optional<TTrack> TrackNamed(std::string_view name) {
  for (const TTrackShape shape :
       {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
    if (name == TTrack{shape}.Name()) return TTrack{shape};
  }
  return std::nullopt;
}

}  // namespace cycloid
