// The experiment's set-up and the figures derived from it.
#include "experiment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "run.h"
#include "shortest.h"
#include "sweep.h"
#include "theory.h"

namespace cycloid {

// A rate that was given wins over the factor. Without one, the result depends on Dt, so changing
// Dt alone changes the damping per second.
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

// Scenario holds copies of the first track and of the factor derived from the rate, so this must
// run again after Tracks, DampingRate or Dt changes. A rate of 0.335 at 0.03 s gives a factor of
// about 0.99. With no tracks or no rate, the scenario's own value stays.
void TExperiment::Settle() {
  if (!Tracks.empty()) Scenario.Track = Tracks.front();
  if (DampingRate) Scenario.Damping = FactorFromRate(*DampingRate, Dt);
}

std::string DampingText(double factor, std::optional<double> rate, double dt, const TWords& words) {
  char text[96];
  // The damping as it was given decides: a rate's factor per step may round to 1.
  if (rate ? *rate == 0 : factor == 1) return words.NoDamping;
  // The wording supplies the format strings, so each language must keep the argument order: rate
  // then factor here, factor then rate in the next branch.
  if (rate) {
    std::snprintf(text, sizeof text, words.DampingRate, *rate, factor);
  } else if (dt > 0) {
    std::snprintf(text, sizeof text, words.DampingFactor, factor, DampingRate(factor, dt));
  } else {
    // Without a positive step no rate per second can be worked out, so the factor stands alone.
    std::snprintf(text, sizeof text, words.DampingFactorOnly, factor);
  }
  return LocalNumber(text, words);
}

// A time of 2.2 s against a reference of 2 s gives 10; a faster time gives a negative figure.
double RelativeFigure(double time, double gravity) {
  return (time / ReferenceTime(gravity) - 1) * 100;
}

std::vector<TSwingRun> SwingRuns(const TExperiment& experiment) {
  std::vector<TSwingRun> runs;
  for (const TTrack& track : experiment.Tracks) {
    TScenario scenario = experiment.Scenario;
    scenario.Track = track;
    scenario.Swing = true;
    // A fresh recorder for each track keeps one track's passes out of the next one's.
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
    // One track without a finite time drops the whole comparison, since a ranking of the rest
    // would mislead.
    if (!std::isfinite(time)) return std::nullopt;
    path.Times.emplace_back(track, time);
  }
  // Tracks with equal times keep the set-up's order.
  std::stable_sort(path.Times.begin(), path.Times.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return path;
}

// Times must hold at least one entry, because front() is read without a check; FastestPath returns
// two or more.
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
  // The temporary strings behind these c_str() calls live until the full call ends, so they must
  // stay inside it.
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
  // A single arrival would give a spread of 0 and read as perfect agreement.
  if (arrived < 2) return std::nullopt;
  return latest - earliest;
}

// Works by elimination, so it is meant for a set-up already known to have no time. Zero gravity
// comes first, then an undamped descent from depth 0 that is not finite, which blames gravity;
// what remains is put down to damping.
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
  // Copied out here because text is reused for the first arrival below.
  const std::string within = LocalNumber(text, words);
  if (experiment.Scenario.Gravity == 0) return within + ": " + words.NoGravity;
  if (!(experiment.Dt > 0)) return within + words.NoTime;
  // Stays infinite when no pair of track and start has a finite time, which the check after the
  // loops relies on.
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
    // The rate is read from the untouched run, at its old step, before Dt changes. Settle then
    // derives the factor for the new step: 0.99 per 0.03 s becomes about 0.99983 per 0.0005 s.
    sweep.DampingRate = run.Rate();
    sweep.Dt = LabSweepDt;
    sweep.Settle();
  }
  // Counted from sweep.Dt, so it must follow any change of step above.
  sweep.Steps = LabSweepSteps(sweep.Dt, run.Scenario.Gravity);
  return sweep;
}

std::optional<double> FinerStep(const TExperiment& options, std::span<const double> starts,
                                const TTrack& track, double within) {
  const double rate = options.Rate();
  // Coarsest first, so the first success is also the cheapest step to run. A set-up at 0.005 s
  // starts its trials at 0.002 s.
  for (const double dt : {0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001}) {
    if (dt >= options.Dt) continue;
    bool close = true;
    for (const double start : starts) {
      const double theory = TimeToBottom(track, start, options.Scenario.Gravity, rate);
      // Twice the theory's time at the most, and never more than a couple of million steps.
      const double steps = std::min(std::ceil(2 * theory / dt) + 10, 2e6);
      // The factor is worked out anew for each trial dt, so the damping per second stays that of
      // the theory it is compared with.
      const TSweep lone{track, dt, static_cast<long long>(steps), options.Scenario.Gravity,
                        std::exp(-rate * dt)};
      const long long step = ArrivalStep(lone, start);
      // For a theory of 2 s, arriving at step 202 of 0.01 s is off by 0.01, which fails a
      // tolerance of 0.002.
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
  // Must come after Dt and DampingRate are set, since the factor is derived from both.
  experiment.Settle();
  return experiment;
}

// The simulated ball uses the scenario's factor while the theory uses Rate(), so a set-up with a
// given rate must be settled first or the two describe different damping.
double StepError(const TExperiment& experiment, std::span<const double> starts,
                 const TTrack& track) {
  constexpr double MostSteps = 2e6;
  const double dt = experiment.Dt, gravity = experiment.Scenario.Gravity;
  double worst = 0;
  for (const double start : starts) {
    const double theory = TimeToBottom(track, start, gravity, experiment.Rate());
    const double steps = std::ceil(2 * theory / dt) + 10;
    // Tested before the cast below, which is undefined for infinite or oversized values. Unlike
    // FinerStep, a ball needing too many steps is skipped, not cut short.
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
  // Compared as doubles before the cast, so a dt of 0, which makes steps infinite, yields
  // MostSteps. At dt 0.0005 with a 2 s reference, 10 s becomes about 20,000 steps.
  return steps < static_cast<double>(MostSteps) ? static_cast<long long>(steps) : MostSteps;
}

}  // namespace cycloid
