// A lesson movie's frame, landscape to fill a projector: a large clock over the set-up, and for
// each track its scene with what a lesson points at (the track's name, the lowest point, the
// floor, the wall, the arrivals) and a chart of each ball's arc length against time; one track's
// chart beside its scene, several tracks side by side over their charts, with a line at the foot
// for what the race shows.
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

/// One ball's arc length from the lowest point over time, until it first got there (in a swing,
/// all the way).
struct TLessonArc {
  std::vector<TChartPoint> Points;  ///< seconds, metres
  std::optional<double> Arrival;    ///< seconds
  std::vector<double> Passes;       ///< in a swing, every pass through the lowest point, seconds
  bool Far = false;                 ///< in a swing, on the arch's far half
};
using TLessonArcs = std::array<TLessonArc, 4>;

/// The size of a lesson frame: 16:9, whatever the tracks.
QSize LessonFrameSize();

/// Where a lesson frame's parts go for `rows` tracks.
struct TLessonLayout {
  QSize Frame;
  double Text;    ///< the body text's size in pixels: 3 % of the frame's height and more
  double Clock;   ///< the clock's, at least 5 %
  QRectF Header;  ///< the clock and the set-up
  QRectF Footer;  ///< a race's line: empty with one track
  std::vector<QRectF> Scenes;
  std::vector<QRectF> Charts;
};
TLessonLayout LessonLayout(std::size_t rows, const TSceneGeometry& geometry = DesignGeometry);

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
  void DrawScene(QPainter& painter, const TBallSet& balls, std::size_t row,
                 const TLessonArcs& arcs);
  QImage Chart(QSize size, const TLessonArcs& arcs, double chartTime) const;

  const TTraceOptions& m_options;
  TSceneGeometry m_geometry;
  TLessonLayout m_layout;
  std::optional<TFastestPath> m_fastest;               ///< in a race from the top
  std::vector<std::unique_ptr<TQtCanvas>> m_canvases;  ///< one per track, keeping its picture
  QImage m_scene;                                      ///< a track's scene before it is placed
};

}  // namespace cycloid
