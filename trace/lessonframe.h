// A lesson movie's frame painted with Qt from its figures (experiment/moviefigures.h): each
// track's scene as the window draws it, in its box, and over the frame what the figures hold, the
// clock, the set-up, the labels, the floor and the wall, the charts and the line at the foot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "ballset.h"
#include "geometry.h"
#include "moviefigures.h"
#include "options.h"
#include "qtcanvas.h"

namespace cycloid {

/// The size of a lesson frame: 16:9, whatever the tracks.
QSize LessonFrameSize();

/// A text of a lesson frame: what it is and the box it takes, in the frame's pixels.
struct TLessonText {
  std::string Name;  ///< "clock", "set-up", "footer", or a track's: "scene 1 name", ...
  QRectF Box;
  QString Text;  ///< what was drawn; empty where a layout only keeps the box free for it
};

/// Where a track's labels go in its scene, in the frame's pixels.
struct TSceneLabels {
  QRectF Name;         ///< the track's name
  QRectF LowestLabel;  ///< "lowest point", left of the arrow
  QRectF Arrivals;     ///< "arrived:" (in a swing "half-period:") and a line per ball
};

/// Where a lesson frame's parts go for the options' tracks (one row each), as MovieLayout has
/// them.
struct TLessonLayout {
  QSize Frame;
  double Text;    ///< the body text's size in pixels
  double Clock;   ///< the clock's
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

/// Paints lesson frames, keeping each track's scene canvas from one frame to the next.
class TLessonFrame {
 public:
  explicit TLessonFrame(const TTraceOptions& options);

  /// Paints `frame` onto `painter`'s picture of its size, each track's scene from the state of
  /// its balls in `sets`.
  void Draw(QPainter& painter, const TMovieFrame& frame, const std::vector<const TBallSet*>& sets);
  /// The texts on the frame painted last, each with the part of its box it takes.
  const std::vector<TLessonText>& Texts() const { return m_texts; }

 private:
  TSceneGeometry m_geometry;
  std::vector<std::unique_ptr<TQtCanvas>> m_canvases;  ///< one per track, keeping its picture
  QImage m_scene;                                      ///< a track's scene before it is placed
  std::vector<TLessonText> m_texts;                    ///< on the frame painted last
};

/// Paints one text of a frame inside its box, in a smaller size where the font is wider than the
/// figures' estimate; returns the part of the box it takes.
QRectF PaintFigureText(QPainter& painter, const TFigureText& text);

}  // namespace cycloid
