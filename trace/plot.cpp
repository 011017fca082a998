// A chart of a run: each ball's depth and energy over time, drawn with QPainter.
#include "plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "qtcanvas.h"
#include "track.h"

namespace cycloid {

namespace {

// Enough buckets that a chart as wide as the largest allowed picture still gets two per pixel.
constexpr long long MaxBuckets = 20'000;

const QColor ReferenceColour(170, 0, 170);
const QColor GridColour(225, 225, 225);
constexpr const char* ColourNames[] = {"navy", "red", "green", "yellow"};

struct TRange {
  double Low;
  double High;
};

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

// One panel: a frame on the picture and the ranges its two axes show.
struct TPanel {
  QRectF Frame;
  TRange Time;
  TRange Values;
  bool Downward;  // values grow downward, as depths do

  double X(double t) const {
    return Frame.left() + (t - Time.Low) / (Time.High - Time.Low) * Frame.width();
  }
  double Y(double v) const {
    const double f = (v - Values.Low) / (Values.High - Values.Low);
    return Downward ? Frame.top() + f * Frame.height() : Frame.bottom() - f * Frame.height();
  }
  QPointF At(double t, double v) const { return {X(t), Y(v)}; }
};

void DrawAxes(QPainter& painter, const TPanel& panel, const QString& valueLabel, bool timeLabel,
              double fontPixels) {
  const QFontMetricsF metrics(painter.font());
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(panel.Frame, Qt::white);
  for (const double t : Ticks(panel.Time, 8)) {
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
  if (timeLabel) {
    const QString text = "time (s)";
    painter.drawText(QPointF(panel.Frame.center().x() - metrics.horizontalAdvance(text) / 2,
                             panel.Frame.bottom() + 8 + 2 * metrics.height()),
                     text);
  }
}

void DrawSeries(QPainter& painter, const TPanel& panel,
                const std::vector<TPlotRecorder::TPoint>& points, const QColor& colour,
                double width) {
  if (points.empty()) return;
  QPainterPath path(panel.At(points.front().T, points.front().V));
  for (const auto& p : points)
    path.lineTo(panel.At(p.T, p.V));
  painter.save();
  painter.setClipRect(panel.Frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  if (colour == QColor(Qt::yellow)) {
    // Yellow alone barely shows on white: an olive edge under it.
    painter.setPen(
        QPen(QColor(150, 140, 0), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.restore();
}

TRange RangeOf(const TPlotRecorder& recorder, bool energy, TRange atLeast) {
  TRange range{INFINITY, -INFINITY};
  for (std::size_t ball = 0; ball < 4; ++ball) {
    for (const auto& p : recorder.Series(ball, energy)) {
      range.Low = std::min(range.Low, p.V);
      range.High = std::max(range.High, p.V);
    }
  }
  range.Low = std::min(range.Low, atLeast.Low);
  range.High = std::max(range.High, atLeast.High);
  if (!(range.High > range.Low)) range = {range.Low - 1, range.Low + 1};
  const double pad = (range.High - range.Low) * 0.04;
  return {range.Low - pad, range.High + pad};
}

}  // namespace

void TPlotRecorder::TBucket::Add(TPoint p) {
  if (!Used) {
    First = Low = High = p;
    Used = true;
  }
  if (p.V < Low.V) Low = p;
  if (p.V > High.V) High = p;
  Last = p;
}

TPlotRecorder::TPlotRecorder(double dt, long long steps)
    : m_dt(dt), m_stepsPerBucket(std::max(1LL, (steps + MaxBuckets) / MaxBuckets)) {
  const auto buckets = static_cast<std::size_t>(steps / m_stepsPerBucket + 1);
  for (auto& ball : m_buckets)
    for (auto& series : ball)
      series.resize(buckets);
}

void TPlotRecorder::Observe(long long step, const TBallSet& balls) {
  const double t = static_cast<double>(step) * m_dt;
  const auto bucket = static_cast<std::size_t>(step / m_stepsPerBucket);
  const auto masses = balls.Masses();
  for (std::size_t i = 0; i < 4; ++i) {
    const TMass& m = masses[i];
    const double energy = 0.5 * (m.VY * m.VY + m.VX * m.VX) - balls.Scenario().Gravity * m.Y;
    m_buckets[i][0][bucket].Add({t, m.Y});
    m_buckets[i][1][bucket].Add({t, energy});
  }
}

std::vector<TPlotRecorder::TPoint> TPlotRecorder::Series(std::size_t ball, bool energy) const {
  std::vector<TPoint> points;
  for (const TBucket& b : m_buckets[ball][energy ? 1 : 0]) {
    if (!b.Used) continue;
    points.push_back(b.First);
    // The extremes in the order they came, so that the line runs through both.
    const bool lowFirst = b.Low.T <= b.High.T;
    for (const TPoint& p : {lowFirst ? b.Low : b.High, lowFirst ? b.High : b.Low}) {
      if (p.T != points.back().T) points.push_back(p);
    }
    if (b.Last.T != points.back().T) points.push_back(b.Last);
  }
  return points;
}

QImage RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                  const TTraceOptions& options, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(245, 245, 245));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const double fontPixels = std::clamp(size.height() / 58.0, 10.0, 40.0);
  QFont font("Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(fontPixels));
  QFont titleFont = font;
  titleFont.setPixelSize(static_cast<int>(fontPixels * 1.35));
  titleFont.setBold(true);
  const double lineWidth = std::max(2.0, size.height() / 270.0);

  const TScenario& scenario = options.Scenario;
  const double totalTime = static_cast<double>(options.Steps) * options.Dt;
  const TRange time{0, totalTime > 0 ? totalTime : 1};

  const double left = 7.5 * fontPixels, right = size.width() - 2.0 * fontPixels;
  const double top = 3.2 * fontPixels, bottom = size.height() - 4.2 * fontPixels;
  const double gap = 3.6 * fontPixels;
  const double topHeight = (bottom - top - gap) * 0.55;
  const TPanel depth{QRectF(QPointF(left, top), QPointF(right, top + topHeight)), time,
                     RangeOf(recorder, false, {0, FloorY}), true};
  const TPanel energy{QRectF(QPointF(left, top + topHeight + gap), QPointF(right, bottom)), time,
                      RangeOf(recorder, true, {0, 0}), false};

  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  const QString title = QString(
                            "Depth and energy of the four balls: dt = %1 s, damping %2, "
                            "gravity %3, %4 steps")
                            .arg(Number(options.Dt), Number(scenario.Damping),
                                 Number(scenario.Gravity), QString::number(options.Steps));
  painter.drawText(QRectF(0, 0, size.width(), top - 0.6 * fontPixels),
                   Qt::AlignHCenter | Qt::AlignVCenter, title);

  painter.setFont(font);
  DrawAxes(painter, depth, "depth (track units, downward)", false, fontPixels);
  DrawAxes(painter, energy, QString::fromUtf8("energy per unit mass ½v² − g·y (units²/s²)"), true,
           fontPixels);

  // Reference lines: the lowest point of the track, and the undamped descent time.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(ReferenceColour, 2, Qt::DashLine));
  const double bottomY = depth.Y(2 * TrackRadius);
  painter.drawLine(QPointF(depth.Frame.left(), bottomY), QPointF(depth.Frame.right(), bottomY));
  // Below the line at the left, where the balls are still above the lowest point.
  painter.drawText(QPointF(depth.Frame.left() + 6, bottomY + QFontMetricsF(font).ascent() + 4),
                   "lowest point of the track, depth 7");
  const bool undamped = scenario.Damping == 1 && scenario.Gravity > 0;
  if (undamped) {
    const double descent = std::numbers::pi * std::sqrt(TrackRadius / scenario.Gravity);
    if (descent <= time.High) {
      const double x = depth.X(descent);
      painter.setPen(QPen(ReferenceColour, 2, Qt::DashLine));
      painter.drawLine(QPointF(x, depth.Frame.top()), QPointF(x, depth.Frame.bottom()));
      painter.drawText(
          QPointF(x + 6, depth.Frame.bottom() - 0.6 * fontPixels),
          QString::fromUtf8("undamped descent time π√(r/g) = %1 s").arg(descent, 0, 'f', 3));
    }
  }

  for (std::size_t i = 0; i < 4; ++i) {
    const QColor colour = ToQColor(BallColors[i]);
    DrawSeries(painter, depth, recorder.Series(i, false), colour, lineWidth);
    DrawSeries(painter, energy, recorder.Series(i, true), colour, lineWidth);
  }

  // Where each ball leaves the track, with its time; labels are stacked so that balls leaving
  // together stay readable.
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(font);
  for (std::size_t i = 0; i < 4; ++i) {
    const TBallEvents& e = events[i];
    if (e.ArrivalStep < 0) continue;
    const double t = static_cast<double>(e.ArrivalStep) * options.Dt;
    const QPointF at = depth.At(t, 2 * TrackRadius);
    const QColor colour = ToQColor(BallColors[i]);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour);
    painter.drawEllipse(at, lineWidth + 3, lineWidth + 3);
    const QString label =
        QString("%1 reaches depth 7 at %2 s").arg(ColourNames[i]).arg(t, 0, 'f', 3);
    const QPointF textAt(
        at.x() + 10, at.y() - 3.6 * metrics.height() + static_cast<double>(i) * metrics.height());
    painter.fillRect(QRectF(textAt.x() - 2, textAt.y() - metrics.ascent(),
                            metrics.horizontalAdvance(label) + 4, metrics.height()),
                     QColor(255, 255, 255, 210));
    painter.setPen(Qt::black);
    painter.drawText(textAt, label);
  }

  // Legend, in the top panel's upper right corner, where the balls never are late in a run.
  const double rowHeight = metrics.height() * 1.25;
  double legendWidth = 0;
  QStringList rows;
  for (std::size_t i = 0; i < 4; ++i) {
    rows << QString("%1, start depth %2").arg(ColourNames[i]).arg(scenario.Starts[i], 0, 'f', 2);
    legendWidth = std::max(legendWidth, metrics.horizontalAdvance(rows.back()));
  }
  const QRectF legend(depth.Frame.right() - legendWidth - 3.8 * fontPixels,
                      depth.Frame.top() + 0.6 * fontPixels, legendWidth + 3.2 * fontPixels,
                      rowHeight * 4 + 0.6 * fontPixels);
  painter.setPen(QPen(Qt::gray, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(legend);
  for (std::size_t i = 0; i < 4; ++i) {
    const double y = legend.top() + 0.3 * fontPixels + rowHeight * (static_cast<double>(i) + 0.5);
    const QColor colour = ToQColor(BallColors[i]);
    if (i == 3) {
      painter.setPen(QPen(QColor(150, 140, 0), lineWidth + 2));
      painter.drawLine(QPointF(legend.left() + 0.5 * fontPixels, y),
                       QPointF(legend.left() + 2.2 * fontPixels, y));
    }
    painter.setPen(QPen(colour, lineWidth));
    painter.drawLine(QPointF(legend.left() + 0.5 * fontPixels, y),
                     QPointF(legend.left() + 2.2 * fontPixels, y));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(legend.left() + 2.7 * fontPixels, y + metrics.ascent() / 2 - 1),
                     rows[static_cast<int>(i)]);
  }
  painter.end();
  SettleVectorState();
  return image;
}

}  // namespace cycloid
