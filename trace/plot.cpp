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

TChartPicture RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                         const TTraceOptions& options, QSize size) {
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const double em = style.Em;
  const QFontMetricsF metrics(style.Font);
  const TScenario& scenario = options.Scenario;

  const QString on =
      scenario.Track == TTrack{} ? QString() : QString(" on the %1").arg(scenario.Track.Name());
  const double titleBottom = chart.PlaceTitle(
      QString("Depth and energy of the four balls%1: dt = %2 s, %3, gravity %4, %5 steps")
          .arg(on, Number(options.Dt), QString::fromStdString(options.DampingText()),
               Number(scenario.Gravity), QString::number(options.Steps)));

  // Two panels over one time axis, depth above, energy below, each with its tick labels under it.
  const double totalTime = static_cast<double>(options.Steps) * options.Dt;
  const TRange time{0, totalTime > 0 ? totalTime : 1};
  const TRange depths = RangeOf(recorder, false, {0, FloorY});
  const TRange energies = RangeOf(recorder, true, {0, 0});
  const double left =
      std::max(chart.ValueAxisWidth(depths), chart.ValueAxisWidth(energies)) + 0.6 * em;
  const double right = size.width() - 1.2 * em;
  const double top = titleBottom + 0.8 * em;
  const double bottom = size.height() - 2 * metrics.height() - 1.2 * em;
  const double gap = metrics.height() + 1.4 * em;
  const double topHeight = (bottom - top - gap) * 0.55;
  const TPanel depth{QRectF(QPointF(left, top), QPointF(right, top + topHeight)), time, depths,
                     true};
  const TPanel energy{QRectF(QPointF(left, top + topHeight + gap), QPointF(right, bottom)), time,
                      energies, false};
  chart.DrawAxes(depth, {"depth (track units, downward)", "depth (units)", "depth"}, QString());
  chart.DrawAxes(energy,
                 {QString::fromUtf8("energy per unit mass ½v² − g·y (units²/s²)"),
                  QString::fromUtf8("energy (units²/s²)"), "energy"},
                 "time (s)");

  for (std::size_t i = 0; i < 4; ++i) {
    const QColor colour = ToQColor(BallColors[i]);
    DrawSeries(painter, depth, recorder.Series(i, false), colour, style.LineWidth);
    DrawSeries(painter, energy, recorder.Series(i, true), colour, style.LineWidth);
  }

  // The legend, in the depth panel's upper right corner, where the balls never are late in a run.
  std::vector<TLegendRow> rows;
  for (std::size_t i = 0; i < 4; ++i) {
    rows.push_back(
        {QString("%1, start depth %2").arg(ColourNames[i]).arg(scenario.Starts[i], 0, 'f', 2),
         ToQColor(BallColors[i]), style.LineWidth});
  }
  const QSizeF legend = LegendSize(chart, rows);
  DrawLegend(chart,
             QPointF(depth.Frame.right() - legend.width() - 0.6 * em, depth.Frame.top() + 0.6 * em),
             rows);

  // Reference lines: the lowest point of the track, and the undamped descent time.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QPen reference(ReferenceColour, std::max(1.0, style.LineWidth * 0.8), Qt::DashLine);
  painter.setPen(reference);
  const double bottomY = depth.Y(2 * TrackRadius);
  painter.drawLine(QPointF(depth.Frame.left(), bottomY), QPointF(depth.Frame.right(), bottomY));
  // Below the line at the left, where the balls are still above the lowest point; or above it.
  for (const QString& text : {QString("lowest point of the track, depth 7"), QString("depth 7")}) {
    const QPointF below(depth.Frame.left() + 0.4 * em, bottomY + 0.2 * em);
    const QPointF above(depth.Frame.left() + 0.4 * em, bottomY - 0.2 * em - metrics.height());
    if (chart.Place(text, style.Font, below, ReferenceColour) ||
        chart.Place(text, style.Font, above, ReferenceColour))
      break;
  }
  const bool undamped = scenario.Damping == 1 && scenario.Gravity > 0 && scenario.Track == TTrack{};
  if (undamped) {
    const double descent = std::numbers::pi * std::sqrt(TrackRadius / scenario.Gravity);
    if (descent <= time.High) {
      const double x = depth.X(descent);
      painter.setPen(reference);
      painter.drawLine(QPointF(x, depth.Frame.top()), QPointF(x, depth.Frame.bottom()));
      const double y = depth.Frame.bottom() - 0.4 * em - metrics.height();
      for (const QString& text :
           {QString::fromUtf8("undamped descent time π√(r/g) = %1 s").arg(descent, 0, 'f', 3),
            QString::fromUtf8("π√(r/g) = %1 s").arg(descent, 0, 'f', 3)}) {
        const double advance = metrics.horizontalAdvance(text);
        if (chart.Place(text, style.Font, QPointF(x + 0.4 * em, y), ReferenceColour) ||
            chart.Place(text, style.Font, QPointF(x - 0.4 * em - advance, y), ReferenceColour))
          break;
      }
    }
  }

  // Where each ball leaves the track, with its time; labels are stacked so that balls leaving
  // together stay readable, and left out where there is no room.
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < 4; ++i) {
    const TBallEvents& e = events[i];
    if (e.ArrivalStep < 0) continue;
    const double t = static_cast<double>(e.ArrivalStep) * options.Dt;
    const QPointF at = depth.At(t, 2 * TrackRadius);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(BallColors[i]));
    painter.drawEllipse(at, style.LineWidth + 3, style.LineWidth + 3);
    const double row = (static_cast<double>(i) - 4.2) * metrics.height();
    for (const QString& text :
         {QString("%1 reaches depth 7 at %2 s").arg(ColourNames[i]).arg(t, 0, 'f', 3),
          QString("%1 %2 s").arg(ColourNames[i]).arg(t, 0, 'f', 3)}) {
      if (chart.Place(text, style.Font, QPointF(at.x() + 0.6 * em, at.y() + row), Qt::black,
                      QColor(255, 255, 255, 210)))
        break;
    }
  }
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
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

