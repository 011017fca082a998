// cycloid-trace: runs the four balls headless and prints the run as CSV or as a summary, and
// draws the scene or a chart of the run.
#include <cstdio>
#include <optional>

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include "options.h"
#include "plot.h"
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

// A PNG file asked for by an option. It is opened before the run, so that a bad path is
// reported before any work, and replaces the file's old contents only once it is all written.
class TPictureFile {
 public:
  TPictureFile(const std::string& option, const std::string& path)
      : m_option(option), m_path(path), m_file(QString::fromStdString(path)) {}

  bool Open() { return m_file.open(QIODevice::WriteOnly); }
  bool Write(const QImage& image) { return image.save(&m_file, "PNG") && m_file.commit(); }
  std::string Error() const {
    return "cannot write " + m_option + " file '" + m_path +
           "': " + m_file.errorString().toStdString();
  }

 private:
  std::string m_option;
  std::string m_path;
  QSaveFile m_file;
};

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

  std::optional<TPictureFile> frameFile, plotFile;
  if (!options.FramePath.empty()) frameFile.emplace("--frame", options.FramePath);
  if (!options.PlotPath.empty()) plotFile.emplace("--plot", options.PlotPath);
  for (auto* file : {&frameFile, &plotFile}) {
    if (*file && !(*file)->Open()) return Fail(2, (*file)->Error());
  }

  QImage frame;
  TEventRecorder recorder;
  std::optional<TPlotRecorder> plotRecorder;
  if (plotFile) plotRecorder.emplace(options.Dt, options.Steps);
  try {
    std::optional<TCsvWriter> csv;
    if (options.WritesCsv()) csv.emplace(stdout, options.Dt);
    RunSteps(options.Scenario, options.Dt, options.Steps,
             [&](long long step, const TBallSet& balls) {
               if (csv) csv->Write(step, balls);
               recorder.Observe(step, balls);
               if (plotRecorder) plotRecorder->Observe(step, balls);
               if (frameFile && step == options.FrameStep) {
                 frame = RenderScene(balls, FrameSize);
                 SettleVectorState();
               }
             });
  } catch (const RunError& error) {
    std::fflush(stdout);
    return Fail(1, error.what());
  }
  if (options.Summary) std::fputs(FormatSummary(options, recorder.Events()).c_str(), stdout);

  if (frameFile && !frameFile->Write(frame)) return Fail(2, frameFile->Error());
  if (plotFile) {
    const QImage chart = RenderPlot(*plotRecorder, recorder.Events(), options,
                                    QSize(options.PlotWidth, options.PlotHeight));
    if (!plotFile->Write(chart)) return Fail(2, plotFile->Error());
  }
  if (std::fflush(stdout) != 0) return Fail(1, "could not write the output");
  return 0;
}
