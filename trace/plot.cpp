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
#include "runfigures.h"
#include "sweep.h"
#include "theory.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

namespace {

// Enough buckets that a chart as wide as the largest allowed picture still gets two per pixel.
constexpr long long MaxBuckets = 20'000;

}  // namespace

// Condenses a bucket's samples to four: first, lowest, highest and last. Calls must come in time
// order, since First is whichever sample came first and Last the latest one. The strict
// comparisons keep the earliest of equal extremes: for a constant depth of 2, Low and High stay on
// the first sample and only Last moves on.
void TPlotRecorder::TBucket::Add(TPoint p) {
  // The first sample seeds the extremes too, so Low and High need no artificial starting values,
  // and Used tells an empty bucket from one holding zeros.
  if (!Used) {
    First = Low = High = p;
    Used = true;
  }
  if (p.Y < Low.Y) Low = p;
  if (p.Y > High.Y) High = p;
  Last = p;
}

// Fixes the memory by the number of buckets instead of the run's length. The bucket width is steps
// / 20,000 + 1 in whole numbers: 19,999 steps give one step per bucket, 20,000 give two, and
// 100,000 give six.
TPlotRecorder::TPlotRecorder(double dt, long long steps)
    : m_dt(dt), m_stepsPerBucket(std::max(1LL, (steps + MaxBuckets) / MaxBuckets)) {
  // The extra bucket holds the final step, as steps run from 0 to `steps` inclusive. With 100,000
  // steps at six per bucket, step 100,000 falls in bucket 16,666, so 16,667 are needed; the count
  // never passes MaxBuckets.
  const auto buckets = static_cast<std::size_t>(steps / m_stepsPerBucket + 1);
  // Both loops go by reference, so that the recorder's own vectors are resized and not copies of
  // them.
  for (auto& ball : m_buckets)
    for (auto& series : ball)
      series.resize(buckets);
}

// Files one step's state of the four balls into their buckets. `step` must lie between 0 and the
// constructor's `steps`, because the bucket index is not checked, and steps must come in ascending
// order for the buckets' first and last samples to be right.
void TPlotRecorder::Observe(long long step, const TBallSet& balls) {
  // Time is the product of step and dt, not a running sum, so rounding errors do not pile up over
  // a long run.
  const double t = static_cast<double>(step) * m_dt;
  // Whole-number division groups neighbouring steps: at six steps per bucket, steps 12 to 17 all
  // go to bucket 2.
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
      // The depth is capped at LowestDepth, so a step that lands slightly beyond the bottom counts
      // as the bottom. The sign comes from X alone, because both halves of the arch pass through
      // the same depths.
      const double along = ArcLength(scenario.Track, std::min(m.Y, LowestDepth));
      m_buckets[i][Arc][bucket].Add({t, m.X > scenario.Track.LowestX() ? -along : along});
      continue;
    }
    // Along the track until the ball first reaches its lowest point and flies off.
    if (!m_arrived[i]) {
      // The sample is stored before the flag is set, so the arriving step itself ends the curve.
      // Later buckets stay unused for this ball, and Series leaves them out.
      m_buckets[i][Arc][bucket].Add({t, ArcLength(scenario.Track, std::min(m.Y, LowestDepth))});
      m_arrived[i] = m.Y >= LowestDepth;
    }
  }
}

// Turns the buckets into a line of at most four points each, with strictly rising times, whose
// peaks survive the thinning. Depths 5, 9, 2, 4 at times 0 to 3 give all four points in that
// order; depths 1, 2, 3 at times 0 to 2 give just the first and the last, since these are also the
// extremes.
std::vector<TPlotRecorder::TPoint> TPlotRecorder::Series(std::size_t ball, TSeries series) const {
  std::vector<TPoint> points;
  for (const TBucket& b : m_buckets[ball][series]) {
    if (!b.Used) continue;
    points.push_back(b.First);
    // The extremes in the order they came, so that the line runs through both.
    const bool lowFirst = b.Low.X <= b.High.X;
    // One sample can fill several roles in a bucket. Comparing its time with the last point added
    // is enough to drop the repeats, because the candidates come in time order.
    for (const TPoint& p : {lowFirst ? b.Low : b.High, lowFirst ? b.High : b.Low}) {
      if (p.X != points.back().X) points.push_back(p);
    }
    if (b.Last.X != points.back().X) points.push_back(b.Last);
  }
  return points;
}

