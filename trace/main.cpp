// cycloid-trace: runs the four balls headless and prints the run as CSV or as a summary, and
// draws the scene or a chart of the run.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <optional>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "csv.h"
#include "movie.h"
#include "options.h"
#include "output.h"
#include "plot.h"
#include "progress.h"
#include "qtcanvas.h"
#include "report.h"
#include "run.h"
#include "sweep.h"

using namespace cycloid;

namespace {

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "cycloid-trace: %s\n", message.c_str());
  return status;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "cycloid-trace: %s\nTry 'cycloid-trace --help' for more information.\n",
               message.c_str());
  return 2;
}

// Qt's own notes (such as a missing runtime folder on a headless machine) would mix with the
// tool's one-line messages on stderr; only its critical messages are let through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "cycloid-trace: %s\n", message.toLocal8Bit().constData());
  }
}

std::string Encode(const QImage& image, const std::string& format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format.c_str());
  return bytes.toStdString();
}

// The four balls from a restart: the CSV trace as it goes, or the summary, pictures, chart and
// movie for the outputs. Returns the exit status.
int Run(const TTraceOptions& options, TOutputSet& outputs) {
  QImage frame;
  TEventRecorder recorder;
  std::optional<TPlotRecorder> plotRecorder;
  if (options.Plot) plotRecorder.emplace(options.Dt, options.Steps);
  std::optional<TMovieRecorder> movie;
  if (options.Movie) movie.emplace(options);
  std::optional<TCsvWriter> csv;
  if (options.WritesCsv()) csv.emplace(options.Dt);
  long long lastStep = 0;
  // A swing's summary and its periods' chart take a run on each track.
  const bool periods = options.Plot && options.PlotKind == TPlotKind::Period;
  std::optional<std::vector<TSwingRun>> swings;
  // Rows of CSV on the same terminal would break the line up: then it stays away.
  TProgress progress(movie ? "filming the run" : "running", csv && isatty(STDOUT_FILENO) == 1);
  try {
    if (options.Scenario.Swing && (options.Summary || periods)) swings = SwingRuns(options);
    // Only those take several tracks; the one run is for the rest.
    if (options.Tracks.size() == 1)
      RunSteps(
          options.Scenario, options.Dt, options.Steps, [&](long long step, const TBallSet& balls) {
            lastStep = step;
            progress.Update(step, options.Steps);
            if (csv) csv->Write(step, balls);
            recorder.Observe(step, balls);
            if (plotRecorder) plotRecorder->Observe(step, balls);
            if (movie) movie->Observe(step, {&balls});
            if (options.Frame && step == options.FrameStep) {
              frame = RenderScene(balls, SceneGeometry(options.Scenario.Swing), options.FrameScale);
              SettleVectorState();
            }
          });
    if (csv) csv->Flush();
    progress.Clear();
  } catch (const RunError& error) {
    progress.Clear();
    // The rows of the steps before the error stay: they are what the run did.
    try {
      if (csv) csv->Flush();
    } catch (const TWriteError&) {
    }
    return Fail(1, error.what());
  } catch (const TWriteError& error) {
    progress.Clear();
    return Fail(1, std::string(error.what()) + "; the run stopped at step " +
                       std::to_string(lastStep) + " of " + std::to_string(options.Steps));
  }

  if (options.Summary) {
    outputs.SetContents("--summary", swings ? FormatSwingSummary(options, *swings)
                                            : FormatSummary(options, recorder.Events()));
  }
  if (options.Frame) outputs.SetContents("--frame", Encode(frame, options.Frame->Format));
  if (options.Plot) {
    const QSize size(options.PlotWidth, options.PlotHeight);
    const QImage chart = periods
                             ? RenderPeriodPlot(options, *swings, size).Image
                             : RenderPlot(*plotRecorder, recorder.Events(), options, size).Image;
    outputs.SetContents("--plot", Encode(chart, options.Plot->Format));
  }
  if (movie) outputs.SetContents("--movie", movie->Finish());
  return 0;
}

