// The scene: the track as a groove with a dark rim, and the four balls as discs.
#pragma once

#include "ballset.h"
#include "canvas.h"

namespace cycloid {

/// Pixels per track unit.
extern int Scale;
/// Pixel column of horizontal position 0 and pixel row of depth 0 in the client area.
extern int OriginX;
extern int OriginY;

/// Sets the pixel mapping: `scale` pixels per track unit, the origin two units in from the corner.
void SetPixelMapping(int scale);

/// Nearest integer, halves to the even neighbour.
int Round(double value);

/// How far the dark rim is shifted left and down from the groove, track units.
inline constexpr double ShadowOffset = 0.1;
/// Radius of a ball as drawn, track units.
inline constexpr double BallRadius = 0.3;
/// Width of the track's groove, pixels.
inline constexpr int TrackPenWidth = 24;

/// Draws the balls' track in two passes and then the balls in index order, onto a canvas that
/// already shows the window colour.
void PaintScene(TCanvas& canvas, const TBallSet& balls);

}  // namespace cycloid
