// Ball motion: gravity, damping, track guidance, floor and wall, move, contact.
#include "mass.h"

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

void TMass::Swing(double dt, double damping, const TTrack& track) {
  // The right half is the left half mirrored about the lowest point: the step is worked out in
  // the left half's picture and mirrored back.
  const double lowest = track.LowestX();
  bool mirrored = X > lowest;
  if (mirrored) {
    X = 2 * lowest - X;
    VX = -VX;
  }

  Accelerate(dt, damping, track);
  Y = Y + VY * dt;
  X = X + VX * dt;

  if (X > lowest) {
    // Through the lowest point: now on the other half.
    X = 2 * lowest - X;
    VX = -VX;
    mirrored = !mirrored;
  }
  if (Y >= 2 * TrackRadius || X >= lowest) {
    // At the bottom the curve is put back under the ball, not beside it (there it runs level),
    // and the ball goes on along it with its speed: away from the lowest point where it moves
    // left in this picture, towards it otherwise.
    Y = track.DepthAtX(X);
    const double ty = track.TangentY(Y);
    const double tx = track.TangentX(Y);
    const double speed = std::sqrt(VY * VY + VX * VX);
    const double p = VX < 0 ? -speed : speed;
    VY = ty * p;
    VX = tx * p;
    X = track.X(Y);
    OnTrack = true;
  } else if (Y <= 0) {
    // Beyond the top end of the arch: back to the end, turned round.
    Y = std::nextafter(0.0, 1.0);
    X = track.X(Y);
    VY = -VY;
    VX = -VX;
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
