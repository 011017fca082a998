// A chart of a run: each ball's depth and energy over time, drawn with QPainter.
#include "plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chart.h"
#include "qtcanvas.h"
#include "sweep.h"
#include "theory.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

namespace {

// Enough buckets that a chart as wide as the largest allowed picture still gets two per pixel.
constexpr long long MaxBuckets = 20'000;

const QColor ReferenceColour(170, 0, 170);

TRange RangeOf(const TPlotRecorder& recorder, TPlotRecorder::TSeries series, TRange atLeast) {
  TRange range{INFINITY, -INFINITY};
  for (std::size_t ball = 0; ball < 4; ++ball) {
    for (const auto& p : recorder.Series(ball, series)) {
      range.Low = std::min(range.Low, p.Y);
      range.High = std::max(range.High, p.Y);
    }
  }
  range.Low = std::min(range.Low, atLeast.Low);
  range.High = std::max(range.High, atLeast.High);
  return Padded(range, 0.04);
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
  const TScenario& scenario = balls.Scenario();
  for (std::size_t i = 0; i < 4; ++i) {
    const TMass& m = masses[i];
    const double energy = EnergyPerKg(m, scenario.Gravity).Total();
    m_buckets[i][Depth][bucket].Add({t, m.Y});
    m_buckets[i][Energy][bucket].Add({t, energy});
    // In a swing, all the way: on the far half of the arch, below zero.
    if (scenario.Swing) {
      const double along = ArcLength(scenario.Track, std::min(m.Y, LowestDepth));
      m_buckets[i][Arc][bucket].Add({t, m.X > scenario.Track.LowestX() ? -along : along});
      continue;
    }
    // Along the track until the ball first reaches its lowest point and flies off.
    if (!m_arrived[i]) {
      m_buckets[i][Arc][bucket].Add({t, ArcLength(scenario.Track, std::min(m.Y, LowestDepth))});
      m_arrived[i] = m.Y >= LowestDepth;
    }
  }
}

std::vector<TPlotRecorder::TPoint> TPlotRecorder::Series(std::size_t ball, TSeries series) const {
  std::vector<TPoint> points;
  for (const TBucket& b : m_buckets[ball][series]) {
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

namespace {

// The legend's rows for the balls: colour, start depth and when each reached the lowest point.
std::vector<TLegendRow> BallRows(const TChart& chart, const std::array<TBallEvents, 4>& events,
                                 const TTraceOptions& options, bool amplitudes) {
  std::vector<TLegendRow> rows;
  for (std::size_t i = 0; i < 4; ++i) {
    const double start = options.Scenario.Starts[i];
    QString text = amplitudes ? QString("%1 from %2 m (s = %3 m)")
                                    .arg(QString::fromStdString(BallName(i)))
                                    .arg(start, 0, 'f', 2)
                                    .arg(ArcLength(options.Scenario.Track, start), 0, 'f', 2)
                              : QString("%1 from %2 m")
                                    .arg(QString::fromStdString(BallName(i)))
                                    .arg(start, 0, 'f', 2);
    text += events[i].ArrivalStep < 0
                ? QString(", not at the bottom")
                : QString(", at the bottom %1 s")
                      .arg(static_cast<double>(events[i].ArrivalStep) * options.Dt, 0, 'f', 3);
    rows.push_back(
        {text, ToQColor(BallColors[i]), chart.Style().LineWidth, Qt::SolidLine, BallMarks[i]});
  }
  return rows;
}

// Each ball's marks along its curve on a panel: eight across, each ball's moved on a fifth of
// their spacing from the one before.
void MarkBalls(QPainter& painter, const TPanel& panel, const TChartStyle& style, std::size_t ball,
               const std::vector<TChartPoint>& points) {
  DrawMarks(painter, panel, points, BallMarks[ball], ToQColor(BallColors[ball]), 0.7 * style.Em, 8,
            0.2 * static_cast<double>(ball + 1));
}

// Dots where each ball first reached the lowest point, at `value` on the panel.
void MarkArrivals(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                  const std::array<TBallEvents, 4>& events, double dt, double value) {
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < 4; ++i) {
    if (events[i].ArrivalStep < 0) continue;
    const double t = static_cast<double>(events[i].ArrivalStep) * dt;
    if (t > panel.Across.High) continue;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(BallColors[i]));
    painter.drawEllipse(panel.At(t, value), style.LineWidth + 3, style.LineWidth + 3);
  }
}

// A dashed horizontal or vertical reference line across a panel.
void ReferenceLine(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                   std::optional<double> time, std::optional<double> value) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(ReferenceColour, std::max(2.0, style.LineWidth * 0.8), Qt::DashLine));
  if (value) {
    const double y = panel.Y(*value);
    painter.drawLine(QPointF(panel.Frame.left(), y), QPointF(panel.Frame.right(), y));
  }
  if (time && *time >= panel.Across.Low && *time <= panel.Across.High) {
    const double x = panel.X(*time);
    painter.drawLine(QPointF(x, panel.Frame.top()), QPointF(x, panel.Frame.bottom()));
  }
}

