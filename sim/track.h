// Track curve: half an arch of an inverted cycloid, horizontal position as a function of depth.
#pragma once

#include <optional>
#include <string_view>

namespace cycloid {

/// Radius of the rolling circle, track units. The track runs from the cusp at depth 0 down to
/// its lowest point at depth LowestDepth, horizontal position 3.5 pi (about 11.0).
inline constexpr double TrackRadius = 3.5;

/// Depth of the lowest point of every track, twice the rolling circle's radius: 7 track units.
/// A ball has arrived once it reaches it; a ball may start anywhere above it.
inline constexpr double LowestDepth = 2 * TrackRadius;

/// Principal arccosine, radians in [0, pi], for x in [-1, 1].
double ArcCos(double x);

/// Horizontal position of the track at depth y, track units; 0 outside 0 < y < 7.
double TrackX(double y);

/// dX/dY of the track at depth y; 0 outside 0 < y < 7, growing without bound towards depth 7.
double TrackSlope(double y);

/// Depth component of the unit tangent pointing to greater depth; 1 outside 0 < y < 7.
double TangentY(double y);

/// Horizontal component of the unit tangent pointing to greater depth; 0 outside 0 < y < 7.
double TangentX(double y);

/// The shapes a track can take: the demonstration's cycloid, and two to compare it with.
enum class TTrackShape {
  Cycloid,  ///< the curve above
  Circle,   ///< an arc of radius 4 r = 14, the cycloid's radius of curvature at its lowest point
  Incline,  ///< the straight line from the cusp to the cycloid's lowest point (3.5 pi, 7)
};

/// Radius of the circular track, track units.
inline constexpr double CircleRadius = 4 * TrackRadius;
/// Horizontal position of the circle's centre (and of its lowest point), track units: the arc
/// starts at (0, 0), 60 degrees from its lowest point at depth 7.
extern const double CircleCentreX;
/// dX/dY of the incline: 3.5 pi across for 7 down.
extern const double InclineSlope;

/// A track as a value: from depth 0 down to its lowest point at depth 7, its horizontal position
/// growing with depth from 0 at depth 0, and no track outside 0 < y < 7. The cycloid's functions
/// are the ones above, to the last bit.
struct TTrack {
  TTrackShape Shape = TTrackShape::Cycloid;

  /// Horizontal position at depth y, track units; 0 outside 0 < y < 7.
  double X(double y) const;
  /// dX/dY at depth y; 0 outside 0 < y < 7.
  double Slope(double y) const;
  /// Components of the unit tangent pointing to greater depth; (1, 0) outside 0 < y < 7.
  double TangentY(double y) const;
  double TangentX(double y) const;

  /// Time an undamped ball released at rest at `startDepth` (0 to 7) takes to reach the lowest
  /// point under `gravity`, seconds; infinite without gravity.
  double DescentTime(double startDepth, double gravity) const;

  /// Horizontal position of the lowest point, track units: where a swing's mirror image begins.
  double LowestX() const;
  /// The depth at horizontal position `x` on the way down (0 to LowestX), the inverse of X: 0
  /// left of the track, just above 7 at and right of its lowest point.
  double DepthAtX(double x) const;

  /// "cycloid", "circle" or "incline".
  const char* Name() const;

  bool operator==(const TTrack&) const = default;
};

/// The complete elliptic integral of the first kind, K(k) for the modulus k.
double CompleteEllipticK(double k);

/// The track by its name; none for a name that is not one.
std::optional<TTrack> TrackNamed(std::string_view name);

}  // namespace cycloid
