// The continuous motion along a track: closed forms where there are any, Boost.Odeint's
// Dormand-Prince integrator elsewhere.
#include "theory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include <boost/numeric/odeint.hpp>

namespace cycloid {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

// The incline's length per metre of depth, and the sine of its angle.
double InclineStretch() { return std::sqrt(1 + InclineSlope * InclineSlope); }

// On a side of the incline, a constant pull `along` (m/s^2) with the damping rate `rate` (1/s):
// the distance covered from rest in `t` seconds, along (t - (1 - e^(-K t)) / K) / K, which grows
// with t.
double InclineCovered(double along, double rate, double t) {
  const double kt = rate * t;
  if (kt < 1e-3) return along * t * t * (0.5 - kt / 6 + kt * kt / 24 - kt * kt * kt / 120);
  return along * (t + std::expm1(-kt) / rate) / rate;
}

// The speed from rest after `t` seconds, along (1 - e^(-K t)) / K, m/s.
double InclineSpeed(double along, double rate, double t) {
  return rate > 0 ? -along * std::expm1(-rate * t) / rate : along * t;
}

// The time from rest to cover `distance` (m): the root of InclineCovered, by Newton's method. The
// distance is convex in the time, so that from the undamped time, which is too short, the first
// step lands beyond the root and the rest come down to it, each nearer, until rounding stops them.
double InclineDescent(double along, double rate, double distance) {
  const double undamped = std::sqrt(2 * distance / along);
  if (!(rate > 0) || !(distance > 0)) return undamped;
  double time = undamped + (distance - InclineCovered(along, rate, undamped)) /
                               InclineSpeed(along, rate, undamped);
  for (int i = 0; i < 100; ++i) {
    const double next =
        time - (InclineCovered(along, rate, time) - distance) / InclineSpeed(along, rate, time);
    if (!(next < time)) break;
    time = next;
  }
  return time;
}

// Up from the lowest point at `speed` (m/s) against the pull and the damping until the ball
// stops: after ln(1 + z) / K seconds, z = K speed / along, at (along / K^2) (z - ln(1 + z)) m.
struct TRise {
  double Time;      ///< s
  double Distance;  ///< m
};
TRise InclineRise(double along, double rate, double speed) {
  const double z = rate * speed / along;
  if (!(rate > 0)) return {speed / along, speed * speed / (2 * along)};
  // Where z - ln(1 + z) would lose its digits, its series: to z^8, 2e-15 of the sum at z = 0.01.
  double rest = 0;
  if (z < 1e-2) {
    for (int n = 8; n >= 2; --n)
      rest = z * ((n % 2 == 0 ? 1.0 : -1.0) / n + rest);
    rest *= z;
  } else {
    rest = z - std::log1p(z);
  }
  return {std::log1p(z) / rate, along / (rate * rate) * rest};
}

// Height gained per metre of arc at arc length s from the lowest point: the sine of the track's
// angle there.
double Rise(const TTrack& track, double s) {
  switch (track.Shape) {
    case TTrackShape::Circle:
      return std::sin(s / CircleRadius);
    case TTrackShape::Incline:
      // A straight line each way from the lowest point.
      return s > 0 ? 1 / InclineStretch() : s < 0 ? -1 / InclineStretch() : 0;
    case TTrackShape::Cycloid:
      break;
  }
  return s / (4 * TrackRadius);
}

// The small-swing angular frequency at the lowest point, 1/s: the incline has none (its force
// does not fade towards the bottom, so it always arrives).
double SmallSwingFrequency(const TTrack& track, double gravity) {
  switch (track.Shape) {
    case TTrackShape::Circle:
      return std::sqrt(gravity / CircleRadius);
    case TTrackShape::Incline:
      return Infinite;
    case TTrackShape::Cycloid:
      break;
  }
  return std::sqrt(gravity / (4 * TrackRadius));
}

using TState = std::array<double, 2>;  // arc length from the lowest point (m), its speed (m/s)

// Follows the motion from rest at arc length `s0` until `until` returns true for a state, or
// `limit` seconds pass; returns the time it first did (to the integrator's tolerance, by
// bisection inside the step where it happened), or infinity.
template <typename TUntil>
double FirstTime(const TTrack& track, double s0, double gravity, double rate, double limit,
                 double tolerance, TUntil until) {
  namespace odeint = boost::numeric::odeint;
  const auto system = [&](const TState& x, TState& dxdt, double) {
    dxdt[0] = x[1];
    dxdt[1] = -gravity * Rise(track, x[0]) - rate * x[1];
  };
  auto stepper =
      odeint::make_dense_output(tolerance, tolerance, odeint::runge_kutta_dopri5<TState>());
  stepper.initialize(TState{s0, 0}, 0, 1e-3);
  // Enough steps for any motion that gets somewhere before the limit; a bound all the same.
  for (int step = 0; step < 100'000 && stepper.current_time() < limit; ++step) {
    const auto [from, to] = stepper.do_step(system);
    if (!until(stepper.current_state())) continue;
    double low = from, high = to;
    TState x{};
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
      const double middle = (low + high) / 2;
      stepper.calc_state(middle, x);
      (until(x) ? high : low) = middle;
    }
    return high;
  }
  return Infinite;
}

}  // namespace

