// Tests of cycloid-trace as users run it: its output formats and its answers to bad input.
#include <charconv>
#include <cstdio>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qtcanvas.h"
#include "track.h"

namespace cycloid {
namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

Result RunTrace(const QStringList& arguments) {
  QProcess process;
  process.start(CYCLOID_TRACE, arguments);
  EXPECT_TRUE(process.waitForFinished(60'000));
  Result result;
  result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(TraceCsv, HeaderAndFirstRows) {
  const Result r = RunTrace({"--steps", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 3 * 4);
  EXPECT_EQ(lines[0], "step,time,ball,y,x,vy,vx,ay,on_track");
  EXPECT_EQ(lines[1], "0,0,0,0,0,0,0,9.81,0");
  EXPECT_EQ(lines[2], "0,0,1,3,1.531969037475605,0,0,9.81,0");
  EXPECT_EQ(lines[4], "0,0,3,6.5,7.298950308982271,0,0,9.81,0");
  EXPECT_EQ(lines[5], "1,0.03,0,0.008740709999999999,0.0002059883002689944,0.291357,0,9.81,1");
  EXPECT_EQ(lines[12].substr(0, 9), "2,0.06,3,");
  EXPECT_TRUE(r.err.empty());
}

TEST(TraceCsv, ZeroStepsIsTheRestartAlone) {
  const Result r = RunTrace({"--steps", "0", "--dt", "0"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out).size(), 5u);
}

TEST(TraceSummary, DefaultRun) {
  const Result r = RunTrace({"--summary"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  const char* expected[] = {
      "   0 navy     0.00       70   2.100 s    10.928        108   3.240 s      6    1      204"
      "            6.139",
      "   1 red      3.00       70   2.100 s    10.996        108   3.240 s      6    1      204"
      "            9.630",
      "   2 green    5.20       70   2.100 s    11.010        109   3.270 s      6    1      205"
      "           13.229",
      "   3 yellow   6.50       70   2.100 s    11.007        109   3.270 s      6    0      205"
      "           16.721",
  };
  ASSERT_GE(lines.size(), 10u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(lines[4 + i].substr(0, 106), expected[i]);
  EXPECT_NE(r.out.find("spread 0.0000 s"), std::string::npos);
  EXPECT_NE(r.out.find("pi*sqrt(r/g) = 1.8765 s"), std::string::npos);
}

TEST(TraceSummary, UndampedArrivalsMeetTheDescentTime) {
  const Result r = RunTrace({"--damping", "1", "--dt", "0.0005", "--steps", "4000", "--summary"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("arrivals -0.11 % to -0.11 % of it"), std::string::npos) << r.out;
}

TEST(TraceArguments, HelpAndVersion) {
  const Result help = RunTrace({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--summary"), std::string::npos);
  EXPECT_NE(help.out.find("0 <= S < 60"), std::string::npos);
  const Result version = RunTrace({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("cycloid-trace ", 0), 0u);
}

TEST(TraceArguments, BadInputIsRefused) {
  struct Case {
    QStringList arguments;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--dt", "abc"}, "--dt"},
      {{"--dt", "60"}, "0 <= S < 60"},
      {{"--dt", "-0.01"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},
      {{"--dt", "inf"}, "--dt"},
      {{"--dt", "0.03x"}, "--dt"},
      {{"--dt", ""}, "--dt"},
      {{"--dt"}, "--dt"},
      {{"--steps", "1.5"}, "--steps"},
      {{"--steps", "-1"}, "0 to 10000000"},
      {{"--steps", "10000001"}, "--steps"},
      {{"--steps", "99999999999999999999"}, "--steps"},
      {{"--damping", "0"}, "0 < F <= 1"},
      {{"--damping", "1.01"}, "--damping"},
      {{"--gravity", "1000.5"}, "0 <= G <= 1000"},
      {{"--gravity", "-1"}, "--gravity"},
      {{"--frobnicate"}, "frobnicate"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Result r = RunTrace(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  }
}

TEST(TraceFrame, WritesTheSceneAtTheAskedStep) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  const Result r = RunTrace({"--frame", path, "--at", "75", "--steps", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());  // the picture replaces the trace

  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  for (int i = 0; i < 75; ++i)
    balls.Step(0.03);
  const QImage expected = RenderScene(balls, QSize(781, 626));
  const QImage written(path);
  ASSERT_EQ(written.size(), QSize(781, 626));
  EXPECT_EQ(written.convertToFormat(expected.format()), expected);
}

TEST(TraceFrame, WithTheSummary) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  const Result r = RunTrace({"--frame", path, "--summary"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("spread"), std::string::npos);
  EXPECT_TRUE(QFile::exists(path));
}

TEST(TracePictures, BadInputLeavesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  const QString plot = dir.filePath("plot.png");
  struct Case {
    QStringList arguments;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--frame", dir.filePath("missing/frame.png")}, "cannot write --frame file"},
      {{"--frame", dir.path()}, "cannot write --frame file"},
      {{"--frame", ""}, "--frame"},
      {{"--frame", path, "--at", "301"}, "0 to --steps (300)"},
      {{"--frame", path, "--at", "5", "--steps", "4"}, "--at"},
      {{"--frame", path, "--at", "-1"}, "--at"},
      {{"--at", "3"}, "--at goes with --frame"},
      {{"--plot", dir.filePath("missing/plot.png")}, "cannot write --plot file"},
      {{"--plot", ""}, "--plot"},
      {{"--frame", path, "--plot", dir.filePath("missing/plot.png")}, "--plot"},
      {{"--plot", plot, "--plot-size", "10x10"}, "400x300 to 8000x8000"},
      {{"--plot", plot, "--plot-size", "1200"}, "--plot-size"},
      {{"--plot", plot, "--plot-size", "1200x"}, "--plot-size"},
      {{"--plot", plot, "--plot-size", "1200x800x3"}, "--plot-size"},
      {{"--plot", plot, "--plot-size", "-1200x800"}, "--plot-size"},
      {{"--plot", plot, "--plot-size", "wide"}, "--plot-size"},
      {{"--plot-size", "1200x800"}, "--plot-size goes with --plot"},
      {{"--plot", plot, "--starts", "1,2,3"}, "four depths in [0, 7)"},
      {{"--plot", plot, "--starts", "1,2,3,4,5"}, "--starts"},
      {{"--plot", plot, "--starts", "1,2,3,7"}, "--starts"},
      {{"--plot", plot, "--starts", "-0.5,1,2,3"}, "--starts"},
      {{"--plot", plot, "--starts", "a,1,2,3"}, "--starts"},
      {{"--plot", plot, "--starts", "nan,1,2,3"}, "--starts"},
      {{"--plot", plot, "--starts", "1,,2,3"}, "--starts"},
      {{"--plot", plot, "--starts", ""}, "--starts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Result r = RunTrace(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(plot));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
  }
}

// How often each exact colour appears in a part of a picture.
int CountColour(const QImage& image, QRect part, QRgb colour) {
  int count = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      count += image.pixel(x, y) == colour;
  return count;
}

const QRgb BallRgb[] = {qRgb(0, 0, 128), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0)};
const QRgb ReferenceRgb = qRgb(170, 0, 170);

TEST(TracePlot, EveryBallInBothPanels) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.png");
  const Result r = RunTrace({"--plot", path, "--plot-size", "900x600"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  const QImage chart(path);
  ASSERT_EQ(chart.size(), QSize(900, 600));
  // The depth panel is the upper half, its legend on the right; the energy panel the lower.
  const QRect depthCurves(0, 0, 540, 300), energyCurves(0, 300, 900, 300);
  for (const QRgb colour : BallRgb) {
    SCOPED_TRACE(QColor(colour).name().toStdString());
    EXPECT_GT(CountColour(chart, depthCurves, colour), 100);
    EXPECT_GT(CountColour(chart, energyCurves, colour), 100);
  }
  // Damped: no descent-time line, only the dashed line of the lowest point across.
  int longestColumn = 0;
  for (int x = 0; x < 900; ++x)
    longestColumn = std::max(longestColumn, CountColour(chart, QRect(x, 0, 1, 300), ReferenceRgb));
  EXPECT_LT(longestColumn, 10);
}

TEST(TracePlot, UndampedBallsMeetTheReferenceLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.png");
  const Result r = RunTrace({"--damping", "1", "--dt", "0.001", "--steps", "2500", "--starts",
                             "0.5,2,4,6.9", "--plot", path});
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage chart(path);
  ASSERT_EQ(chart.size(), QSize(1200, 800));
  // The descent-time line is the column, and the lowest point the row, most covered by the
  // reference colour in the depth panel.
  int refX = 0, refY = 0, bestColumn = 0, bestRow = 0;
  for (int x = 0; x < 1200; ++x) {
    const int n = CountColour(chart, QRect(x, 0, 1, 400), ReferenceRgb);
    if (n > bestColumn) bestColumn = n, refX = x;
  }
  for (int y = 0; y < 400; ++y) {
    const int n = CountColour(chart, QRect(0, y, 1200, 1), ReferenceRgb);
    if (n > bestRow) bestRow = n, refY = y;
  }
  ASSERT_GT(bestColumn, 100);
  ASSERT_GT(bestRow, 100);
  // pi * sqrt(3.5 / 9.81) = 1.8765 s of 2.5 s along the time axis.
  EXPECT_GT(refX, 800);
  EXPECT_LT(refX, 960);
  // The balls leave the track where the two lines cross: their marker sits there.
  EXPECT_GT(CountColour(chart, QRect(refX - 4, refY - 4, 9, 9), BallRgb[3]), 10);
}

TEST(TraceStarts, MoveTheBallsAtTheRestart) {
  const Result r = RunTrace({"--starts", "1, 2.5,4,6.9", "--steps", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  const double starts[] = {1, 2.5, 4, 6.9};
  for (std::size_t i = 0; i < 4; ++i) {
    char x[32];
    *std::to_chars(x, x + sizeof x - 1, TrackX(starts[i])).ptr = 0;
    char y[32];
    *std::to_chars(y, y + sizeof y - 1, starts[i]).ptr = 0;
    EXPECT_EQ(lines[1 + i], "0,0," + std::to_string(i) + "," + y + "," + x + ",0,0,9.81,0");
  }
}

TEST(TraceStarts, EveryDepthArrivesAtTheDescentTime) {
  for (const char* starts : {"0,1,2,3", "3.5,4.5,5.5,6.5", "0.1,6.99,2.5,5"}) {
    SCOPED_TRACE(starts);
    const Result r = RunTrace(
        {"--damping", "1", "--dt", "0.0005", "--steps", "4000", "--starts", starts, "--summary"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("arrivals ");
    ASSERT_NE(at, std::string::npos) << r.out;
    double first = 0, last = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "arrivals %lf %% to %lf %%", &first, &last), 2);
    // Within half a percent of pi * sqrt(r / g).
    EXPECT_LT(std::abs(first), 0.5);
    EXPECT_LT(std::abs(last), 0.5);
  }
}

}  // namespace
}  // namespace cycloid
