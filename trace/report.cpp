// The trace tool's outputs: the CSV trace and the summary table.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "csv.h"
#include "output.h"
#include "setuptext.h"
#include "shortest.h"
#include "sweep.h"
#include "theory.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

namespace {

// Write checks its buffer against this size, 65536 bytes. The constructor reserves 1024 bytes
// more, room for the rows that carry the text past the threshold before it is flushed.
constexpr std::size_t FlushAt = 1 << 16;

// Formats twice: a first pass with no buffer only measures, the second fills a string of that
// size, so no line is cut short. The arguments go through C varargs, so a std::string must be
// passed as c_str() and a `*` width as an int. An empty result and a formatting error both give an
// empty string.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  // One character more than the text, because snprintf also writes a terminating zero; pop_back
  // takes it off again. For "1.5", n is 3, the string is made 4 long and ends up 3 long.
  std::string line(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(line.data(), line.size(), format, args...);
  line.pop_back();
  return line;
}

// `value` with `decimals` after the point in at least `width` columns, or in scientific notation
// where fixed notation would be wider than a line can hold (a descent time under a gravity of
// 1e-300 has 150 digits).
std::string Fixed(double value, int width, int decimals) {
  // The width is a minimum, so 0 means no padding. Infinity and NaN fail the comparison and take
  // the scientific branch, which prints them as words.
  return std::abs(value) < 1e9 ? Printf("%*.*f", width, decimals, value)
                               : Printf("%*.*e", width, decimals, value);
}

// A fraction in per cent with its sign, as Fixed does.
std::string Percent(double fraction, int width, int decimals) {
  // The limit applies to the value in per cent, so fixed notation ends at a fraction of 1e7. The
  // width covers the number alone; the sign " %" adds two columns. Percent(0.0123, 0, 2) gives
  // "+1.23 %".
  const double value = 100 * fraction;
  return (std::abs(value) < 1e9 ? Printf("%+*.*f", width, decimals, value)
                                : Printf("%+*.*e", width, decimals, value)) +
         " %";
}

std::string Shortest(double value) { return ShortestText(value); }

// How close a finer step brings the arrivals to the theory: "0.2 %".
std::string ToleranceText() { return Printf("%g %%", 100 * ArrivalTolerance); }

// The options that take the set-up to a finer step `dt`, the damping kept per second (to the
// three figures --help gives a rate): "--dt 0.001 --damping-rate 0.335".
std::string FinerStepOptions(const TTraceOptions& options, double dt) {
  // Works on a copy of the experiment part of the options, so the caller's set-up stays as it is.
  TExperiment finer = options;
  finer.Dt = dt;
  // The rate is read from the original options, before the copy's own rate is reset. It then goes
  // through text and back, so that the copy holds just the rounded figure: 0.33541 becomes "0.335"
  // and then 0.335. Without damping the copy's rate stays unset.
  const double rate = options.Rate();
  finer.DampingRate.reset();
  if (rate > 0) finer.DampingRate = std::strtod(Printf("%.3g", rate).c_str(), nullptr);
  constexpr std::array<const TSetting*, 2> Changed{&settings::Dt, &settings::DampingRate};
  return CommandOptions(finer, Changed);
}

}  // namespace

// The header only goes into the buffer here; it reaches the output with the first Flush, ahead of
// any row.
TCsvWriter::TCsvWriter(double dt) : m_dt(dt) {
  m_buffer.reserve(FlushAt + 1024);
  m_buffer += RunCsvHeader;
}

// The size is checked after the step's rows are added, so the buffer may pass FlushAt, but one
// step's rows are never split between two flushes. Rows that stay below the threshold wait for a
// later Flush, so one is needed after the last step.
void TCsvWriter::Write(long long step, const TBallSet& balls) {
  AppendRunCsvRows(m_buffer, step, m_dt, balls);
  if (m_buffer.size() >= FlushAt) Flush();
}

void TCsvWriter::Flush() {
  // The buffer is cleared only once the write has returned, and then serves the next rows.
  WriteStandardOutput(m_buffer);
  m_buffer.clear();
}

