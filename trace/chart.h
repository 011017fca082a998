// Pieces the tool's charts are drawn from: ticks, panels with axes, and curves.
#pragma once

#include <vector>

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace cycloid {

struct TRange {
  double Low;
  double High;
};

/// A point of a curve, in the units of its panel's axes.
struct TChartPoint {
  double X;
  double Y;
};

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

/// Round numbers for axis ticks: about `count` of them, steps of 1, 2 or 5 times a power of ten.
std::vector<double> Ticks(TRange range, int count);

/// A tick's label: up to six significant digits, with a decimal point in any locale.
QString Number(double value);

/// The panel's white frame with a grid, ticks and their labels, the vertical axis's label turned
/// on its side, and (unless empty) the horizontal axis's label below.
void DrawAxes(QPainter& painter, const TPanel& panel, const QString& valueLabel,
              const QString& acrossLabel, double fontPixels);

/// A curve through `points`, clipped to the panel.
void DrawSeries(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine);

}  // namespace cycloid
