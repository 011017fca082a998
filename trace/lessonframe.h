// A lesson movie's frame: a large clock, and for each track its scene with what a lesson points
// at (the track's name, the start depths, the lowest point, the floor and the wall) beside a
// chart of each ball's arc length against time.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QSize>

#include "ballset.h"
#include "chart.h"
#include "geometry.h"
#include "options.h"
#include "qtcanvas.h"

namespace cycloid {

/// One ball's arc length from the lowest point over time, until it first got there.
struct TLessonArc {
  std::vector<TChartPoint> Points;  ///< seconds, metres
  std::optional<double> Arrival;    ///< seconds
};
using TLessonArcs = std::array<TLessonArc, 4>;

/// The size of a lesson frame with `rows` tracks, stacked under the clock.
QSize LessonFrameSize(std::size_t rows, const TSceneGeometry& geometry = DesignGeometry);

/// Draws lesson frames, keeping each track's scene canvas from one frame to the next.
class TLessonFrame {
 public:
  TLessonFrame(const TTraceOptions& options, std::size_t rows);

  /// Draws the frame at `time` seconds onto `painter`'s picture of LessonFrameSize: the state of
  /// each track's balls, and their arcs so far on a chart spanning `chartTime` seconds.
  void Draw(QPainter& painter, QSize size, const std::vector<const TBallSet*>& sets,
            const std::vector<TLessonArcs>& arcs, double chartTime, double time);
  /// Says over the frame just drawn that the cycloid's balls, in row `row`, reach the lowest
  /// point together at `time`.
  void Note(QPainter& painter, QSize size, std::size_t row, double time);

 private:
  void DrawScene(const TBallSet& balls, std::size_t row);
  QImage Chart(QSize size, const TLessonArcs& arcs, double chartTime) const;

  const TTraceOptions& m_options;
  TSceneGeometry m_geometry = DesignGeometry;
  std::vector<std::unique_ptr<TQtCanvas>> m_canvases;  ///< one per track, keeping its picture
  QImage m_scene;                                      ///< a track's scene before it is placed
};

}  // namespace cycloid