namespace {

// Text placed into a line so that it ends at column `end` (one past its last character).
void PutAt(std::string& line, std::string_view text, std::size_t end) {
  // The line only ever grows, so texts can be placed in any order, and a later one overwrites what
  // it covers. `end` must be at least the text's length, or the unsigned subtraction below wraps
  // around. "start" at 15 on an empty line gives ten blanks and then the word.
  if (line.size() < end) line.resize(end, ' ');
  std::copy(text.begin(), text.end(),
            line.begin() + static_cast<std::ptrdiff_t>(end - text.size()));
}

// The lines after a table: the theory for the run's physics, how far the arrivals are from it
// (`off`: the smallest and largest relative difference, when every ball arrived), the undamped
// figure beside it, and what a finer step would do.
std::string TheoryLines(const TTraceOptions& options, std::span<const double> starts,
                        std::optional<std::pair<double, double>> off) {
  // Needs at least one start, since the smallest and largest theory times are dereferenced.
  const TScenario& scenario = options.Scenario;
  const TTrack& track = scenario.Track;
  const double rate = options.Rate();
  std::string out;
  const std::string name = rate > 0 ? Printf("theory with damping %.3g /s", rate)
                                    : std::string("theory without damping");
  std::vector<double> theory;
  for (const double start : starts)
    theory.push_back(TimeToBottom(track, start, scenario.Gravity, rate));
  const auto [fastest, slowest] = std::minmax_element(theory.begin(), theory.end());
  // A single start with an infinite time is enough to end here, and then neither the differences
  // nor the advice on the step is given.
  if (!std::isfinite(*slowest)) return name + ": none, " + NoTheory(options) + "\n";
  // The default track is the cycloid, whose time does not depend on the depth, so one figure
  // stands for all the starts. Any other track gets the range from its shortest to its longest
  // time.
  if (track == TTrack{} && rate == 0) {
    out += name + ": pi*sqrt(r/g) = " + Fixed(*fastest, 0, 4) +
           Printf(" s from every depth (r = %g m)", TrackRadius);
  } else if (track == TTrack{}) {
    out += name + ": " + Fixed(*fastest, 0, 4) + " s from every depth";
  } else {
    out += name + Printf(" on the %s: ", track.Name()) + Fixed(*fastest, 0, 4) + " s to " +
           Fixed(*slowest, 0, 4) + " s";
  }
  if (off) {
    out += "\n  the arrivals differ from it by " + Percent(off->first, 0, 2) + " to " +
           Percent(off->second, 0, 2);
  }
  out += '\n';
  // Depth 0 serves as well as any other here, because the undamped cycloid takes the same time
  // from each depth.
  if (rate > 0 && track == TTrack{}) {
    out +=
        "without damping: pi*sqrt(r/g) = " + Fixed(track.DescentTime(0, scenario.Gravity), 0, 4) +
        Printf(" s (r = %g m, g = %g m/s^2)\n", TrackRadius, scenario.Gravity);
  }
  // The advice looks at the larger of the two differences regardless of sign: with -0.1 % and +0.5
  // % it is the 0.5 % that counts. If FinerStep finds no step, nothing is added.
  if (off && std::max(std::abs(off->first), std::abs(off->second)) >= ArrivalTolerance &&
      options.Dt > 0) {
    if (const std::optional<double> finer = FinerStep(options, starts, track, ArrivalTolerance)) {
      out +=
          Printf("the rest is the step's error at dt %g s: a finer step shrinks it;\n", options.Dt);
      out += "  " + FinerStepOptions(options, *finer) + " brings every arrival within " +
             ToleranceText() + "\n";
    }
  }
  return out;
}

}  // namespace

