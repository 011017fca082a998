// The experiment's settings read and described, and the figures derived from them.
#include "experiment.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "quote.h"
#include "run.h"
#include "shortest.h"
#include "sweep.h"
#include "theory.h"

namespace cycloid {

namespace {

std::string Whole(double value) { return std::to_string(std::llround(value)); }

// "<=" for an end that belongs to the interval, "<" for one that does not.
const char* Below(bool in) { return in ? " <= " : " < "; }

void Replace(std::string& text, std::string_view placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

}  // namespace

std::string TInterval::Text(std::string_view symbol, const TWords& words) const {
  std::string text = ShortestText(Low);
  text.append(Below(LowIn)).append(symbol).append(Below(HighIn));
  AppendShortest(text, High);
  return LocalNumber(std::move(text), words);
}

std::string TInterval::Bracketed(const TWords& words) const {
  std::string text(LowIn ? "[" : "(");
  text.append(LocalNumber(ShortestText(Low), words)).append(words.NumberSeparator);
  text.append(LocalNumber(ShortestText(High), words));
  return text.append(HighIn ? "]" : ")");
}

const TSetting* settings::Named(std::string_view name) {
  for (const TSetting* setting : All)
    if (setting->Name == name) return setting;
  return nullptr;
}

std::string SettingText(const TSetting& setting, std::string_view text, bool lab,
                        const TWords& words) {
  const TInterval range = lab && setting.LabRange ? *setting.LabRange : setting.Range;
  std::string out(text);
  std::string rangeText, defaultText;
  switch (setting.Kind) {
    case TSettingKind::Number:
      rangeText = range.Text(setting.Symbol, words);
      defaultText = LocalNumber(ShortestText(setting.Default), words);
      break;
    case TSettingKind::Whole:
      rangeText = Whole(range.Low) + std::string(words.To) + Whole(range.High);
      defaultText = Whole(setting.Default);
      break;
    case TSettingKind::Depths:
      rangeText = range.Bracketed(words);
      // The default as a link or an option gives it.
      for (const double depth : TScenario{}.Starts) {
        if (!defaultText.empty()) defaultText += ',';
        AppendShortest(defaultText, depth);
      }
      break;
    case TSettingKind::DepthRange:
      rangeText = ShortestText(range.Low);
      rangeText.append(Below(range.LowIn)).append("A < B").append(Below(range.HighIn));
      AppendShortest(rangeText, range.High);
      rangeText = LocalNumber(std::move(rangeText), words);
      break;
    case TSettingKind::Tracks:
    case TSettingKind::Other:
      break;
  }
  Replace(out, "{range}", rangeText);
  Replace(out, "{default}", defaultText);
  Replace(out, "{depths}", StartDepths.Bracketed(words));
  return out;
}

std::string Takes(const TSetting& setting, bool lab, const TWords& words) {
  std::string_view text = lab && !setting.LabTakes.empty() ? setting.LabTakes : setting.Takes;
  for (const auto& [name, own] : words.Takes)
    if (name == setting.Name) text = own;
  return SettingText(setting, text, lab, words);
}

TRead<double> ReadNumber(std::string_view text) {
  // The C locale's decimal form, checked here so that every library reads the same texts: no
  // sign but a minus, no blanks, no hexadecimal, no infinities, digits on one side of the point
  // at least, and an exponent with digits.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) return {};
  }
  if (i != text.size()) return {};
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(value)) return {0, TProblem::TooLarge};
  // Below the smallest double a number other than zero reads as 0: it is refused as too small.
  const bool zeroText =
      copy.find_first_of("123456789") >= std::min(copy.find_first_of("eE"), copy.size());
  if (value == 0 && !zeroText) return {0, TProblem::TooSmall};
  return {value + 0.0, TProblem::None};  // -0 reads as 0
}

TRead<long long> ReadWhole(std::string_view text) {
  long long value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return {};
  if (error == std::errc::result_out_of_range) return {0, TProblem::TooLarge};
  if (error != std::errc{}) return {};
  return {value, TProblem::None};
}

std::optional<std::array<double, 4>> ReadStarts(std::string_view text) {
  std::array<double, 4> depths{};
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ')
      part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ')
      part.remove_suffix(1);
    const TRead<double> read = ReadNumber(part);
    if (count == depths.size() || read.Problem != TProblem::None ||
        !StartDepths.Contains(read.Value))
      return std::nullopt;
    depths[count++] = read.Value;
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  if (count != depths.size()) return std::nullopt;
  return depths;
}

