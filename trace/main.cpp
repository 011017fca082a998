// cycloid-trace: runs the four balls headless and prints the run as CSV or as a summary.
#include <cstdio>
#include <optional>

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include "options.h"
#include "qtcanvas.h"
#include "report.h"
#include "run.h"

using namespace cycloid;

namespace {

// The window's client area.
constexpr QSize FrameSize(781, 626);

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "cycloid-trace: %s\n", message.c_str());
  return status;
}

// Qt's own notes (such as a missing runtime folder on a headless machine) would mix with the
// tool's one-line messages on stderr; only its critical messages are let through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "cycloid-trace: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are drawn off-screen: no display is needed, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication application(argc, argv);
  QGuiApplication::setApplicationName("cycloid-trace");
  SettleVectorState();

  const TParsed parsed = ParseTraceArguments(QCoreApplication::arguments());
  if (!parsed.Error.empty()) return Fail(2, parsed.Error);
  if (!parsed.Options) {
    std::fputs(parsed.Output.c_str(), stdout);
    return 0;
  }
  const TTraceOptions& options = *parsed.Options;

  // Open the picture's file first, so that a bad path is reported before any work; it only
  // replaces the file's old contents once the whole picture is written.
  std::optional<QSaveFile> frameFile;
  if (!options.FramePath.empty()) {
    frameFile.emplace(QString::fromStdString(options.FramePath));
    if (!frameFile->open(QIODevice::WriteOnly)) {
      return Fail(2, "cannot write --frame file '" + options.FramePath +
                         "': " + frameFile->errorString().toStdString());
    }
  }

  QImage frame;
  try {
    TEventRecorder recorder;
    std::optional<TCsvWriter> csv;
    if (options.WritesCsv()) csv.emplace(stdout, options.Dt);
    RunSteps(options.Scenario, options.Dt, options.Steps,
             [&](long long step, const TBallSet& balls) {
               if (csv) csv->Write(step, balls);
               if (options.Summary) recorder.Observe(step, balls);
               if (frameFile && step == options.FrameStep) {
                 frame = RenderScene(balls, FrameSize);
                 SettleVectorState();
               }
             });
    if (options.Summary) std::fputs(FormatSummary(options, recorder.Events()).c_str(), stdout);
  } catch (const RunError& error) {
    std::fflush(stdout);
    return Fail(1, error.what());
  }

  if (frameFile && !(frame.save(&*frameFile, "PNG") && frameFile->commit())) {
    return Fail(2, "cannot write --frame file '" + options.FramePath +
                       "': " + frameFile->errorString().toStdString());
  }
  if (std::fflush(stdout) != 0) return Fail(1, "could not write the output");
  return 0;
}
