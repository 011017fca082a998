// cycloid-trace: runs the four balls headless and prints the run as CSV or as a summary.
#include <cstdio>

#include <QCoreApplication>

#include "options.h"
#include "report.h"
#include "run.h"

using namespace cycloid;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName("cycloid-trace");
  const TParsed parsed = ParseTraceArguments(QCoreApplication::arguments());
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "cycloid-trace: %s\n", parsed.Error.c_str());
    return 2;
  }
  if (!parsed.Options) {
    std::fputs(parsed.Output.c_str(), stdout);
    return 0;
  }
  const TTraceOptions& options = *parsed.Options;

  try {
    if (options.Summary) {
      TEventRecorder recorder;
      RunSteps(options.Scenario, options.Dt, options.Steps,
               [&](long long step, const TBallSet& balls) { recorder.Observe(step, balls); });
      std::fputs(FormatSummary(options, recorder.Events()).c_str(), stdout);
    } else {
      TCsvWriter csv(stdout, options.Dt);
      RunSteps(options.Scenario, options.Dt, options.Steps,
               [&](long long step, const TBallSet& balls) { csv.Write(step, balls); });
    }
  } catch (const RunError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "cycloid-trace: %s\n", error.what());
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "cycloid-trace: could not write the output\n");
    return 1;
  }
  return 0;
}
