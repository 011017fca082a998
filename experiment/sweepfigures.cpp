// The sweep's chart in numbers.
#include "sweepfigures.h"

#include <algorithm>
#include <cmath>

#include "json.h"
#include "shortest.h"
#include "theory.h"

namespace cycloid {

// Both tests are negated comparisons, so a NaN end falls into the first case: it gives {0, 1}, as
// does the inverted {INFINITY, -INFINITY} that SweepFigures is left with when no point widened a
// range.
TFigureRange Padded(TFigureRange range, double fraction) {
  if (!(range.High >= range.Low)) return {0, 1};
  if (!(range.High > range.Low)) {
    // 5 % of the value to each side, but at least 0.5, which keeps a width around zero: 20 gives
    // 19 to 21, 2 gives 1.5 to 2.5. `fraction` plays no part here.
    const double half = std::max(std::abs(range.Low) * 0.05, 0.5);
    return {range.Low - half, range.High + half};
  }
  const double pad = (range.High - range.Low) * fraction;
  return {range.Low - pad, range.High + pad};
}

bool SweepAxisPlaces(TSweepAxis axis, const TTrack& track) {
  // Depth 0 merely asks whether the track has an angle at all. SweepFigures skips the tracks
  // refused here before it places any point.
  return axis != TSweepAxis::Angle || SwingAngle(track, 0).has_value();
}

std::vector<double> SweepTheoryTimes(const TExperiment& experiment, const TTrack& track,
                                     double from, double to, int part, int parts) {
  const std::vector<double> depths = EvenDepths(from, to, SweepTheorySamples);
  std::vector<double> times;
  // Part 1 of 4 takes the indexes 1, 5, 9, ..., so value j of a share belongs at index part + j *
  // parts of the whole list. `parts` must be at least 1: with 0 the index would never advance.
  for (std::size_t k = static_cast<std::size_t>(part); k < depths.size();
       k += static_cast<std::size_t>(parts)) {
    times.push_back(TimeToBottom(track, depths[k], experiment.Scenario.Gravity, experiment.Rate(),
                                 ChartTolerance));
  }
  return times;
}

// Works in two passes: the first builds each track's time curves and gathers the ranges of the
// points, the second divides those times by, or compares them with, a time of reference for the
// lower panel. Each sweep needs a Steps entry for every start, and `theory` is indexed by sweep,
// so it needs a list for a skipped track too.
TSweepFigures SweepFigures(const TExperiment& experiment, TSweepAxis axis, double from, double to,
                           std::span<const double> starts, std::span<const TSweepResult> sweeps,
                           const std::vector<std::vector<double>>* theory) {
  TSweepFigures figures;
  figures.Axis = axis;
  figures.Gravity = experiment.Scenario.Gravity;
  const auto place = [&](const TTrack& track, double depth) {
    switch (axis) {
      case TSweepAxis::Depth:
        return depth;
      case TSweepAxis::Angle:
        return SwingAngle(track, depth).value_or(0);
      case TSweepAxis::Amplitude:
        break;
    }
    return ArcLength(track, depth);
  };
  // Inverted infinities, so that the first point sets both ends.
  TFigureRange across{INFINITY, -INFINITY}, times{INFINITY, -INFINITY};
  for (std::size_t t = 0; t < sweeps.size(); ++t) {
    const TSweepResult& sweep = sweeps[t];
    if (!SweepAxisPlaces(axis, sweep.Track)) continue;
    TSweepCurves curves{sweep.Track, {}, {}, {}, {}};
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const double x = place(sweep.Track, starts[i]);
      // Widened before the arrival is checked, so that a start whose ball never got down still has
      // its room on the axis.
      across = {std::min(across.Low, x), std::max(across.High, x)};
      // A negative count marks no arrival: it gives no point and must not reach the time range.
      if (sweep.Steps[i] < 0) continue;
      const double time = static_cast<double>(sweep.Steps[i]) * experiment.Dt;
      curves.Simulated.push_back({x, time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
    const std::vector<double> theoryTimes =
        theory ? theory->at(t) : SweepTheoryTimes(experiment, sweep.Track, from, to);
    const std::vector<double> depths = EvenDepths(from, to, SweepTheorySamples);
    // Times and depths are paired by index, so shares worked out in parts must be interleaved
    // again before they are passed in.
    for (std::size_t k = 0; k < depths.size() && k < theoryTimes.size(); ++k) {
      const double time = theoryTimes[k];
      // One infinite time would stretch the upper panel's axis without end.
      if (!std::isfinite(time)) continue;
      curves.Theory.push_back({place(sweep.Track, depths[k]), time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
    // Points in the order of the horizontal axis: amplitudes and angles fall as depths grow.
    for (auto* points : {&curves.Simulated, &curves.Theory}) {
      std::sort(points->begin(), points->end(),
                [](const TFigurePoint& a, const TFigurePoint& b) { return a.X < b.X; });
    }
    figures.Curves.push_back(std::move(curves));
  }
  // The depth axis shows the interval asked for, unpadded; the others follow the starts' places.
  if (axis == TSweepAxis::Depth) {
    figures.Across = {from, to};
  } else if (axis == TSweepAxis::Angle) {
    // From the vertical, where the table's ratios begin.
    figures.Across = {0, figures.Curves.empty() ? 90 : Padded(across, 0.02).High};
  } else {
    figures.Across = Padded(across, 0.02);
  }
  figures.Times = Padded(times, 0.08);

  // Each track's time of reference for the lower panel.
  const double rate = experiment.Rate();
  const auto reference = [&](const TTrack& track) {
    return axis == TSweepAxis::Angle
               ? SmallSwingTime(track, figures.Gravity, rate).value_or(INFINITY)
               : ReferenceTime(figures.Gravity);
  };
  // One track without a usable reference drops the lower panel for all: Relatives stays empty, and
  // so do Table and the relative curves. With no curves at all the test holds and the work goes
  // on.
  if (!std::all_of(figures.Curves.begin(), figures.Curves.end(), [&](const TSweepCurves& c) {
        const double time = reference(c.Track);
        return std::isfinite(time) && time > 0;
      }))
    return figures;
  const auto relative = [&](const TTrack& track, const std::vector<TFigurePoint>& points) {
    std::vector<TFigurePoint> out;
    out.reserve(points.size());
    const double time = reference(track);
    for (const TFigurePoint& p : points)
      out.push_back(
          {p.X, axis == TSweepAxis::Angle ? p.Y / time : RelativeFigure(p.Y, figures.Gravity)});
    return out;
  };
  TFigureRange relatives{INFINITY, -INFINITY};
  if (axis == TSweepAxis::Angle) {
    for (const TPendulumTableRow& row : PendulumTable) {
      figures.Table.push_back({row.Angle, row.Ratio});
      relatives = {std::min(relatives.Low, row.Ratio), std::max(relatives.High, row.Ratio)};
    }
    // Keeps the ratio 1, a time equal to the small-swing time, on the axis.
    relatives.Low = std::min(relatives.Low, 1.0);
  }
  const bool curved = std::any_of(sweeps.begin(), sweeps.end(), [](const TSweepResult& sweep) {
    return sweep.Track.Shape != TTrackShape::Incline;
  });
  for (TSweepCurves& curves : figures.Curves) {
    curves.SimulatedRelative = relative(curves.Track, curves.Simulated);
    curves.TheoryRelative = relative(curves.Track, curves.Theory);
    // The incline's relative points are already stored above and will be drawn; they just do not
    // widen the axis while a curved track is in the sweep.
    if (curved && curves.Track.Shape == TTrackShape::Incline) continue;
    for (const auto* points : {&curves.SimulatedRelative, &curves.TheoryRelative}) {
      for (const TFigurePoint& p : *points)
        relatives = {std::min(relatives.Low, p.Y), std::max(relatives.High, p.Y)};
    }
  }
  // At least ten per cent are shown, so that tiny differences do not fill the panel: 2 to 4
  // becomes -2 to 8, then -3.5 to 9.5 with the padding. Without any points the middle is NaN,
  // which Padded turns into {0, 1}.
  if (axis != TSweepAxis::Angle && curved && relatives.High - relatives.Low < 10) {
    const double middle = (relatives.High + relatives.Low) / 2;
    relatives = {middle - 5, middle + 5};
  }
  figures.Relatives = Padded(relatives, 0.15);
  return figures;
}

namespace {

void AppendRange(std::string& out, TFigureRange range) { JsonPair(out, range.Low, range.High); }

void AppendPoints(std::string& out, const std::vector<TFigurePoint>& points) {
  JsonList(out, points, [&](const TFigurePoint& p) { JsonPair(out, p.X, p.Y); });
}

}  // namespace

std::string SweepFiguresJson(const TSweepFigures& figures) {
  std::string out = "{\"axis\":\"";
  out += figures.Axis == TSweepAxis::Angle   ? "angle"
         : figures.Axis == TSweepAxis::Depth ? "depth"
                                             : "amplitude";
  out += "\",\"across\":";
  AppendRange(out, figures.Across);
  out += ",\"times\":";
  AppendRange(out, figures.Times);
  out += ",\"relatives\":";
  // A reader can tell from null that there is no lower panel; the curves then lack their relative
  // lists altogether.
  if (figures.Relatives) {
    AppendRange(out, *figures.Relatives);
  } else {
    out += "null";
  }
  out += ",\"table\":";
  AppendPoints(out, figures.Table);
  out += ",\"curves\":[";
  for (std::size_t i = 0; i < figures.Curves.size(); ++i) {
    const TSweepCurves& curves = figures.Curves[i];
    out += i == 0 ? "{" : ",{";
    // The name goes in as it is, so it must need no JSON escaping.
    out.append("\"track\":\"").append(curves.Track.Name()).append("\",\"simulated\":");
    AppendPoints(out, curves.Simulated);
    out += ",\"theory\":";
    AppendPoints(out, curves.Theory);
    if (figures.Relatives) {
      out += ",\"simulatedRelative\":";
      AppendPoints(out, curves.SimulatedRelative);
      out += ",\"theoryRelative\":";
      AppendPoints(out, curves.TheoryRelative);
    }
    out += '}';
  }
  return out + "]}";
}

}  // namespace cycloid
