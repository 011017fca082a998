// Tests of where cycloid-trace writes: failed writes, special files, all outputs or none, and
// the picture formats.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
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
  return RenderScene(balls);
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
  EXPECT_EQ(QImage(frame).size(), ClientSize());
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
      // Standard output by another name is still standard output.
      {{"--summary", "--movie", "/dev/stdout"}, "only one output can go to standard output"},
      {{"--movie", "/dev/stdout", "--frame", "-"}, "only one output can go to standard output"},
      {{"--frame", "/dev/fd/1", "--plot", "/proc/self/fd/1"},
       "only one output can go to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ExpectUsageError(RunTrace(c.arguments), c.mentions);
    EXPECT_FALSE(QFile::exists(frame));
  }
}

TEST(TraceWrites, StandardOutputByAnotherName) {
  QTemporaryDir dir;
  // Redirected to a file, /dev/stdout gets the movie, whatever the file is called.
  const QString movie = dir.filePath("run.data");
  const TTraceResult redirected =
      RunTraceScript("\"$T\" --steps 20 --movie /dev/stdout > '" + movie + "'");
  ASSERT_EQ(redirected.Status, 0) << redirected.Err;
  EXPECT_TRUE(ReadFile(movie).startsWith("GIF89a"));

  // With standard output closed, writing to it by any name fails.
  const TTraceResult closed = RunTraceScript("\"$T\" --steps 20 --movie /dev/stdout >&-");
  EXPECT_EQ(closed.Status, 1);
  EXPECT_NE(closed.Err.find("write error on standard output: Bad file descriptor"),
            std::string::npos)
      << closed.Err;
}

TEST(TraceWrites, AFileTheUserMayNotWriteIsLeftAlone) {
  // As an ordinary user, where the tests run as root (who may write any file): the folder and a
  // copy of the tool in it are theirs to use, wherever the build is.
  QTemporaryDir dir;
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther | QFileDevice::ExeOther);
  const QString tool = dir.filePath("cycloid-trace");
  ASSERT_TRUE(QFile::copy(CYCLOID_TRACE, tool));
  const QString readOnly = dir.filePath("ro.gif");
  {
    QFile old(readOnly);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
  }
  ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  const QString asUser =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const TTraceResult r =
      RunTraceScript(asUser + "'" + tool + "' --steps 20 --movie '" + readOnly + "'");
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(Lines(r.Err),
            std::vector<std::string>{"cycloid-trace: cannot write --movie file '" +
                                     readOnly.toStdString() + "': Permission denied"});
  EXPECT_EQ(ReadFile(readOnly), "old\n");
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(readOnly).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"cycloid-trace", "ro.gif"}));
}

TEST(TraceWrites, AReplacedFileKeepsItsPermissions) {
  QTemporaryDir dir;
  const QString frame = dir.filePath("frame.png");
  {
    QFile old(frame);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  QFile::setPermissions(frame, mode);
  ASSERT_EQ(RunTrace({"--frame", frame}).Status, 0);
  EXPECT_EQ(QImage(frame).size(), ClientSize());
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(frame).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(TraceWrites, NoStagedFileSurvivesASignal) {
  QTemporaryDir dir;
  const QString frame = dir.filePath("fr.png");
  // A broken pipe while the movie goes out; the frame waits staged beside its target.
  const TTraceResult piped =
      RunTraceScript("\"$T\" --movie - --frame '" + frame + "' | head -c 10 > /dev/null");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

  // Termination or an interrupt while a FIFO without a reader holds up the commit.
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(signal);
    const QString fifo = dir.filePath("pipe.gif");
    const TTraceResult r = RunTraceScript(
        // Job control, so that the background job does not start with interrupts ignored.
        "set -m; mkfifo '" + fifo + "' && { \"$T\" --steps 20 --frame '" + frame + "' --movie '" +
        fifo + "' & pid=$!; for i in $(seq 200); do ls -A '" + dir.path() +
        "' | grep -q '^\\.fr' && break; sleep 0.05; done; kill -" + signal +
        " $pid; wait $pid; echo $?; rm '" + fifo + "'; }");
    EXPECT_NE(r.Out, "0\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
  }
}

TEST(TraceProgress, ALineOnATerminalOnly) {
  // A run of a few seconds, its standard error a terminal (script gives it one).
  const TTraceResult terminal =
      RunTraceScript("script -qec '\"$T\" --steps 10000000 --summary > /dev/null' /dev/null");
  ASSERT_EQ(terminal.Status, 0) << terminal.Err;
  EXPECT_NE(terminal.Out.find("\rcycloid-trace: running "), std::string::npos) << terminal.Out;
  EXPECT_NE(terminal.Out.find("%, about "), std::string::npos) << terminal.Out;
  EXPECT_TRUE(terminal.Out.ends_with("\r\033[K")) << terminal.Out;  // wiped when done

  const TTraceResult piped = RunTrace({"--steps", "4000000", "--summary"});
  ASSERT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(piped.Err, "");
}

TEST(TracePictureFormats, FollowTheSuffix) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* format;
  };
  const Case cases[] = {{"a.png", "png"}, {"b.JPG", "jpeg"}, {"c.jpeg", "jpeg"}, {"d.bmp", "bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    const TTraceResult r = RunTrace({"--frame", path});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Decoded(ReadFile(path), c.format).size(), ClientSize());
  }
  // Lossless formats hold the scene exactly.
  EXPECT_EQ(QImage(dir.filePath("d.bmp")).convertToFormat(QImage::Format_RGB32), StartFrame());

  // The same list on every machine, whatever image plugins it has.
  for (const char* name : {"f.gif", "noSuffix", "g.png.txt", "h.", "e.webp"}) {
    SCOPED_TRACE(name);
    ExpectUsageError(RunTrace({"--plot", dir.filePath(name)}),
                     "--plot takes a file name ending in .png, .jpg, .jpeg or .bmp, or - for "
                     "standard output");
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
