// Cost of the simulation: one step of the four balls, and a whole run as the trace tool makes it.
#include <benchmark/benchmark.h>

#include "ballset.h"
#include "qtcanvas.h"
#include "run.h"

namespace cycloid {
namespace {

// One tick's work, on balls that are running the track (the costliest part of a run): they are
// put back at their starts before they reach the lowest point.
void BM_StepFourBalls(benchmark::State& state) {
  SettleVectorState();  // after the paint benchmarks
  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  int step = 0;
  for (auto _ : state) {
    if (++step == 60) {
      balls.Restart();
      step = 0;
    }
    balls.Step(0.03);
    benchmark::DoNotOptimize(balls.Masses().data());
  }
}
BENCHMARK(BM_StepFourBalls);

void BM_Run300Steps(benchmark::State& state) {
  SettleVectorState();
  for (auto _ : state) {
    double sum = 0;
    RunSteps({}, 0.03, 300, [&](long long, const TBallSet& balls) { sum += balls.Masses()[3].X; });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Run300Steps);

}  // namespace
}  // namespace cycloid
