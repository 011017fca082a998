// The theory a run is compared with: the continuous motion along each track, with the run's
// gravity and damping.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "track.h"

namespace cycloid {

/// How precisely TimeToBottom integrates where it has no closed form: the relative and absolute
/// error allowed per step of the integrator (seconds and metres).
inline constexpr double TheoryTolerance = 1e-12;
/// The same for a chart's curve through hundreds of start depths: far below what a pixel shows,
/// and a quarter of the steps.
inline constexpr double ChartTolerance = 1e-9;

/// The velocity factor per step of `dt` seconds for a damping rate of `rate` per second.
double FactorFromRate(double rate, double dt);

/// Damping as a rate per second: a velocity factor `factor` per step of `dt` seconds is
/// K = -ln(factor) / dt, in 1/s; 0 for a factor of 1 or a step of no time.
double DampingRate(double factor, double dt);

/// The undamped cycloid's time from any depth to the lowest point, pi sqrt(r / g), seconds:
/// what the sweep's relative figure measures against. Infinite without gravity.
double ReferenceTime(double gravity);

/// The arc length along `track` from its lowest point up to depth `y` (0 to 7), metres (track
/// units): the amplitude of a ball released there. 14 from the cycloid's cusp.
double ArcLength(const TTrack& track, double y);

/// The circle as a pendulum: the angle from its lowest point, in degrees, of a release at depth `y`
/// (0 to 7) on it, 60 from depth 0, to a billionth of a degree; none on another track.
std::optional<double> ReleaseAngle(const TTrack& track, double y);

/// The angle, in degrees, by which `track`'s tangent at depth `y` (0 to 7) leans from the
/// horizontal: the angle from the vertical of a pendulum whose bob runs along the track (the
/// circle's string, or Huygens' string unwinding from the cheeks of the cycloid). 60 from the
/// circle's top, 90 from the cycloid's cusp, 0 at the lowest point; none on the incline, which
/// has no swing.
std::optional<double> SwingAngle(const TTrack& track, double y);

/// The time from rest to the lowest point of a swing too small to feel more than the track's
/// curvature there, in seconds, under `gravity` and the damping rate `rate`: the damped
/// oscillator's (pi - atan(wd / gamma)) / wd, undamped a quarter of the small-swing period. None
/// on the incline; infinite without gravity or at and beyond the critical damping.
std::optional<double> SmallSwingTime(const TTrack& track, double gravity, double rate);

/// A row of the pendulum's table as printed in textbooks: the release angle and the period
/// relative to the small-swing period, 2 K(sin(angle / 2)) / pi, to four decimals.
struct TPendulumTableRow {
  double Angle;  ///< degrees
  double Ratio;
};
inline constexpr std::array<TPendulumTableRow, 6> PendulumTable{
    {{10, 1.0019}, {20, 1.0077}, {30, 1.0174}, {40, 1.0313}, {50, 1.0498}, {60, 1.0732}}};

/// The depth on `track` at arc length `s` (metres, either side) from its lowest point: the
/// inverse of ArcLength, 0 to 7; 0 beyond the track's end.
double DepthAtArcLength(const TTrack& track, double s);

/// The continuous motion's time, in seconds, from rest at `startDepth` (0 to 7) to the lowest
/// point of `track`, under `gravity` (m/s^2) and a damping rate `rate` (1/s): along the track the
/// arc length s obeys s'' = -g dh/ds - K s'. On the cycloid that is s'' = -w^2 s - K s' with
/// w = pi / (2 T0), T0 = pi sqrt(r / g), whose first arrival from rest is
/// (pi - atan(wd / gamma)) / wd, gamma = K / 2, wd = sqrt(w^2 - gamma^2), from every depth; the
/// incline's distance has a closed form too, whose root is found by halving; the circle is
/// integrated (Dormand-Prince, to `tolerance` per step). Infinite where the ball never gets there:
/// no gravity, damping at or beyond the critical, or (so near it) not within a hundred undamped
/// descents.
double TimeToBottom(const TTrack& track, double startDepth, double gravity, double rate,
                    double tolerance = TheoryTolerance);

/// The arc length from the lowest point, in metres, of a ball released at rest at `startDepth`
/// on `track`, `time` seconds later, under the same motion as TimeToBottom (and past the lowest
/// point, up the other side as if the track went on); 0 past where TheoryArcLengths stops.
double TheoryArcLength(const TTrack& track, double startDepth, double gravity, double rate,
                       double time);

/// TheoryArcLength at each of `times` (seconds, in increasing order), from one integration. Where
/// the damping makes the motion stiff, the integration stops after a bounded number of steps:
/// then only the values up to there are given.
std::vector<double> TheoryArcLengths(const TTrack& track, double startDepth, double gravity,
                                     double rate, const std::vector<double>& times);

/// A swing on `track`'s whole arch (the track and its mirror image) from rest at `startDepth`:
/// the times, in seconds, at which the continuous motion passes the lowest point, up to `until`
/// seconds, as TSwingPasses works them out. None without gravity, from the lowest point, or at
/// and beyond the critical damping.
std::vector<double> TheoryPasses(const TTrack& track, double startDepth, double gravity,
                                 double rate, double until);

/// A swing's passes through the lowest point by the theory (TheoryPasses'), worked out as far as
/// they are asked for and kept, so that a caller following a run pays for each pass once and in
/// pieces of bounded work. On the cycloid the closed form, (pi - atan(wd / gamma)) / wd and then
/// every pi / wd; on the incline's V a constant pull a down each side, s'' = -a - K s' (mirrored
/// past the lowest point), solved in closed form a half at a time: up from the lowest point at
/// speed u for ln(1 + K u / a) / K to a rest at (u - a t) / K, and down again in the time whose
/// distance is that, one root; on the circle integrated (Dormand-Prince, to TheoryTolerance per
/// step). At most a million passes (the cycloid's and the incline's) or integrator steps.
class TSwingPasses {
 public:
  TSwingPasses(const TTrack& track, double startDepth, double gravity, double rate);
  ~TSwingPasses();
  TSwingPasses(TSwingPasses&&) noexcept;
  TSwingPasses& operator=(TSwingPasses&&) noexcept;

