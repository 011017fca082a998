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
  char line[256];
  const int n = std::snprintf(line, sizeof line, format, args...);
  return std::string(line, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof line} - 1)));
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

double DescentTime(double gravity) { return std::numbers::pi * std::sqrt(TrackRadius / gravity); }

std::string FormatSummary(const TTraceOptions& options, const std::array<TBallEvents, 4>& events) {
  const double dt = options.Dt;
  const TScenario& scenario = options.Scenario;
  std::string out =
      Printf("%lld steps of %g s (%g s in all), damping %g, gravity %g\n\n", options.Steps, dt,
             static_cast<double>(options.Steps) * dt, scenario.Damping, scenario.Gravity);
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
  double first = 0;
  double last = 0;
  if (allArrived) {
    const auto [low, high] = std::minmax_element(
        events.begin(), events.end(),
        [](const TBallEvents& a, const TBallEvents& b) { return a.ArrivalStep < b.ArrivalStep; });
    first = static_cast<double>(low->ArrivalStep) * dt;
    last = static_cast<double>(high->ArrivalStep) * dt;
    out += Printf("arrival at the lowest point: %.4f s to %.4f s, spread %.4f s\n", first, last,
                  last - first);
  } else {
    out += "arrival at the lowest point: not every ball got there within the run\n";
  }

  const double classical = DescentTime(scenario.Gravity);
  if (std::isfinite(classical)) {
    out += Printf("undamped descent time pi*sqrt(r/g) = %.4f s (r = %g, g = %g)", classical,
                  TrackRadius, scenario.Gravity);
    if (allArrived) {
      out += Printf(", arrivals %+.2f %% to %+.2f %% of it", 100 * (first / classical - 1),
                    100 * (last / classical - 1));
    }
    out += '\n';
  } else {
    out += scenario.Gravity == 0
               ? "undamped descent time: none, there is no gravity\n"
               : Printf("undamped descent time: none, gravity %g is too small for a finite one\n",
                        scenario.Gravity);
  }
  return out;
}

}  // namespace cycloid