// In the events a negative step means that the thing never happened; each test below relies on
// that.
std::string FormatSummary(const TTraceOptions& options, const std::array<TBallEvents, 4>& events) {
  const double dt = options.Dt;
  const TScenario& scenario = options.Scenario;
  std::string out = Printf("%lld steps of %g s (%g s in all), %s\n", options.Steps, dt,
                           static_cast<double>(options.Steps) * dt, options.DampingText().c_str());
  out += Printf("gravity %g m/s^2, on the %s; depths and positions in m, times in s\n\n",
                scenario.Gravity, scenario.Track.Name());
  // The column ends must match the widths in the row formats below. A row starts with 9 + 6 = 15
  // columns for name and depth; each " %7" field adds 8, giving 23, 31 and 39; the lone blank and
  // the floor time's 8 give 48. Changing a width there means moving the ends here.
  std::string top, units;
  PutAt(top, "start", 15);
  PutAt(top, "at the lowest point", 39);
  PutAt(top, "floor", 48);
  PutAt(top, "bounces", 58);
  PutAt(top, "comes to rest", 76);
  PutAt(units, "ball", 4);
  for (const auto& [text, end] : {std::pair{"depth", 15},
                                  {"step", 23},
                                  {"time", 31},
                                  {"x", 39},
                                  {"bounce", 48},
                                  {"floor", 55},
                                  {"wall", 60},
                                  {"step", 68},
                                  {"near x", 76}})
    PutAt(units, text, static_cast<std::size_t>(end));
  out += top + '\n' + units + '\n';
  // Eight columns either way, so "never" keeps the later columns in line.
  const auto time = [&](long long step) {
    return step < 0 ? Printf(" %7s", "never")
                    : Printf(" %s", Fixed(static_cast<double>(step) * dt, 7, 3).c_str());
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TBallEvents& e = events[i];
    out += Printf("%-9s%6.2f", BallName(i).c_str(), scenario.Starts[i]);
    // A ball that never arrived still fills all three fields, step, time and x, with 24 columns.
    out += e.ArrivalStep < 0 ? Printf(" %7s %7s %7s", "never", "", "")
                             : Printf(" %7lld", e.ArrivalStep) + time(e.ArrivalStep) +
                                   Printf(" %7.3f", e.ArrivalX);
    out += ' ';
    out += time(e.FirstFloorStep);
    out += Printf(" %6d %4d", e.FloorBounces, e.WallBounces);
    out += e.RestStep < 0 ? Printf(" %7s", "never") : Printf(" %7lld", e.RestStep);
    // The step above comes from the recorded event and this position from the ball's final state,
    // so each is tested for itself and either may read "never".
    const std::optional<double> rest = RestingX(e.Final, dt, scenario.Damping);
    out += rest ? Printf(" %7.3f\n", *rest) : Printf(" %7s\n", "never");
  }
  out += '\n';
  // The circle is a pendulum: its releases as angles.
  if (ReleaseAngle(scenario.Track, 0)) {
    out += "as a pendulum: released";
    // Whether there is an angle is asked once, for depth 0, and the results for the four starts
    // are then used unchecked: it must depend on the track and not on the depth. The separators
    // give a list such as " 90.0, 60.0, 30.0 and 10.0".
    for (std::size_t i = 0; i < events.size(); ++i) {
      out += Printf(i == 0                  ? " %.1f"
                    : i + 1 < events.size() ? ", %.1f"
                                            : " and %.1f",
                    *ReleaseAngle(scenario.Track, scenario.Starts[i]));
    }
    out += " degrees from the lowest point\n";
  }

  const bool allArrived = std::all_of(events.begin(), events.end(),
                                      [](const TBallEvents& e) { return e.ArrivalStep >= 0; });
  // Stays empty unless every ball arrived and at least one has a usable theory time; TheoryLines
  // then leaves out the differences and the advice.
  std::optional<std::pair<double, double>> off;
  if (allArrived) {
    const auto [low, high] = std::minmax_element(
        events.begin(), events.end(),
        [](const TBallEvents& a, const TBallEvents& b) { return a.ArrivalStep < b.ArrivalStep; });
    const double first = static_cast<double>(low->ArrivalStep) * dt;
    const double last = static_cast<double>(high->ArrivalStep) * dt;
    std::vector<std::optional<double>> arrivals;
    for (const TBallEvents& e : events)
      arrivals.emplace_back(static_cast<double>(e.ArrivalStep) * dt);
    out += "arrival at the lowest point: " + Fixed(first, 0, 4) + " s to " + Fixed(last, 0, 4) +
           " s, spread " + Fixed(ArrivalSpread(arrivals).value_or(0), 0, 4) + " s\n";
    const double rate = options.Rate();
    // The infinities make lowest greater than highest as long as no ball has been compared, which
    // is how the test after the loop tells that there is nothing to report.
    double lowest = INFINITY, highest = -INFINITY;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const double theory =
          TimeToBottom(scenario.Track, scenario.Starts[i], scenario.Gravity, rate);
      // A theory time of zero would be divided by, and an infinite one would turn the difference
      // into -100 %. Written as a negation, the test also drops NaN.
      if (!(theory > 0) || !std::isfinite(theory)) continue;
      // Positive when the ball is late. Arriving at step 1010 with dt 0.001 s against 1 s in
      // theory gives 1.01 / 1 - 1 = 0.01, shown as "+1.00 %".
      const double relative = static_cast<double>(events[i].ArrivalStep) * dt / theory - 1;
      lowest = std::min(lowest, relative);
      highest = std::max(highest, relative);
    }
    if (lowest <= highest) off = std::pair{lowest, highest};
  } else if (std::none_of(events.begin(), events.end(),
                          [](const TBallEvents& e) { return e.ArrivalStep >= 0; })) {
    out += "arrival at the lowest point: no ball got there" +
           NoArrivalReason(options, scenario.Starts) + "\n";
  } else {
    out += "arrival at the lowest point: not every ball got there within the run\n";
  }
  out += TheoryLines(options, scenario.Starts, off);
  return out;
}