std::optional<std::vector<TTrack>> ReadTracks(std::string_view text) {
  std::vector<TTrack> tracks;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::optional<TTrack> track = TrackNamed(text.substr(start, comma - start));
    // A track twice would be the same sweep, or the same scene, twice.
    if (!track || std::find(tracks.begin(), tracks.end(), *track) != tracks.end())
      return std::nullopt;
    tracks.push_back(*track);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return tracks;
}

bool LabOffers(const std::vector<TTrack>& tracks) {
  const std::vector<TTrack> all{TTrack{TTrackShape::Cycloid}, TTrack{TTrackShape::Circle},
                                TTrack{TTrackShape::Incline}};
  return tracks.size() == 1 || tracks == all;
}

namespace {

// Whether `digits` (with an optional minus) are a whole part grouped in thousands by `mark`:
// one to three digits, no leading zero, then groups of three.
bool Grouped(std::string_view digits, char mark) {
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const std::size_t first = digits.find(mark);
  if (first == 0 || first > 3 || first == std::string_view::npos || digits.front() == '0')
    return false;
  for (std::size_t at = first; at < digits.size(); at += 4) {
    if (digits[at] != mark || digits.size() - at < 4) return false;
    for (std::size_t k = 1; k <= 3; ++k)
      if (!std::isdigit(static_cast<unsigned char>(digits[at + k]))) return false;
  }
  for (std::size_t k = 0; k < first; ++k)
    if (!std::isdigit(static_cast<unsigned char>(digits[k]))) return false;
  return true;
}

std::string Without(std::string_view text, char mark) {
  std::string out;
  for (const char c : text)
    if (c != mark) out += c;
  return out;
}

}  // namespace

TTypedNumber ReadTypedNumber(std::string_view text, const TWords& words) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  const char own = words.DecimalMark;
  const char other = own == '.' ? ',' : '.';
  // The marks stand in the mantissa; an exponent follows as the C locale writes it.
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, e), exponent = text.substr(e);
  const auto count = [&](char mark) {
    return static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), mark));
  };
  const auto number = [&](std::string whole, std::string_view fraction = {}) {
    if (!fraction.empty()) whole.append(".").append(fraction);
    return TTypedNumber{whole.append(exponent)};
  };
  const std::size_t owns = count(own), others = count(other);
  if (owns + others == 0) return number(std::string(mantissa));
  // Both marks: the last is the decimal mark, once, and the other groups the whole part.
  if (owns > 0 && others > 0) {
    const std::size_t last = mantissa.find_last_of(".,");
    const char mark = mantissa[last], separator = mark == own ? other : own;
    if (count(mark) != 1 || !Grouped(mantissa.substr(0, last), separator)) return {};
    return number(Without(mantissa.substr(0, last), separator), mantissa.substr(last + 1));
  }
  const char mark = owns > 0 ? own : other;
  // One mark more than once groups thousands, in either language.
  if (count(mark) > 1) {
    if (!Grouped(mantissa, mark) || !exponent.empty()) return {};
    return number(Without(mantissa, mark));
  }
  const std::size_t at = mantissa.find(mark);
  TTypedNumber read = number(std::string(mantissa.substr(0, at)), mantissa.substr(at + 1));
  // The language's own mark is its decimal mark; the other one is where it cannot be the
  // language's thousands separator.
  if (mark == other && exponent.empty() && Grouped(mantissa, mark)) {
    const TRead<double> grouped = ReadNumber(Without(mantissa, mark));
    const TRead<double> decimal = ReadNumber(read.Text);
    read.Problem = TProblem::Ambiguous;
    read.Readings = {grouped.Value, decimal.Value};
  }
  return read;
}

TRead<double> ReadSetting(const TSetting& setting, std::string_view text, bool lab) {
  const TInterval range = lab && setting.LabRange ? *setting.LabRange : setting.Range;
  if (setting.Kind == TSettingKind::Whole) {
    const TRead<long long> read = ReadWhole(text);
    if (read.Problem != TProblem::None) return {0, TProblem::Malformed};
    const auto value = static_cast<double>(read.Value);
    if (!range.Contains(value)) return {};
    return {value, TProblem::None};
  }
  const TRead<double> read = ReadNumber(text);
  if (read.Problem != TProblem::None) return read;
  if (!range.Contains(read.Value)) return {};
  return read;
}

