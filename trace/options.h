// Command line of cycloid-trace.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QStringList>

#include "ballset.h"

namespace cycloid {

struct TTraceOptions {
  double Dt = 0.03;         ///< step length, seconds
  long long Steps = 300;    ///< steps after the restart
  TScenario Scenario;       ///< start depths, gravity and damping
  bool Summary = false;     ///< a readable table instead of the CSV trace
  std::string FramePath;    ///< where to write a picture of the scene; empty for none
  long long FrameStep = 0;  ///< the step the picture shows, 0 to Steps
  std::string PlotPath;     ///< where to write the chart of the run; empty for none
  int PlotWidth = 1200;     ///< pixels
  int PlotHeight = 800;     ///< pixels

  /// The CSV trace is the default output when no picture is asked for.
  bool WritesCsv() const { return !Summary && FramePath.empty() && PlotPath.empty(); }
};

/// What the command line asks for: a run, or a text to print and an exit status.
struct TParsed {
  std::optional<TTraceOptions> Options;  ///< set when a run is asked for
  std::string Output;                    ///< --help or --version text, for stdout
  std::string Error;                     ///< one line for stderr; exit status 2
};

TParsed ParseTraceArguments(const QStringList& arguments);

}  // namespace cycloid
