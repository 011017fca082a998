// The ball set: restart, the measured tick and the guarded step.
#include "ballset.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "track.h"

namespace cycloid {

namespace {

std::string DescribeFaults(int faults) {
  std::string text;
  const auto add = [&](int fault, const char* name) {
    if ((faults & fault) == 0) return;
    if (!text.empty()) text += ", ";
    text += name;
  };
  add(fpInvalidOperation, "invalid operation");
  add(fpDivisionByZero, "division by zero");
  add(fpOverflow, "overflow");
  return "floating-point error: " + text;
}

// Where the hardware keeps floating-point status flags, a step is guarded by them; elsewhere
// (WebAssembly has none) by what they would have let into the state.
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
constexpr int GuardedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void ClearFlags() { std::feclearexcept(GuardedFlags); }

int RaisedFaults(std::span<const TMass>) {
  const int raised = std::fetestexcept(GuardedFlags);
  if (raised == 0) return 0;
  std::feclearexcept(GuardedFlags);
  return ((raised & FE_INVALID) ? fpInvalidOperation : 0) |
         ((raised & FE_DIVBYZERO) ? fpDivisionByZero : 0) |
         ((raised & FE_OVERFLOW) ? fpOverflow : 0);
}
#else
void ClearFlags() {}

int RaisedFaults(std::span<const TMass> masses) { return NonFiniteFaults(masses); }
#endif

// Day 0 of TDateTime is 1899-12-30, 25569 days before the Unix epoch.
constexpr double UnixEpochDays = 25569;

}  // namespace

FloatingPointError::FloatingPointError(int faults) : std::runtime_error(DescribeFaults(faults)) {}

int NonFiniteFaults(std::span<const TMass> masses) {
  int faults = 0;
  for (const TMass& m : masses) {
    for (const double v : {m.Y, m.X, m.VY, m.VX, m.AY, m.AX}) {
      if (std::isnan(v)) faults |= fpInvalidOperation;
      if (std::isinf(v)) faults |= fpOverflow;
    }
  }
  return faults;
}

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
    mass.X = m_scenario.Track.X(mass.Y);
    mass.VY = 0;
    mass.VX = 0;
    mass.AY = m_scenario.Gravity;
    mass.AX = 0;
    mass.EnergyBound = EnergyPerKg(mass, m_scenario.Gravity).Total();
  }
}

bool TBallSet::Tick() {
  const TDateTime t = m_clock();
  const double dt = StepLength(t - m_lastTime);
  m_lastTime = t;
  if (m_masses.empty()) return false;
  if (dt <= MaxTickStep) {
    Step(dt);
    return true;
  }
  // One long step would carry the balls through the floor or the wall.
  const int pieces = static_cast<int>(std::ceil(dt / TickInterval));
  for (int i = 0; i < pieces; ++i)
    Step(dt / pieces);
  return true;
}

void TBallSet::Step(double dt) {
  AdvanceGuarded(m_masses, dt, m_scenario.Damping, m_scenario.Track, m_scenario.Swing);
}

void AdvanceGuarded(std::span<TMass> masses, double dt, double damping, const TTrack& track,
                    bool swing) {
  // A failed step is taken back, so that its broken values do not come back on every tick.
  constexpr std::size_t MaxMasses = BallColors.size();
  std::array<TMass, MaxMasses> before{};
  const std::size_t count = std::min(masses.size(), MaxMasses);
  std::copy_n(masses.begin(), count, before.begin());
  ClearFlags();
  for (TMass& mass : masses) {
    if (swing) {
      mass.Swing(dt, damping, track);
    } else {
      mass.Advance(dt, damping, track);
    }
  }
  if (const int faults = RaisedFaults(masses)) {
    std::copy_n(before.begin(), count, masses.begin());
    throw FloatingPointError(faults);
  }
}

}  // namespace cycloid
