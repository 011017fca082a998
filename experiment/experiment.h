// The experiment, defined once: every setting a user gives (its name, which is both the tool's
// option and the lab's query key, its range, default, unit and words), the figures derived from
// the settings, and where the lab must take a setting differently from the tool.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballset.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

/// Where a setting's values may lie: from Low to High, each end in or out.
struct TInterval {
  double Low;
  bool LowIn;
  double High;
  bool HighIn;

  bool Contains(double value) const {
    return (LowIn ? value >= Low : value > Low) && (HighIn ? value <= High : value < High);
  }
  /// "0 <= S < 60" for a value called `symbol`.
  std::string Text(std::string_view symbol, const TWords& words = EnglishWords) const;
  /// "[0, 7)".
  std::string Bracketed(const TWords& words = EnglishWords) const;
};

/// How a setting's value is written.
enum class TSettingKind {
  Number,      ///< a decimal number in the interval
  Whole,       ///< a whole number in the interval
  Depths,      ///< four start depths in the interval, separated by commas
  Tracks,      ///< a track's name, or a comma list of different ones
  DepthRange,  ///< A:B, a part of the interval
  Other,       ///< a flag, a file or a word, which its reader checks alone
};

/// One setting. Its texts may hold {range} (the interval in the setting's own notation),
/// {default}, and {depths} (where a ball may start, as "[0, 7)").
struct TSetting {
  std::string_view Name;    ///< the tool's option without "--", and the lab's query key
  std::string_view Symbol;  ///< what the help calls its value: "S", "N", "Y0,Y1,Y2,Y3"
  TSettingKind Kind;
  TInterval Range;
  double Default;               ///< for numbers and whole numbers
  std::string_view Takes;       ///< what a refusal says the setting takes
  std::string_view Help;        ///< the sentence --help gives it
  std::string_view Label = {};  ///< the name of the lab's control for it, if it has one
  /// The lab's own range where it must differ from the tool's, and why.
  std::optional<TInterval> LabRange = std::nullopt;
  std::string_view LabWhy = {};
  std::string_view LabTakes = {};  ///< what the lab's control takes, where it offers less
};

/// The start depths a ball may be released from, and the lowest point's depth, m.
inline constexpr TInterval StartDepths{0, true, 2 * TrackRadius, false};