std::string Refusal(const TSetting& setting, std::string_view given, TProblem problem) {
  std::string text =
      "--" + std::string(setting.Name) + " takes " + Takes(setting) + ", not " + Quote(given);
  if (problem == TProblem::TooSmall) text += " (too small for a double)";
  if (problem == TProblem::TooLarge) text += " (too large for a double)";
  return text;
}

double TExperiment::Rate() const {
  return DampingRate ? *DampingRate : cycloid::DampingRate(Scenario.Damping, Dt);
}

std::string TExperiment::DampingText(const TWords& words) const {
  return cycloid::DampingText(Scenario.Damping, DampingRate, Dt, words);
}

TScenario TExperiment::On(const TTrack& track) const {
  TScenario scenario = Scenario;
  scenario.Track = track;
  return scenario;
}

void TExperiment::Settle() {
  if (!Tracks.empty()) Scenario.Track = Tracks.front();
  if (DampingRate) Scenario.Damping = FactorFromRate(*DampingRate, Dt);
}

double FactorFromRate(double rate, double dt) { return std::exp(-rate * dt); }

double DampingRate(double factor, double dt) {
  if (factor == 1 || !(dt > 0)) return 0;
  return -std::log(factor) / dt;
}

std::string DampingText(double factor, std::optional<double> rate, double dt, const TWords& words) {
  char text[96];
  // The damping as it was given decides: a rate's factor per step may round to 1.
  if (rate ? *rate == 0 : factor == 1) return words.NoDamping;
  if (rate) {
    std::snprintf(text, sizeof text, words.DampingRate, *rate, factor);
  } else if (dt > 0) {
    std::snprintf(text, sizeof text, words.DampingFactor, factor, DampingRate(factor, dt));
  } else {
    std::snprintf(text, sizeof text, words.DampingFactorOnly, factor);
  }
  return LocalNumber(text, words);
}

double ReferenceTime(double gravity) {
  // The cycloid's descent, the same from every depth.
  return TTrack{TTrackShape::Cycloid}.DescentTime(0, gravity);
}

double RelativeFigure(double time, double gravity) {
  return (time / ReferenceTime(gravity) - 1) * 100;
}

std::vector<TSwingRun> SwingRuns(const TExperiment& experiment) {
  std::vector<TSwingRun> runs;
  for (const TTrack& track : experiment.Tracks) {
    TScenario scenario = experiment.Scenario;
    scenario.Track = track;
    scenario.Swing = true;
    TPassRecorder recorder;
    RunSteps(scenario, experiment.Dt, experiment.Steps,
             [&](long long step, const TBallSet& balls) { recorder.Observe(step, balls); });
    runs.push_back({track, recorder.Passes(), recorder.Amplitudes(), recorder.Totals()});
  }
  return runs;
}

std::optional<TFastestPath> FastestPath(const TExperiment& experiment) {
  const auto& starts = experiment.Scenario.Starts;
  if (experiment.Tracks.size() < 2 || std::find(starts.begin(), starts.end(), 0.0) == starts.end())
    return std::nullopt;
  TFastestPath path;
  for (const TTrack& track : experiment.Tracks) {
    const double time =
        TimeToBottom(track, path.Depth, experiment.Scenario.Gravity, experiment.Rate());
    if (!std::isfinite(time)) return std::nullopt;
    path.Times.emplace_back(track, time);
  }
  std::stable_sort(path.Times.begin(), path.Times.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return path;
}

std::string FastestPathText(const TFastestPath& path, const TWords& words, int decimals) {
  const auto name = [&](const TTrack& track) {
    return words.Tracks[static_cast<std::size_t>(track.Shape)];
  };
  const auto seconds = [&](double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, time);
    return LocalNumber(text, words);
  };
  std::string others;
  for (std::size_t i = 1; i < path.Times.size(); ++i) {
    char other[160];
    std::snprintf(other, sizeof other, words.FastestOther, name(path.Times[i].first),
                  seconds(path.Times[i].second).c_str());
    others += (i > 1 ? ", " : "") + std::string(other);
  }
  char text[400];
  std::snprintf(
      text, sizeof text, words.Fastest, LocalNumber(ShortestText(path.Depth), words).c_str(),
      name(path.Times.front().first), seconds(path.Times.front().second).c_str(), others.c_str());
  return text;
}

std::optional<double> ArrivalSpread(const std::vector<std::optional<double>>& times) {
  double earliest = INFINITY, latest = -INFINITY;
  int arrived = 0;
  for (const std::optional<double>& time : times) {
    if (!time) continue;
    earliest = std::min(earliest, *time);
    latest = std::max(latest, *time);
    ++arrived;
  }
  if (arrived < 2) return std::nullopt;
  return latest - earliest;
}

