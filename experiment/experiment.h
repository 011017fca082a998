// One set-up of the experiment, as the settings make it, and the figures derived from it: the
// damping as it reads, the fastest path, why nothing arrived, the step fine enough for the
// theory, and the lab's defaults and its sweep's set-up.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ballset.h"
#include "settings.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

/// One set-up of the experiment, a value of each of its settings: the scenario (the swing with
/// it), the damping as it was given, the step, the run's length, the tracks and the sweep.
struct TExperiment {
  TScenario Scenario;                 ///< start depths, gravity, damping factor, first track
  std::optional<double> DampingRate;  ///< per second, when the damping was given that way
  double Dt = settings::Dt.Default;   ///< seconds per step
  long long Steps = static_cast<long long>(settings::Steps.Default);  ///< after the restart
  std::vector<TTrack> Tracks{TTrack{}};  ///< one sweep (or lesson row) per track
  int Sweep = 0;                         ///< start depths of the sweep; 0 for a run of four
  double SweepFrom = StartDepths.Low;    ///< the sweep's start depths lie in [SweepFrom, SweepTo)
  double SweepTo = StartDepths.High;
  TSweepAxis SweepAxis = TSweepAxis::Amplitude;  ///< what the sweep's chart has across

  /// The damping as a rate per second, however it was given (1/s).
  double Rate() const;
  /// How the damping reads in titles and summaries.
  std::string DampingText(const TWords& words = EnglishWords) const;
  /// The scenario on `track`.
  TScenario On(const TTrack& track) const;
  /// Sets the factor per step from the rate, where the damping was given that way, and the
  /// scenario's track to the first.
  void Settle();
};

/// How damping reads in titles and summaries: "no damping", "damping 0.99 per step
/// (0.335 /s)" for a `factor` per step of `dt` seconds, or "damping 0.335 /s (0.99 per step)"
/// when it was given as a `rate` per second.
std::string DampingText(double factor, std::optional<double> rate, double dt,
                        const TWords& words = EnglishWords);

/// A time to the bottom as the sweep's relative figure: how many per cent it lies above the
/// undamped cycloid's, (t / (pi sqrt(r / g)) - 1) x 100.
double RelativeFigure(double time, double gravity);

/// The spread of a track's arrivals: the latest time less the earliest, seconds; none while
/// fewer than two balls arrived.
std::optional<double> ArrivalSpread(const std::vector<std::optional<double>>& times);

/// A swing of the set-up's balls on one track: each ball's passes through the lowest point
/// (steps) and its amplitudes (TPassRecorder's).
struct TSwingRun {
  TTrack Track;
  std::array<std::vector<long long>, 4> Passes;
  std::array<std::vector<double>, 4> Amplitudes;
  std::array<long long, 4> Totals{};  ///< every pass, the ones not kept too
};

/// The set-up's run on each of its tracks, swinging on the whole arch. Throws RunError.
std::vector<TSwingRun> SwingRuns(const TExperiment& experiment);

/// The fastest path from the top: where a set-up races several tracks with a ball from depth 0
/// on each, the theory's time to the lowest point from there on each track for the set-up's
/// physics, fastest first.
struct TFastestPath {
  double Depth = 0;
  std::vector<std::pair<TTrack, double>> Times;  ///< seconds
};

/// The set-up's fastest path; none with one track, without a start at depth 0, or where the
/// theory has no time on a track.
std::optional<TFastestPath> FastestPath(const TExperiment& experiment);

/// "From 0 m the cycloid is the fastest path to the lowest point: 2.161 s; the circle 2.331 s,
/// the incline 2.539 s.", each time with `decimals` after the point.
std::string FastestPathText(const TFastestPath& path, const TWords& words = EnglishWords,
                            int decimals = 3);

/// Why the theory has no time to the bottom for the set-up's physics, in words: "there is no
/// gravity", or that the gravity is too small or the damping too strong for one.
std::string NoTheory(const TExperiment& experiment, const TWords& words = EnglishWords);

/// Why no ball released from `starts` on the set-up's tracks reached the lowest point, as the end
/// of a sentence: the steps taken, and that there is no gravity, or when the theory's first
/// arrival would have been.
std::string NoArrivalReason(const TExperiment& experiment, std::span<const double> starts,
                            const TWords& words = EnglishWords);

/// The step length below the set-up's at which lone balls from `starts` on `track` arrive within
/// `within` of the theory (relative), keeping the damping per second: the first of 0.01, 0.005,
/// 0.002, ... 0.0001 s that does; none when none does.
std::optional<double> FinerStep(const TExperiment& experiment, std::span<const double> starts,
                                const TTrack& track, double within);

/// The lab's defaults where they differ from the tool's: a step fine enough that the undamped
/// cycloid's four arrivals agree to the stopwatch's milliseconds and a swing's half-periods to
/// the theory's within 0.2 % (the tool's 0.03 s puts them several per cent off), played on the
/// page's clock; the run as long in seconds as the tool's; the demonstration's damping, 0.99 per
/// 0.03 s step, as the rate per second that keeps it at any step, to the three figures the tool's
/// help gives it.
struct TLabDefaults {
  double Dt = 0.0005;  ///< s
  long long Steps =
      static_cast<long long>(settings::Steps.Default * settings::Dt.Default / Dt + 0.5);
  double DampingRate = 0.335;  ///< 1/s
};
inline constexpr TLabDefaults LabDefaults{};

/// The set-up the lab opens with, and which a link's missing keys keep: the tool's, with the
/// lab's defaults.
TExperiment LabSetUpDefaults();

/// How close to the theory an arrival must come for the step to be fine enough, relative: what
/// the tool's summary and the lab ask of a finer step.
inline constexpr double ArrivalTolerance = 0.002;

/// How far lone balls from `starts` on `track` arrive off the theory at the set-up's own step and
/// damping, relative: the largest |t / theory - 1|, worked out before a run so that the page can
/// say it at once. 1 for a ball that does not arrive within twice the theory's time; balls
/// without a theory's time, or that would take more than a couple of million steps, count 0.
double StepError(const TExperiment& experiment, std::span<const double> starts,
                 const TTrack& track);

/// The steps the lab gives each ball of a sweep: five times the undamped cycloid's descent, or at
/// least 10 s, at `dt`, at most 100,000.
long long LabSweepSteps(double dt, double gravity);
/// Start depths in the lab's sweep.
inline constexpr int LabSweepCount = 100;
/// The lab's sweep's step, s, whatever the run's: fine enough that the tracks' times differ as
/// the theory's do, not by the step's error.
inline constexpr double LabSweepDt = 0.0005;

/// The set-up the lab's sweep is made for: the run's tracks, gravity and damping (as a rate per
/// second, so that the physics stays the same at another step) at LabSweepDt; at the run's own
/// step where that is finer, or where its damping is beyond what a rate may be.
TExperiment LabSweepSetUp(const TExperiment& run);

}  // namespace cycloid