// The theory's time to the bottom when it is one for every start (the cycloid's), or none.
std::optional<double> CommonTheoryTime(const TTraceOptions& options) {
  const TScenario& scenario = options.Scenario;
  if (!(scenario.Track == TTrack{})) return std::nullopt;
  const double time = TimeToBottom(scenario.Track, 0, scenario.Gravity, options.Rate());
  return std::isfinite(time) ? std::optional(time) : std::nullopt;
}

QString RunTitle(const QString& what, const TTraceOptions& options) {
  return QString("%1 on the %2: dt %3 s, %4, gravity %5 m/s², %6 steps")
      .arg(what,
           options.Scenario.Swing ? QString("%1's whole arch").arg(options.Scenario.Track.Name())
                                  : QString(options.Scenario.Track.Name()),
           Number(options.Dt), QString::fromStdString(options.DampingText()),
           Number(options.Scenario.Gravity), QString::number(options.Steps));
}

TChartPicture RenderDepthPlot(const TPlotRecorder& recorder,
                              const std::array<TBallEvents, 4>& events,
                              const TTraceOptions& options, QSize size) {
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const double em = style.Em;
  const QFontMetricsF metrics(style.Font);
  const std::optional<double> theory = CommonTheoryTime(options);

  double top = chart.PlaceTitle(RunTitle("Depth and energy of the four balls", options));
  std::vector<TLegendRow> rows = BallRows(chart, events, options, false);
  rows.push_back({QString("lowest point, %1 m").arg(LowestDepth), ReferenceColour, style.LineWidth,
                  Qt::DashLine});
  if (theory) {
    QString text = QString("theory: the bottom at %1 s").arg(*theory, 0, 'f', 3);
    if (options.Rate() > 0) {
      text += QString(" (undamped %1 s)")
                  .arg(options.Scenario.Track.DescentTime(0, options.Scenario.Gravity), 0, 'f', 3);
    }
    rows.push_back({text, ReferenceColour, style.LineWidth, Qt::DashLine});
  }
  top = DrawLegendStrip(chart, top + 0.3 * em, rows);

  // Two panels over one time axis, depth above, energy below, each with its tick labels under it.
  const double totalTime = static_cast<double>(options.Steps) * options.Dt;
  const TRange time{0, totalTime > 0 ? totalTime : 1};
  const TRange depths = RangeOf(recorder, TPlotRecorder::Depth, {0, FloorY});
  const TRange energies = RangeOf(recorder, TPlotRecorder::Energy, {0, 0});
  const TFrameArea area = FrameArea(chart, top, {depths, energies});
  const double gap = metrics.height() + 1.4 * em;
  const double topHeight = (area.Bottom - area.Top - gap) * 0.55;
  const TPanel depth{
      QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Top + topHeight)), time, depths,
      true};
  const TPanel energy{
      QRectF(QPointF(area.Left, area.Top + topHeight + gap), QPointF(area.Right, area.Bottom)),
      time, energies, false};
  chart.DrawAxes(depth, {DepthAxisTitle, "depth (m)"}, QString());
  chart.DrawAxes(energy,
                 {QString::fromUtf8("energy per kg ½v² + g·(%1 m − depth) (J/kg)").arg(LowestDepth),
                  QString::fromUtf8("energy (J/kg)"), "J/kg"},
                 TimeAxisTitle);
  ReferenceLine(painter, depth, style, theory, LowestDepth);
  for (std::size_t i = 0; i < 4; ++i) {
    const QColor colour = ToQColor(BallColors[i]);
    DrawSeries(painter, depth, recorder.Series(i, TPlotRecorder::Depth), colour, style.LineWidth);
    DrawSeries(painter, energy, recorder.Series(i, TPlotRecorder::Energy), colour, style.LineWidth);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    MarkBalls(painter, depth, style, i, recorder.Series(i, TPlotRecorder::Depth));
    MarkBalls(painter, energy, style, i, recorder.Series(i, TPlotRecorder::Energy));
  }
  MarkArrivals(painter, depth, style, events, options.Dt, LowestDepth);
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