namespace {

Qt::PenStyle PenStyle(bool dashed) { return dashed ? Qt::DashLine : Qt::SolidLine; }

// A pen's width for a line of `width` line widths: never under two pixels.
double PenWidth(const TChartStyle& style, double width) {
  return std::max(2.0, style.LineWidth * width);
}

// Legend widths go through PenWidth just as the curves' widths do, so a key line is as thick as
// the line it explains.
std::vector<TLegendRow> LegendRows(const TRunFigures& figures, const TChartStyle& style) {
  std::vector<TLegendRow> rows;
  for (const TRunLegendRow& row : figures.Legend) {
    rows.push_back({QString::fromStdString(row.Text), ToQColor(row.Colour),
                    PenWidth(style, row.Width), PenStyle(row.Dashed), row.Mark});
  }
  return rows;
}

// The figures' dashed reference lines across a panel: the value's and the time's, where they have
// one.
void ReferenceLines(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                    const TRunFigures& figures) {
  // Antialiasing is off because these lines are exactly horizontal or vertical and would otherwise
  // blur across neighbouring pixel rows or columns. MarkArrivals turns it on again for its round
  // dots.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(
      QPen(ToQColor(ReferenceColour), PenWidth(style, figures.ReferenceWidth), Qt::DashLine));
  if (figures.ReferenceValue) {
    const double y = panel.Y(*figures.ReferenceValue);
    painter.drawLine(QPointF(panel.Frame.left(), y), QPointF(panel.Frame.right(), y));
  }
  const std::optional<double> time = figures.ReferenceTime;
  // A time outside the panel's range is skipped, as its line would fall outside the frame.
  if (time && *time >= panel.Across.Low && *time <= panel.Across.High) {
    const double x = panel.X(*time);
    painter.drawLine(QPointF(x, panel.Frame.top()), QPointF(x, panel.Frame.bottom()));
  }
}

// Dots where each ball first reached the lowest point, at the figures' value on the panel.
void MarkArrivals(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                  const TRunFigures& figures) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Relies on the figures' first four series being the balls, in the same order as Arrivals. A
  // ball that never arrived, or arrived after the time axis ends, gets no dot.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<double> t = figures.Arrivals[i];
    if (!t || *t > panel.Across.High) continue;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(figures.Series[i].Colour));
    painter.drawEllipse(panel.At(*t, figures.ArrivalValue), style.LineWidth + 3,
                        style.LineWidth + 3);
  }
}

// A measured curve on a panel, and its marks.
void DrawMeasured(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                  const TRunSeries& series, const std::vector<TChartPoint>& points) {
  DrawSeries(painter, panel, points, ToQColor(series.Colour), PenWidth(style, series.Width),
             PenStyle(series.Dashed));
}
void DrawSeriesMarks(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                     const TRunFigures& figures, const TRunSeries& series,
                     const std::vector<TChartPoint>& points) {
  // The mark's size is counted in ems, so it grows with the chart's text. Callers pass the same
  // points they drew the curve from, which keeps the marks on the line.
  if (series.Mark) {
    DrawMarksAt(painter, panel, points, series.MarkPlaces, *series.Mark, ToQColor(series.Colour),
                figures.MarkSize * style.Em);
  }
}

// The theory's curves over the measured ones.
void DrawTheory(QPainter& painter, const TPanel& panel, const TChartStyle& style,
                const TRunFigures& figures) {
  // Series 0 to 3 are the balls, drawn by DrawMeasured; whatever follows is theory. With only four
  // series the loop draws nothing.
  for (std::size_t i = 4; i < figures.Series.size(); ++i) {
    const TRunSeries& series = figures.Series[i];
    DrawSeries(painter, panel, series.Points, ToQColor(series.Colour),
               PenWidth(style, series.Width), PenStyle(series.Dashed));
  }
}

