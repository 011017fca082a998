// The scene: the track groove in two passes, then the balls.
#include "scene.h"

#include <cmath>

#include "track.h"

namespace cycloid {

int Scale = 40;
int OriginX = 2 * 40;
int OriginY = 2 * 40;

void SetPixelMapping(int scale) {
  Scale = scale;
  OriginX = 2 * Scale;
  OriginY = 2 * Scale;
}

int Round(double value) { return static_cast<int>(std::lrint(value)); }

namespace {

int Column(double x) { return Round(Scale * x) + OriginX; }
// The track is drawn one pixel higher than the balls' mapping.
int TrackRow(double y) { return Round(Scale * y) + OriginY - 1; }

}  // namespace

void PaintScene(TCanvas& canvas, const TBallSet& balls) {
  const TTrack& track = balls.Scenario().Track;
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = TrackPenWidth;
  canvas.Brush.Style = TBrushStyle::bsSolid;

  // The rim: the track shifted left and down, drawn in black and mostly covered by the groove.
  for (int i = 0; i <= 709; ++i) {
    const double y = i / 100.0;
    const double x = track.X(y - ShadowOffset) - ShadowOffset;
    if (i == 0) {
      canvas.MoveTo(Column(x), TrackRow(y));
    } else {
      canvas.LineTo(Column(x), TrackRow(y));
    }
  }

  // The groove in the window colour, with a vertical lead-in above the cusp.
  canvas.Pen.Color = clBtnFace;
  for (int i = -30; i <= 699; ++i) {
    const double y = i / 100.0;
    const double x = track.X(y);
    if (i == -30) {
      canvas.MoveTo(Column(x), TrackRow(y));
    } else {
      canvas.LineTo(Column(x), TrackRow(y));
    }
  }

  for (const TMass& mass : balls.Masses())
    mass.Draw(canvas);
}

void TMass::Draw(TCanvas& canvas) const {
  const int cx = Round(Scale * X) + OriginX;
  const int cy = Round(Scale * Y) + OriginY;
  const int r = Round(Scale * BallRadius);
  canvas.Pen.Color = Color;
  canvas.Pen.Width = 1;
  canvas.Brush.Color = Color;
  canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

}  // namespace cycloid