TChartPicture RenderArcPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                            const TTraceOptions& options, QSize size) {
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const TScenario& scenario = options.Scenario;
  const double rate = options.Rate();

  double top = chart.PlaceTitle(RunTitle("Arc length from the lowest point", options));
  std::vector<TLegendRow> rows = BallRows(chart, events, options, true);
  rows.push_back({rate > 0 ? QString("dashed: theory, damped cosine") : QString("dashed: theory"),
                  Qt::darkGray, style.LineWidth, Qt::DashLine});
  top = DrawLegendStrip(chart, top + 0.3 * style.Em, rows);

  // Time until a little after the last arrival, simulated or in theory, within the run.
  const double totalTime = static_cast<double>(options.Steps) * options.Dt;
  double latest = 0;
  std::array<double, 4> arrivals{};
  for (std::size_t i = 0; i < 4; ++i) {
    arrivals[i] = TimeToBottom(scenario.Track, scenario.Starts[i], scenario.Gravity, rate);
    if (std::isfinite(arrivals[i])) latest = std::max(latest, arrivals[i]);
    if (events[i].ArrivalStep >= 0)
      latest = std::max(latest, static_cast<double>(events[i].ArrivalStep) * options.Dt);
  }
  // A swing is shown whole.
  const double shown =
      latest > 0 && !scenario.Swing ? std::min(totalTime, latest * 1.15) : totalTime;
  const TRange time{0, shown > 0 ? shown : 1};
  const TRange arcs = RangeOf(recorder, TPlotRecorder::Arc, {0, 0});
  const TFrameArea area = FrameArea(chart, top, {arcs});
  const TPanel panel{QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)), time,
                     arcs, false};
  chart.DrawAxes(panel, {ArcLengthAxisTitle, "arc length (m)", "m"}, TimeAxisTitle);
  ReferenceLine(painter, panel, style, std::nullopt, 0.0);

  for (std::size_t i = 0; i < 4; ++i) {
    std::vector<TChartPoint> points;
    for (const TChartPoint& p : recorder.Series(i, TPlotRecorder::Arc))
      if (p.X <= time.High) points.push_back(p);
    DrawSeries(painter, panel, points, ToQColor(BallColors[i]), style.LineWidth);
    MarkBalls(painter, panel, style, i, points);
  }
  // The theory over the simulation, up to where it reaches the bottom.
  const int samples = std::clamp(static_cast<int>(panel.Frame.width() / 2), 50, 2000);
  for (std::size_t i = 0; i < 4; ++i) {
    const double end = scenario.Swing || !std::isfinite(arrivals[i])
                           ? time.High
                           : std::min(time.High, arrivals[i]);
    std::vector<double> times;
    for (int k = 0; k <= samples; ++k)
      times.push_back(end * k / samples);
    const std::vector<double> lengths =
        TheoryArcLengths(scenario.Track, scenario.Starts[i], scenario.Gravity, rate, times);
    std::vector<TChartPoint> points;
    for (std::size_t k = 0; k < lengths.size(); ++k)
      points.push_back({times[k], lengths[k]});
    const QColor colour = ToQColor(BallColors[i]).darker(160);
    DrawSeries(painter, panel, points, colour, std::max(2.0, style.LineWidth * 0.7), Qt::DashLine);
  }
  MarkArrivals(painter, panel, style, events, options.Dt, 0);
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

}  // namespace