// What the run recorded, for its chart's figures: each ball's points in the chart's kind and
// when it first reached the lowest point.
TRunRecord Recorded(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                    TPlotRecorder::TSeries series) {
  TRunRecord record;
  for (std::size_t i = 0; i < 4; ++i) {
    record.Points[i] = recorder.Series(i, series);
    record.ArrivalSteps[i] = events[i].ArrivalStep;
  }
  return record;
}

// Finds the span of one recorded quantity over all four balls, widened to take in `atLeast` and
// then padded. The thinned points suffice, as each bucket keeps its extremes.
TRange RangeOf(const TPlotRecorder& recorder, TPlotRecorder::TSeries series, TRange atLeast) {
  // The inverted range lets the first value set both ends. If there are no points at all,
  // `atLeast` sets them instead.
  TRange range{INFINITY, -INFINITY};
  for (std::size_t ball = 0; ball < 4; ++ball) {
    for (const auto& p : recorder.Series(ball, series)) {
      range.Low = std::min(range.Low, p.Y);
      range.High = std::max(range.High, p.Y);
    }
  }
  range.Low = std::min(range.Low, atLeast.Low);
  range.High = std::max(range.High, atLeast.High);
  return Padded(range, RunValuePadding);
}

TChartPicture RenderDepthPlot(const TPlotRecorder& recorder,
                              const std::array<TBallEvents, 4>& events,
                              const TTraceOptions& options, QSize size) {
  const TRunRecord record = Recorded(recorder, events, TPlotRecorder::Depth);
  const TRunFigures figures = RunFigures(options, options.Scenario.Track, TRunChartKind::Depth,
                                         TRunSpan::Whole, EnglishWords, &record);
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();
  const double em = style.Em;
  const QFontMetricsF metrics(style.Font);

  // The figures' depths above, and below them each ball's energy, which the tool's chart adds.
  double top = chart.PlaceTitle(
      QString::fromStdString(figures.Title + ", with their energy: " + figures.Settings));
  top = DrawLegendStrip(chart, top + 0.3 * em, LegendRows(figures, style));

  // Two panels over one time axis, depth above, energy below, each with its tick labels under it.
  const TRange energies = RangeOf(recorder, TPlotRecorder::Energy, {0, 0});
  // One area is measured for both value ranges, so the two panels share their left and right edges
  // and a moment lies at the same place in each.
  const TFrameArea area = FrameArea(chart, top, {figures.Values, energies});
  // The gap leaves room for the upper panel's tick labels, which stand between the panels.
  const double gap = metrics.height() + 1.4 * em;
  // The depth panel takes 55% of the height left after the gap: of 700 pixels with a gap of 40, it
  // gets 363 and the energy panel 297.
  const double topHeight = (area.Bottom - area.Top - gap) * 0.55;
  const TPanel depth{
      QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Top + topHeight)), figures.Time,
      figures.Values, figures.Downward};
  const TPanel energy{
      QRectF(QPointF(area.Left, area.Top + topHeight + gap), QPointF(area.Right, area.Bottom)),
      figures.Time, energies, false};
  // The upper panel has no time title, because the one under the energy panel serves both.
  chart.DrawAxes(depth, {QString::fromUtf8(figures.ValueTitle.c_str()), "depth (m)"}, QString());
  chart.DrawAxes(energy,
                 {QString::fromUtf8("energy per kg ½v² + g·(%1 m − depth) (J/kg)").arg(LowestDepth),
                  QString::fromUtf8("energy (J/kg)"), "J/kg"},
                 QString::fromUtf8(figures.TimeTitle.c_str()));
  ReferenceLines(painter, depth, style, figures);
  for (std::size_t i = 0; i < 4; ++i) {
    DrawMeasured(painter, depth, style, figures.Series[i], record.Points[i]);
    DrawMeasured(painter, energy, style, figures.Series[i],
                 recorder.Series(i, TPlotRecorder::Energy));
  }
  // Marks wait until all four curves are drawn; in a single loop, a later ball's curve would run
  // over the marks of an earlier one.
  for (std::size_t i = 0; i < 4; ++i) {
    DrawSeriesMarks(painter, depth, style, figures, figures.Series[i], record.Points[i]);
    DrawSeriesMarks(painter, energy, style, figures, figures.Series[i],
                    recorder.Series(i, TPlotRecorder::Energy));
  }
  DrawTheory(painter, depth, style, figures);
  // The arrival dots come last so that neither the measured curves nor the theory cover them.
  MarkArrivals(painter, depth, style, figures);
  SettleVectorState();
  // Braces evaluate their items from left to right, so Texts is read after Finish has run.
  return {chart.Finish(), chart.Texts()};
}

