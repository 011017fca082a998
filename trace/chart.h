// Pieces the tool's charts are drawn from: sizes that grow with the picture, text placed so that
// no two texts meet, panels with axes and ticks, curves whose cost follows the picture's width,
// and a legend.
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "ballset.h"
#include "chartstyle.h"
#include "marks.h"
#include "moviefigures.h"
#include "sweepfigures.h"

namespace cycloid {

using TRange = TFigureRange;

/// A sans-serif font `pixels` high, for charts and the movies' texts.
QFont SansSerif(double pixels, bool bold = false);

/// A point of a curve, in the units of its panel's axes.
using TChartPoint = TFigurePoint;

/// One panel: a frame on the picture and the ranges its two axes show.
struct TPanel {
  QRectF Frame;
  TRange Across;  ///< the horizontal axis: time, or a start depth
  TRange Values;  ///< the vertical axis
  bool Downward;  ///< values grow downward, as depths do

  double X(double x) const {
    return Frame.left() + (x - Across.Low) / (Across.High - Across.Low) * Frame.width();
  }
  double Y(double v) const {
    const double f = (v - Values.Low) / (Values.High - Values.Low);
    return Downward ? Frame.top() + f * Frame.height() : Frame.bottom() - f * Frame.height();
  }
  QPointF At(double x, double v) const { return {X(x), Y(v)}; }
};

/// A text of a chart and the box it takes on the picture.
struct TChartText {
  QString Text;
  QRectF Box;
};

/// The sizes of a chart's text, lines and gaps, grown with its picture: readable from the
/// smallest picture the tool draws (400 x 300) to the largest (8000 x 8000).
struct TChartStyle {
  /// With its text at least `leastEm` pixels (a chart that is a part of a larger picture, whose
  /// text must read at that picture's scale).
  explicit TChartStyle(QSize size, double leastEm = 0);

  QSize Size;
  double Em;         ///< the body text's size in pixels; margins are multiples of it
  double LineWidth;  ///< of the curves
  QFont Font;        ///< body text: ticks, labels, legend
  QFont TitleFont;
};

/// A chart being drawn: its picture, its style, and every text placed on it so far. A text is
/// only drawn where it stays inside the picture and meets no other; Place says whether it was.
class TChart {
 public:
  explicit TChart(QSize size, double leastEm = 0);

  QImage& Image() { return m_image; }
  QPainter& Painter() { return m_painter; }
  const TChartStyle& Style() const { return m_style; }
  /// Every text drawn, with its box.
  const std::vector<TChartText>& Texts() const { return m_texts; }

  /// Whether a box lies inside the picture and meets no text placed so far.
  bool IsFree(const QRectF& box) const;
  /// The box `text` takes in `font` with its top left corner at `topLeft`.
  QRectF BoxAt(const QString& text, const QFont& font, QPointF topLeft) const;
  /// How wide the value axis of `values` is on the panel's left: its tick labels and its label
  /// turned on its side, with their gaps.
  double ValueAxisWidth(TRange values) const;
  /// Draws `text` in `font` with its box's top left corner at `topLeft`, if that box is free.
  bool Place(const QString& text, const QFont& font, QPointF topLeft, QColor colour = Qt::black,
             QColor background = QColor());
  /// The same turned a quarter to the left (reading upward), centred on `centre`.
  bool PlaceUpward(const QString& text, const QFont& font, QPointF centre);
  /// Takes a box for something other than text (a legend), if it is free.
  bool Reserve(const QRectF& box);
  /// Notes a text drawn inside a box already taken (a legend's rows).
  void Record(const QString& text, const QRectF& box);

  /// The title, centred above `top`: in the title font if it fits the width, else smaller, and
  /// on two lines (broken after ": ") if it must. Returns the height it took.
  double PlaceTitle(const QString& title);

  /// Draws the panel's white frame with a grid, ticks and their labels (as many as fit without
  /// meeting), the vertical axis's label turned on its side (the first of `valueLabels` that
  /// fits), and (unless empty) the horizontal axis's label below.
  void DrawAxes(const TPanel& panel, const QStringList& valueLabels, const QString& acrossLabel);

  /// The picture, once everything is drawn.
  QImage Finish();

 private:
  QImage m_image;
  QPainter m_painter;
  TChartStyle m_style;
  std::vector<TChartText> m_texts;
  std::vector<QRectF> m_taken;  ///< every box taken, text or not
};

/// Where a chart's panels go: below `top` (the title and the legend), the value axes' width on
/// the left (the widest of `values`), and room for the horizontal axis's labels below.
struct TFrameArea {
  double Left, Right, Top, Bottom;
};
TFrameArea FrameArea(const TChart& chart, double top, std::initializer_list<TRange> values);

/// A number as a chart shows it: up to six significant digits, with a decimal point in any locale.
QString Number(double value);

/// The labels of `ticks` (in increasing order): six significant digits, or as many more as it
/// takes to tell every tick from its neighbours.
QStringList TickLabels(const std::vector<double>& ticks);

/// A curve through `points` (in the order of their X), clipped to the panel. Its cost grows with
/// the panel's width, not with the number of points or how wildly they move: in each column of
/// device pixels only the first, lowest, highest and last point count, and the curve is stroked
/// in short pieces. A curve of one point is drawn as a dot.
void DrawSeries(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine);

/// A chart's colour as Qt's.
QColor ToQColor(TChartColour colour);

/// A ball's mark, centred on `at`, `size` pixels across, filled with `colour` and edged in black.
void DrawMark(QPainter& painter, QPointF at, TBallMark mark, const QColor& colour, double size);

/// A ball's marks along a curve through `points` (in the order of their X), `count` of them
/// evenly across the panel, moved on by `phase` (0 to 1) of their spacing so that several
/// curves' marks do not sit on one another; at each the curve's last point at or before it.
void DrawMarks(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
               TBallMark mark, const QColor& colour, double size, int count, double phase);

/// The same at the times `places` (in increasing order).
void DrawMarksAt(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                 const std::vector<double>& places, TBallMark mark, const QColor& colour,
                 double size);

/// One row of a legend: a short line in the curve's colour and style (with its ball's mark, if
/// it has one), and its text.
struct TLegendRow {
  QString Text;
  QColor Colour;
  double Width;
  Qt::PenStyle Style = Qt::SolidLine;
  std::optional<TBallMark> Mark = std::nullopt;
};

/// Draws the rows side by side across the picture from `top` on, on as many lines as they take,
/// outside every panel so that they cover no curve; returns the bottom of the last line.
double DrawLegendStrip(TChart& chart, double top, const std::vector<TLegendRow>& rows);

}  // namespace cycloid
