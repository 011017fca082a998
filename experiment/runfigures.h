// A run's charts in numbers and words: what each ball's curves and the theory's are drawn with,
// the ranges of the axes, the titles and the legend, the same for every front end that draws
// them (the tool's pictures, the lab's live charts).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chartstyle.h"
#include "experiment.h"
#include "sweepfigures.h"
#include "wording.h"

namespace cycloid {

/// What a run's chart plots against time: each ball's depth, or its arc length from the lowest
/// point (until it first gets there; in a swing, all the way, below zero on the far half).
enum class TRunChartKind { Depth, Arc };

/// How much of the run its time axis spans: the descent, until a little after the theory's last
/// arrival on any track of the set-up (a swing's is the whole run), or the whole run.
enum class TRunSpan { Descent, Whole };

/// The descent's time axis spans this many times the theory's latest arrival: room after it for
/// the arrival's mark and for a simulated arrival a coarse step makes late.
inline constexpr double DescentSpan = 1.25;

/// How many pieces each theory curve is drawn in, from its start to its arrival (or the end of
/// the axis): fine enough that a chart's widest picture shows no corner.
inline constexpr int RunTheorySamples = 600;

/// The share of a value axis's span left free at each end of it.
inline constexpr double RunValuePadding = 0.04;

/// A curve of a run's chart and how it is drawn.
struct TRunSeries {
  std::string Name;  ///< for a key and a screen reader: "1 navy ball", "1 navy theory"
  TChartColour Colour;
  std::optional<TChartColour> Edge;  ///< a line drawn under it, a little wider, where it needs one
  double Width;                      ///< in the chart's line widths
  bool Dashed;                       ///< in ChartDash
  std::optional<TBallMark> Mark;     ///< its ball's, along a measured curve
  std::vector<double> MarkPlaces;    ///< the times its marks go, s (MarkPlaces)
  /// (time s, value): the theory's curve; a measured curve's points where the run was recorded.
  std::vector<TFigurePoint> Points;
};

/// A row of a chart's legend: a short line in a curve's colour and style (with its mark) and a
/// text.
struct TRunLegendRow {
  std::string Text;
  TChartColour Colour;
  std::optional<TChartColour> Edge;
  double Width;  ///< in the chart's line widths
  bool Dashed;
  std::optional<TBallMark> Mark;
};

/// Everything a run's chart shows but the look of its toolkit.
struct TRunFigures {
  TRunChartKind Kind = TRunChartKind::Arc;
  TRunSpan Span = TRunSpan::Descent;
  bool Swing = false;
  TTrack Track;
  std::string
      Title;  ///< what it plots on which track: "Arc length from the lowest point on the cycloid"
  std::string Settings;  ///< the run's step, damping, gravity and steps, for a title's second part
  std::string TimeTitle, ValueTitle;  ///< the axes' titles
  TFigureRange Time;                  ///< the time axis, s
  TFigureRange Values;                ///< the value axis, m
  bool Downward = false;              ///< values grow downward, as depths do in the scene
  /// The four balls' measured curves, then their theory's, in the balls' order.
  std::vector<TRunSeries> Series;
  std::vector<TRunLegendRow> Legend;
  /// Dashed reference lines: the lowest point's value, and (on the cycloid, where it is one for
  /// every start) the theory's time to the bottom.
  std::optional<double> ReferenceValue, ReferenceTime;
  double ReferenceWidth = 0.8;  ///< in the chart's line widths
  /// Where each ball first reached the lowest point, s (as recorded), shown at ArrivalValue.
  std::array<std::optional<double>, 4> Arrivals{};
  double ArrivalValue = 0;
  double MarkSize = 0.7;  ///< the marks' size, in the chart's text heights
};

/// What a run recorded for its chart: each ball's points (time s, value, in the chart's kind) and
/// the step each first reached the lowest point (-1 if it did not).
struct TRunRecord {
  std::array<std::vector<TFigurePoint>, 4> Points;
  std::array<long long, 4> ArrivalSteps{-1, -1, -1, -1};
};

/// The figures of the chart of `kind` over `span` for the run of `experiment` on `track` (one of
/// its tracks, whose theory sets the descent's axis), in `words`' language; with `recorded`, what
/// the run has done so far: its points (which the value axis then takes in too) and arrivals.
TRunFigures RunFigures(const TExperiment& experiment, const TTrack& track, TRunChartKind kind,
                       TRunSpan span, const TWords& words = EnglishWords,
                       const TRunRecord* recorded = nullptr);

/// One track's curves in the chart of swings: each time between two passes through the lowest
/// point against the amplitude the ball swung out to in it (every ball's, in the order of the
/// amplitude), and the pendulum's theory (HalfPeriod).
struct TPeriodCurves {
  TTrack Track;
  TChartColour Colour, TheoryColour;
  std::vector<TFigurePoint> Measured;  ///< (amplitude m, time s), marked each
  std::vector<TFigurePoint> Theory;    ///< dashed
};

/// The chart of swings on each track's arch, from zero so that a change of a few per cent looks
/// like one.
struct TPeriodFigures {
  std::string Title, Settings;
  std::string AcrossTitle, ValueTitle;
  TFigureRange Across;  ///< the amplitude, m
  TFigureRange Values;  ///< the time between passes, s
  std::vector<TPeriodCurves> Curves;
  /// Each track's shortest and longest time measured (and how much longer, where the times
  /// settle to a small swing's), then the theory's row; a row of Width 0 is a mark alone.
  std::vector<TRunLegendRow> Legend;
  double MarkSize = 0.55;  ///< the measured points' marks, in the chart's text heights
};

/// The figures of the chart of the swings `runs` (SwingRuns') of `experiment`, in `words`'
/// language.
TPeriodFigures PeriodFigures(const TExperiment& experiment, const std::vector<TSwingRun>& runs,
                             const TWords& words = EnglishWords);

/// The figures as JSON, numbers to 17 significant digits, for the lab to draw and tests to
/// compare: {"kind": "depth" or "arc", "span": "descent" or "whole", "swing", "track", "title",
/// "settings", "timeTitle", "valueTitle", "time": [low, high], "values": [...], "downward",
/// "series": [{"name", "colour": "rgb(r,g,b)", "edge": colour or null, "width", "dash": [on,
/// off] in widths or [], "mark": name or null, "marks": [t, ...], "points": [[t, v], ...]}],
/// "legend": [{"text", "colour", "edge", "width", "dash", "mark"}], "reference": {"colour",
/// "width", "dash", "value", "time"}, "arrivals": {"value", "times": [t or null, ...]},
/// "markSize", "palette": {"balls": [...], "edges": [...], "tracks": {"cycloid": ...}, "dash",
/// "marks": {"circle": [], "square": [[x, y], ...], ...}}}.
std::string RunFiguresJson(const TRunFigures& figures);
/// The style every run chart shares, as RunFiguresJson's "palette" gives it.
std::string ChartPaletteJson();

}  // namespace cycloid