TChartPicture RenderArcPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                            const TTraceOptions& options, QSize size) {
  const TRunRecord record = Recorded(recorder, events, TPlotRecorder::Arc);
  const TRunFigures figures = RunFigures(options, options.Scenario.Track, TRunChartKind::Arc,
                                         TRunSpan::Descent, EnglishWords, &record);
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();

  double top = chart.PlaceTitle(QString::fromStdString(figures.Title + ": " + figures.Settings));
  top = DrawLegendStrip(chart, top + 0.3 * style.Em, LegendRows(figures, style));

  const TFrameArea area = FrameArea(chart, top, {figures.Values});
  const TPanel panel{QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)),
                     figures.Time, figures.Values, figures.Downward};
  chart.DrawAxes(panel, {QString::fromUtf8(figures.ValueTitle.c_str()), "arc length (m)", "m"},
                 QString::fromUtf8(figures.TimeTitle.c_str()));
  ReferenceLines(painter, panel, style, figures);

  for (std::size_t i = 0; i < 4; ++i) {
    // The figures cover the descent only, so the time axis may end before the recorded points do.
    // With an axis up to 1.2 s, points at 0.5, 1.0 and 1.5 s leave a curve that stops at 1.0.
    std::vector<TChartPoint> points;
    for (const TChartPoint& p : record.Points[i])
      if (p.X <= figures.Time.High) points.push_back(p);
    DrawMeasured(painter, panel, style, figures.Series[i], points);
    DrawSeriesMarks(painter, panel, style, figures, figures.Series[i], points);
  }
  DrawTheory(painter, panel, style, figures);
  MarkArrivals(painter, panel, style, figures);
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

}  // namespace

TChartPicture RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                         const TTraceOptions& options, QSize size) {
  // Every kind other than Arc gets the depth chart here, Period included; the period chart needs
  // swing runs, which RenderPeriodPlot takes.
  return options.PlotKind == TPlotKind::Arc ? RenderArcPlot(recorder, events, options, size)
                                            : RenderDepthPlot(recorder, events, options, size);
}

namespace {

QColor TrackQColour(const TTrack& track) { return ToQColor(TrackColour(track)); }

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
  // The fallback of 0 to 1 only gives FrameArea a second range to measure; no panel is drawn with
  // it.
  const TRange percents = figures.Relatives.value_or(TRange{0, 1});

