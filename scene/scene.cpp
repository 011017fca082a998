// The scene: the track groove in two passes, then the balls.
#include "scene.h"

#include <cmath>
#include <utility>
#include <vector>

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

// The points of the track's two passes for a pixel mapping and a track. They only change with
// those, and working them out (1,440 arccosines) would be most of a paint's cost on the CPU: each
// thread keeps the last ones it worked out.
struct TTrackPoints {
  int Scale = 0, OriginX = 0, OriginY = 0;
  TTrackShape Shape = TTrackShape::Cycloid;
  std::vector<std::pair<int, int>> Rim;     ///< depth 0 to 7.09, shifted left and down
  std::vector<std::pair<int, int>> Groove;  ///< depth -0.3 to 6.99

  bool Fit(const TTrack& track) const {
    return Scale == cycloid::Scale && OriginX == cycloid::OriginX && OriginY == cycloid::OriginY &&
           Shape == track.Shape && !Rim.empty();
  }
};

const TTrackPoints& TrackPoints(const TTrack& track) {
  thread_local TTrackPoints points;
  if (points.Fit(track)) return points;
  points = {Scale, OriginX, OriginY, track.Shape, {}, {}};
  for (int i = 0; i <= 709; ++i) {
    const double y = i / 100.0;
    const double x = track.X(y - ShadowOffset) - ShadowOffset;
    points.Rim.emplace_back(Column(x), TrackRow(y));
  }
  for (int i = -30; i <= 699; ++i) {
    const double y = i / 100.0;
    points.Groove.emplace_back(Column(track.X(y)), TrackRow(y));
  }
  return points;
}

// A polyline: the first point is moved to, every later one drawn to.
void Polyline(TCanvas& canvas, const std::vector<std::pair<int, int>>& points) {
  canvas.MoveTo(points.front().first, points.front().second);
  for (std::size_t i = 1; i < points.size(); ++i)
    canvas.LineTo(points[i].first, points[i].second);
}

}  // namespace

void PaintScene(TCanvas& canvas, const TBallSet& balls) {
  const TTrackPoints& track = TrackPoints(balls.Scenario().Track);
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = TrackPenWidth;
  canvas.Brush.Style = TBrushStyle::bsSolid;

  // The rim: the track shifted left and down, drawn in black and mostly covered by the groove.
  Polyline(canvas, track.Rim);

  // The groove in the window colour, with a vertical lead-in above the cusp.
  canvas.Pen.Color = clBtnFace;
  Polyline(canvas, track.Groove);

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
