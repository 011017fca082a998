// Ball motion: gravity, damping, track guidance, floor and wall, move, contact.
#include "mass.h"

#include <algorithm>
#include <cmath>

#include "track.h"

namespace cycloid {

void TMass::Accelerate(double dt, double damping, const TTrack& track) {
  VY = VY + AY * dt;
  VX = VX + AX * dt;

  VY = VY * damping;
  VX = VX * damping;

  // Guidance uses the flag and the depth left by the previous step.
  if (OnTrack) {
    const double ty = track.TangentY(Y);
    const double tx = track.TangentX(Y);
    const double p = ty * VY + tx * VX;
    VY = ty * p;
    VX = tx * p;
  }
}

void TMass::Advance(double dt, double damping, const TTrack& track) {
  Accelerate(dt, damping, track);

  // Floor and wall look at the position before this step's move, so a ball may stand up to one
  // step's travel beyond them until the next step puts it back.
  if (Y > FloorY) {
    Y = FloorY;
    VY = Bounce * VY;
    if (std::abs(VY) < RestSpeed) {
      AY = 0;
      VY = 0;
    }
  }
  if (X > WallX) {
    X = WallX;
    VX = Bounce * VX;
  }

  Y = Y + VY * dt;
  X = X + VX * dt;

  // A ball left of the track at its depth has sunk into it: put it back on the curve. Past the
  // lowest point TrackX is 0, so the ball flies off.
  OnTrack = track.X(Y) > X;
  if (OnTrack) X = track.X(Y);
}

double TMass::SpeedAllowed(double y) const {
  // What the bound leaves over the height above the lowest point; AY is the gravity a restart
  // gave, which a swing keeps.
  const double kinetic = EnergyBound - AY * (LowestDepth - y);
  return std::sqrt(2 * std::max(kinetic, 0.0));
}

double TMass::HighestDepth() const {
  // Where the bound is all height; without gravity, or unbounded, anywhere on the arch.
  const double end = std::nextafter(0.0, 1.0);
  if (!(AY > 0)) return end;
  const double depth = LowestDepth - EnergyBound / AY;
  return std::clamp(depth, end, std::nextafter(LowestDepth, 0.0));
}

void TMass::Swing(double dt, double damping, const TTrack& track) {
  // The right half is the left half mirrored about the lowest point: the step is worked out in
  // the left half's picture and mirrored back.
  const double lowest = track.LowestX();
  bool mirrored = X > lowest;
  if (mirrored) {
    X = 2 * lowest - X;
    VX = -VX;
  }

  // What the damping takes of the energy the bound allows: 1 - damping^2 of the kinetic energy
  // of the velocity the step moves on (gravity's added, guided along the track), as the
  // continuous motion loses it. A step that is not put back falls less far for it, which gives
  // some of that back: counted so (and never as a gain), the bound stays above the energy of
  // every such step, which never gains energy itself, and bites only where a step is put back.
  double takenKinetic = 0, takenInPlace = 0;
  if (damping != 1) {
    double vy = VY + AY * dt, vx = VX + AX * dt;
    if (OnTrack) {
      const double ty = track.TangentY(Y), tx = track.TangentX(Y);
      const double along = ty * vy + tx * vx;
      vy = ty * along;
      vx = tx * along;
    }
    takenKinetic = 0.5 * (1 - damping * damping) * (vy * vy + vx * vx);
    takenInPlace = std::max(takenKinetic - (1 - damping) * AY * vy * dt, 0.0);
  }
  Accelerate(dt, damping, track);
  Y = Y + VY * dt;
  X = X + VX * dt;

  const bool crossed = X > lowest;
  if (crossed) {
    // Through the lowest point: now on the other half.
    X = 2 * lowest - X;
    VX = -VX;
    mirrored = !mirrored;
  }
  const bool atBottom = Y >= LowestDepth || X >= lowest;
  EnergyBound -= atBottom || Y <= 0 ? takenKinetic : takenInPlace;
  if (atBottom) {
    // At the bottom the curve is put back under the ball, not beside it (there it runs level),
    // and the ball goes on along it with its speed: away from the lowest point where it moves
    // left in this picture, towards it otherwise. A long step may end under a point of the
    // curve higher than the ball's energy reaches, or beyond the arch's end: it is cut where
    // its energy runs out, or at the end, and the ball keeps no more speed than its energy
    // allows there.
    const double highest = HighestDepth();
    if (!crossed && X <= 0) {
      // Fallen below the arch straight down from its end (where the cycloid's tangent stands
      // upright, a long step does so every time): put back beside the ball, at the lowest
      // point; under it, at the end, it would only fall through again.
      Y = std::nextafter(LowestDepth, 0.0);
    } else {
      // (Under a point higher than the energy reaches, the depth there need not be found.)
      Y = X <= track.X(highest) ? highest : std::max(track.DepthAtX(X), highest);
    }
    const double ty = track.TangentY(Y);
    const double tx = track.TangentX(Y);
    const double speed = std::min(std::sqrt(VY * VY + VX * VX), SpeedAllowed(Y));
    const double p = VX < 0 && speed > 0 ? -speed : speed;
    VY = ty * p;
    VX = tx * p;
    X = track.X(Y);
    OnTrack = true;
  } else if (Y <= 0) {
    // Beyond the top end of the arch: cut at the end, or where the ball's energy runs out below
    // it, and turned round with no more speed than the energy allows there.
    Y = HighestDepth();
    X = track.X(Y);
    const double speed = std::sqrt(VY * VY + VX * VX), allowed = SpeedAllowed(Y);
    const double turn = speed > allowed ? allowed / speed : 1.0;
    VY = turn > 0 ? -turn * VY : 0.0;
    VX = turn > 0 ? -turn * VX : 0.0;
    OnTrack = true;
  } else {
    OnTrack = track.X(Y) > X;
    if (OnTrack) X = track.X(Y);
  }

  if (mirrored) {
    X = 2 * lowest - X;
    VX = -VX;
  }
}

}  // namespace cycloid
