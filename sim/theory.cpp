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

constexpr double Lowest = 2 * TrackRadius;
constexpr double Infinite = std::numeric_limits<double>::infinity();

// The incline's length per metre of depth, and the sine of its angle.
double InclineStretch() { return std::sqrt(1 + InclineSlope * InclineSlope); }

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

double ArcLength(const TTrack& track, double y) {
  const double height = Lowest - y;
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
  const double cosine = std::clamp(1 - (2 * TrackRadius - y) / CircleRadius, -1.0, 1.0);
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
  return std::max(Lowest - height, 0.0);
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
    const auto covered = [&](double t) {
      const double kt = rate * t;
      if (kt < 1e-3) return along * t * t * (0.5 - kt / 6 + kt * kt / 24 - kt * kt * kt / 120);
      return along * (t + std::expm1(-kt) / rate) / rate;
    };
    double low = 0, high = s0 * rate / along + 1 / rate + track.DescentTime(startDepth, gravity);
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
      const double middle = (low + high) / 2;
      (covered(middle) >= s0 ? high : low) = middle;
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
  std::vector<double> passes;
  const double s0 = ArcLength(track, startDepth);
  if (!(gravity > 0) || !(s0 > 0)) return passes;
  if (track.Shape != TTrackShape::Incline) {
    const double omega = SmallSwingFrequency(track, gravity);
    if (!(rate / 2 < omega)) return passes;
  }
  if (track.Shape == TTrackShape::Cycloid) {
    const double first = *SmallSwingTime(track, gravity, rate);
    const double half = HalfPeriod(track, s0, gravity, rate);
    for (long long n = 0; first + static_cast<double>(n) * half <= until && n < 1'000'000; ++n)
      passes.push_back(first + static_cast<double>(n) * half);
    return passes;
  }
  namespace odeint = boost::numeric::odeint;
  const auto system = [&](const TState& x, TState& dxdt, double) {
    dxdt[0] = x[1];
    dxdt[1] = -gravity * Rise(track, x[0]) - rate * x[1];
  };
  auto stepper = odeint::make_dense_output(TheoryTolerance, TheoryTolerance,
                                           odeint::runge_kutta_dopri5<TState>());
  stepper.initialize(TState{s0, 0}, 0, 1e-3);
  TState x{};
  // A bound on the work however long the swing is asked for.
  for (int step = 0; step < 1'000'000 && stepper.current_time() < until; ++step) {
    const double before = stepper.current_state()[0];
    const auto [from, to] = stepper.do_step(system);
    const double after = stepper.current_state()[0];
    if ((before > 0) == (after > 0)) continue;
    double low = from, high = to;
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
      const double middle = (low + high) / 2;
      stepper.calc_state(middle, x);
      ((x[0] > 0) == (before > 0) ? low : high) = middle;
    }
    if (high > until) break;
    passes.push_back(high);
  }
  return passes;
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