double FactorFromRate(double rate, double dt) { return std::exp(-rate * dt); }

double DampingRate(double factor, double dt) {
  if (factor == 1 || !(dt > 0)) return 0;
  return -std::log(factor) / dt;
}

double ReferenceTime(double gravity) {
  // The cycloid's descent, the same from every depth.
  return TTrack{TTrackShape::Cycloid}.DescentTime(0, gravity);
}

double ArcLength(const TTrack& track, double y) {
  const double height = LowestDepth - y;
  switch (track.Shape) {
    case TTrackShape::Circle:
      return CircleRadius * std::acos((CircleRadius - height) / CircleRadius);
    case TTrackShape::Incline:
      return InclineStretch() * height;
    case TTrackShape::Cycloid:
      break;
  }
  // s = sqrt(8 r h) for a cycloid of rolling radius r: 4 r at the cusp.
  return std::sqrt(8 * TrackRadius * height);
}

std::optional<double> ReleaseAngle(const TTrack& track, double y) {
  if (!(track == TTrack{TTrackShape::Circle})) return std::nullopt;
  // The lowest point lies CircleRadius below the centre, the release 2 r - y above it.
  const double cosine = std::clamp(1 - (LowestDepth - y) / CircleRadius, -1.0, 1.0);
  // To a billionth of a degree, so that 60 reads 60.
  return std::round(std::acos(cosine) * 180 / std::numbers::pi * 1e9) / 1e9;
}

std::optional<double> SwingAngle(const TTrack& track, double y) {
  if (track.Shape == TTrackShape::Incline) return std::nullopt;
  if (track.Shape == TTrackShape::Circle) return ReleaseAngle(track, y);
  // On the cycloid the arc length from the lowest point is 4 r sin(angle).
  const double sine = std::clamp(ArcLength(track, y) / (4 * TrackRadius), 0.0, 1.0);
  return std::round(std::asin(sine) * 180 / std::numbers::pi * 1e9) / 1e9;
}

std::optional<double> SmallSwingTime(const TTrack& track, double gravity, double rate) {
  if (track.Shape == TTrackShape::Incline) return std::nullopt;
  if (!(gravity > 0)) return Infinite;
  const double omega = SmallSwingFrequency(track, gravity);
  const double gamma = rate / 2;
  if (gamma >= omega) return Infinite;
  if (gamma == 0) return std::numbers::pi / (2 * omega);
  const double damped = std::sqrt(omega * omega - gamma * gamma);
  return (std::numbers::pi - std::atan(damped / gamma)) / damped;
}

double DepthAtArcLength(const TTrack& track, double s) {
  const double along = std::abs(s);
  if (!(along < ArcLength(track, 0))) return 0;
  double height = 0;
  switch (track.Shape) {
    case TTrackShape::Circle:
      height = CircleRadius * (1 - std::cos(along / CircleRadius));
      break;
    case TTrackShape::Incline:
      height = along / InclineStretch();
      break;
    case TTrackShape::Cycloid:
      height = along * along / (8 * TrackRadius);
      break;
  }
  return std::max(LowestDepth - height, 0.0);
}

double TimeToBottom(const TTrack& track, double startDepth, double gravity, double rate,
                    double tolerance) {
  if (!(gravity > 0)) return Infinite;
  if (rate == 0) return track.DescentTime(startDepth, gravity);
  const double omega = SmallSwingFrequency(track, gravity);
  const double gamma = rate / 2;
  if (gamma >= omega) return Infinite;
  // The cycloid's motion is the small swing's at every amplitude.
  if (track.Shape == TTrackShape::Cycloid) return *SmallSwingTime(track, gravity, rate);
  const double s0 = ArcLength(track, startDepth);
  if (!(s0 > 0)) return 0;
  if (track.Shape == TTrackShape::Incline) {
    // A constant force along the track: the distance covered is a (t - (1 - e^(-K t)) / K) / K,
    // which grows with t; its time is found by halving an interval that holds it.
    const double along = gravity / InclineStretch();
    double low = 0, high = s0 * rate / along + 1 / rate + track.DescentTime(startDepth, gravity);
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
      const double middle = (low + high) / 2;
      (InclineCovered(along, rate, middle) >= s0 ? high : low) = middle;
    }
    return high;
  }
  // Nearer the critical damping a ball takes ever longer; one that has not arrived after a
  // hundred undamped descents is taken to creep towards the bottom for good.
  const double limit = 100 * (track.DescentTime(startDepth, gravity) + 1 / omega);
  return FirstTime(track, s0, gravity, rate, limit, tolerance,
                   [](const TState& x) { return x[0] <= 0; });
}