  const char* const against = axis == TSweepAxis::Depth   ? "release depth"
                              : axis == TSweepAxis::Angle ? "swing's angle"
                                                          : "amplitude";
  // All the values go into one arg call, which fills the places in a single pass, so a per cent
  // sign inside the damping text could not be taken for another place.
  double top =
      chart.PlaceTitle(QString("Time to the bottom against the %1: dt %2 s, %3, gravity %4 m/s²")
                           .arg(against, Number(options.Dt),
                                QString::fromStdString(options.DampingText()), Number(gravity)));
  std::vector<TLegendRow> rows;
  for (const TSweepCurves& curves : figures.Curves) {
    // The key repeats the curves' own look, the same opacity of 110 out of 255 and the same 2.6
    // line widths. Change these together with the drawing loop below.
    QColor band = TrackQColour(curves.Track);
    band.setAlpha(110);
    rows.push_back(
        {QString("%1, simulated").arg(curves.Track.Name()), band, 2.6 * style.LineWidth});
  }
  // A single row explains the dashes of all tracks, in a colour of its own, since each theory
  // curve takes its track's colour. The rate shows three significant digits: 0.12345 reads 0.123.
  rows.push_back({rate > 0 ? QString("dashed: theory, damping %1 /s").arg(rate, 0, 'g', 3)
                           : QString("dashed: theory, no damping"),
                  ToQColor(TheoryKeyColour), style.LineWidth, Qt::DashLine});
  if (!figures.Table.empty()) {
    rows.push_back({QString("%1 (no damping)").arg(EnglishWords.PendulumTableKey), Qt::white, 0,
                    Qt::NoPen, TBallMark::Circle});
  }
  top = DrawLegendStrip(chart, top + 0.3 * em, rows);

  const TFrameArea area = FrameArea(chart, top, {times, percents});
  const double gap = metrics.height() + 1.4 * em;
  // Without relative figures the upper panel takes the whole height; otherwise it gets 55% of what
  // the gap leaves.
  const double upperHeight =
      relative ? (area.Bottom - area.Top - gap) * 0.55 : area.Bottom - area.Top;
  const TPanel upper{
      QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Top + upperHeight)), across,
      times, false};
  const QString acrossLabel = axis == TSweepAxis::Depth   ? ReleaseDepthAxisTitle
                              : axis == TSweepAxis::Angle ? SwingAngleAxisTitle
                                                          : AmplitudeAxisTitle;
  // The horizontal axis is titled once, under whichever panel is lowest.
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
    QColor band = TrackQColour(curves.Track);
    band.setAlpha(110);
    DrawSeries(painter, upper, curves.Simulated, band, 2.6 * style.LineWidth);
    if (lower) DrawSeries(painter, *lower, curves.SimulatedRelative, band, 2.6 * style.LineWidth);
  }
  // A second loop, so that no track's band is painted over another track's dashes.
  for (const TSweepCurves& curves : figures.Curves) {
    const QColor colour = TrackQColour(curves.Track);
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
  const TPeriodFigures figures = PeriodFigures(options, runs);
  TChart chart(size);
  QPainter& painter = chart.Painter();
  const TChartStyle& style = chart.Style();

  double top = chart.PlaceTitle(QString::fromStdString(figures.Title + ": " + figures.Settings));
  std::vector<TLegendRow> rows;
  for (const TRunLegendRow& row : figures.Legend) {
    // A row of no width is its mark alone.
    rows.push_back({QString::fromStdString(row.Text), ToQColor(row.Colour),
                    row.Width > 0 ? PenWidth(style, row.Width) : 0.6 * style.Em,
                    row.Width > 0 ? PenStyle(row.Dashed) : Qt::NoPen, row.Mark});
  }
  top = DrawLegendStrip(chart, top + 0.3 * style.Em, rows);
  const TFrameArea area = FrameArea(chart, top, {figures.Values});
  const TPanel panel{QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)),
                     figures.Across, figures.Values, false};
  chart.DrawAxes(panel, {QString::fromStdString(figures.ValueTitle), "half-period (s)", "s"},
                 QString::fromStdString(figures.AcrossTitle));
  // Measured half-periods are separate marks with no line between them, as each is a result of its
  // own; only the theory is drawn as a curve, and it goes over its own marks.
  for (const TPeriodCurves& curves : figures.Curves) {
    for (const TFigurePoint& p : curves.Measured)
      DrawMark(painter, QPointF(panel.X(p.X), panel.Y(p.Y)), TBallMark::Circle,
               ToQColor(curves.Colour), figures.MarkSize * style.Em);
    DrawSeries(painter, panel, curves.Theory, ToQColor(curves.TheoryColour), style.LineWidth,
               Qt::DashLine);
  }
  SettleVectorState();
  return {chart.Finish(), chart.Texts()};
}

}  // namespace cycloid
