// The experiment's settings, defined once: each one's name (both the tool's option and the lab's
// query key), its range, default, unit and words, where the lab must take it differently from
// the tool, and how a text given for it is read or refused.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mass.h"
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
  Switch,      ///< on where given: a flag on the command line, 1 (or 0 for off) in a link
  Choice,      ///< one of the setting's Choices, the first its default
  Other,       ///< a flag, a file or a word, which its reader checks alone
};

/// One setting. Its texts may hold {range} (the interval in the setting's own notation),
/// {default}, {depths} (where a ball may start, as "[0, 7)") and {lowest} (the lowest point's
/// depth, LowestDepth).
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
  std::span<const std::string_view> Choices = {};  ///< a Choice's words, the default first
};

/// The start depths a ball may be released from, and the lowest point's depth, m.
inline constexpr TInterval StartDepths{0, true, LowestDepth, false};

/// The sweep chart's horizontal axis: the amplitude (arc length), the release depth, or the
/// swing's angle (SwingAngle; the tracks that swing only).
enum class TSweepAxis { Amplitude, Depth, Angle };
/// The sweep axes' names, as --sweep-axis takes them, in TSweepAxis's order.
inline constexpr std::array<std::string_view, 3> SweepAxisNames{"amplitude", "depth", "angle"};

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
        "{depths}, and print when each first reaches depth {lowest}: CSV "
        "track,start_depth,arrival_step,arrival_time,release_angle (empty arrival: not within "
        "--steps; release_angle: the circle's, in degrees from its lowest point)."};
inline constexpr TSetting SweepRange{
    .Name = "sweep-range",
    .Symbol = "A:B",
    .Kind = TSettingKind::DepthRange,
    .Range = {0, true, LowestDepth, true},
    .Default = 0,
    .Takes = "A:B with {range}",
    .Help = "The sweep's start depths lie in [A, B), {range} (default {default})."};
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

inline constexpr TSetting Swing{
    .Name = "swing",
    .Symbol = "",
    .Kind = TSettingKind::Switch,
    .Range = {0, true, 1, true},
    .Default = 0,
    .Takes = "0, 1",
    .Help =
        "Continue the track past its lowest point by its mirror image (the cycloid's whole arch, "
        "the circle's symmetric arc, the incline's V): the balls swing back and forth on it "
        "instead of flying off, in every run, trace, summary, chart and movie. The summary then "
        "lists each ball's passes through the lowest point and the times between them against "
        "the theory; with --summary, --plot-kind period or a lesson movie, --track may be a "
        "comma list.",
    .Label = "Swing"};
inline constexpr TSetting SweepAxis{
    .Name = "sweep-axis",
    .Symbol = "AXIS",
    .Kind = TSettingKind::Choice,
    .Range = {0, true, 0, true},
    .Default = 0,
    .Takes = "amplitude, depth or angle",
    .Help =
        "The sweep chart's horizontal axis: amplitude (default; the arc length in m from the "
        "lowest point to where the ball is let go), depth (the release depth in m) or angle (the "
        "swing's angle in degrees: a pendulum's from the vertical, the track's tangent from the "
        "horizontal; the lower panel then gives each time over the track's small-swing time, "
        "beside the pendulum's table; the incline, which does not swing, is left out).",
    .Choices = SweepAxisNames};

/// Every setting of the experiment, in the order the lab reads a link's.
inline constexpr std::array<const TSetting*, 11> All{&Track,      &Starts,  &Gravity,     &Dt,
                                                     &Steps,      &Damping, &DampingRate, &Sweep,
                                                     &SweepRange, &Swing,   &SweepAxis};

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

}  // namespace cycloid