double TheoryArcLength(const TTrack& track, double startDepth, double gravity, double rate,
                       double time) {
  const std::vector<double> lengths = TheoryArcLengths(track, startDepth, gravity, rate, {time});
  return lengths.empty() ? 0 : lengths.front();
}

std::vector<double> TheoryArcLengths(const TTrack& track, double startDepth, double gravity,
                                     double rate, const std::vector<double>& times) {
  const double s0 = ArcLength(track, startDepth);
  std::vector<double> lengths(times.size(), s0);
  if (!(gravity > 0) || !(s0 > 0) || times.empty()) return lengths;
  if (track.Shape == TTrackShape::Cycloid) {
    // s0 e^(-gamma t) (cos wd t + gamma / wd sin wd t), and its over-damped forms.
    const double omega = SmallSwingFrequency(track, gravity), gamma = rate / 2;
    for (std::size_t i = 0; i < times.size(); ++i) {
      const double time = std::max(times[i], 0.0);
      const double decay = std::exp(-gamma * time);
      if (gamma < omega) {
        const double damped = std::sqrt(omega * omega - gamma * gamma);
        lengths[i] =
            s0 * decay * (std::cos(damped * time) + gamma / damped * std::sin(damped * time));
      } else if (gamma == omega) {
        lengths[i] = s0 * decay * (1 + gamma * time);
      } else {
        // The slower of the two decays, written so that it cannot overflow.
        const double root = std::sqrt(gamma * gamma - omega * omega);
        const double slow = std::exp(-(gamma - root) * time),
                     fast = std::exp(-(gamma + root) * time);
        lengths[i] = s0 * ((1 + gamma / root) * slow + (1 - gamma / root) * fast) / 2;
      }
    }
    return lengths;
  }
  // One integration, its dense output read at every time asked for.
  namespace odeint = boost::numeric::odeint;
  auto stepper = odeint::make_dense_output(TheoryTolerance, TheoryTolerance,
                                           odeint::runge_kutta_dopri5<TState>());
  const auto system = [&](const TState& x, TState& dxdt, double) {
    dxdt[0] = x[1];
    dxdt[1] = -gravity * Rise(track, x[0]) - rate * x[1];
  };
  stepper.initialize(TState{s0, 0}, 0, 1e-3);
  TState x{};
  int steps = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (!(times[i] > 0)) continue;
    // However far the times go, a bounded number of steps in all.
    while (stepper.current_time() < times[i] && steps < 100'000) {
      stepper.do_step(system);
      ++steps;
    }
    if (stepper.current_time() < times[i]) {
      lengths.resize(i);
      break;
    }
    stepper.calc_state(times[i], x);
    lengths[i] = x[0];
  }
  return lengths;
}

std::vector<double> TheoryPasses(const TTrack& track, double startDepth, double gravity,
                                 double rate, double until) {
  TSwingPasses passes(track, startDepth, gravity, rate);
  passes.ExtendUntil(until);
  std::vector<double> times = passes.Times();
  times.erase(std::upper_bound(times.begin(), times.end(), until), times.end());
  return times;
}

struct TSwingPasses::TIntegration {
  using TStepper = decltype(boost::numeric::odeint::make_dense_output(
      TheoryTolerance, TheoryTolerance, boost::numeric::odeint::runge_kutta_dopri5<TState>()));
  TStepper Stepper = boost::numeric::odeint::make_dense_output(
      TheoryTolerance, TheoryTolerance, boost::numeric::odeint::runge_kutta_dopri5<TState>());
  long long Steps = 0;
};