TChartPicture RenderSweepPlot(const TTraceOptions& options, const std::vector<double>& starts,
                              const std::vector<TSweepResult>& sweeps, QSize size) {
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const double em = style.Em;
  const QFontMetricsF metrics(style.Font);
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

  const double titleBottom = chart.PlaceTitle(
      QString("Time to the bottom against release depth: dt = %1 s, %2, gravity %3")
          .arg(Number(options.Dt), QString::fromStdString(options.DampingText()), Number(gravity)));
  const double left = chart.ValueAxisWidth(times) + 0.6 * em;
  const double right = size.width() - 1.2 * em;
  const double top = titleBottom + 0.8 * em;
  const double bottom = size.height() - 2 * metrics.height() - 1.2 * em;
  const TPanel panel{QRectF(QPointF(left, top), QPointF(right, bottom)), depths, times, false};
  chart.DrawAxes(panel, {"time to the bottom (s)", "time (s)"}, "release depth (track units)");

  // The simulation as a broad pale band, its theory dashed on top in the same colour: where
  // they agree, the dashes run along the middle of the band.
  for (std::size_t t = 0; t < sweeps.size(); ++t) {
    QColor band = TrackColour(sweeps[t].Track);
    band.setAlpha(110);
    DrawSeries(painter, panel, simulated[t], band, 2.6 * style.LineWidth);
  }
  for (std::size_t t = 0; t < sweeps.size(); ++t)
    DrawSeries(painter, panel, theory[t], TrackColour(sweeps[t].Track), style.LineWidth,
               Qt::DashLine);

  // The legend, in the lower left where every track's time is still well above the axis, or
  // else in the lower right.
  std::vector<TLegendRow> rows;
  for (const TSweepResult& sweep : sweeps) {
    QColor band = TrackColour(sweep.Track);
    band.setAlpha(110);
    rows.push_back({QString("%1, simulated").arg(sweep.Track.Name()), band, 2.6 * style.LineWidth});
  }
  rows.push_back({"dashed: undamped theory", Qt::gray, style.LineWidth, Qt::DashLine});
  const QSizeF legend = LegendSize(chart, rows);
  const double legendTop = panel.Frame.bottom() - legend.height() - 0.6 * em;
  DrawLegend(chart, QPointF(panel.Frame.left() + 0.6 * em, legendTop), rows) ||
      DrawLegend(chart, QPointF(panel.Frame.right() - legend.width() - 0.6 * em, legendTop), rows);
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

}  // namespace cycloid
