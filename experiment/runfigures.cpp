// A run's charts in numbers and words.
#include "runfigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "json.h"
#include "mass.h"
#include "shortest.h"
#include "theory.h"

namespace cycloid {

namespace {

// `pattern` with each %s replaced by the next of `values`.
std::string Filled(const char* pattern, std::initializer_list<std::string> values) {
  // The loop walks only `pattern`, so a %s inside a filled-in value is left alone. Values go in by
  // position, hence a translated pattern has to keep their order. When the values run out, the
  // remaining %s stay as they stand ("%s, %s" with the one value "a" gives "a, %s"), and surplus
  // values are dropped.
  std::string out;
  auto value = values.begin();
  for (const char* c = pattern; *c; ++c) {
    // c[0] is not the terminating null here, so c[1] is at worst that null and the read stays
    // inside the string.
    if (c[0] == '%' && c[1] == 's' && value != values.end()) {
      out += *value++;
      // This steps onto the 's'; the loop's own step then passes it.
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// A number with `decimals` places, in the language's decimal mark.
std::string Fixed(double value, int decimals, const TWords& words) {
  char text[64];
  // %f writes a huge value with all its digits; snprintf cuts what goes past 63 characters instead
  // of overrunning `text`.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return LocalNumber(text, words);
}

// A number as a chart's title gives a setting: up to six significant digits.
std::string Short(double value, const TWords& words) {
  char text[64];
  // %g drops trailing zeros and turns to an exponent for very small or large values: 0.0010 gives
  // 0.001, and 0.00001 gives 1e-05.
  std::snprintf(text, sizeof text, "%g", value);
  return LocalNumber(text, words);
}

}  // namespace

// The axes are settled first, since the marks' places and the theory's curves depend on the time
// axis; the arrivals come before the legend, which quotes them. Without `recorded` the chart has
// the same series and rows, with the measured curves empty and no arrivals. The recorded points
// are taken as they are, so they must already be depths or arc lengths to match `kind`.
TRunFigures RunFigures(const TExperiment& experiment, const TTrack& track, TRunChartKind kind,
                       TRunSpan span, const TWords& words, const TRunRecord* recorded) {
  TRunFigures figures;
  const TScenario& scenario = experiment.Scenario;
  const double gravity = scenario.Gravity, rate = experiment.Rate();
  const bool depth = kind == TRunChartKind::Depth;
  figures.Kind = kind;
  figures.Span = span;
  figures.Swing = scenario.Swing;
  figures.Track = track;

  // The shape's number is the index into the wording, so words.Tracks has to follow the order of
  // TTrackShape.
  const std::string trackName = words.Tracks[static_cast<std::size_t>(track.Shape)];
  const std::string on = scenario.Swing ? Filled(words.WholeArch, {trackName}) : trackName;
  figures.Title = Filled(depth ? words.RunDepthTitle : words.RunArcTitle, {on});
  figures.Settings =
      Filled(words.RunSettings, {Short(experiment.Dt, words), experiment.DampingText(words),
                                 Short(gravity, words), std::to_string(experiment.Steps)});
  figures.TimeTitle = words.TimeAxis;
  figures.ValueTitle = depth ? words.DepthAxis : words.ArcLengthAxis;

  // The time axis: the whole run, or until a little after the theory's last arrival on any of
  // the set-up's tracks, so that every track's chart spans the same time.
  const double total = static_cast<double>(experiment.Steps) * experiment.Dt;
  // A run of no steps would leave an axis of no length; it gets one second instead.
  const double whole = total > 0 ? total : 1;
  // Zero means that no ball on any track has a finite arrival; the axis then falls back to the
  // whole run. With a latest arrival at 1.2 s the axis ends at 1.25 * 1.2 = 1.5 s, or at the end
  // of the run if that comes sooner.
  double latest = 0;
  // A swing asked for as a descent gets the whole run's axis, while figures.Span still holds what
  // was asked for.
  const bool descent = span == TRunSpan::Descent && !scenario.Swing;
  // The conditional yields a temporary list, which the loop keeps alive until it ends; it is empty
  // when no descent is shown, so `latest` stays zero.
  for (const TTrack& other : descent ? experiment.Tracks : std::vector<TTrack>{}) {
    for (const double start : scenario.Starts) {
      const double time = TimeToBottom(other, start, gravity, rate);
      // A ball that never arrives has no finite time; counting it would push the axis out to the
      // whole run for the others too.
      if (std::isfinite(time)) latest = std::max(latest, time);
    }
  }
  // A swing is shown whole.
  figures.Time = {0, descent && latest > 0 ? std::min(whole, DescentSpan * latest) : whole};

  // The value axis: from the starts to the floor (depth), or from the lowest point to the
  // longest release (in a swing, as far on the far half), and whatever the run recorded beyond.
  TFigureRange values{0, 0};
  if (depth) {
    // The minimum can only move the top above depth 0, so balls released lower down, at 0.5 and 1
    // say, still leave the axis starting at 0.
    values = {0, FloorY};
    for (const double start : scenario.Starts)
      values.Low = std::min(values.Low, start);
  } else {
    for (const double start : scenario.Starts)
      values.High = std::max(values.High, ArcLength(track, start));
    // This mirrors the finished maximum, so it has to follow the loop over the starts.
    if (scenario.Swing) values.Low = -values.High;
  }
  if (recorded) {
    // Recorded points can widen the axis but not narrow it, so points inside the expected range
    // leave it unchanged.
    for (const auto& points : recorded->Points) {
      for (const TFigurePoint& p : points)
        values = {std::min(values.Low, p.Y), std::max(values.High, p.Y)};
    }
  }
  // Padding comes last, so that the room lies beyond the recorded values as well.
  figures.Values = Padded(values, RunValuePadding);
  figures.Downward = depth;

  // Each ball's measured curve, marked along the time axis.
  for (std::size_t b = 0; b < 4; ++b) {
    // The initialisers go by the order of TRunSeries' fields; a field moved there has to move here
    // and in the theory's series below.
    TRunSeries series{Filled(words.BallKey, {BallName(b, words)}),
                      ChartBallColours[b],
                      ChartEdge(ChartBallColours[b]),
                      1,
                      false,
                      BallMarks[b],
                      MarkPlaces(figures.Time, b),
                      {}};
    if (recorded) series.Points = recorded->Points[b];
    // The series is added even when it has no points, so a place in the list tells the ball: 0 to
    // 3 are the measured curves, 4 to 7 the theory's.
    figures.Series.push_back(std::move(series));
  }
  // Each ball's theory, from its release until it reaches the lowest point (in a swing, on),
  // within the time axis: the arc length's damped motion, or the depth along the track there.
  const double arrivalValue = depth ? LowestDepth : 0;
  for (std::size_t b = 0; b < 4; ++b) {
    const double start = scenario.Starts[b];
    // A swing goes on past the lowest point.
    const double arrival = scenario.Swing ? INFINITY : TimeToBottom(track, start, gravity, rate);
    // An infinite arrival, as a swing has, makes this false, and the curve runs to the end of the
    // axis. The same happens when the axis ends before the ball arrives.
    const bool arrives = std::isfinite(arrival) && arrival <= figures.Time.High;
    const double end = arrives ? arrival : figures.Time.High;
    std::vector<double> times;
    // Both ends are included, so there are 601 times for 600 pieces. An arrival at 1.2 s puts them
    // 0.002 s apart.
    for (int k = 0; k <= RunTheorySamples; ++k)
      times.push_back(end * k / RunTheorySamples);
    const std::vector<double> lengths = TheoryArcLengths(track, start, gravity, rate, times);
    TRunSeries series{Filled(words.TheoryKey, {BallName(b, words)}),
                      ChartTheoryColours[b],
                      std::nullopt,
                      0.7,
                      true,
                      std::nullopt,
                      {},
                      {}};
    // The loop goes by `lengths`, so fewer lengths than times give a shorter curve. Its last point
    // is then not the arrival, which is why the step after the loop compares the two sizes.
    for (std::size_t k = 0; k < lengths.size(); ++k) {
      // Arc lengths are negative on the far half of a swing. Depth depends only on the distance
      // from the lowest point, so the sign is dropped.
      const double value = depth ? DepthAtArcLength(track, std::abs(lengths[k])) : lengths[k];
      series.Points.push_back({times[k], value});
    }
    // It ends at the lowest point itself.
    if (arrives && lengths.size() == times.size()) series.Points.back().Y = arrivalValue;
    figures.Series.push_back(std::move(series));
  }

  // Where the balls first reached the lowest point.
  figures.ArrivalValue = arrivalValue;
  if (recorded) {
    for (std::size_t b = 0; b < 4; ++b) {
      // Step 0 is a real arrival and only a negative step means none. Step 1200 at a step of 0.001
      // s gives 1.2 s.
      if (recorded->ArrivalSteps[b] >= 0)
        figures.Arrivals[b] = static_cast<double>(recorded->ArrivalSteps[b]) * experiment.Dt;
    }
  }
  figures.ReferenceValue = arrivalValue;
  // On the cycloid every start takes the same time.
  if (depth && track == TTrack{}) {
    // One start stands for all, so depth 0 serves. The time includes the damping; if it is not
    // finite, both the reference line and its legend row are left out.
    const double common = TimeToBottom(track, 0, gravity, rate);
    if (std::isfinite(common)) figures.ReferenceTime = common;
  }

  // The legend: each ball's start and arrival, then what the dashed lines are.
  for (std::size_t b = 0; b < 4; ++b) {
    const double start = scenario.Starts[b];
    // The arc chart's row adds the arc length of the release, the value at which that ball's curve
    // begins.
    std::string text = depth
                           ? Filled(words.BallFrom, {BallName(b, words), Fixed(start, 2, words)})
                           : Filled(words.BallFromArc, {BallName(b, words), Fixed(start, 2, words),
                                                        Fixed(ArcLength(track, start), 2, words)});
    text += figures.Arrivals[b] ? Filled(words.AtTheBottom, {Fixed(*figures.Arrivals[b], 3, words)})
                                : words.NotAtTheBottom;
    figures.Legend.push_back(
        {text, ChartBallColours[b], ChartEdge(ChartBallColours[b]), 1, false, BallMarks[b]});
  }
  if (depth) {
    figures.Legend.push_back({Filled(words.LowestPointKey, {Short(LowestDepth, words)}),
                              ReferenceColour, std::nullopt, 1, true, std::nullopt});
    if (figures.ReferenceTime) {
      std::string text = Filled(words.TheoryBottomKey, {Fixed(*figures.ReferenceTime, 3, words)});
      // The time just written includes the damping, so a damped run also quotes the descent time
      // without it.
      if (rate > 0)
        text += Filled(words.UndampedKey, {Fixed(track.DescentTime(0, gravity), 3, words)});
      figures.Legend.push_back({text, ReferenceColour, std::nullopt, 1, true, std::nullopt});
    }
  } else {
    // The theory's curves have a colour for each ball, so their one shared row uses a key colour
    // of its own.
    figures.Legend.push_back({rate > 0 ? words.TheoryDashedCosine : words.TheoryDashed,
                              TheoryKeyColour, std::nullopt, 1, true, std::nullopt});
  }
  return figures;
}

// All the runs are read before any theory is computed, because the widest amplitude measured on
// any track sets how far every theory curve goes. The axes then take in both the measured and the
// theoretical times.
TPeriodFigures PeriodFigures(const TExperiment& experiment, const std::vector<TSwingRun>& runs,
                             const TWords& words) {
  TPeriodFigures figures;
  const double rate = experiment.Rate(), gravity = experiment.Scenario.Gravity;
  // Each half-period with the amplitude the ball swung out to in it.
  TFigureRange amplitudes{0, 0}, times{INFINITY, -INFINITY};
  for (const TSwingRun& run : runs) {
    const auto shape = static_cast<std::size_t>(run.Track.Shape);
    TPeriodCurves curves{
        run.Track, ChartTrackColours[shape], ChartTrackTheoryColours[shape], {}, {}};
    for (std::size_t i = 0; i < 4; ++i) {
      // An interval needs two passes, so k starts at 1 and n passes give at most n - 1 points.
      // Amplitude k belongs to the swing that ends at pass k; both lists are checked because their
      // lengths may differ.
      for (std::size_t k = 1; k < run.Passes[i].size() && k < run.Amplitudes[i].size(); ++k) {
        // The steps are subtracted as integers before scaling: passes at steps 1000 and 3000 with
        // a step of 0.001 s give 2 s.
        const double interval =
            static_cast<double>(run.Passes[i][k] - run.Passes[i][k - 1]) * experiment.Dt;
        curves.Measured.push_back({run.Amplitudes[i][k], interval});
        amplitudes.High = std::max(amplitudes.High, run.Amplitudes[i][k]);
        times = {std::min(times.Low, interval), std::max(times.High, interval)};
      }
    }
    // The four balls' points are merged by amplitude, after which a point no longer tells which
    // ball it came from.
    std::sort(curves.Measured.begin(), curves.Measured.end(),
              [](const TFigurePoint& a, const TFigurePoint& b) { return a.X < b.X; });
    // A run without a full interval keeps its entry, so its theory and legend row still appear.
    figures.Curves.push_back(std::move(curves));
  }
  // The theory from the smallest swing to the widest measured, or to the arch's end.
  if (!(amplitudes.High > 0)) amplitudes.High = ArcLength(experiment.Scenario.Track, 0);
  for (TPeriodCurves& curves : figures.Curves) {
    // Amplitude zero is left out. With a widest swing of 4 m the samples go from 0.02 m to 4 m in
    // steps of 0.02 m.
    for (int k = 1; k <= 200; ++k) {
      const double amplitude = amplitudes.High * k / 200;
      const double time = HalfPeriod(curves.Track, amplitude, gravity, rate);
      // Amplitudes without a finite time are skipped, so a theory curve may have fewer than 200
      // points, or none.
      if (!std::isfinite(time)) continue;
      curves.Theory.push_back({amplitude, time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
  }
  // With no time measured or computed, the limits are still the infinities they started from,
  // which no axis can show.
  if (!(times.High >= times.Low)) times = {0, 1};
  // The room above is 6%: a longest time of 2 s ends the axis at 2.12 s.
  figures.Values = {0, times.High > 0 ? times.High * 1.06 : 1};
  figures.Across = {0, amplitudes.High * 1.04};

  figures.Title = words.PeriodTitle;
  figures.Settings =
      Filled(words.PeriodSettings,
             {Short(experiment.Dt, words), experiment.DampingText(words), Short(gravity, words)});
  figures.AcrossTitle = words.AmplitudeAxis;
  figures.ValueTitle = words.PeriodAxis;
  // Each track's measured times in numbers: on an axis from zero, the circle's few per cent
  // look as small as they are.
  for (const TPeriodCurves& curves : figures.Curves) {
    std::string text =
        Filled(words.Simulated, {words.Tracks[static_cast<std::size_t>(curves.Track.Shape)]});
    // Without points there is nothing to dereference below, and the row keeps only the track's
    // name.
    if (!curves.Measured.empty()) {
      // The points are in the order of amplitude, so the extremes in time have to be searched for.
      // Times of 2 s and 2.05 s make the longest 100 * (2.05 / 2 - 1) = 2.5 per cent longer.
      const auto [shortest, longest] = std::minmax_element(
          curves.Measured.begin(), curves.Measured.end(),
          [](const TFigurePoint& a, const TFigurePoint& b) { return a.Y < b.Y; });
      text +=
          Filled(words.PeriodRange, {Fixed(shortest->Y, 3, words), Fixed(longest->Y, 3, words)});
      // How much longer the longest is, where the times settle to a small swing's (not on the
      // incline's V, whose time shrinks to nothing with its swing).
      if (SmallSwingTime(curves.Track, gravity, rate))
        text += Filled(words.PeriodLonger, {Fixed(100 * (longest->Y / shortest->Y - 1), 1, words)});
    }
    figures.Legend.push_back({text, curves.Colour, std::nullopt, 0, false, TBallMark::Circle});
  }
  figures.Legend.push_back(
      {words.PendulumTheory, TheoryKeyColour, std::nullopt, 1, true, std::nullopt});
  return figures;
}

namespace {

// These helpers write one JSON value each, without key or comma; the callers place those.
void AppendNumber(std::string& out, double value) { JsonNumber(out, value); }

void AppendText(std::string& out, const std::string& text) { JsonText(out, text); }

void AppendColour(std::string& out, std::optional<TChartColour> colour) {
  if (colour) {
    AppendText(out, CssColour(*colour));
  } else {
    out += "null";
  }
}

void AppendRange(std::string& out, TFigureRange range) { JsonPair(out, range.Low, range.High); }

// An empty list stands for a solid line, so a reader gets a list either way.
void AppendDash(std::string& out, bool dashed) {
  if (!dashed) {
    out += "[]";
    return;
  }
  // The range only carries two numbers here, the dash's two lengths, not a low and a high end.
  AppendRange(out, {ChartDash[0], ChartDash[1]});
}

void AppendMark(std::string& out, std::optional<TBallMark> mark) {
  if (mark) {
    AppendText(out, MarkName(*mark));
  } else {
    out += "null";
  }
}

// The style every run's chart shares: the balls' and tracks' colours and the marks' outlines.
void AppendPalette(std::string& out) {
  out += "{\"balls\":[";
  for (std::size_t b = 0; b < 4; ++b) {
    if (b) out += ',';
    AppendColour(out, ChartBallColours[b]);
  }
  out += "],\"edges\":[";
  for (std::size_t b = 0; b < 4; ++b) {
    if (b) out += ',';
    AppendColour(out, ChartEdge(ChartBallColours[b]));
  }
  out += "],\"tracks\":{";
  // The index is cast to a shape, so the colours have to follow the order of TTrackShape from
  // zero. The track's name becomes the key.
  for (std::size_t t = 0; t < ChartTrackColours.size(); ++t) {
    if (t) out += ',';
    AppendText(out, TTrack{static_cast<TTrackShape>(t)}.Name());
    out += ':';
    AppendColour(out, ChartTrackColours[t]);
  }
  out += "},\"dash\":";
  AppendDash(out, true);
  out += ",\"marks\":{";
  // The marks are walked in the same way: BallMarks has to be as long as TBallMark has values,
  // numbered from zero.
  for (std::size_t m = 0; m < BallMarks.size(); ++m) {
    if (m) out += ',';
    AppendText(out, MarkName(static_cast<TBallMark>(m)));
    out += ":[";
    const std::span<const TFigurePoint> corners = MarkCorners(static_cast<TBallMark>(m));
    for (std::size_t k = 0; k < corners.size(); ++k) {
      if (k) out += ',';
      AppendRange(out, {corners[k].X, corners[k].Y});
    }
    out += ']';
  }
  out += "}}";
}

}  // namespace

// The punctuation is written by hand: every key after the first brings its own leading comma, so a
// new field has to do the same. Free text goes through AppendText, while fixed words are written
// with their quotes.
std::string RunFiguresJson(const TRunFigures& figures) {
  std::string out = "{\"kind\":";
  out += figures.Kind == TRunChartKind::Depth ? "\"depth\"" : "\"arc\"";
  out += ",\"span\":";
  out += figures.Span == TRunSpan::Whole ? "\"whole\"" : "\"descent\"";
  out += ",\"swing\":";
  out += figures.Swing ? "true" : "false";
  out += ",\"track\":";
  AppendText(out, figures.Track.Name());
  out += ",\"title\":";
  AppendText(out, figures.Title);
  out += ",\"settings\":";
  AppendText(out, figures.Settings);
  out += ",\"timeTitle\":";
  AppendText(out, figures.TimeTitle);
  out += ",\"valueTitle\":";
  AppendText(out, figures.ValueTitle);
  out += ",\"time\":";
  AppendRange(out, figures.Time);
  out += ",\"values\":";
  AppendRange(out, figures.Values);
  out += ",\"downward\":";
  out += figures.Downward ? "true" : "false";
  out += ",\"series\":[";
  for (std::size_t i = 0; i < figures.Series.size(); ++i) {
    const TRunSeries& series = figures.Series[i];
    out += i ? ",{\"name\":" : "{\"name\":";
    AppendText(out, series.Name);
    out += ",\"colour\":";
    AppendColour(out, series.Colour);
    out += ",\"edge\":";
    AppendColour(out, series.Edge);
    out += ",\"width\":";
    AppendNumber(out, series.Width);
    out += ",\"dash\":";
    AppendDash(out, series.Dashed);
    out += ",\"mark\":";
    AppendMark(out, series.Mark);
    out += ",\"marks\":[";
    for (std::size_t k = 0; k < series.MarkPlaces.size(); ++k) {
      if (k) out += ',';
      AppendNumber(out, series.MarkPlaces[k]);
    }
    out += "],\"points\":[";
    for (std::size_t k = 0; k < series.Points.size(); ++k) {
      if (k) out += ',';
      // Time comes first, then the value; the pair is a point, not a range.
      AppendRange(out, {series.Points[k].X, series.Points[k].Y});
    }
    out += "]}";
  }
  out += "],\"legend\":[";
  for (std::size_t i = 0; i < figures.Legend.size(); ++i) {
    const TRunLegendRow& row = figures.Legend[i];
    out += i ? ",{\"text\":" : "{\"text\":";
    AppendText(out, row.Text);
    out += ",\"colour\":";
    AppendColour(out, row.Colour);
    out += ",\"edge\":";
    AppendColour(out, row.Edge);
    out += ",\"width\":";
    AppendNumber(out, row.Width);
    out += ",\"dash\":";
    AppendDash(out, row.Dashed);
    out += ",\"mark\":";
    AppendMark(out, row.Mark);
    out += '}';
  }
  // The colour and the dash of the reference lines are the same for every chart, so they come from
  // constants and not from `figures`.
  out += "],\"reference\":{\"colour\":";
  AppendColour(out, ReferenceColour);
  out += ",\"width\":";
  AppendNumber(out, figures.ReferenceWidth);
  out += ",\"dash\":";
  AppendDash(out, true);
  out += ",\"value\":";
  // A missing line keeps its key with null, so the object has the same shape for every chart.
  if (figures.ReferenceValue) {
    AppendNumber(out, *figures.ReferenceValue);
  } else {
    out += "null";
  }
  out += ",\"time\":";
  if (figures.ReferenceTime) {
    AppendNumber(out, *figures.ReferenceTime);
  } else {
    out += "null";
  }
  out += "},\"arrivals\":{\"value\":";
  AppendNumber(out, figures.ArrivalValue);
  out += ",\"times\":[";
  // There are always four entries, null for a ball that has not arrived, so that the index still
  // tells the ball.
  for (std::size_t b = 0; b < 4; ++b) {
    if (b) out += ',';
    if (figures.Arrivals[b]) {
      AppendNumber(out, *figures.Arrivals[b]);
    } else {
      out += "null";
    }
  }
  out += "]},\"markSize\":";
  AppendNumber(out, figures.MarkSize);
  out += ",\"palette\":";
  AppendPalette(out);
  return out + '}';
}

// The same helper writes the palette here and in RunFiguresJson, so the two cannot drift apart.
std::string ChartPaletteJson() {
  std::string out;
  AppendPalette(out);
  return out;
}

}  // namespace cycloid
