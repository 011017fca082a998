// Track curve: the cycloid and its unit tangent.
#include "track.h"

#include <cmath>

namespace cycloid {

namespace {

// One comparison decides the domain; the formulas are evaluated only strictly inside it.
bool OnCurve(double y) { return std::abs(y - TrackRadius) < TrackRadius; }

}  // namespace

double ArcCos(double x) { return std::atan2(std::sqrt(1 - x * x), x); }

double TrackX(double y) {
  if (!OnCurve(y)) return 0;
  return TrackRadius * ArcCos((TrackRadius - y) / TrackRadius) -
         std::sqrt(y * (2 * TrackRadius - y));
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

}  // namespace cycloid
