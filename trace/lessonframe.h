// A lesson movie's frame, landscape to fill a projector: a large clock over the set-up, and for
// each track its scene with what a lesson points at (the track's name, the lowest point, the
// floor, the wall, the arrivals) and a chart of each ball's arc length against time; one track's
// chart beside its scene, several tracks side by side over their charts, with a line at the foot
// for what the race shows.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "ballset.h"
#include "chart.h"
#include "geometry.h"
#include "options.h"
#include "qtcanvas.h"

namespace cycloid {

/// One ball's arc length from the lowest point over time, until it first got there (in a swing,
/// all the way), and what a frame says of it; as much however long the run.
struct TLessonArc {
  TThinnedCurve Points{1, 1};        ///< seconds, metres, thinned for the chart's width
  std::optional<double> Arrival;     ///< seconds
  std::optional<double> LatestPass;  ///< in a swing, the latest pass through the lowest point, s
  std::optional<double> HalfPeriod;  ///< in a swing, the time between its latest two passes, s
  bool Far = false;                  ///< in a swing, on the arch's far half
};
using TLessonArcs = std::array<TLessonArc, 4>;

/// The size of a lesson frame: 16:9, whatever the tracks.
QSize LessonFrameSize();

/// A text of a lesson frame: what it is and the box it takes, in the frame's pixels.
struct TLessonText {
  std::string Name;  ///< "clock", "set-up", "footer", or a track's: "cycloid name", ...
  QRectF Box;
  QString Text;  ///< what was drawn; empty where a layout only keeps the box free for it
};

/// Where a track's labels go in its scene, in the frame's pixels: each box holds its longest
/// text and meets no other.
struct TSceneLabels {
  QPointF Lowest;      ///< the lowest point, which an arrow points up to
  QRectF Name;         ///< the track's name
  QRectF LowestLabel;  ///< "lowest point", left of the arrow
  QRectF Arrivals;     ///< "arrived:" (in a swing "half-period:") and a line per ball
};

/// Where a lesson frame's parts go for the options' tracks (one row each).
struct TLessonLayout {
  QSize Frame;
  double Text;    ///< the body text's size in pixels: 3 % of the frame's height and more
  double Clock;   ///< the clock's, at least 5 %
  QRectF Header;  ///< the clock and the set-up
  QRectF ClockBox;
  QRectF SetUp;   ///< the start depths, the physics and the speed, right of the clock
  QRectF Footer;  ///< a race's line: empty with one track
  std::vector<QRectF> Scenes;
  std::vector<QRectF> Charts;
  std::vector<TSceneLabels> Labels;  ///< per scene

  /// Every text's box, named: the header's, each scene's and the footer's.
  std::vector<TLessonText> Texts() const;
};
TLessonLayout LessonLayout(const TTraceOptions& options);

/// Draws lesson frames, keeping each track's scene canvas from one frame to the next.
class TLessonFrame {
 public:
  explicit TLessonFrame(const TTraceOptions& options);

  /// Draws the frame at `time` seconds onto `painter`'s picture of LessonFrameSize: the state of
  /// each track's balls, and their arcs so far on a chart spanning `chartTime` seconds.
  void Draw(QPainter& painter, QSize size, const std::vector<const TBallSet*>& sets,
            const std::vector<TLessonArcs>& arcs, double chartTime, double time);
  /// Says over the frame just drawn that the cycloid's balls, in row `row`, have reached the
  /// lowest point together: at the last of their arrivals in `arcs`, as its scene lists them.
  void Note(QPainter& painter, std::size_t row, const TLessonArcs& arcs);
  /// The texts on the frame drawn last, each with the box it takes: the frame's own and the
  /// charts' tick labels and axis titles.
  const std::vector<TLessonText>& Texts() const { return m_texts; }
  /// The points the charts of the frame drawn last were drawn through, every ball's: as many
  /// however long the run, as each curve is thinned for its chart's width.
  std::size_t ChartPoints() const { return m_chartPoints; }

 private:
  void DrawScene(QPainter& painter, const TBallSet& balls, std::size_t row,
                 const TLessonArcs& arcs);
  QImage Chart(const QRect& place, const TLessonArcs& arcs, double chartTime);
  /// Draws `text` inside `box` and notes it with the part of the box it takes.
  void Put(QPainter& painter, const std::string& name, const QRectF& box, int flags,
           const QString& text);
  /// The race from the top as the frame shows it: each track's ball from there at its
  /// arrival; none until every one of them is down.
  std::optional<TFastestPath> RaceFromTheTop(const std::vector<const TBallSet*>& sets,
                                             const std::vector<TLessonArcs>& arcs) const;

  const TTraceOptions& m_options;
  TSceneGeometry m_geometry;
  TLessonLayout m_layout;
  std::optional<TFastestPath> m_fastest;               ///< in a race from the top: the theory's
  std::vector<std::unique_ptr<TQtCanvas>> m_canvases;  ///< one per track, keeping its picture
  QImage m_scene;                                      ///< a track's scene before it is placed
  std::vector<TLessonText> m_texts;                    ///< on the frame drawn last
  std::size_t m_chartPoints = 0;                       ///< in its charts
};

}  // namespace cycloid