namespace settings {

inline constexpr TSetting Dt{
    .Name = "dt",
    .Symbol = "S",
    .Kind = TSettingKind::Number,
    .Range = {0, true, 60, false},
    .Default = 0.03,
    .Takes = "seconds with {range}",
    .Help = "Step length in seconds, {range} (default {default}).",
    .Label = "Step length",
    .LabRange = TInterval{0, false, 60, false},
    .LabWhy = "the lab plays a run on a clock, which a step of no time would never move on"};
inline constexpr TSetting Steps{.Name = "steps",
                                .Symbol = "N",
                                .Kind = TSettingKind::Whole,
                                .Range = {0, true, 10'000'000, true},
                                .Default = 300,
                                .Takes = "a whole number from {range}",
                                .Help = "Number of steps, {range} (default {default}).",
                                .Label = "Steps"};
inline constexpr TSetting Damping{.Name = "damping",
                                  .Symbol = "F",
                                  .Kind = TSettingKind::Number,
                                  .Range = {0, false, 1, true},
                                  .Default = cycloid::Damping,
                                  .Takes = "a factor with {range}",
                                  .Help = "Velocity factor per step, {range} (default {default}).",
                                  .Label = "Damping"};
inline constexpr TSetting Gravity{
    .Name = "gravity",
    .Symbol = "G",
    .Kind = TSettingKind::Number,
    .Range = {0, true, 1000, true},
    .Default = cycloid::Gravity,
    .Takes = "m/s^2 with {range}",
    .Help = "Gravity in m/s^2, {range} (default {default}: then the track's units are metres).",
    .Label = "Gravity"};
inline constexpr TSetting Starts{
    .Name = "starts",
    .Symbol = "Y0,Y1,Y2,Y3",
    .Kind = TSettingKind::Depths,
    .Range = StartDepths,
    .Default = 0,
    .Takes = "four depths in {range} separated by commas",
    .Help = "Start depths of balls 1 to 4 in m, four numbers in {range} (default {default}).",
    .Label = "Start depth"};
inline constexpr TSetting Track{
    .Name = "track",
    .Symbol = "NAME",
    .Kind = TSettingKind::Tracks,
    .Range = {0, true, 0, true},
    .Default = 0,
    .Takes = "cycloid, circle or incline, or a comma list of them, each once",
    .Help =
        "The track: cycloid (default), circle (an arc of radius 14, the cycloid's curvature "
        "at its lowest point) or incline (the straight line to the same lowest point). With "
        "--sweep, a comma list: one sweep per track.",
    .Label = "Track",
    .LabWhy = "the lab's Track control offers one track or all three",
    .LabTakes = "cycloid, circle, incline or cycloid,circle,incline"};
inline constexpr TSetting Sweep{
    .Name = "sweep",
    .Symbol = "N",
    .Kind = TSettingKind::Whole,
    .Range = {2, true, 10'000, true},
    .Default = 0,
    .Takes = "a whole number from {range}",
    .Help =
        "Release one ball alone from each of N start depths, {range}, spread evenly over "
        "{depths}, and print when each first reaches depth 7: CSV "
        "track,start_depth,arrival_step,arrival_time,release_angle (empty arrival: not within "
        "--steps; release_angle: the circle's, in degrees from its lowest point)."};
inline constexpr TSetting SweepRange{
    .Name = "sweep-range",
    .Symbol = "A:B",
    .Kind = TSettingKind::DepthRange,
    .Range = {0, true, 2 * TrackRadius, true},
    .Default = 0,
    .Takes = "A:B with {range}",
    .Help = "The sweep's start depths lie in [A, B), {range} (default 0:7)."};
inline constexpr TSetting DampingRate{
    .Name = "damping-rate",
    .Symbol = "K",
    .Kind = TSettingKind::Number,
    .Range = {0, true, 100, true},
    .Default = 0,
    .Takes = "a rate per second with {range}",
    .Help =
        "Damping per second instead of per step, {range}: each step multiplies the velocity "
        "by exp(-K dt), so that a smaller --dt keeps the same friction (0.99 per 0.03 s step "
        "is K = 0.335).",
    .Label = "Damping rate"};

/// Every setting of the experiment, in the order the lab reads a link's.
inline constexpr std::array<const TSetting*, 9> All{
    &Track, &Starts, &Gravity, &Dt, &Steps, &Damping, &DampingRate, &Sweep, &SweepRange};

/// The setting of that name; none for a name that is not one.
const TSetting* Named(std::string_view name);

}  // namespace settings

/// Two settings that say the same thing in two ways: a user gives one of them.
inline constexpr std::array<std::string_view, 2> ExclusiveSettings{"damping", "damping-rate"};

/// A setting's text with its placeholders filled in, its numbers in `words`' language; `lab`
/// takes the lab's range.
std::string SettingText(const TSetting& setting, std::string_view text, bool lab = false,
                        const TWords& words = EnglishWords);
/// What `setting` takes, for a refusal: "seconds with 0 <= S < 60", in `words`' language.
std::string Takes(const TSetting& setting, bool lab = false, const TWords& words = EnglishWords);

/// Whether the lab's Track control offers `tracks`: one track, or all three in their order.
bool LabOffers(const std::vector<TTrack>& tracks);

/// Why a text is no value.
enum class TProblem {
  None,
  Malformed,
  TooSmall,
  TooLarge,
  Ambiguous,  ///< it reads as either of two numbers, and which was meant cannot be told
};

template <typename T>
struct TRead {
  T Value{};
  TProblem Problem = TProblem::Malformed;
};

/// A finite decimal number written in full with nothing before or after it: an optional minus,
/// digits with an optional point, an optional exponent, read with a decimal point whatever the
/// locale. TooSmall or TooLarge when it lies beyond the doubles.
TRead<double> ReadNumber(std::string_view text);
/// A whole number written in full, an optional minus and digits.
TRead<long long> ReadWhole(std::string_view text);
/// Four depths in StartDepths separated by commas, with blanks around each allowed.
std::optional<std::array<double, 4>> ReadStarts(std::string_view text);
/// A track's name, or a comma list of different ones.
std::optional<std::vector<TTrack>> ReadTracks(std::string_view text);

/// A number as a reader of `words`' language types it, rewritten as ReadNumber reads it: with
/// the language's decimal mark, or the other language's where that cannot be taken for a
/// thousands separator ("5,2" and "5.2" are 5.2 in either), thousands separators before the
/// decimal mark ("1.234,5"), an exponent, blanks around it. "18.000" in German (or "18,000" in
/// English) is either 18000 or 18: Ambiguous, with both readings. Malformed for anything else.
struct TTypedNumber {
  std::string Text;  ///< as the C locale writes it: "5.2"
  TProblem Problem = TProblem::None;
  std::array<double, 2> Readings{};  ///< where Ambiguous: the mark grouping, the mark decimal
};
TTypedNumber ReadTypedNumber(std::string_view text, const TWords& words);

/// A number setting's value from `text`, inside its range (the lab's with `lab`); the problem
/// otherwise.
TRead<double> ReadSetting(const TSetting& setting, std::string_view text, bool lab = false);

/// "--dt takes seconds with 0 <= S < 60, not 'abc'", with why a number did not fit a double.
std::string Refusal(const TSetting& setting, std::string_view given,
                    TProblem problem = TProblem::Malformed);

/// One set-up of the experiment: the scenario, the damping as it was given, the step, the run's
/// length and the tracks.
struct TExperiment {
  TScenario Scenario;                 ///< start depths, gravity, damping factor, first track
  std::optional<double> DampingRate;  ///< per second, when the damping was given that way
  double Dt = settings::Dt.Default;   ///< seconds per step
  long long Steps = static_cast<long long>(settings::Steps.Default);  ///< after the restart
  std::vector<TTrack> Tracks{TTrack{}};  ///< one sweep (or lesson row) per track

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

/// The velocity factor per step of `dt` seconds for a damping rate of `rate` per second.
double FactorFromRate(double rate, double dt);

/// Damping as a rate per second: a velocity factor `factor` per step of `dt` seconds is
/// K = -ln(factor) / dt, in 1/s; 0 for a factor of 1 or a step of no time.
double DampingRate(double factor, double dt);

/// How damping reads in titles and summaries: "no damping", "damping 0.99 per step
/// (0.335 /s)" for a `factor` per step of `dt` seconds, or "damping 0.335 /s (0.99 per step)"
/// when it was given as a `rate` per second.
std::string DampingText(double factor, std::optional<double> rate, double dt,
                        const TWords& words = EnglishWords);

/// The undamped cycloid's time from any depth to the lowest point, pi sqrt(r / g), seconds:
/// what the sweep's relative figure measures against. Infinite without gravity.
double ReferenceTime(double gravity);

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
