// The sweep's chart in numbers: what its two panels plot and the ranges of their axes, the same
// for every front end that draws it.
#pragma once

#include <array>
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

/// The axes the lab's sweep is charted against, in the order of its choice.
inline constexpr std::array<TSweepAxis, 2> LabSweepAxes{TSweepAxis::Amplitude, TSweepAxis::Angle};

/// One track's curves: the simulated arrivals and the theory, time to the bottom in seconds
/// against the horizontal axis, in the order of that axis, and the same points as the lower panel
/// plots them.
struct TSweepCurves {
  TTrack Track;
  std::vector<TFigurePoint> Simulated;
  std::vector<TFigurePoint> Theory;
  std::vector<TFigurePoint> SimulatedRelative;
  std::vector<TFigurePoint> TheoryRelative;
};

/// The upper panel plots times; the lower one the same points against a time of reference: per
/// cent above the undamped cycloid's time (RelativeFigure), or against the angle the time over the
/// track's small-swing time (SmallSwingTime), where there is gravity to give one.
struct TSweepFigures {
  TSweepAxis Axis = TSweepAxis::Amplitude;
  std::vector<TSweepCurves> Curves;       ///< one per track shown, in the sweep's order
  TFigureRange Across;                    ///< the horizontal axis of both panels, m or degrees
  TFigureRange Times;                     ///< the upper panel's axis, s
  std::optional<TFigureRange> Relatives;  ///< the lower panel's axis; none without one
  /// Against the angle: PendulumTable's points, marked in the lower panel.
  std::vector<TFigurePoint> Table;
  double Gravity = cycloid::Gravity;
};

/// Whether the sweep's horizontal axis places `track`: the angle places only the tracks that
/// swing.
bool SweepAxisPlaces(TSweepAxis axis, const TTrack& track);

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

/// The figures as JSON, numbers to 17 significant digits, which read back exactly: {"axis":
/// "amplitude", "depth" or "angle", "across": [low, high], "times": [...], "relatives": [...] or
/// null, "table": [[angle, ratio], ...], "curves": [{"track": name, "simulated": [[x, t], ...],
/// "theory": [...], "simulatedRelative": [[x, y], ...], "theoryRelative": [...]}]}, for the lab to
/// draw and for tests to compare.
std::string SweepFiguresJson(const TSweepFigures& figures);

}  // namespace cycloid
