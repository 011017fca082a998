// One ball: position, velocity and acceleration in track units, and its motion through a step.
#pragma once

#include <limits>

#include "color.h"
#include "track.h"

namespace cycloid {

/// Velocity factor applied once per step, whatever the step length.
inline constexpr double Damping = 0.99;
/// Factor applied to the velocity component that hits the floor or the wall.
inline constexpr double Bounce = -0.6;
/// Depth of the floor, track units.
inline constexpr double FloorY = 12.5;
/// Horizontal position of the wall on the right, track units.
inline constexpr double WallX = 17;
/// A floor bounce leaving less depth speed than this (units/s) ends the fall.
inline constexpr double RestSpeed = 1;
/// Acceleration a restart gives every ball along the depth axis, units/s^2.
inline constexpr double Gravity = 9.81;

class TMass {
 public:
  double Y = 0;          ///< depth of the centre, track units, growing downward
  double X = 0;          ///< horizontal position of the centre, track units, growing rightward
  double VY = 0;         ///< depth velocity, units/s
  double VX = 0;         ///< horizontal velocity, units/s
  double AY = 0;         ///< depth acceleration, units/s^2; 0 once the fall has ended
  double AX = 0;         ///< horizontal acceleration, units/s^2; always 0
  bool OnTrack = false;  ///< the next step turns the velocity along the track
  TColor Color = 0;      ///< used only for drawing
  /// The most energy per kg a swing may give the ball, J/kg as EnergyPerKg counts it: a restart
  /// sets its start's, and each swing step's damping takes its share; unbounded until a restart.
  double EnergyBound = std::numeric_limits<double>::infinity();

  /// Moves the ball through one step of dt seconds (0 <= dt < 60) along `track`; the velocity is
  /// multiplied by `damping` once.
  void Advance(double dt, double damping = Damping, const TTrack& track = {});

  /// The same step on `track` continued past its lowest point by its mirror image, the whole
  /// arch: the ball swings back and forth instead of leaving the track. On each half the same
  /// velocity update, damping, guidance along the tangent and putting back onto the curve as
  /// Advance; through the lowest point the ball goes on along the other half's tangent with its
  /// speed, and at an end of the arch it turns back. No floor or wall: the arch holds the ball.
  /// Where a step would leave the arch (below its lowest point, or beyond an end) and is put
  /// back onto the curve, the ball keeps its speed only as far as EnergyBound allows there, so
  /// that no step, however long, gives it more energy than it started with.
  void Swing(double dt, double damping, const TTrack& track);

 private:
  /// A step's change of the velocity, shared by both: gravity, the damping and the guidance.
  void Accelerate(double dt, double damping, const TTrack& track);
  /// The most speed EnergyBound leaves the ball at depth `y`, units/s.
  double SpeedAllowed(double y) const;
  /// The least depth EnergyBound lets the ball rise to, inside the arch: just below its end
  /// where the bound reaches that high, track units.
  double HighestDepth() const;
};

/// A ball's energy per kg, J/kg (track units are metres).
struct TEnergy {
  double Kinetic;    ///< half the square of the speed
  double Potential;  ///< g times the height above the track's lowest point: below it, negative
  double Total() const { return Kinetic + Potential; }
};

/// `mass`'s energy per kg under `gravity`: measured from the track's lowest point, the potential
/// is never negative on the track, and the total falls only as damping and bounces take it.
inline TEnergy EnergyPerKg(const TMass& mass, double gravity) {
  return {0.5 * (mass.VY * mass.VY + mass.VX * mass.VX), gravity * (LowestDepth - mass.Y)};
}

}  // namespace cycloid
