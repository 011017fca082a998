// Prints every state of a few runs, each number to all 17 digits, so that two builds of the
// simulation (native and WebAssembly) can be compared value by value.
#include <cstdio>

#include "run.h"

using namespace cycloid;

int main() {
  struct TRunCase {
    double Dt;
    long long Steps;
    double Damping;
  };
  const TRunCase runs[] = {
      {0.03, 400, Damping}, {0.016, 600, Damping}, {0.05, 2000, Damping}, {0.0005, 4000, 1.0}};
  for (const TRunCase& run : runs) {
    TScenario scenario;
    scenario.Damping = run.Damping;
    RunSteps(scenario, run.Dt, run.Steps, [&](long long step, const TBallSet& balls) {
      for (const TMass& m : balls.Masses()) {
        std::printf("%g %lld %.17g %.17g %.17g %.17g %.17g %d\n", run.Dt, step, m.Y, m.X, m.VY,
                    m.VX, m.AY, m.OnTrack ? 1 : 0);
      }
    });
  }
  return 0;
}