// The race of a lesson movie: the same start depths on each track, on one clock.
int FilmRace(const TTraceOptions& options, TOutputSet& outputs) {
  std::vector<std::unique_ptr<TBallSet>> sets;
  std::vector<const TBallSet*> shown;
  for (const TTrack& track : options.Tracks) {
    sets.push_back(std::make_unique<TBallSet>([] { return TDateTime{0}; }, options.On(track)));
    sets.back()->CreateBalls();
    shown.push_back(sets.back().get());
  }
  TMovieRecorder movie(options);
  TProgress progress("filming the race");
  movie.Observe(0, shown);
  for (long long step = 1; step <= options.Steps; ++step) {
    for (const auto& set : sets) {
      try {
        set->Step(options.Dt);
      } catch (const FloatingPointError& error) {
        progress.Clear();
        return Fail(1, RunError(step, error).what());
      }
    }
    movie.Observe(step, shown);
    progress.Update(step, options.Steps);
  }
  progress.Clear();
  outputs.SetContents("--movie", movie.Finish());
  return 0;
}

// One ball at a time from each start depth, on each track: the CSV of arrivals, or the summary
// and the chart. Returns the exit status.
int Sweep(const TTraceOptions& options, TOutputSet& outputs) {
  const std::vector<double> starts = EvenDepths(options.SweepFrom, options.SweepTo, options.Sweep);
  std::vector<TSweepResult> sweeps;
  TProgress progress("sweeping");
  try {
    const auto total = static_cast<long long>(starts.size() * options.Tracks.size());
    for (const TTrack& track : options.Tracks) {
      const TSweep sweep{track, options.Dt, options.Steps, options.Scenario.Gravity,
                         options.Scenario.Damping};
      progress.Rename(std::string("sweeping the ") + track.Name());
      const auto before = static_cast<long long>(sweeps.size() * starts.size());
      sweeps.push_back({track, ArrivalSteps(sweep, starts, 0, [&](std::size_t done) {
                          progress.Update(before + static_cast<long long>(done), total);
                        })});
    }
    progress.Clear();
  } catch (const SweepError& error) {
    progress.Clear();
    return Fail(1, error.what());
  }
  if (options.WritesCsv()) {
    try {
      WriteStandardOutput(FormatSweepCsv(options.Dt, starts, sweeps));
    } catch (const TWriteError& error) {
      return Fail(1, error.what());
    }
  }
  if (options.Summary)
    outputs.SetContents("--summary", FormatSweepSummary(options, starts, sweeps));
  if (options.Plot) {
    const QImage chart =
        RenderSweepPlot(options, starts, sweeps, QSize(options.PlotWidth, options.PlotHeight))
            .Image;
    outputs.SetContents("--plot", Encode(chart, options.Plot->Format));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  // A file size limit fails the write, which is reported, instead of ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveStagedFilesOnSignals();

  // The command line is the tool's own: Qt gets the program's name only, and always draws
  // off-screen, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  char programName[] = "cycloid-trace";
  char* qtArguments[] = {programName, nullptr};
  int qtArgumentCount = 1;
  QGuiApplication application(qtArgumentCount, qtArguments);
  // Qt took the user's locale; numbers are written and read with a decimal point regardless.
  std::setlocale(LC_NUMERIC, "C");
  SettleVectorState();

  const TParsed parsed =
      ParseTraceArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (!parsed.Error.empty()) return UsageError(parsed.Error);
  if (!parsed.Options) {
    try {
      WriteStandardOutput(parsed.Output);
    } catch (const TWriteError& error) {
      return Fail(1, error.what());
    }
    return 0;
  }
  const TTraceOptions& options = *parsed.Options;

  // Every output is checked before the run, so that a bad path costs no work.
  TOutputSet outputs;
  if (options.Summary) outputs.Add("--summary", {"-", ""});
  for (const auto& [option, target] :
       {std::pair{"--frame", &options.Frame}, std::pair{"--plot", &options.Plot},
        std::pair{"--movie", &options.Movie}}) {
    if (!*target) continue;
    if (const std::string error = outputs.Add(option, **target); !error.empty())
      return Fail(2, error);
  }
  if (const std::string clash = outputs.Clash(); !clash.empty()) return UsageError(clash);

  const int status = options.Sweep > 0                            ? Sweep(options, outputs)
                     : options.Tracks.size() > 1 && options.Movie ? FilmRace(options, outputs)
                                                                  : Run(options, outputs);
  if (status != 0) return status;
  try {
    outputs.Commit();
  } catch (const TWriteError& error) {
    return Fail(1, error.what());
  }
  return 0;
}
