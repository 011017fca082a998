// The ball set: restart, the measured tick and the guarded step.
#include "ballset.h"

#include <cfenv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "track.h"

namespace cycloid {

namespace {

constexpr int GuardedExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Day 0 of TDateTime is 1899-12-30, 25569 days before the Unix epoch.
constexpr double UnixEpochDays = 25569;

std::string DescribeRaised(int raised) {
  std::string text;
  const auto add = [&](int flag, const char* name) {
    if ((raised & flag) == 0) return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(FE_INVALID, "invalid operation");
  add(FE_DIVBYZERO, "division by zero");
  add(FE_OVERFLOW, "overflow");
  return "floating-point error: " + text;
}

}  // namespace

FloatingPointError::FloatingPointError(int raised) : std::runtime_error(DescribeRaised(raised)) {}

TDateTime Now() {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(system_clock::now());
  const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
  std::tm local{};
  localtime_r(&seconds, &local);
  const long long localMs = now.time_since_epoch().count() + local.tm_gmtoff * 1000LL;
  const long long msPerDay = 86'400'000;
  const long long day = localMs / msPerDay;
  return UnixEpochDays + static_cast<double>(day) +
         static_cast<double>(localMs - day * msPerDay) / MSecsPerDay;
}

double ElapsedMilliseconds(TDateTime days) { return std::nearbyint(days * MSecsPerDay); }

double StepLength(TDateTime elapsed) {
  // Only the seconds and milliseconds of the elapsed time of day count; hours and minutes go.
  const double ms = std::fmod(std::abs(ElapsedMilliseconds(elapsed)), 60'000.0);
  const double seconds = std::floor(ms / 1000);
  return seconds + (ms - seconds * 1000) / 1000;
}

TBallSet::TBallSet(TClock clock, TScenario scenario)
    : m_clock(std::move(clock)), m_scenario(scenario) {}

void TBallSet::CreateBalls() {
  m_lastTime = m_clock();
  m_masses.assign(BallColors.size(), TMass{});
  for (std::size_t i = 0; i < m_masses.size(); ++i)
    m_masses[i].Color = BallColors[i];
  Restart();
}

void TBallSet::Restart() {
  for (std::size_t i = 0; i < m_masses.size(); ++i)
    m_masses[i].Y = m_scenario.Starts[i];
  for (TMass& mass : m_masses) {
    mass.X = TrackX(mass.Y);
    mass.VY = 0;
    mass.VX = 0;
    mass.AY = m_scenario.Gravity;
    mass.AX = 0;
  }
}

bool TBallSet::Tick() {
  const TDateTime t = m_clock();
  const double dt = StepLength(t - m_lastTime);
  m_lastTime = t;
  if (m_masses.empty()) return false;
  Step(dt);
  return true;
}

void TBallSet::Step(double dt) {
  std::feclearexcept(GuardedExceptions);
  for (TMass& mass : m_masses)
    mass.Advance(dt, m_scenario.Damping);
  if (const int raised = std::fetestexcept(GuardedExceptions)) {
    std::feclearexcept(GuardedExceptions);
    throw FloatingPointError(raised);
  }
}

}  // namespace cycloid