TChartPicture RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                         const TTraceOptions& options, QSize size) {
  return options.PlotKind == TPlotKind::Arc ? RenderArcPlot(recorder, events, options, size)
                                            : RenderDepthPlot(recorder, events, options, size);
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
  const double rate = options.Rate();
  const TSweepAxis axis = options.SweepAxis;
  const bool byAngle = axis == TSweepAxis::Angle;
  const TSweepFigures figures =
      SweepFigures(options, axis, options.SweepFrom, options.SweepTo, starts, sweeps);
  // The lower panel measures every time against the cycloid's undamped time, or against the angle
  // each track's against its small-swing time.
  const bool relative = figures.Relatives.has_value();
  const TRange across = figures.Across, times = figures.Times;
  const TRange percents = figures.Relatives.value_or(TRange{0, 1});

  const char* const against = axis == TSweepAxis::Depth   ? "release depth"
                              : axis == TSweepAxis::Angle ? "swing's angle"
                                                          : "amplitude";
  double top =
      chart.PlaceTitle(QString("Time to the bottom against the %1: dt %2 s, %3, gravity %4 m/s²")
                           .arg(against, Number(options.Dt),
                                QString::fromStdString(options.DampingText()), Number(gravity)));
  std::vector<TLegendRow> rows;
  for (const TSweepCurves& curves : figures.Curves) {
    QColor band = TrackColour(curves.Track);
    band.setAlpha(110);
    rows.push_back(
        {QString("%1, simulated").arg(curves.Track.Name()), band, 2.6 * style.LineWidth});
  }
  rows.push_back({rate > 0 ? QString("dashed: theory, damping %1 /s").arg(rate, 0, 'g', 3)
                           : QString("dashed: theory, no damping"),
                  Qt::darkGray, style.LineWidth, Qt::DashLine});
  if (!figures.Table.empty()) {
    rows.push_back({QString("%1 (no damping)").arg(EnglishWords.PendulumTableKey), Qt::white, 0,
                    Qt::NoPen, TBallMark::Circle});
  }
  top = DrawLegendStrip(chart, top + 0.3 * em, rows);

  const TFrameArea area = FrameArea(chart, top, {times, percents});
  const double gap = metrics.height() + 1.4 * em;
  const double upperHeight =
      relative ? (area.Bottom - area.Top - gap) * 0.55 : area.Bottom - area.Top;
  const TPanel upper{
      QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Top + upperHeight)), across,
      times, false};
  const QString acrossLabel = axis == TSweepAxis::Depth   ? ReleaseDepthAxisTitle
                              : axis == TSweepAxis::Angle ? SwingAngleAxisTitle
                                                          : AmplitudeAxisTitle;
  chart.DrawAxes(upper, {DescentAxisTitle, "time (s)"}, relative ? QString() : acrossLabel);
  std::optional<TPanel> lower;
  if (relative) {
    lower = TPanel{
        QRectF(QPointF(area.Left, area.Top + upperHeight + gap), QPointF(area.Right, area.Bottom)),
        across, percents, false};
    chart.DrawAxes(*lower,
                   byAngle ? QStringList{QString::fromUtf8(SmallSwingAxisTitle), "ratio"}
                           : QStringList{QString::fromUtf8(RelativeAxisTitle), "%"},
                   acrossLabel);
  }

  // The simulation as a broad pale band, its theory dashed on top in the same colour: where
  // they agree, the dashes run along the middle of the band.
  for (const TSweepCurves& curves : figures.Curves) {
    QColor band = TrackColour(curves.Track);
    band.setAlpha(110);
    DrawSeries(painter, upper, curves.Simulated, band, 2.6 * style.LineWidth);
    if (lower) DrawSeries(painter, *lower, curves.SimulatedRelative, band, 2.6 * style.LineWidth);
  }
  for (const TSweepCurves& curves : figures.Curves) {
    const QColor colour = TrackColour(curves.Track);
    DrawSeries(painter, upper, curves.Theory, colour, style.LineWidth, Qt::DashLine);
    if (lower)
      DrawSeries(painter, *lower, curves.TheoryRelative, colour, style.LineWidth, Qt::DashLine);
  }
  // The table's points over the curves, hollow so that the circle's curve shows through.
  if (lower) {
    for (const TFigurePoint& p : figures.Table)
      DrawMark(painter, QPointF(lower->X(p.X), lower->Y(p.Y)), TBallMark::Circle, Qt::white,
               0.75 * em);
  }
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

