// Pieces the tool's charts are drawn from: ticks, panels with axes, and curves.
#include "chart.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainterPath>

namespace cycloid {

namespace {

const QColor GridColour(225, 225, 225);

}  // namespace

// Round numbers for axis ticks: about `count` of them, steps of 1, 2 or 5 times a power of ten.
std::vector<double> Ticks(TRange range, int count) {
  const double rough = (range.High - range.Low) / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  std::vector<double> ticks;
  for (double t = std::ceil(range.Low / step) * step; t <= range.High + step * 1e-9; t += step)
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
  return ticks;
}

QString Number(double value) { return QString::number(value, 'g', 6); }

void DrawAxes(QPainter& painter, const TPanel& panel, const QString& valueLabel,
              const QString& timeLabel, double fontPixels) {
  const QFontMetricsF metrics(painter.font());
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(panel.Frame, Qt::white);
  for (const double t : Ticks(panel.Across, 8)) {
    const double x = panel.X(t);
    painter.setPen(GridColour);
    painter.drawLine(QPointF(x, panel.Frame.top()), QPointF(x, panel.Frame.bottom()));
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(x, panel.Frame.bottom()), QPointF(x, panel.Frame.bottom() + 5));
    const QString text = Number(t);
    painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2,
                             panel.Frame.bottom() + 6 + metrics.ascent()),
                     text);
  }
  for (const double v : Ticks(panel.Values, 6)) {
    const double y = panel.Y(v);
    painter.setPen(GridColour);
    painter.drawLine(QPointF(panel.Frame.left(), y), QPointF(panel.Frame.right(), y));
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(panel.Frame.left() - 5, y), QPointF(panel.Frame.left(), y));
    const QString text = Number(v);
    painter.drawText(QPointF(panel.Frame.left() - 8 - metrics.horizontalAdvance(text),
                             y + metrics.ascent() / 2 - 1),
                     text);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(panel.Frame);

  painter.save();
  painter.translate(panel.Frame.left() - 5.2 * fontPixels, panel.Frame.center().y());
  painter.rotate(-90);
  painter.drawText(QPointF(-metrics.horizontalAdvance(valueLabel) / 2, 0), valueLabel);
  painter.restore();
  if (!timeLabel.isEmpty()) {
    painter.drawText(QPointF(panel.Frame.center().x() - metrics.horizontalAdvance(timeLabel) / 2,
                             panel.Frame.bottom() + 8 + 2 * metrics.height()),
                     timeLabel);
  }
}

void DrawSeries(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                const QColor& colour, double width, Qt::PenStyle style) {
  if (points.empty()) return;
  QPainterPath path(panel.At(points.front().X, points.front().Y));
  for (const auto& p : points)
    path.lineTo(panel.At(p.X, p.Y));
  painter.save();
  painter.setClipRect(panel.Frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  if (colour == QColor(Qt::yellow)) {
    // Yellow alone barely shows on white: an olive edge under it.
    painter.setPen(QPen(QColor(150, 140, 0), width + 2, style, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }
  painter.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.restore();
}

}  // namespace cycloid
