// Track curve: half an arch of an inverted cycloid, horizontal position as a function of depth.
#pragma once

namespace cycloid {

/// Radius of the rolling circle, track units. The track runs from the cusp at depth 0 down to
/// its lowest point at depth 2 * TrackRadius = 7, horizontal position 3.5 pi (about 11.0).
inline constexpr double TrackRadius = 3.5;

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

}  // namespace cycloid