namespace {

// Against the angle: each arrival over its track's small-swing time beside the exact theory's,
// the numbers a pendulum's table gives.
std::string SwingRatios(const TTraceOptions& options, const std::vector<double>& starts,
                        const std::vector<TSweepResult>& sweeps) {
  const double gravity = options.Scenario.Gravity, rate = options.Rate();
  std::string out =
      "\nas a pendulum: each time over the track's small-swing time, beside the exact theory's\n"
      "track    angle (deg)  simulated  theory   difference\n";
  for (const TSweepResult& sweep : sweeps) {
    const std::optional<double> small = SmallSwingTime(sweep.Track, gravity, rate);
    // A track without a small-swing time at all is left out silently; one whose time is zero or
    // not finite gets a line saying so, as it cannot be divided by.
    if (!small) continue;
    if (!(std::isfinite(*small) && *small > 0)) {
      out += Printf("%-8s no small swing to compare with\n", sweep.Track.Name());
      continue;
    }
    double worst = 0;
    // From the widest swing down, as the table reads.
    for (std::size_t i = 0; i < starts.size(); ++i) {
      // Dereferenced unchecked: a track that has a small-swing time must also have an angle for
      // each start.
      const double angle = *SwingAngle(sweep.Track, starts[i]);
      const double theory = TimeToBottom(sweep.Track, starts[i], gravity, rate) / *small;
      out += Printf("%-8s %11.1f", sweep.Track.Name(), angle);
      if (sweep.Steps[i] < 0) {
        out += "  never arrived\n";
        continue;
      }
      // Both ratios are over the same small-swing time, so it cancels in ratio / theory, and the
      // difference is that of the plain times. An arrival at 1.18 s with a small-swing time of 1 s
      // gives 1.1800.
      const double ratio = static_cast<double>(sweep.Steps[i]) * options.Dt / *small;
      out += Printf("  %9.4f  %7.4f", ratio, theory);
      if (theory > 0 && std::isfinite(theory)) {
        out += ' ' + Percent(ratio / theory - 1, 10, 3);
        if (std::abs(ratio / theory - 1) > std::abs(worst)) worst = ratio / theory - 1;
      }
      out += '\n';
    }
    // The largest difference keeps its sign, and reads as zero if no start could be compared.
    out += Printf("%-8s small-swing time %.4f s; largest difference %s\n", sweep.Track.Name(),
                  *small, Percent(worst, 0, 3).c_str());
  }
  return out + "the pendulum's table (no damping): " + [] {
    std::string table;
    for (const TPendulumTableRow& row : PendulumTable)
      table += Printf("%s%g deg %.4f", table.empty() ? "" : ", ", row.Angle, row.Ratio);
    return table;
  }() + "\n";
}

}  // namespace

