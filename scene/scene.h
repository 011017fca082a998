// The scene: the track as a groove with a dark rim, and the four balls as discs.
#pragma once

#include "ballset.h"
#include "canvas.h"
#include "geometry.h"

namespace cycloid {

/// How far the dark rim is shifted left and down from the groove, track units.
inline constexpr double ShadowOffset = 0.1;
/// Radius of a ball as drawn, track units.
inline constexpr double BallRadius = 0.3;
/// Width of the track's groove, pixels.
inline constexpr int TrackPenWidth = 24;

/// Where a lesson's pictures draw the floor and the wall, in pixels of `geometry`: just beyond
/// where a resting ball's disc ends.
inline double FloorRow(const TSceneGeometry& geometry = DesignGeometry) {
  return geometry.Row(FloorY) + geometry.Scale * BallRadius + 1;
}
inline double WallColumn(const TSceneGeometry& geometry = DesignGeometry) {
  return geometry.Column(WallX) + geometry.Scale * BallRadius + 1;
}
/// The row the wall is drawn up to, from the floor.
inline double WallTopRow(const TSceneGeometry& geometry = DesignGeometry) {
  return geometry.Row(4.25);
}

/// Draws the balls' track in two passes and then the balls in index order, onto a canvas that
/// already shows the window colour, with the pixel mapping of `geometry`.
void PaintScene(TCanvas& canvas, const TBallSet& balls,
                const TSceneGeometry& geometry = DesignGeometry);

/// Draws a ball as a filled disc in its colour.
void Draw(const TMass& mass, TCanvas& canvas, const TSceneGeometry& geometry = DesignGeometry);

}  // namespace cycloid
