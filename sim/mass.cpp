// Ball motion: gravity, damping, track guidance, floor and wall, move, contact.
#include "mass.h"

#include <cmath>

#include "track.h"

namespace cycloid {

void TMass::Advance(double dt, double damping, const TTrack& track) {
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

}  // namespace cycloid