TSwingPasses::TSwingPasses(const TTrack& track, double startDepth, double gravity, double rate)
    : m_track(track), m_gravity(gravity), m_rate(rate) {
  const double s0 = ArcLength(track, startDepth);
  m_finished = !(gravity > 0) || !(s0 > 0);
  if (track.Shape != TTrackShape::Incline && !(rate / 2 < SmallSwingFrequency(track, gravity)))
    m_finished = true;
  if (m_finished) return;
  switch (track.Shape) {
    case TTrackShape::Cycloid:
      m_half = HalfPeriod(track, s0, gravity, rate);
      break;
    case TTrackShape::Incline:
      // Down from the release to the first pass, with the speed it has there.
      m_times.push_back(TimeToBottom(track, startDepth, gravity, rate));
      m_speed = InclineSpeed(gravity / InclineStretch(), rate, m_times.back());
      break;
    case TTrackShape::Circle:
      m_integration = std::make_unique<TIntegration>();
      m_integration->Stepper.initialize(TState{s0, 0}, 0, 1e-3);
      break;
  }
}

TSwingPasses::~TSwingPasses() = default;
TSwingPasses::TSwingPasses(TSwingPasses&&) noexcept = default;
TSwingPasses& TSwingPasses::operator=(TSwingPasses&&) noexcept = default;

long long TSwingPasses::Extend(std::size_t count, long long work) {
  long long spent = 0;
  while (m_times.size() < count && spent < work && Advance())
    ++spent;
  return spent;
}

void TSwingPasses::ExtendUntil(double until) {
  if (m_integration) {
    while (m_integration->Stepper.current_time() < until && Advance()) {
    }
    return;
  }
  while ((m_times.empty() || m_times.back() <= until) && Advance()) {
  }
}

bool TSwingPasses::Advance() {
  // A bound on the work however long the swing is asked for.
  constexpr long long MostPasses = 1'000'000, MostSteps = 1'000'000;
  if (m_finished) return false;
  if (m_track.Shape == TTrackShape::Cycloid) {
    if (m_times.empty()) {
      m_times.push_back(*SmallSwingTime(m_track, m_gravity, m_rate));
    } else {
      m_times.push_back(m_times.front() + static_cast<double>(m_times.size()) * m_half);
    }
    m_finished = static_cast<long long>(m_times.size()) >= MostPasses;
    return true;
  }
  if (m_track.Shape == TTrackShape::Incline) {
    // Up the far side from the pass until the pull and the damping stop the ball, and down again.
    const double along = m_gravity / InclineStretch();
    const auto [rise, height] = InclineRise(along, m_rate, m_speed);
    const double fall = InclineDescent(along, m_rate, height);
    const double next = m_times.back() + rise + fall;
    // So small a swing that its passes no longer move the time on: it has come to rest.
    if (!(next > m_times.back()) || !std::isfinite(next)) {
      m_finished = true;
      return false;
    }
    m_times.push_back(next);
    m_speed = InclineSpeed(along, m_rate, fall);
    m_finished = static_cast<long long>(m_times.size()) >= MostPasses;
    return true;
  }
  // The circle: one step, and the pass within it if it crossed the lowest point.
  TIntegration& integration = *m_integration;
  const auto system = [this](const TState& x, TState& dxdt, double) {
    dxdt[0] = x[1];
    dxdt[1] = -m_gravity * Rise(m_track, x[0]) - m_rate * x[1];
  };
  auto& stepper = integration.Stepper;
  const double before = stepper.current_state()[0];
  const auto [from, to] = stepper.do_step(system);
  m_finished = ++integration.Steps >= MostSteps;
  const double after = stepper.current_state()[0];
  if ((before > 0) == (after > 0)) return true;
  double low = from, high = to;
  TState x{};
  for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
    const double middle = (low + high) / 2;
    stepper.calc_state(middle, x);
    ((x[0] > 0) == (before > 0) ? low : high) = middle;
  }
  m_times.push_back(high);
  return true;
}

double HalfPeriod(const TTrack& track, double amplitude, double gravity, double rate) {
  if (!(gravity > 0) || !(amplitude > 0)) return Infinite;
  if (track.Shape == TTrackShape::Incline) {
    // A constant pull g sin(alpha) along each side: a quarter is sqrt(2 A / a).
    return 2 * std::sqrt(2 * amplitude * InclineStretch() / gravity);
  }
  const double omega = SmallSwingFrequency(track, gravity), gamma = rate / 2;
  if (!(gamma < omega)) return Infinite;
  const double small = std::numbers::pi / std::sqrt(omega * omega - gamma * gamma);
  if (track.Shape == TTrackShape::Cycloid) return small;
  const double theta = std::min(amplitude / CircleRadius, std::numbers::pi / 2);
  return small * 2 * CompleteEllipticK(std::sin(theta / 2)) / std::numbers::pi;
}

}  // namespace cycloid
