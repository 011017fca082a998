// Command line of cycloid-trace, read byte for byte: Qt never sees it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment.h"
#include "quote.h"
#include "sweepfigures.h"

namespace cycloid {

/// Where a picture goes and in which image format.
struct TPictureTarget {
  std::string Path;    ///< as the system gave it, byte for byte; "-" is standard output
  std::string Format;  ///< the format its suffix names: "png", "jpg", "bmp" or "gif"

  bool IsStandardOutput() const { return Path == "-"; }
};

/// What a run's chart shows: depth and energy, or arc length against the theory.
enum class TPlotKind { Depth, Arc, Period };
/// How a movie's frames look: as the window, or with what a lesson needs beside the scene.
enum class TMovieStyle { Window, Lesson };

/// The experiment's set-up (the step, the run's length, the scenario, the damping as given, the
/// tracks and the sweep) and what the tool makes of it.
struct TTraceOptions : TExperiment {
  bool Summary = false;                 ///< a readable table instead of the CSV trace
  std::optional<TPictureTarget> Frame;  ///< a picture of the scene
  long long FrameStep = 0;              ///< the step the picture shows, 0 to Steps
  int FrameScale = 1;                   ///< device pixels per pixel of the picture, 1 to 4
  std::optional<TPictureTarget> Plot;   ///< a chart of the run, or of the sweep
  int PlotWidth = 1200;                 ///< pixels
  int PlotHeight = 800;                 ///< pixels
  TPlotKind PlotKind = TPlotKind::Depth;
  std::optional<TPictureTarget> Movie;  ///< an animated GIF of the run
  long long MovieEvery = 1;             ///< the movie shows every this many steps
  double MovieSpeed = 1;                ///< times real speed, 0.05 to 4
  double MovieHold = 0;                 ///< seconds the first arrival's frame is held longer
  TMovieStyle MovieStyle = TMovieStyle::Window;

  /// The CSV trace is the default output when nothing else is asked for.
  bool WritesCsv() const { return !Summary && !Frame && !Plot && !Movie; }
};

/// Most frames a movie may have.
inline constexpr long long MaxMovieFrames = 20'000;

/// What the command line asks for: a run, or a text to print, or a usage error.
struct TParsed {
  std::optional<TTraceOptions> Options;  ///< set when a run is asked for
  std::string Output;                    ///< --help or --version text, for standard output
  std::string Error;                     ///< one line for standard error; exit status 2
};

/// Reads the arguments that follow the program's name.
TParsed ParseTraceArguments(const std::vector<std::string>& arguments);

/// The program's version, as --version prints it.
extern const char* const TraceVersion;

}  // namespace cycloid
