// A chart of a run: each ball's depth and energy over time, drawn with QPainter.
#include "plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chart.h"
#include "qtcanvas.h"
#include "sweep.h"
#include "track.h"

namespace cycloid {

namespace {

// Enough buckets that a chart as wide as the largest allowed picture still gets two per pixel.
constexpr long long MaxBuckets = 20'000;

const QColor ReferenceColour(170, 0, 170);
constexpr const char* ColourNames[] = {"navy", "red", "green", "yellow"};

TRange RangeOf(const TPlotRecorder& recorder, bool energy, TRange atLeast) {
  TRange range{INFINITY, -INFINITY};
  for (std::size_t ball = 0; ball < 4; ++ball) {
    for (const auto& p : recorder.Series(ball, energy)) {
      range.Low = std::min(range.Low, p.Y);
      range.High = std::max(range.High, p.Y);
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
  if (p.Y < Low.Y) Low = p;
  if (p.Y > High.Y) High = p;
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
    const bool lowFirst = b.Low.X <= b.High.X;
    for (const TPoint& p : {lowFirst ? b.Low : b.High, lowFirst ? b.High : b.Low}) {
      if (p.X != points.back().X) points.push_back(p);
    }
    if (b.Last.X != points.back().X) points.push_back(b.Last);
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
  const QString on =
      scenario.Track == TTrack{} ? QString() : QString(" on the %1").arg(scenario.Track.Name());
  const QString title =
      QString("Depth and energy of the four balls%1: dt = %2 s, %3, gravity %4, %5 steps")
          .arg(on, Number(options.Dt), QString::fromStdString(options.DampingText()),
               Number(scenario.Gravity), QString::number(options.Steps));
  painter.drawText(QRectF(0, 0, size.width(), top - 0.6 * fontPixels),
                   Qt::AlignHCenter | Qt::AlignVCenter, title);

  painter.setFont(font);
  DrawAxes(painter, depth, "depth (track units, downward)", QString(), fontPixels);
  DrawAxes(painter, energy, QString::fromUtf8("energy per unit mass ½v² − g·y (units²/s²)"),
           "time (s)", fontPixels);

  // Reference lines: the lowest point of the track, and the undamped descent time.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(ReferenceColour, 2, Qt::DashLine));
  const double bottomY = depth.Y(2 * TrackRadius);
  painter.drawLine(QPointF(depth.Frame.left(), bottomY), QPointF(depth.Frame.right(), bottomY));
  // Below the line at the left, where the balls are still above the lowest point.
  painter.drawText(QPointF(depth.Frame.left() + 6, bottomY + QFontMetricsF(font).ascent() + 4),
                   "lowest point of the track, depth 7");
  const bool undamped = scenario.Damping == 1 && scenario.Gravity > 0 && scenario.Track == TTrack{};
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

namespace {

// Each track's colour in the sweep's chart.
QColor TrackColour(const TTrack& track) {
  switch (track.Shape) {
    case TTrackShape::Circle:
      return QColor(220, 110, 0);
    case TTrackShape::Incline:
      return QColor(0, 140, 70);
    case TTrackShape::Cycloid:
      break;
  }
  return QColor(30, 80, 200);
}

}  // namespace

QImage RenderSweepPlot(const TTraceOptions& options, const std::vector<double>& starts,
                       const std::vector<TSweepResult>& sweeps, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(245, 245, 245));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const double fontPixels = std::clamp(size.height() / 40.0, 10.0, 40.0);
  QFont font("Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(fontPixels));
  QFont titleFont = font;
  titleFont.setPixelSize(static_cast<int>(fontPixels * 1.25));
  titleFont.setBold(true);
  const double lineWidth = std::max(2.0, size.height() / 270.0);
  const double gravity = options.Scenario.Gravity;

  // The curves: each track's simulated arrivals, and its theory at many depths.
  const int theorySamples = 400;
  std::vector<std::vector<TChartPoint>> simulated(sweeps.size()), theory(sweeps.size());
  double highest = 0;
  for (std::size_t t = 0; t < sweeps.size(); ++t) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (sweeps[t].Steps[i] < 0) continue;
      const double time = static_cast<double>(sweeps[t].Steps[i]) * options.Dt;
      simulated[t].push_back({starts[i], time});
      highest = std::max(highest, time);
    }
    for (const double y : EvenDepths(options.SweepFrom, options.SweepTo, theorySamples)) {
      const double time = sweeps[t].Track.DescentTime(y, gravity);
      if (!std::isfinite(time)) continue;
      theory[t].push_back({y, time});
      highest = std::max(highest, time);
    }
  }
  const TRange depths{options.SweepFrom, options.SweepTo};
  const TRange times{0, highest > 0 ? highest * 1.08 : 1};

  const double left = 7.5 * fontPixels, right = size.width() - 1.5 * fontPixels;
  const double top = 3.0 * fontPixels, bottom = size.height() - 4.0 * fontPixels;
  const TPanel panel{QRectF(QPointF(left, top), QPointF(right, bottom)), depths, times, false};

  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  const QString title =
      QString("Time to the bottom against release depth: dt = %1 s, %2, gravity %3")
          .arg(Number(options.Dt), QString::fromStdString(options.DampingText()), Number(gravity));
  painter.drawText(QRectF(0, 0, size.width(), top - 0.6 * fontPixels),
                   Qt::AlignHCenter | Qt::AlignVCenter, title);
  painter.setFont(font);
  DrawAxes(painter, panel, "time to the bottom (s)", "release depth (track units)", fontPixels);

  // The simulation as a broad pale band, its theory dashed on top in the same colour: where
  // they agree, the dashes run along the middle of the band.
  for (std::size_t t = 0; t < sweeps.size(); ++t) {
    QColor band = TrackColour(sweeps[t].Track);
    band.setAlpha(110);
    DrawSeries(painter, panel, simulated[t], band, 2.6 * lineWidth);
  }
  for (std::size_t t = 0; t < sweeps.size(); ++t)
    DrawSeries(painter, panel, theory[t], TrackColour(sweeps[t].Track), lineWidth, Qt::DashLine);

  // Legend, in the lower left, where every track's time is still well above the axis.
  const QFontMetricsF metrics(font);
  const double rowHeight = metrics.height() * 1.25;
  QStringList rows;
  double legendWidth = metrics.horizontalAdvance("dashed: undamped theory");
  for (const TSweepResult& sweep : sweeps) {
    rows << QString("%1, simulated").arg(sweep.Track.Name());
    legendWidth = std::max(legendWidth, metrics.horizontalAdvance(rows.back()));
  }
  const auto entries = static_cast<double>(rows.size() + 1);
  const QRectF legend(panel.Frame.left() + 1.0 * fontPixels,
                      panel.Frame.bottom() - rowHeight * entries - 1.6 * fontPixels,
                      legendWidth + 4.2 * fontPixels, rowHeight * entries + 0.6 * fontPixels);
  painter.setPen(QPen(Qt::gray, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(legend);
  const auto row = [&](int index, const QString& text, QColor colour, Qt::PenStyle style) {
    const double y = legend.top() + 0.3 * fontPixels + rowHeight * (index + 0.5);
    if (style == Qt::SolidLine) colour.setAlpha(110);
    painter.setPen(QPen(colour, style == Qt::SolidLine ? 2.6 * lineWidth : lineWidth, style));
    painter.drawLine(QPointF(legend.left() + 0.5 * fontPixels, y),
                     QPointF(legend.left() + 3.2 * fontPixels, y));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(legend.left() + 3.7 * fontPixels, y + metrics.ascent() / 2 - 1), text);
  };
  for (int i = 0; i < rows.size(); ++i)
    row(i, rows[i], TrackColour(sweeps[static_cast<std::size_t>(i)].Track), Qt::SolidLine);
  row(static_cast<int>(rows.size()), "dashed: undamped theory", Qt::gray, Qt::DashLine);
  painter.end();
  SettleVectorState();
  return image;
}

}  // namespace cycloid
