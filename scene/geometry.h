// The scene's geometry: the client area it is drawn on and how track units map to its pixels.
#pragma once

#include <algorithm>
#include <cmath>

namespace cycloid {

/// Nearest integer, halves to the even neighbour.
inline int Round(double value) { return static_cast<int>(std::lrint(value)); }

/// Whole pixels from (Left, Top) up to but not including (Right, Bottom).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  long long Area() const {
    return IsEmpty() ? 0 : static_cast<long long>(Right - Left) * (Bottom - Top);
  }
  /// The smallest rectangle holding both; an empty one adds nothing.
  TRect United(const TRect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }
  bool operator==(const TRect&) const = default;
};

/// The client area's size in pixels and the pixel mapping: a point (X, Y) in track units lies at
/// column Round(Scale X) + OriginX and row Round(Scale Y) + OriginY.
struct TSceneGeometry {
  int ClientWidth = 781;  ///< pixels: the window's client area, and every picture of the scene
  int ClientHeight = 626;
  int Scale = 40;        ///< pixels per track unit
  int OriginX = 2 * 40;  ///< pixel column of horizontal position 0
  int OriginY = 2 * 40;  ///< pixel row of depth 0

  /// The same client area at `scale` pixels per unit, the origin two units in from the corner.
  static constexpr TSceneGeometry WithScale(int scale) {
    TSceneGeometry geometry;
    geometry.Scale = scale;
    geometry.OriginX = 2 * scale;
    geometry.OriginY = 2 * scale;
    return geometry;
  }

  /// The pixel column of horizontal position `x` and the pixel row of depth `y`.
  int Column(double x) const { return Round(Scale * x) + OriginX; }
  int Row(double y) const { return Round(Scale * y) + OriginY; }

  bool operator==(const TSceneGeometry&) const = default;
};

/// The demonstration's geometry, which every front end draws with.
inline constexpr TSceneGeometry DesignGeometry = TSceneGeometry::WithScale(40);

/// The geometry of a swing's scene: the same client area at a smaller scale, so that the whole
/// arch, the track and its mirror image (the circle's reaches 24.2 units across), fits.
inline constexpr TSceneGeometry SwingGeometry = TSceneGeometry::WithScale(29);

/// Where the "Neustart" button (Button1) stands on the client area, pixels, the same at every
/// scale: 75 x 25 with its top left corner at column 80, row 528.
inline constexpr TRect Button1Place{80, 528, 80 + 75, 528 + 25};

/// The geometry a scene is drawn with: the swing's, or the demonstration's.
inline constexpr const TSceneGeometry& SceneGeometry(bool swing) {
  return swing ? SwingGeometry : DesignGeometry;
}

/// A movie for a classroom's projector (its frame in experiment/moviefigures.h): the heights of
/// its text and of its clock as shares of the frame's height, readable from the back of the room.
inline constexpr double MovieTextShare = 0.033;
inline constexpr double MovieClockShare = 0.075;

}  // namespace cycloid
