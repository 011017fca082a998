// Tests of where cycloid-trace writes: failed writes, special files, all outputs or none, and
// the picture formats.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qtcanvas.h"
#include "traceprocess.h"

namespace cycloid {
namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsFifo(const QString& path) {
  struct stat status {};
  return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The picture --frame writes at step 0.
QImage StartFrame() {
  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  return RenderScene(balls, QSize(781, 626));
}

QImage Decoded(const QByteArray& bytes, const char* expectedFormat) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  EXPECT_EQ(reader.format(), expectedFormat);
  return reader.read();
}

TEST(TraceWrites, AFailedWriteIsReported) {
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"\"$T\" --steps 100000 > /dev/full", "No space left on device"},
      {"\"$T\" --steps 100000 >&-", "Bad file descriptor"},
      {"\"$T\" --summary > /dev/full", "No space left on device"},
      {"\"$T\" --summary >&-", "Bad file descriptor"},
      {"\"$T\" --frame - > /dev/full", "No space left on device"},
      {"\"$T\" --help > /dev/full", "No space left on device"},
      {"\"$T\" --help >&-", "Bad file descriptor"},
      {"\"$T\" --version > /dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const TTraceResult r = RunTraceScript(c.script);
    EXPECT_EQ(r.Status, 1);
    const std::vector<std::string> lines = Lines(r.Err);
    ASSERT_EQ(lines.size(), 1u) << r.Err;
    EXPECT_EQ(lines[0].rfind(
                  std::string("cycloid-trace: write error on standard output: ") + c.reason, 0),
              0u)
        << r.Err;
  }
}

// The step a write error stopped the run at, from its message.
long long StoppedAt(const std::string& message) {
  const std::size_t at = message.find("the run stopped at step ");
  return at == std::string::npos ? -1 : std::stoll(message.substr(at + 24));
}

TEST(TraceWrites, AFailedWriteStopsTheRunAtOnce) {
  const TTraceResult full = RunTraceScript("\"$T\" --steps 10000000 > /dev/full");
  EXPECT_EQ(full.Status, 1);
  EXPECT_GE(StoppedAt(full.Err), 0) << full.Err;
  EXPECT_LT(StoppedAt(full.Err), 1000) << full.Err;  // the first buffer of rows
}

TEST(TraceWrites, ABrokenPipeEndsTheRun) {
  // With SIGPIPE ignored the write fails and the tool says so; otherwise the signal ends it.
  const TTraceResult ignored = RunTraceScript(
      "trap '' PIPE; \"$T\" --steps 10000000 | head -c 1000 > /dev/null; "
      "echo ${PIPESTATUS[0]}");
  EXPECT_EQ(ignored.Out, "1\n");
  EXPECT_NE(
      ignored.Err.find("write error on standard output: Broken pipe; the run stopped at step"),
      std::string::npos)
      << ignored.Err;
  EXPECT_LT(StoppedAt(ignored.Err), 10'000) << ignored.Err;

  const TTraceResult killed =
      RunTraceScript("\"$T\" --steps 10000000 | head -c 1000 > /dev/null; echo ${PIPESTATUS[0]}");
  EXPECT_EQ(killed.Out, "141\n");  // 128 + SIGPIPE
}

TEST(TraceWrites, SpecialFilesAreWrittenInPlace) {
  QTemporaryDir dir;
  const QByteArray expected = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    StartFrame().save(&buffer, "png");
    return bytes;
  }();

  // A FIFO stays a FIFO, and its reader gets the picture.
  const QString fifo = dir.filePath("pipe.png");
  const QString received = dir.filePath("received");
  const TTraceResult r =
      RunTraceScript("mkfifo '" + fifo + "' && { cat '" + fifo + "' > '" + received +
                     "' & \"$T\" --frame '" + fifo + "'; status=$?; wait; exit $status; }");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(ReadFile(received), expected);

  // So does /dev/stdout on a pipe; - is standard output by name.
  for (const char* target : {"/dev/stdout", "-"}) {
    SCOPED_TRACE(target);
    const TTraceResult piped = RunTraceScript(QString("\"$T\" --frame %1 | cat").arg(target));
    ASSERT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(QByteArray::fromStdString(piped.Out), expected);
  }

  // A character device stays one.
  const QString device = dir.filePath("null.png");
  if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
  const TTraceResult toDevice = RunTrace({"--frame", device});
  ASSERT_EQ(toDevice.Status, 0) << toDevice.Err;
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(device).constData(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_rdev, makedev(1, 3));
}

TEST(TraceWrites, AllOutputsOrNone) {
  QTemporaryDir dir;
  const QString frame = dir.filePath("frame.png");
  const QString plot = dir.filePath("plot.png");
  {
    QFile old(frame);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // The frame (about 10 KB) fits under the file size limit, the chart (over 100 KB) does not.
  const TTraceResult r = RunTraceScript("ulimit -f 60; \"$T\" --frame '" + frame + "' --plot '" +
                                        plot + "' --summary");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("write error on --plot file '" + plot.toStdString() + "': File too large"),
            std::string::npos)
      << r.Err;
  EXPECT_TRUE(r.Out.empty());
  EXPECT_EQ(ReadFile(frame), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"frame.png"});

  // Without the limit, both replace their targets.
  const TTraceResult both = RunTrace({"--frame", frame, "--plot", plot});
  ASSERT_EQ(both.Status, 0) << both.Err;
  EXPECT_EQ(QImage(frame).size(), QSize(781, 626));
  EXPECT_EQ(QImage(plot).size(), QSize(1200, 800));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(TraceWrites, TwoOutputsCannotShareATarget) {
  QTemporaryDir dir;
  const QString frame = dir.filePath("a.png");
  struct Case {
    QStringList arguments;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--frame", frame, "--plot", frame}, "--frame and --plot name the same file"},
      {{"--frame", frame, "--plot", dir.path() + "/./a.png"}, "name the same file"},
      {{"--frame", "-", "--plot", "-"}, "only one output can go to standard output"},
      {{"--frame", "-", "--summary"}, "only one output can go to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ExpectUsageError(RunTrace(c.arguments), c.mentions);
    EXPECT_FALSE(QFile::exists(frame));
  }
}

TEST(TracePictureFormats, FollowTheSuffix) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* format;
  };
  std::vector<Case> cases = {
      {"a.png", "png"}, {"b.JPG", "jpeg"}, {"c.jpeg", "jpeg"}, {"d.bmp", "bmp"}};
  if (QImageWriter::supportedImageFormats().contains("webp")) cases.push_back({"e.webp", "webp"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    const TTraceResult r = RunTrace({"--frame", path});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Decoded(ReadFile(path), c.format).size(), QSize(781, 626));
  }
  // Lossless formats hold the scene exactly.
  EXPECT_EQ(QImage(dir.filePath("d.bmp")).convertToFormat(QImage::Format_RGB32), StartFrame());

  for (const char* name : {"f.gif", "noSuffix", "g.png.txt", "h."}) {
    SCOPED_TRACE(name);
    ExpectUsageError(RunTrace({"--plot", dir.filePath(name)}),
                     "--plot takes a file name ending in .png, .jpg, .jpeg, .bmp");
  }
}

TEST(TracePictureFormats, FileNamesAreTakenByteForByte) {
  QTemporaryDir dir;
  // \xff\xfe is not UTF-8: the file must carry exactly these bytes in its name.
  const TTraceResult r =
      RunTraceScript("cd '" + dir.path() + "' && \"$T\" --frame $'\\xff\\xfe.png' && ls");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "\xff\xfe.png\n");
}

}  // namespace
}  // namespace cycloid