  /// Works out passes until `count` are known, no more will come, or `work` is spent (a unit
  /// each integrator step or pass of a closed form: a microsecond or so); the work spent.
  long long Extend(std::size_t count, long long work);
  /// Works out every pass up to `until` seconds (and perhaps a few beyond).
  void ExtendUntil(double until);
  /// The passes worked out, in seconds from the release, in increasing order.
  const std::vector<double>& Times() const { return m_times; }
  /// Whether no passes follow those worked out: the swing has none, or the bound is reached.
  bool Finished() const { return m_finished; }

 private:
  struct TIntegration;
  // One more pass, or (integrated) one more step; false once finished.
  bool Advance();

  TTrack m_track;
  double m_gravity, m_rate;
  std::vector<double> m_times;  // passes so far, s
  bool m_finished = false;
  double m_speed = 0;                           // the incline's: speed at the latest pass, m/s
  double m_half = 0;                            // the cycloid's time between passes, s
  std::unique_ptr<TIntegration> m_integration;  // the circle's motion as integrated so far
};

/// The time between two passes of a swing whose amplitude is `amplitude` (arc length, m) on
/// `track`'s arch, by the pendulum's theory for that amplitude: on the cycloid pi / wd whatever
/// the amplitude; on the circle the exact pendulum's 2 K(sin(theta / 2)) / pi times that, theta
/// the amplitude's angle; on the incline's V 2 sqrt(2 A / a) as if undamped. Infinite where
/// there is no swing.
double HalfPeriod(const TTrack& track, double amplitude, double gravity, double rate);

}  // namespace cycloid
