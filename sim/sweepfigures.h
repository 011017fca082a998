// The sweep's chart in numbers: what its two panels plot and the ranges of their axes, the same
// for every front end that draws it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "experiment.h"
#include "sweep.h"

namespace cycloid {

/// A point of a curve, in the units of its panel's axes.
struct TFigurePoint {
  double X;
  double Y;
};

/// The part of an axis a panel shows.
struct TFigureRange {
  double Low;
  double High;
};

/// `range` widened by `fraction` of its width at each end; one of no width (or none at all)
/// around its value, so that a panel always has room.
TFigureRange Padded(TFigureRange range, double fraction);

/// The sweep chart's horizontal axis: the amplitude (arc length), or the release depth.
enum class TSweepAxis { Amplitude, Depth };

/// One track's curves: the simulated arrivals and the theory, time to the bottom in seconds
/// against the horizontal axis, in the order of that axis.
struct TSweepCurves {
  TTrack Track;
  std::vector<TFigurePoint> Simulated;
  std::vector<TFigurePoint> Theory;
};

/// The upper panel plots times; the lower one the same points as RelativeFigure, per cent above
/// the undamped cycloid's time, where there is gravity to give one.
struct TSweepFigures {
  std::vector<TSweepCurves> Curves;       ///< one per track, in the sweep's order
  TFigureRange Across;                    ///< the horizontal axis of both panels, m
  TFigureRange Times;                     ///< the upper panel's axis, s
  std::optional<TFigureRange> Relatives;  ///< the lower panel's axis, per cent; none without one
  double Gravity = cycloid::Gravity;

  /// `points` with their times as the lower panel shows them.
  std::vector<TFigurePoint> Relative(const std::vector<TFigurePoint>& points) const;
};

/// How many start depths the theory's curve is drawn through.
inline constexpr int SweepTheorySamples = 400;

/// The theory's times to the bottom on `track` from SweepTheorySamples depths spread over
/// [from, to), those with indexes `part`, `part + parts`, ...: a share of a chart's theory, for
/// work spread over several workers. Infinite where there is none.
std::vector<double> SweepTheoryTimes(const TExperiment& experiment, const TTrack& track,
                                     double from, double to, int part = 0, int parts = 1);

/// The chart's figures for a sweep of `experiment` over [from, to) with the arrivals `sweeps` at
/// `starts`; the theory's times from `theory` (one list per sweep, SweepTheoryTimes' whole) where
/// they were worked out already. The lower panel's axis is fitted to the curved tracks, so that a
/// few per cent show; the incline, whose time goes from nothing to more than the others', crosses
/// it (alone, it is fitted to).
TSweepFigures SweepFigures(const TExperiment& experiment, TSweepAxis axis, double from, double to,
                           std::span<const double> starts, std::span<const TSweepResult> sweeps,
                           const std::vector<std::vector<double>>* theory = nullptr);

/// The figures as JSON, numbers to 17 significant digits, which read back exactly: {"across": [low,
/// high], "times": [...], "relatives": [...] or null, "curves": [{"track": name, "simulated": [[x,
/// t],
/// ...], "theory": [...], "simulatedRelative": [[x, per cent], ...], "theoryRelative": [...]}]},
/// for the lab to draw and for tests to compare.
std::string SweepFiguresJson(const TSweepFigures& figures);

}  // namespace cycloid