// Each sweep's Steps run parallel to `starts`: entry i is the arrival step from starts[i],
// negative if there was none.
std::string FormatSweepSummary(const TTraceOptions& options, const std::vector<double>& starts,
                               const std::vector<TSweepResult>& sweeps) {
  const TScenario& scenario = options.Scenario;
  const double rate = options.Rate();
  std::string out = Printf("sweep of %zu start depths in [%s, %s) m, up to %lld steps of %g s\n",
                           starts.size(), Shortest(options.SweepFrom).c_str(),
                           Shortest(options.SweepTo).c_str(), options.Steps, options.Dt);
  out += Printf("%s, gravity %g m/s^2; times in s\n\n", options.DampingText().c_str(),
                scenario.Gravity);
  out += "track    arrived    time to the bottom  spread       theory        worst\n";
  double worstOverall = 0;
  bool compared = false;
  for (const TSweepResult& sweep : sweeps) {
    // Starting from the infinities lets the first value replace them. The arrival range is printed
    // only if some ball arrived, so they never show there.
    double first = INFINITY, last = -INFINITY, low = INFINITY, high = -INFINITY;
    double worst = 0;
    std::size_t arrived = 0, comparable = 0;
    bool theoryFinite = true;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      // The theory's range takes in every start, even those whose ball never arrived, while the
      // measured range below covers arrivals only. One start with an infinite time makes the
      // track's theory "none".
      const double theory = TimeToBottom(sweep.Track, starts[i], scenario.Gravity, rate);
      theoryFinite = theoryFinite && std::isfinite(theory);
      low = std::min(low, theory);
      high = std::max(high, theory);
      if (sweep.Steps[i] < 0) continue;
      ++arrived;
      const double time = static_cast<double>(sweep.Steps[i]) * options.Dt;
      first = std::min(first, time);
      last = std::max(last, time);
      // A start at the lowest point takes no time in theory: nothing to compare with.
      if (!(theory > 0) || !std::isfinite(theory)) continue;
      ++comparable;
      const double off = time / theory - 1;
      // Compared by size but kept with its sign, so -0.4 % replaces +0.3 %.
      if (std::abs(off) > std::abs(worst)) worst = off;
    }
    out += Printf("%-8s %-9s", sweep.Track.Name(),
                  (std::to_string(arrived) + "/" + std::to_string(starts.size())).c_str());
    out += arrived > 0 ? Printf(" %s to %s %s", Fixed(first, 7, 4).c_str(),
                                Fixed(last, 7, 4).c_str(), Fixed(last - first, 7, 4).c_str())
                       : Printf(" %-27s", "none arrived");
    out += theoryFinite ? Printf("  %s to %s", Fixed(low, 6, 3).c_str(), Fixed(high, 6, 3).c_str())
                        : Printf("  %-16s", "none");
    if (arrived > 0 && theoryFinite) {
      out += comparable > 0 ? Printf(" %s", Percent(worst, 8, 3).c_str())
                            : std::string(" none: 0 s in theory from the lowest point");
    }
    out += '\n';
    // Tracks without a comparison leave the overall figure alone, and `compared` keeps its initial
    // zero from passing for a measured one.
    if (arrived > 0 && theoryFinite && comparable > 0) {
      compared = true;
      if (std::abs(worst) > std::abs(worstOverall)) worstOverall = worst;
    }
  }
  if (std::all_of(sweeps.begin(), sweeps.end(), [](const TSweepResult& sweep) {
        return std::none_of(sweep.Steps.begin(), sweep.Steps.end(),
                            [](long long step) { return step >= 0; });
      }))
    out += "\nno ball reached the lowest point" + NoArrivalReason(options, starts) + "\n";
  if (options.SweepAxis == TSweepAxis::Angle) out += SwingRatios(options, starts, sweeps);
  out += '\n';
  out += (rate > 0 ? Printf("theory: the continuous motion with damping %.3g /s", rate)
                   : std::string("theory: the continuous motion without damping")) +
         "; worst: the largest\n  difference of an arrival from it\n";
  if (rate > 0 && scenario.Gravity > 0) {
    out += "without damping the cycloid takes pi*sqrt(r/g) = " +
           Fixed(ReferenceTime(scenario.Gravity), 0, 4) + " s\n";
  }
  if (compared && std::abs(worstOverall) >= 0.003 && options.Dt > 0) {
    // A sample of the starts, taken at a stride of an eighth of their number but at least 1, since
    // a stride of 0 would never end the loop. 100 starts give a stride of 12 and nine samples, 0
    // to 96; 15 starts or fewer are all taken.
    std::vector<double> few;
    for (std::size_t i = 0; i < starts.size(); i += std::max<std::size_t>(1, starts.size() / 8))
      few.push_back(starts[i]);
    for (const TSweepResult& sweep : sweeps) {
      // The step that brings the worst track's arrivals close; the others follow.
      if (sweep.Track != sweeps.front().Track) continue;
      if (const std::optional<double> finer =
              FinerStep(options, few, sweep.Track, ArrivalTolerance)) {
        out += Printf("the rest is the step's error at dt %g s: a finer step shrinks it;\n",
                      options.Dt);
        out += "  " + FinerStepOptions(options, *finer) + " brings the arrivals within about " +
               ToleranceText() + "\n";
      }
    }
  }
  return out;
}

