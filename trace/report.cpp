// The trace tool's outputs: the CSV trace and the summary table.
#include "report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "output.h"
#include "track.h"

namespace cycloid {

namespace {

constexpr std::size_t FlushAt = 1 << 16;
constexpr const char* ColourNames[] = {"navy", "red", "green", "yellow"};

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string line(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(line.data(), line.size(), format, args...);
  line.pop_back();
  return line;
}

// `value` with `decimals` after the point in at least `width` columns, or in scientific notation
// where fixed notation would be wider than a line can hold (a descent time under a gravity of
// 1e-300 has 150 digits).
std::string Fixed(double value, int width, int decimals) {
  return std::abs(value) < 1e9 ? Printf("%*.*f", width, decimals, value)
                               : Printf("%*.*e", width, decimals, value);
}

// A fraction in per cent with its sign, as Fixed does.
std::string Percent(double fraction, int width, int decimals) {
  const double value = 100 * fraction;
  return (std::abs(value) < 1e9 ? Printf("%+*.*f", width, decimals, value)
                                : Printf("%+*.*e", width, decimals, value)) +
         " %";
}

std::string Shortest(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string StepAndTime(long long step, double dt) {
  if (step < 0) return Printf("%6s %9s", "never", "");
  return Printf("%6lld %7.3f s", step, static_cast<double>(step) * dt);
}

}  // namespace

TCsvWriter::TCsvWriter(double dt) : m_dt(dt) {
  m_buffer.reserve(FlushAt + 1024);
  m_buffer += "step,time,ball,y,x,vy,vx,ay,on_track\n";
}

void TCsvWriter::Number(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  m_buffer.append(digits, result.ptr);
}

void TCsvWriter::Whole(long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  m_buffer.append(digits, result.ptr);
}

void TCsvWriter::Write(long long step, const TBallSet& balls) {
  const auto masses = balls.Masses();
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const TMass& m = masses[i];
    Whole(step);
    m_buffer += ',';
    Number(static_cast<double>(step) * m_dt);
    m_buffer += ',';
    Whole(static_cast<long long>(i));
    for (const double value : {m.Y, m.X, m.VY, m.VX, m.AY}) {
      m_buffer += ',';
      Number(value);
    }
    m_buffer += m.OnTrack ? ",1\n" : ",0\n";
  }
  if (m_buffer.size() >= FlushAt) Flush();
}

void TCsvWriter::Flush() {
  WriteStandardOutput(m_buffer);
  m_buffer.clear();
}

std::string FormatSummary(const TTraceOptions& options, const std::array<TBallEvents, 4>& events) {
  const double dt = options.Dt;
  const TScenario& scenario = options.Scenario;
  const TTrack& track = scenario.Track;
  const std::string on =
      track == TTrack{} ? std::string() : std::string(", on the ") + track.Name();
  std::string out = Printf("%lld steps of %g s (%g s in all), %s, gravity %g%s\n\n", options.Steps,
                           dt, static_cast<double>(options.Steps) * dt,
                           options.DampingText().c_str(), scenario.Gravity, on.c_str());
  out +=
      "ball colour  start   reaches the lowest point        first floor bounce  bounces     "
      "fall ends  comes to rest  after the last step\n";
  out +=
      "             depth     step     time         x        step     time     floor wall  "
      "   step           near x      x         y\n";
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TBallEvents& e = events[i];
    out += Printf("%4zu %-7s %5.2f   ", i, ColourNames[i], scenario.Starts[i]);
    out += StepAndTime(e.ArrivalStep, dt);
    out += e.ArrivalStep < 0 ? Printf(" %9s", "") : Printf(" %9.3f", e.ArrivalX);
    out += "     " + StepAndTime(e.FirstFloorStep, dt);
    out += Printf("  %5d %4d  ", e.FloorBounces, e.WallBounces);
    out += e.RestStep < 0 ? Printf("%7s", "never") : Printf("%7lld", e.RestStep);
    const std::optional<double> rest = RestingX(e.Final, dt, scenario.Damping);
    out += rest ? Printf(" %16.3f", *rest) : Printf(" %16s", "never");
    out += Printf(" %9.3f %9.3f\n", e.Final.X, e.Final.Y);
  }
  out += '\n';

  const bool allArrived = std::all_of(events.begin(), events.end(),
                                      [](const TBallEvents& e) { return e.ArrivalStep >= 0; });
  if (allArrived) {
    const auto [low, high] = std::minmax_element(
        events.begin(), events.end(),
        [](const TBallEvents& a, const TBallEvents& b) { return a.ArrivalStep < b.ArrivalStep; });
    const double first = static_cast<double>(low->ArrivalStep) * dt;
    const double last = static_cast<double>(high->ArrivalStep) * dt;
    out += Printf("arrival at the lowest point: %.4f s to %.4f s, spread %.4f s\n", first, last,
                  last - first);
  } else {
    out += "arrival at the lowest point: not every ball got there within the run\n";
  }