TChartPicture RenderPeriodPlot(const TTraceOptions& options, const std::vector<TSwingRun>& runs,
                               QSize size) {
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const double rate = options.Rate(), gravity = options.Scenario.Gravity;
  // Each half-period with the amplitude the ball swung out to in it.
  std::vector<std::vector<TFigurePoint>> measured;
  TRange amplitudes{0, 0}, times{INFINITY, -INFINITY};
  for (const TSwingRun& run : runs) {
    std::vector<TFigurePoint> points;
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t k = 1; k < run.Passes[i].size() && k < run.Amplitudes[i].size(); ++k) {
        const double interval =
            static_cast<double>(run.Passes[i][k] - run.Passes[i][k - 1]) * options.Dt;
        points.push_back({run.Amplitudes[i][k], interval});
        amplitudes.High = std::max(amplitudes.High, run.Amplitudes[i][k]);
        times = {std::min(times.Low, interval), std::max(times.High, interval)};
      }
    }
    std::sort(points.begin(), points.end(),
              [](const TFigurePoint& a, const TFigurePoint& b) { return a.X < b.X; });
    measured.push_back(std::move(points));
  }
  // The theory from the smallest swing to the widest measured, or to the arch's end.
  std::vector<std::vector<TFigurePoint>> theory;
  if (!(amplitudes.High > 0)) amplitudes.High = ArcLength(options.Scenario.Track, 0);
  for (const TSwingRun& run : runs) {
    std::vector<TFigurePoint> points;
    for (int k = 1; k <= 200; ++k) {
      const double amplitude = amplitudes.High * k / 200;
      const double time = HalfPeriod(run.Track, amplitude, gravity, rate);
      if (!std::isfinite(time)) continue;
      points.push_back({amplitude, time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
    theory.push_back(std::move(points));
  }
  if (!(times.High >= times.Low)) times = {0, 1};

  double top = chart.PlaceTitle(
      QString("Time between passes against the swing's amplitude: dt %1 s, %2, gravity %3 m/s²")
          .arg(Number(options.Dt), QString::fromStdString(options.DampingText()), Number(gravity)));
  // Each track's measured times in numbers: on an axis from zero, the circle's few per cent
  // look as small as they are.
  std::vector<TLegendRow> rows;
  for (std::size_t t = 0; t < runs.size(); ++t) {
    QString text = QString("%1, simulated").arg(runs[t].Track.Name());
    if (!measured[t].empty()) {
      const auto [shortest, longest] = std::minmax_element(
          measured[t].begin(), measured[t].end(),
          [](const TFigurePoint& a, const TFigurePoint& b) { return a.Y < b.Y; });
      text += QString(": %1 s to %2 s").arg(shortest->Y, 0, 'f', 3).arg(longest->Y, 0, 'f', 3);
      // How much longer the longest is, where the times settle to a small swing's (not on the
      // incline's V, whose time shrinks to nothing with its swing).
      if (SmallSwingTime(runs[t].Track, gravity, rate))
        text += QString(" (%1 % longer)").arg(100 * (longest->Y / shortest->Y - 1), 0, 'f', 1);
    }
    rows.push_back(
        {text, TrackColour(runs[t].Track), 0.6 * style.Em, Qt::NoPen, TBallMark::Circle});
  }
  rows.push_back({QString("dashed: the pendulum's theory for the amplitude"), Qt::darkGray,
                  style.LineWidth, Qt::DashLine});
  top = DrawLegendStrip(chart, top + 0.3 * style.Em, rows);
  // From zero, so that a change of a few per cent looks like one.
  const TRange values{0, times.High > 0 ? times.High * 1.06 : 1};
  const TRange across{0, amplitudes.High * 1.04};
  const TFrameArea area = FrameArea(chart, top, {values});
  const TPanel panel{QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)), across,
                     values, false};
  chart.DrawAxes(panel, {"time between passes (s)", "half-period (s)", "s"},
                 "amplitude: arc length from the lowest point (m)");
  for (std::size_t t = 0; t < runs.size(); ++t) {
    for (const TFigurePoint& p : measured[t])
      DrawMark(painter, QPointF(panel.X(p.X), panel.Y(p.Y)), TBallMark::Circle,
               TrackColour(runs[t].Track), 0.55 * style.Em);
    DrawSeries(painter, panel, theory[t], TrackColour(runs[t].Track).darker(130), style.LineWidth,
               Qt::DashLine);
  }
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

}  // namespace cycloid
