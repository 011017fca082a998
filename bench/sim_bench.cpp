// Cost of the simulation: one step of the four balls, and a whole run as the trace tool makes it.
#include <benchmark/benchmark.h>

#include "ballset.h"
#include "qtcanvas.h"
#include "run.h"
#include "sweep.h"

namespace cycloid {
namespace {

void BM_Run300Steps(benchmark::State& state) {
  SettleVectorState();
  for (auto _ : state) {
    double sum = 0;
    RunSteps({}, 0.03, 300, [&](long long, const TBallSet& balls) { sum += balls.Masses()[3].X; });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Run300Steps);

// One tick's work on each track, on balls that are running it (the costliest part of a run):
// they are put back at their starts before they reach the lowest point. The track is a value
// passed down, not a call through a table.
void BM_StepFourBalls(benchmark::State& state) {
  SettleVectorState();
  TScenario scenario;
  scenario.Track = TTrack{static_cast<TTrackShape>(state.range(0))};
  TBallSet balls([] { return 0.0; }, scenario);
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
  state.SetLabel(scenario.Track.Name());
}
BENCHMARK(BM_StepFourBalls)->DenseRange(0, 2);

// One step of four balls swinging on each track's whole arch, over its whole swing (the passes
// through the lowest point, where the swing does more, included).
void BM_SwingFourBalls(benchmark::State& state) {
  SettleVectorState();
  TScenario scenario;
  scenario.Track = TTrack{static_cast<TTrackShape>(state.range(0))};
  scenario.Swing = true;
  TBallSet balls([] { return 0.0; }, scenario);
  balls.CreateBalls();
  int step = 0;
  for (auto _ : state) {
    if (++step == 1000) {
      balls.Restart();
      step = 0;
    }
    balls.Step(0.03);
    benchmark::DoNotOptimize(balls.Masses().data());
  }
  state.SetLabel(scenario.Track.Name());
}
BENCHMARK(BM_SwingFourBalls)->DenseRange(0, 2);

// The isochrony sweep on the cycloid (100 start depths, dt 0.0005, undamped) on 1 thread and on
// every core.
void BM_Sweep(benchmark::State& state) {
  SettleVectorState();
  const TSweep sweep{TTrack{}, 0.0005, 20'000, Gravity, 1.0};
  const std::vector<double> starts = EvenDepths(0, LowestDepth, 100);
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ArrivalSteps(sweep, starts, threads));
  state.SetLabel(threads == 0 ? "every core" : std::to_string(threads) + " thread");
}
BENCHMARK(BM_Sweep)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cycloid