  // Undamped theory: one time for every start on the cycloid, one per start elsewhere.
  std::array<double, 4> theory{};
  for (std::size_t i = 0; i < theory.size(); ++i)
    theory[i] = track.DescentTime(scenario.Starts[i], scenario.Gravity);
  const auto [fastest, slowest] = std::minmax_element(theory.begin(), theory.end());
  if (!std::isfinite(*slowest)) {
    out += scenario.Gravity == 0
               ? "undamped descent time: none, there is no gravity\n"
               : Printf("undamped descent time: none, gravity %g is too small for a finite one\n",
                        scenario.Gravity);
    return out;
  }
  if (track == TTrack{}) {
    out += "undamped descent time pi*sqrt(r/g) = " + Fixed(theory[0], 0, 4) +
           Printf(" s (r = %g, g = %g)", TrackRadius, scenario.Gravity);
  } else {
    out += Printf("undamped descent time on the %s from these starts: ", track.Name()) +
           Fixed(*fastest, 0, 4) + " s to " + Fixed(*slowest, 0, 4) + " s";
  }
  if (allArrived) {
    double low = INFINITY, high = -INFINITY;
    for (std::size_t i = 0; i < theory.size(); ++i) {
      const double off = static_cast<double>(events[i].ArrivalStep) * dt / theory[i] - 1;
      low = std::min(low, off);
      high = std::max(high, off);
    }
    out += ", arrivals " + Percent(low, 0, 2) + " to " + Percent(high, 0, 2) + " of it";
  }
  out += '\n';
  return out;
}

std::string FormatSweepCsv(const TTraceOptions& options, const std::vector<double>& starts,
                           const std::vector<TSweepResult>& sweeps) {
  std::string out = "track,start_depth,arrival_step,arrival_time\n";
  for (const TSweepResult& sweep : sweeps) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      out += sweep.Track.Name();
      out += ',' + Shortest(starts[i]) + ',';
      if (const long long step = sweep.Steps[i]; step >= 0)
        out += std::to_string(step) + ',' + Shortest(static_cast<double>(step) * options.Dt);
      else
        out += ',';
      out += '\n';
    }
  }
  return out;
}

std::string FormatSweepSummary(const TTraceOptions& options, const std::vector<double>& starts,
                               const std::vector<TSweepResult>& sweeps) {
  const TScenario& scenario = options.Scenario;
  std::string out =
      Printf("sweep of %zu start depths in [%s, %s), up to %lld steps of %g s, %s, gravity %g\n\n",
             starts.size(), Shortest(options.SweepFrom).c_str(), Shortest(options.SweepTo).c_str(),
             options.Steps, options.Dt, options.DampingText().c_str(), scenario.Gravity);
  out +=
      "track     arrived     time to the bottom (s)   spread (s)   undamped theory (s)   "
      "worst difference\n";
  for (const TSweepResult& sweep : sweeps) {
    double first = INFINITY, last = -INFINITY, low = INFINITY, high = -INFINITY;
    double worst = 0;
    std::size_t arrived = 0, compared = 0;
    bool theoryFinite = true;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const double theory = sweep.Track.DescentTime(starts[i], scenario.Gravity);
      theoryFinite = theoryFinite && std::isfinite(theory);
      low = std::min(low, theory);
      high = std::max(high, theory);
      if (sweep.Steps[i] < 0) continue;
      ++arrived;
      const double time = static_cast<double>(sweep.Steps[i]) * options.Dt;
      first = std::min(first, time);
      last = std::max(last, time);
      // A start at the lowest point takes no time in theory: nothing to compare with.
      if (!(theory > 0)) continue;
      ++compared;
      const double off = time / theory - 1;
      if (std::abs(off) > std::abs(worst)) worst = off;
    }
    out += Printf("%-9s %-11s", sweep.Track.Name(),
                  (std::to_string(arrived) + "/" + std::to_string(starts.size())).c_str());
    out += arrived > 0
               ? Fixed(first, 7, 4) + " to " + Fixed(last, 7, 4) + " " + Fixed(last - first, 13, 4)
               : Printf("%-31s", "none arrived");
    out += theoryFinite ? "   " + Fixed(low, 8, 4) + " to " + Fixed(high, 7, 4)
                        : std::string("   none");
    if (arrived > 0 && theoryFinite) {
      out += compared > 0 ? "   " + Percent(worst, 8, 3)
                          : std::string("   none: the theory takes 0 s from the lowest point");
    }
    out += '\n';
  }
  return out;
}

}  // namespace cycloid
