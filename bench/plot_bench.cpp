// Cost of the run's chart: a quiet run, and wild ones whose curves cross themselves thousands of
// times, at the default size and at the largest.
#include <QSize>

#include <benchmark/benchmark.h>

#include "plot.h"
#include "qtcanvas.h"

namespace cycloid {
namespace {

struct TPlotCase {
  double Dt;
  long long Steps;
  double Gravity;
};

const TPlotCase PlotCases[] = {
    {0.03, 300, 9.81},          // the default run
    {1, 20'000, 9.81},          // long steps: the balls fly far and bounce for ever
    {59.999, 1'000'000, 1000},  // the wildest the tool allows, a million steps
};

void BM_Plot(benchmark::State& state) {
  const TPlotCase& c = PlotCases[state.range(0)];
  const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  TTraceOptions options;
  options.Dt = c.Dt;
  options.Steps = c.Steps;
  options.Scenario.Gravity = c.Gravity;
  TPlotRecorder recorder(c.Dt, c.Steps);
  TEventRecorder events;
  RunSteps(options.Scenario, c.Dt, c.Steps, [&](long long step, const TBallSet& balls) {
    recorder.Observe(step, balls);
    events.Observe(step, balls);
  });
  for (auto _ : state)
    benchmark::DoNotOptimize(RenderPlot(recorder, events.Events(), options, size).Image);
  SettleVectorState();
  state.SetLabel(QString("dt %1, %2 steps, %3x%4")
                     .arg(c.Dt)
                     .arg(c.Steps)
                     .arg(size.width())
                     .arg(size.height())
                     .toStdString());
}
BENCHMARK(BM_Plot)
    ->Args({0, 1200, 800})
    ->Args({0, 8000, 8000})
    ->Args({1, 1200, 800})
    ->Args({2, 1200, 800})
    ->Args({1, 8000, 8000})
    ->Args({2, 8000, 8000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace cycloid