namespace {

// How many of a ball's passes a swing's summary lists.
constexpr std::size_t SwingPassesListed = 12;

// Why a ball released from `start` on `track` never passed the lowest point, as the end of a
// sentence: the steps took no time, the run ended before the theory's first pass, or the theory
// has none; nothing where the theory passes within the run and the steps did not.
std::string NoPassReason(const TTraceOptions& options, const TTrack& track, double start) {
  // The order matters: with no step length the run lasts no time, and the test of its length below
  // would wrongly advise more steps.
  if (!(options.Dt > 0)) return EnglishWords.NoTime;
  const double first = TimeToBottom(track, start, options.Scenario.Gravity, options.Rate());
  if (!std::isfinite(first)) return ": in theory it does not swing: " + NoTheory(options);
  // A first pass due at 2 s in a run of 1000 steps of 0.001 s, 1 s in all, ends up here.
  if (first > static_cast<double>(options.Steps) * options.Dt) {
    return ": the run is too short for its first pass, at " + Fixed(first, 0, 4) +
           " s in theory; more --steps";
  }
  return {};
}

}  // namespace

std::string FormatSwingSummary(const TTraceOptions& options, const std::vector<TSwingRun>& runs) {
  const TScenario& scenario = options.Scenario;
  const double dt = options.Dt, rate = options.Rate();
  const double total = static_cast<double>(options.Steps) * dt;
  std::string out = Printf("a swing on the whole arch: %lld steps of %g s (%g s in all), %s\n",
                           options.Steps, dt, total, options.DampingText().c_str());
  out += Printf("gravity %g m/s^2; passes through the lowest point in s, simulated and in theory\n",
                scenario.Gravity);
  for (const TSwingRun& run : runs) {
    out += Printf(
        "\n%s\nball      pass  simulated     theory  difference   interval     theory  "
        "difference\n",
        run.Track.Name());
    double worstPass = 0, worstInterval = 0;
    std::size_t passes = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // The theory is asked for one second beyond the run, so that a pass simulated just before
      // the end still finds its partner when theory puts it slightly later.
      const std::vector<double> theory =
          TheoryPasses(run.Track, scenario.Starts[i], scenario.Gravity, rate, total + 1);
      const auto& steps = run.Passes[i];
      if (steps.empty()) {
        out += Printf("%-9s never passed the lowest point", BallName(i).c_str()) +
               NoPassReason(options, run.Track, scenario.Starts[i]) + '\n';
        continue;
      }
      // The first passes: a swing that dies down in a V passes ever more often.
      const std::size_t listed = std::min(steps.size(), SwingPassesListed);
      for (std::size_t k = 0; k < listed; ++k) {
        const double time = static_cast<double>(steps[k]) * dt;
        out += Printf("%-9s %5zu %10.4f", BallName(i).c_str(), k + 1, time);
        ++passes;
        // Passes are paired by their order, the k-th simulated with the k-th in theory. Where
        // theory has fewer, the row says "none" and does not count towards the largest
        // differences.
        if (k < theory.size()) {
          const double off = time / theory[k] - 1;
          if (std::abs(off) > std::abs(worstPass)) worstPass = off;
          out += Printf(" %10.4f %s", theory[k], Percent(off, 10, 3).c_str());
        } else {
          out += Printf(" %10s %12s", "none", "");
        }
        // The first pass has none before it to measure from. Passes at 1.000 and 3.010 s against
        // 1.000 and 3.000 s in theory give an interval of 2.010 against 2.000, or +0.500 %, while
        // the second pass itself is off by +0.333 %.
        if (k > 0) {
          const double interval = time - static_cast<double>(steps[k - 1]) * dt;
          out += Printf(" %10.4f", interval);
          if (k < theory.size()) {
            const double expected = theory[k] - theory[k - 1];
            const double off = interval / expected - 1;
            if (std::abs(off) > std::abs(worstInterval)) worstInterval = off;
            out += Printf(" %10.4f %s", expected, Percent(off, 10, 3).c_str());
          }
        }
        out += '\n';
      }
      // Totals counts the passes beyond those listed too: with 40 in all and 12 listed the line
      // says 28 more. The cast keeps the comparison and the subtraction signed.
      if (run.Totals[i] > static_cast<long long>(listed)) {
        out += Printf("%-9s and %lld passes more\n", BallName(i).c_str(),
                      run.Totals[i] - static_cast<long long>(listed));
      }
    }
    // `passes` counts the listed passes of all four balls on this track, so zero means that the
    // two largest differences were never set.
    out += passes > 0
               ? Printf("largest difference on the %s: passes %s, intervals %s\n", run.Track.Name(),
                        Percent(worstPass, 0, 3).c_str(), Percent(worstInterval, 0, 3).c_str())
               : Printf("on the %s no ball passed the lowest point\n", run.Track.Name());
  }
  out += Printf(
      "\nthe first %zu passes of each ball are listed, and the largest differences are "
      "theirs;\n",
      SwingPassesListed);
  out += "theory: the continuous motion on the arch";
  out += rate > 0 ? Printf(" with damping %.3g /s", rate) : std::string(" without damping");
  if (std::any_of(runs.begin(), runs.end(),
                  [](const TSwingRun& run) { return run.Track == TTrack{}; }) &&
      scenario.Gravity > 0) {
    // The amplitude of 1 is arbitrary, as the cycloid's half period is the same for any swing. A
    // result that is not finite means that the damping leaves no swing; the undamped period is
    // twice the half period at rate 0.
    const double half = HalfPeriod(TTrack{}, 1, scenario.Gravity, rate);
    out += std::isfinite(half)
               ? Printf(
                     ";\n  on the cycloid every %.4f s (pi / wd, whatever the swing; undamped the "
                     "period 4 pi sqrt(r/g) = %.4f s)",
                     half, 2 * HalfPeriod(TTrack{}, 1, scenario.Gravity, 0))
               : std::string(";\n  on the cycloid the damping is critical or beyond: no swing");
  }
  return out + "\n";
}

}  // namespace cycloid
