// The sweep's chart in numbers.
#include "sweepfigures.h"

#include <algorithm>
#include <cmath>

#include "shortest.h"
#include "theory.h"

namespace cycloid {

// Turns the raw extent of some data into an axis range, with two fallbacks ahead of the plain
// widening so that the result has room even for no data or a single value.
TFigureRange Padded(TFigureRange range, double fraction) {
  // The negated comparison also catches NaN bounds, as well as the inverted infinite range that
  // SweepFigures starts from and keeps when it has no points.
  if (!(range.High >= range.Low)) return {0, 1};
  if (!(range.High > range.Low)) {
    // Five per cent of the value, but at least 0.5: a lone 2 gives 1.5 to 2.5, a lone 40 gives 38
    // to 42.
    const double half = std::max(std::abs(range.Low) * 0.05, 0.5);
    return {range.Low - half, range.High + half};
  }
  const double pad = (range.High - range.Low) * fraction;
  return {range.Low - pad, range.High + pad};
}

// Keeps each X and the order of the points, so the result matches its input index by index.
std::vector<TFigurePoint> TSweepFigures::Relative(const std::vector<TFigurePoint>& points) const {
  std::vector<TFigurePoint> out;
  out.reserve(points.size());
  for (const TFigurePoint& p : points)
    out.push_back({p.X, RelativeFigure(p.Y, Gravity)});
  return out;
}

std::vector<double> SweepTheoryTimes(const TExperiment& experiment, const TTrack& track,
                                     double from, double to, int part, int parts) {
  const std::vector<double> depths = EvenDepths(from, to, SweepTheorySamples);
  std::vector<double> times;
  // Part 1 of 3 takes the indexes 1, 4, 7 and so on, so entry j of a share belongs to depth part +
  // j * parts. `parts` must be positive for the loop to advance.
  for (std::size_t k = static_cast<std::size_t>(part); k < depths.size();
       k += static_cast<std::size_t>(parts)) {
    times.push_back(TimeToBottom(track, depths[k], experiment.Scenario.Gravity, experiment.Rate(),
                                 ChartTolerance));
  }
  return times;
}

// Each sweep's Steps must run parallel to `starts`, since both are read with the same index.
TSweepFigures SweepFigures(const TExperiment& experiment, TSweepAxis axis, double from, double to,
                           std::span<const double> starts, std::span<const TSweepResult> sweeps,
                           const std::vector<std::vector<double>>* theory) {
  TSweepFigures figures;
  figures.Gravity = experiment.Scenario.Gravity;
  const bool byDepth = axis == TSweepAxis::Depth;
  const auto place = [&](const TTrack& track, double depth) {
    return byDepth ? depth : ArcLength(track, depth);
  };
  // Inverted infinities, so that the first value seen sets both ends.
  TFigureRange across{INFINITY, -INFINITY}, times{INFINITY, -INFINITY};
  for (std::size_t t = 0; t < sweeps.size(); ++t) {
    const TSweepResult& sweep = sweeps[t];
    TSweepCurves curves{sweep.Track, {}, {}};
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const double x = place(sweep.Track, starts[i]);
      // Done before the arrival is looked at, so a start that never arrives still counts towards
      // the horizontal axis.
      across = {std::min(across.Low, x), std::max(across.High, x)};
      if (sweep.Steps[i] < 0) continue;
      // Steps become seconds here: step 50 at 0.03 s per step is plotted at 1.5 s.
      const double time = static_cast<double>(sweep.Steps[i]) * experiment.Dt;
      curves.Simulated.push_back({x, time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
    const std::vector<double> theoryTimes =
        theory ? theory->at(t) : SweepTheoryTimes(experiment, sweep.Track, from, to);
    const std::vector<double> depths = EvenDepths(from, to, SweepTheorySamples);
    // Index k ties a time to its depth, so the depths must be the same SweepTheorySamples ones the
    // times were worked out for.
    for (std::size_t k = 0; k < depths.size() && k < theoryTimes.size(); ++k) {
      const double time = theoryTimes[k];
      // An infinite time has no place on the chart and would stretch the time axis without end.
      if (!std::isfinite(time)) continue;
      curves.Theory.push_back({place(sweep.Track, depths[k]), time});
      times = {std::min(times.Low, time), std::max(times.High, time)};
    }
    // Points in the order of the horizontal axis: amplitudes fall as depths grow.
    for (auto* points : {&curves.Simulated, &curves.Theory}) {
      std::sort(points->begin(), points->end(),
                [](const TFigurePoint& a, const TFigurePoint& b) { return a.X < b.X; });
    }
    figures.Curves.push_back(std::move(curves));
  }
  figures.Across = byDepth ? TFigureRange{from, to} : Padded(across, 0.02);
  figures.Times = Padded(times, 0.08);

  const double reference = ReferenceTime(figures.Gravity);
  // Relatives stays empty on this return, which SweepFiguresJson writes as null.
  if (!(std::isfinite(reference) && reference > 0)) return figures;
  TFigureRange relatives{INFINITY, -INFINITY};
  const bool curved = std::any_of(sweeps.begin(), sweeps.end(), [](const TSweepResult& sweep) {
    return sweep.Track.Shape != TTrackShape::Incline;
  });
  for (const TSweepCurves& curves : figures.Curves) {
    // With only inclines `curved` is false, and they set the range themselves.
    if (curved && curves.Track.Shape == TTrackShape::Incline) continue;
    for (const auto* points : {&curves.Simulated, &curves.Theory}) {
      for (const TFigurePoint& p : figures.Relative(*points))
        relatives = {std::min(relatives.Low, p.Y), std::max(relatives.High, p.Y)};
    }
  }
  // At least ten per cent is shown: 1 to 3 becomes -3 to 7, and the padding below makes it -4.5 to
  // 8.5. With no points the middle is NaN, which Padded turns into 0 to 1.
  if (curved && relatives.High - relatives.Low < 10) {
    const double middle = (relatives.High + relatives.Low) / 2;
    relatives = {middle - 5, middle + 5};
  }
  figures.Relatives = Padded(relatives, 0.15);
  return figures;
}

namespace {

void AppendRange(std::string& out, TFigureRange range) {
  out += '[';
  AppendShortest(out, range.Low);
  out += ',';
  AppendShortest(out, range.High);
  out += ']';
}

void AppendPoints(std::string& out, const std::vector<TFigurePoint>& points) {
  out += '[';
  for (std::size_t i = 0; i < points.size(); ++i) {
    out += i == 0 ? "[" : ",[";
    AppendShortest(out, points[i].X);
    out += ',';
    AppendShortest(out, points[i].Y);
    out += ']';
  }
  out += ']';
}

}  // namespace

std::string SweepFiguresJson(const TSweepFigures& figures) {
  std::string out = "{\"across\":";
  AppendRange(out, figures.Across);
  out += ",\"times\":";
  AppendRange(out, figures.Times);
  out += ",\"relatives\":";
  if (figures.Relatives) {
    AppendRange(out, *figures.Relatives);
  } else {
    out += "null";
  }
  out += ",\"curves\":[";
  for (std::size_t i = 0; i < figures.Curves.size(); ++i) {
    const TSweepCurves& curves = figures.Curves[i];
    out += i == 0 ? "{" : ",{";
    out.append("\"track\":\"").append(curves.Track.Name()).append("\",\"simulated\":");
    AppendPoints(out, curves.Simulated);
    out += ",\"theory\":";
    AppendPoints(out, curves.Theory);
    // The relative lists are worked out from the stored times on writing, and their keys are left
    // out altogether when there is no lower axis.
    if (figures.Relatives) {
      out += ",\"simulatedRelative\":";
      AppendPoints(out, figures.Relative(curves.Simulated));
      out += ",\"theoryRelative\":";
      AppendPoints(out, figures.Relative(curves.Theory));
    }
    out += '}';
  }
  return out + "]}";
}

}  // namespace cycloid