std::string NoTheory(const TExperiment& experiment, const TWords& words) {
  const double gravity = experiment.Scenario.Gravity;
  if (gravity == 0) return words.NoGravity;
  if (!std::isfinite(experiment.Scenario.Track.DescentTime(0, gravity))) {
    char text[96];
    std::snprintf(text, sizeof text, words.GravityTooSmall, gravity);
    return LocalNumber(text, words);
  }
  return words.DampingTooStrong;
}

std::string NoArrivalReason(const TExperiment& experiment, std::span<const double> starts,
                            const TWords& words) {
  char text[160];
  std::snprintf(text, sizeof text, words.Within, experiment.Steps, experiment.Dt,
                static_cast<double>(experiment.Steps) * experiment.Dt);
  const std::string within = LocalNumber(text, words);
  if (experiment.Scenario.Gravity == 0) return within + ": " + words.NoGravity;
  if (!(experiment.Dt > 0)) return within + words.NoTime;
  double earliest = INFINITY;
  for (const TTrack& track : experiment.Tracks)
    for (const double start : starts)
      earliest = std::min(
          earliest, TimeToBottom(track, start, experiment.Scenario.Gravity, experiment.Rate()));
  if (!std::isfinite(earliest)) return within + words.InTheory + NoTheory(experiment, words);
  std::snprintf(text, sizeof text, words.FirstArrival, earliest);
  return within + LocalNumber(text, words);
}

TExperiment LabSweepSetUp(const TExperiment& run) {
  TExperiment sweep = run;
  if (run.Dt > LabSweepDt && settings::DampingRate.Range.Contains(run.Rate())) {
    sweep.DampingRate = run.Rate();
    sweep.Dt = LabSweepDt;
    sweep.Settle();
  }
  sweep.Steps = LabSweepSteps(sweep.Dt, run.Scenario.Gravity);
  return sweep;
}

std::optional<double> FinerStep(const TExperiment& options, std::span<const double> starts,
                                const TTrack& track, double within) {
  const double rate = options.Rate();
  for (const double dt : {0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001}) {
    if (dt >= options.Dt) continue;
    bool close = true;
    for (const double start : starts) {
      const double theory = TimeToBottom(track, start, options.Scenario.Gravity, rate);
      // Twice the theory's time at the most, and never more than a couple of million steps.
      const double steps = std::min(std::ceil(2 * theory / dt) + 10, 2e6);
      const TSweep lone{track, dt, static_cast<long long>(steps), options.Scenario.Gravity,
                        std::exp(-rate * dt)};
      const long long step = ArrivalStep(lone, start);
      close = close && step >= 0 && std::abs(static_cast<double>(step) * dt / theory - 1) < within;
      if (!close) break;
    }
    if (close) return dt;
  }
  return std::nullopt;
}

TExperiment LabSetUpDefaults() {
  TExperiment experiment;
  experiment.Dt = LabDefaults.Dt;
  experiment.Steps = LabDefaults.Steps;
  experiment.DampingRate = LabDefaults.DampingRate;
  experiment.Settle();
  return experiment;
}

double StepError(const TExperiment& experiment, std::span<const double> starts,
                 const TTrack& track) {
  constexpr double MostSteps = 2e6;
  const double dt = experiment.Dt, gravity = experiment.Scenario.Gravity;
  double worst = 0;
  for (const double start : starts) {
    const double theory = TimeToBottom(track, start, gravity, experiment.Rate());
    const double steps = std::ceil(2 * theory / dt) + 10;
    if (!std::isfinite(theory) || !(dt > 0) || steps > MostSteps) continue;
    const TSweep lone{track, dt, static_cast<long long>(steps), gravity,
                      experiment.Scenario.Damping};
    const long long step = ArrivalStep(lone, start);
    worst = std::max(worst, step < 0 ? 1.0 : std::abs(static_cast<double>(step) * dt / theory - 1));
  }
  return worst;
}

long long LabSweepSteps(double dt, double gravity) {
  constexpr long long MostSteps = 100'000;
  const double reference = ReferenceTime(gravity);
  const double seconds = std::isfinite(reference) ? std::max(10.0, 5 * reference) : 10.0;
  const double steps = std::ceil(seconds / dt);
  return steps < static_cast<double>(MostSteps) ? static_cast<long long>(steps) : MostSteps;
}

}  // namespace cycloid
