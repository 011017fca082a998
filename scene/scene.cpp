// The scene: the track groove in two passes, then the balls.
#include "scene.h"

#include <utility>
#include <vector>

#include "track.h"

namespace cycloid {

namespace {

// The points of the track's two passes for a pixel mapping and a track. They only change with
// those, and working them out (1,440 arccosines) would be most of a paint's cost on the CPU: each
// thread keeps the last ones it worked out.
struct TTrackPoints {
  TSceneGeometry Geometry;
  TTrackShape Shape = TTrackShape::Cycloid;
  bool Swing = false;
  /// Depth 0 to 7.09, shifted left and down (in a swing, and on up the mirrored half)
  std::vector<std::pair<int, int>> Rim;
  std::vector<std::pair<int, int>> Groove;  ///< depth -0.3 to 6.99 (and up again, the same)

  bool Fit(const TTrack& track, const TSceneGeometry& geometry, bool swing) const {
    return Geometry == geometry && Shape == track.Shape && Swing == swing && !Rim.empty();
  }
};

const TTrackPoints& TrackPoints(const TTrack& track, const TSceneGeometry& geometry, bool swing) {
  thread_local TTrackPoints points;
  if (points.Fit(track, geometry, swing)) return points;
  points = {geometry, track.Shape, swing, {}, {}};
  // In a swing each pass goes on, mirrored about the lowest point, up the arch's other half.
  std::vector<std::pair<int, int>> mirroredRim, mirroredGroove;
  const double lowest = track.LowestX();
  // The track is drawn one pixel higher than the balls' mapping.
  const auto trackRow = [&](double y) { return geometry.Row(y) - 1; };
  for (int i = 0; i <= 709; ++i) {
    const double y = i / 100.0;
    const double x = track.X(y - ShadowOffset) - ShadowOffset;
    points.Rim.emplace_back(geometry.Column(x), trackRow(y));
    if (swing) mirroredRim.emplace_back(geometry.Column(2 * lowest - x), trackRow(y));
  }
  for (int i = -30; i <= 699; ++i) {
    const double y = i / 100.0;
    points.Groove.emplace_back(geometry.Column(track.X(y)), trackRow(y));
    if (swing) mirroredGroove.emplace_back(geometry.Column(2 * lowest - track.X(y)), trackRow(y));
  }
  points.Rim.insert(points.Rim.end(), mirroredRim.rbegin(), mirroredRim.rend());
  points.Groove.insert(points.Groove.end(), mirroredGroove.rbegin(), mirroredGroove.rend());
  return points;
}

// A polyline: the first point is moved to, every later one drawn to.
void Polyline(TCanvas& canvas, const std::vector<std::pair<int, int>>& points) {
  canvas.MoveTo(points.front().first, points.front().second);
  for (std::size_t i = 1; i < points.size(); ++i)
    canvas.LineTo(points[i].first, points[i].second);
}

}  // namespace

void PaintScene(TCanvas& canvas, const TBallSet& balls, const TSceneGeometry& geometry) {
  const TTrackPoints& track = TrackPoints(balls.Scenario().Track, geometry, balls.Scenario().Swing);
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = TrackPenWidth;
  canvas.Brush.Style = TBrushStyle::bsSolid;

  // The rim: the track shifted left and down, drawn in black and mostly covered by the groove.
  Polyline(canvas, track.Rim);

  // The groove in the window colour, with a vertical lead-in above the cusp.
  canvas.Pen.Color = clBtnFace;
  Polyline(canvas, track.Groove);

  for (const TMass& mass : balls.Masses())
    Draw(mass, canvas, geometry);
}

void Draw(const TMass& mass, TCanvas& canvas, const TSceneGeometry& geometry) {
  const int cx = geometry.Column(mass.X);
  const int cy = geometry.Row(mass.Y);
  const int r = Round(geometry.Scale * BallRadius);
  canvas.Pen.Color = mass.Color;
  canvas.Pen.Width = 1;
  canvas.Brush.Color = mass.Color;
  canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

}  // namespace cycloid
