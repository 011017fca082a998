// The figures of the sweep chart cycloid-trace draws for its arguments, as JSON on standard
// output: what the lab's test holds the page's sweep charts to.
//   cycloid-sweep-figures --sweep N [OPTION]...
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "sweep.h"
#include "sweepfigures.h"

int main(int argc, char** argv) {
  using namespace cycloid;
  const TParsed parsed = ParseTraceArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Options || parsed.Options->Sweep == 0) {
    std::fprintf(stderr, "cycloid-sweep-figures: %s\n",
                 parsed.Error.empty() ? "a sweep is needed: --sweep N" : parsed.Error.c_str());
    return 2;
  }
  const TTraceOptions& options = *parsed.Options;
  const std::vector<double> starts = EvenDepths(options.SweepFrom, options.SweepTo, options.Sweep);
  std::vector<TSweepResult> sweeps;
  for (const TTrack& track : options.Tracks) {
    const TSweep sweep{track, options.Dt, options.Steps, options.Scenario.Gravity,
                       options.Scenario.Damping};
    sweeps.push_back({track, ArrivalSteps(sweep, starts)});
  }
  const std::string json = SweepFiguresJson(
      SweepFigures(options, options.SweepAxis, options.SweepFrom, options.SweepTo, starts, sweeps));
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
