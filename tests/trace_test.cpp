// Tests of cycloid-trace as users run it: its output formats and its answers to bad input.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qtcanvas.h"
#include "sweep.h"
#include "theory.h"
#include "traceprocess.h"
#include "track.h"

namespace cycloid {
namespace {

TEST(TraceCsv, HeaderAndFirstRows) {
  const TTraceResult r = RunTrace({"--steps", "2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 1u + 3 * 4);
  EXPECT_EQ(lines[0], "step,time,ball,y,x,vy,vx,ay,on_track");
  EXPECT_EQ(lines[1], "0,0,0,0,0,0,0,9.81,0");
  EXPECT_EQ(lines[2], "0,0,1,3,1.531969037475605,0,0,9.81,0");
  EXPECT_EQ(lines[4], "0,0,3,6.5,7.298950308982271,0,0,9.81,0");
  EXPECT_EQ(lines[5], "1,0.03,0,0.008740709999999999,0.0002059883002689944,0.291357,0,9.81,1");
  EXPECT_EQ(lines[12].substr(0, 9), "2,0.06,3,");
  EXPECT_TRUE(r.Err.empty());
}

TEST(TraceCsv, ZeroStepsIsTheRestartAlone) {
  const TTraceResult r = RunTrace({"--steps", "0", "--dt", "0"});
  ASSERT_EQ(r.Status, 0);
  EXPECT_EQ(Lines(r.Out).size(), 5u);
}

TEST(TraceSummary, DefaultRun) {
  const TTraceResult r = RunTrace({"--summary"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  const char* expected[] = {
      "1 navy     0.00      70   2.100  10.928    3.240      6    1     204   6.139",
      "2 red      3.00      70   2.100  10.996    3.240      6    1     204   9.630",
      "3 green    5.20      70   2.100  11.010    3.270      6    1     205  13.229",
      "4 yellow   6.50      70   2.100  11.007    3.270      6    0     205  16.721",
  };
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "300 steps of 0.03 s (9 s in all), damping 0.99 per step (0.335 /s)");
  EXPECT_EQ(lines[1], "gravity 9.81 m/s^2, on the cycloid; depths and positions in m, times in s");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(lines[5 + i], expected[i]);
  // The theory of the damped motion, the same from every depth, with the undamped time beside
  // it; what is left is the step's error, and the summary says how to shrink it.
  EXPECT_NE(r.Out.find("spread 0.0000 s"), std::string::npos);
  EXPECT_NE(r.Out.find("theory with damping 0.335 /s: 2.1609 s from every depth"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("pi*sqrt(r/g) = 1.8765 s"), std::string::npos);
  EXPECT_NE(r.Out.find("the rest is the step's error at dt 0.03 s"), std::string::npos);
  EXPECT_NE(r.Out.find("--dt 0.001 --damping-rate 0.335 brings every arrival within 0.2 %"),
            std::string::npos);
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), 80u) << line;
}

// The arrivals of each ball against the theory, in per cent, from the summary.
std::pair<double, double> ArrivalsOff(const std::string& summary) {
  const std::size_t at = summary.find("the arrivals differ from it by ");
  EXPECT_NE(at, std::string::npos) << summary;
  double first = 100, last = 100;
  if (at != std::string::npos)
    std::sscanf(summary.c_str() + at, "the arrivals differ from it by %lf %% to %lf %%", &first,
                &last);
  return {first, last};
}

TEST(TraceSummary, ArrivalsMeetTheTheoryOfTheRunMade) {
  struct Case {
    QStringList arguments;
    double within;  ///< per cent
  };
  const Case cases[] = {
      // Undamped: pi sqrt(r / g).
      {{"--damping", "1", "--dt", "0.0005", "--steps", "4000"}, 0.2},
      // The demonstration's damping per second, at a fine step.
      {{"--damping-rate", "0.335", "--dt", "0.0005", "--steps", "20000"}, 0.2},
      {{"--damping-rate", "0.335", "--dt", "0.0005", "--steps", "20000", "--track", "circle"}, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TTraceResult r = RunTrace(c.arguments + QStringList{"--summary"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto [first, last] = ArrivalsOff(r.Out);
    EXPECT_LT(std::abs(first), c.within) << r.Out;
    EXPECT_LT(std::abs(last), c.within) << r.Out;
    // The circle's releases as a pendulum's angles; none on the other tracks.
    EXPECT_EQ(r.Out.find("as a pendulum: released 60.0, 44.4, 29.4 and 15.4 degrees") !=
                  std::string::npos,
              c.arguments.contains("circle"))
        << r.Out;
  }
}

TEST(TraceSummary, DampingInWordsAStudentReadsRight) {
  struct Case {
    QStringList arguments;
    const char* words;
  };
  const Case cases[] = {
      {{"--damping", "1"}, "no damping"},
      {{"--damping-rate", "0"}, "no damping"},
      {{"--damping", "0.99"}, "damping 0.99 per step (0.335 /s)"},
      {{"--damping-rate", "2", "--dt", "0.003"}, "damping 2 /s (0.994 per step)"},
      // The rate given decides, though its factor per step rounds to 1.
      {{"--damping-rate", "0.335", "--dt", "1e-300"}, "damping 0.335 /s (1 per step)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const TTraceResult r = RunTrace(c.arguments + QStringList{"--summary", "--steps", "10"});
    EXPECT_NE(Lines(r.Out)[0].find(c.words), std::string::npos) << r.Out;
  }
}

TEST(TraceArguments, HelpAndVersion) {
  const TTraceResult help = RunTrace({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--summary"), std::string::npos);
  EXPECT_NE(help.Out.find("0 <= S < 60"), std::string::npos);
  const TTraceResult version = RunTrace({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("cycloid-trace ", 0), 0u);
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
      {{"--dt", "1e-400"}, "not '1e-400' (too small for a double)"},
      {{"--gravity", "1e400"}, "not '1e400' (too large for a double)"},
      {{"--dt", "0,03"}, "not '0,03'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--summary=yes"}, "--summary takes no value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--", "stray"}, "unexpected argument 'stray'"},
      // Qt's own options are not the tool's.
      {{"-platform", "xcb"}, "unknown option '-platform'"},
      {{"-reverse"}, "unknown option '-reverse'"},
      {{"-plugin", "foo"}, "unknown option '-plugin'"},
      {{"-qwindowgeometry", "10x10"}, "unknown option '-qwindowgeometry'"},
      {{"--platform", "offscreen"}, "unknown option '--platform'"},
      // Every occurrence counts, not only the last.
      {{"--dt", "abc", "--dt", "0.05"}, "not 'abc'"},
      {{"--dt", "0.05", "--dt", "abc"}, "not 'abc'"},
      {{"--steps", "x", "--steps", "5"}, "--steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ExpectUsageError(RunTrace(c.arguments), c.mentions);
  }
}

TEST(TraceArguments, TheLastValidOccurrenceWins) {
  const TTraceResult r = RunTrace({"--steps", "7", "--steps=2", "--dt", "0.01", "-dt", "0.02"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 1u + 3 * 4);
  EXPECT_EQ(lines.back().substr(0, 9), "2,0.04,3,");
}

TEST(TraceArguments, MessagesStayOnOneLine) {
  // A long value with control characters in it comes back escaped and cut.
  const QString value = "0.1\n\t" + QString(100'000, 'x');
  const TTraceResult r = RunTraceScript("\"$T\" --dt $'" + value + "'");
  ExpectUsageError(r, "not '0.1\\n\\txxxx");
  const std::string first = Lines(r.Err)[0];
  EXPECT_NE(first.find("x...'"), std::string::npos) << first;
  EXPECT_LT(first.size(), 150u);
  // Bytes that are not UTF-8 are shown as escapes too.
  ExpectUsageError(RunTraceScript("\"$T\" --steps $'\\xff\\x01'"), "not '\\xFF\\x01'");
}

TEST(TraceArguments, MinusZeroIsZero) {
  const TTraceResult r = RunTrace({"--dt", "-0", "--steps", "1", "--starts", "-0,1,2,3"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.find("-0"), std::string::npos) << r.Out;
  EXPECT_EQ(Lines(r.Out)[1], "0,0,0,0,0,0,0,9.81,0");
}

// A run or a sweep in which no ball gets to the lowest point says so, and why.
TEST(TraceSummary, SaysWhenNoBallArrives) {
  struct Case {
    QStringList arguments;
    const char* words;
  };
  const Case cases[] = {
      {{"--steps", "20"},
       "no ball got there within 20 steps of 0.03 s (0.6 s): in theory the first gets there "
       "after 2.16 s; more --steps"},
      {{"--gravity", "0"},
       "no ball got there within 10 steps of 0.03 s (0.3 s): there is no gravity"},
      {{"--sweep", "5", "--gravity", "0"},
       "no ball reached the lowest point within 10 steps of 0.03 s (0.3 s): there is no gravity"},
      {{"--sweep", "5", "--track", "cycloid,circle"},
       "no ball reached the lowest point within 10 steps of 0.03 s (0.3 s): in theory the first "
       "gets there after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const TTraceResult r = RunTrace(QStringList{"--summary", "--steps", "10"} + c.arguments);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find(c.words), std::string::npos) << r.Out;
  }
}

TEST(TraceSummary, NoTheoryWithoutRealGravity) {
  for (const char* gravity : {"0", "5e-324"}) {
    SCOPED_TRACE(gravity);
    const TTraceResult r = RunTrace({"--gravity", gravity, "--summary", "--steps", "10"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("theory with damping 0.335 /s: none"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("inf"), std::string::npos) << r.Out;
  }
}

// Scripts read the numbers with a decimal point, whatever the user's locale.
TEST(TraceLocale, NumbersKeepTheirDecimalPointUnderAGermanLocale) {
  QTemporaryDir locales;
  QProcess localedef;
  localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
  ASSERT_TRUE(localedef.waitForFinished(60'000));
  ASSERT_EQ(localedef.exitCode(), 0) << localedef.readAllStandardError().toStdString();
  QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
  german.insert("LOCPATH", locales.path());
  german.insert("LC_ALL", "de_DE.UTF-8");

  // The locale is real: a C program in it writes a decimal comma.
  QProcess printf;
  printf.setProcessEnvironment(german);
  printf.start("bash", {"-c", "printf '%.2f' 1"});
  ASSERT_TRUE(printf.waitForFinished());
  ASSERT_EQ(printf.readAllStandardOutput().toStdString(), "1,00");

  const TTraceResult summary = RunTrace({"--summary"}, german);
  ASSERT_EQ(summary.Status, 0) << summary.Err;
  EXPECT_EQ(Lines(summary.Out)[0],
            "300 steps of 0.03 s (9 s in all), damping 0.99 per step (0.335 /s)");
  EXPECT_NE(summary.Out.find("70   2.100  10.928"), std::string::npos) << summary.Out;
  // No decimal comma anywhere: a digit, a comma, a digit.
  for (std::size_t comma = summary.Out.find(','); comma != std::string::npos;
       comma = summary.Out.find(',', comma + 1)) {
    EXPECT_FALSE(comma > 0 && std::isdigit(static_cast<unsigned char>(summary.Out[comma - 1])) &&
                 std::isdigit(static_cast<unsigned char>(summary.Out[comma + 1])))
        << summary.Out;
  }
  EXPECT_EQ(RunTrace({"--steps", "1"}, german).Out, RunTrace({"--steps", "1"}).Out);
  ExpectUsageError(RunTrace({"--dt", "0,03"}, german), "not '0,03'");
}

TEST(TraceFrame, WritesTheSceneAtTheAskedStep) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  const TTraceResult r = RunTrace({"--frame", path, "--at", "75", "--steps", "100"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Out.empty());  // the picture replaces the trace

  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  for (int i = 0; i < 75; ++i)
    balls.Step(0.03);
  const QImage expected = RenderScene(balls);
  const QImage written(path);
  ASSERT_EQ(written.size(), ClientSize());
  EXPECT_EQ(written.convertToFormat(expected.format()), expected);
}

TEST(TraceFrame, WithTheSummary) {
  QTemporaryDir dir;
  const QString path = dir.filePath("frame.png");
  const TTraceResult r = RunTrace({"--frame", path, "--summary"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("spread"), std::string::npos);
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
      {{"--frame", dir.filePath("folder.png")}, "cannot write --frame file"},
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
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const TTraceResult r = RunTrace(c.arguments);
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(r.Out.empty());
    // A path that cannot be written is one line; a usage error adds the pointer to --help.
    const std::vector<std::string> lines = Lines(r.Err);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << r.Err;
    if (lines.size() > 1) {
      EXPECT_EQ(lines[1], TryHelp);
    }
    EXPECT_LE(lines.size(), 2u) << r.Err;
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
  const TTraceResult r = RunTrace({"--plot", path, "--plot-size", "900x600"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Out.empty());
  const QImage chart(path);
  ASSERT_EQ(chart.size(), QSize(900, 600));
  // The depth panel is the upper half, its legend on the right; the energy panel the lower.
  const QRect depthCurves(0, 0, 540, 300), energyCurves(0, 300, 900, 300);
  for (const QRgb colour : BallRgb) {
    SCOPED_TRACE(QColor(colour).name().toStdString());
    EXPECT_GT(CountColour(chart, depthCurves, colour), 50);
    EXPECT_GT(CountColour(chart, energyCurves, colour), 100);
  }
  // Damped too, the theory's time to the bottom stands across the depth panel as a dashed line,
  // a little right of where the balls reach the lowest point (the step's error).
  int longestColumn = 0;
  for (int x = 0; x < 900; ++x)
    longestColumn = std::max(longestColumn, CountColour(chart, QRect(x, 0, 1, 300), ReferenceRgb));
  EXPECT_GT(longestColumn, 50);
}

TEST(TracePlot, UndampedBallsMeetTheReferenceLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.png");
  const TTraceResult r = RunTrace({"--damping", "1", "--dt", "0.001", "--steps", "2500", "--starts",
                                   "0.5,2,4,6.9", "--plot", path});
  ASSERT_EQ(r.Status, 0) << r.Err;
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
  const TTraceResult r = RunTrace({"--starts", "1, 2.5,4,6.9", "--steps", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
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
    const TTraceResult r = RunTrace(
        {"--damping", "1", "--dt", "0.0005", "--steps", "4000", "--starts", starts, "--summary"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto [first, last] = ArrivalsOff(r.Out);
    // Within half a percent of pi * sqrt(r / g).
    EXPECT_LT(std::abs(first), 0.5);
    EXPECT_LT(std::abs(last), 0.5);
  }
}

TEST(TraceTracks, ARunOnAnotherTrack) {
  const TTraceResult r = RunTrace({"--track", "circle", "--steps", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 5u);
  char x[32];
  *std::to_chars(x, x + sizeof x - 1, TTrack{TTrackShape::Circle}.X(3.0)).ptr = 0;
  EXPECT_EQ(lines[2], std::string("0,0,1,3,") + x + ",0,0,9.81,0");

  // Its picture draws that track in the same groove style.
  QTemporaryDir dir;
  const QString path = dir.filePath("incline.png");
  ASSERT_EQ(RunTrace({"--track", "incline", "--frame", path, "--at", "20", "--steps", "20"}).Status,
            0);
  TScenario incline;
  incline.Track = TTrack{TTrackShape::Incline};
  TBallSet balls([] { return 0.0; }, incline);
  balls.CreateBalls();
  for (int i = 0; i < 20; ++i)
    balls.Step(0.03);
  const QImage expected = RenderScene(balls);
  EXPECT_EQ(QImage(path).convertToFormat(expected.format()), expected);
  // The groove runs straight through (174, 139), depth 1.5, with the dark rim below its left.
  EXPECT_EQ(expected.pixel(174, 139), ToQColor(clBtnFace).rgb());
  bool rim = false;
  for (int d = 10; d <= 18; ++d)
    rim = rim || expected.pixel(174 - d * 84 / 100, 139 + d * 54 / 100) == qRgb(0, 0, 0);
  EXPECT_TRUE(rim);
}

TEST(TraceDampingRate, IsAFactorPerSecond) {
  const TTraceResult rate = RunTrace({"--damping-rate", "0.335", "--steps", "40"});
  char factor[32];
  *std::to_chars(factor, factor + sizeof factor - 1, std::exp(-0.335 * 0.03)).ptr = 0;
  const TTraceResult perStep = RunTrace({"--damping", factor, "--steps", "40"});
  ASSERT_EQ(rate.Status, 0) << rate.Err;
  EXPECT_EQ(rate.Out, perStep.Out);
  // A finer step keeps the same friction per second, not per step.
  const TTraceResult fine = RunTrace({"--damping-rate", "2", "--dt", "0.003", "--summary"});
  EXPECT_EQ(Lines(fine.Out)[0],
            "300 steps of 0.003 s (0.9 s in all), damping 2 /s (0.994 per step)");
  ExpectUsageError(RunTrace({"--damping-rate", "1", "--damping", "0.9"}),
                   "--damping and --damping-rate do not go together");
  ExpectUsageError(RunTrace({"--damping-rate", "101"}), "0 <= K <= 100");
}

TEST(TraceSweep, CsvOfArrivals) {
  const TTraceResult r = RunTrace({"--sweep", "4", "--track", "cycloid,incline", "--steps", "90"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 9u) << r.Out;
  EXPECT_EQ(lines[0], "track,start_depth,arrival_step,arrival_time,release_angle");
  const char* depths[] = {"0", "1.75", "3.5", "5.25"};
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    EXPECT_EQ(
        lines[i + 1].rfind(std::string(i < 4 ? "cycloid," : "incline,") + depths[i % 4] + ",", 0),
        0u);
  }
  // Every cycloid start arrives on the same step, the default run's 70.
  for (std::size_t i = 1; i <= 4; ++i)
    EXPECT_EQ(lines[i].substr(lines[i].size() - 8), ",70,2.1,") << lines[i];
  // A ball that does not arrive within --steps has an empty arrival.
  EXPECT_EQ(Lines(RunTrace({"--sweep", "2", "--steps", "10"}).Out)[1], "cycloid,0,,,");
  // The circle's rows give its release as a pendulum's angle: 60 degrees from depth 0.
  const std::vector<std::string> circle =
      Lines(RunTrace({"--sweep", "2", "--track", "circle", "--steps", "10"}).Out);
  EXPECT_EQ(circle[1], "circle,0,,,60");
}

TEST(TraceSweep, SummaryAndChartOfTheExperiment) {
  // Against the theory of the damped motion, at a fine step: within 0.3 % on the cycloid and
  // the circle; on the incline, whose descents from near its bottom take a few hundred steps,
  // within 0.35 %.
  const TTraceResult r =
      RunTrace({"--sweep", "100", "--track", "cycloid,circle,incline", "--damping-rate", "0.335",
                "--dt", "0.0005", "--steps", "20000", "--summary"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_GE(lines.size(), 7u) << r.Out;
  for (std::size_t i = 4; i < 7; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_NE(lines[i].find("100/100"), std::string::npos);
    double worst = 0;
    ASSERT_EQ(std::sscanf(lines[i].c_str() + lines[i].rfind(' ', lines[i].size() - 3) + 1, "%lf %%",
                          &worst),
              1);
    EXPECT_LT(std::abs(worst), i < 6 ? 0.3 : 0.35);  // per cent
  }
  // On the cycloid the spread is a step at most; on the others it is not.
  EXPECT_NE(lines[4].find("0.0005"), std::string::npos) << lines[4];
  EXPECT_NE(r.Out.find("theory: the continuous motion with damping 0.335 /s"), std::string::npos);

  QTemporaryDir dir;
  const QString path = dir.filePath("isochrony.png");
  ASSERT_EQ(RunTrace({"--sweep", "30", "--track", "cycloid,circle,incline", "--damping", "1",
                      "--dt", "0.001", "--steps", "5000", "--plot", path, "--plot-size", "900x600"})
                .Status,
            0);
  const QImage chart(path);
  ASSERT_EQ(chart.size(), QSize(900, 600));
  // Each track's colour shows, as a band and as its dashed theory.
  for (const QRgb colour : {qRgb(30, 80, 200), qRgb(220, 110, 0), qRgb(0, 140, 70)}) {
    SCOPED_TRACE(QColor(colour).name().toStdString());
    EXPECT_GT(CountColour(chart, chart.rect(), colour), 50);
  }
}

// The swing on the cycloid's whole arch: the trace's balls pass the lowest point at the closed
// form's times, ten times and more each in 40 s, within 0.2 %; the summary says the same, and
// the charts and a lesson movie of the swing are made.
TEST(TraceSwing, TheCycloidKeepsTime) {
  const QStringList swing{"--swing", "--damping-rate", "0.2", "--dt", "0.0005", "--steps", "80000"};
  const TTraceResult trace = RunTrace(swing);
  ASSERT_EQ(trace.Status, 0) << trace.Err;
  // Each ball's passes in the trace: where its x crosses the lowest point's, 3.5 pi.
  std::array<std::vector<double>, 4> passes;
  std::array<double, 4> previous{0, 0, 0, 0};
  const double lowest = TTrack{}.LowestX();
  std::istringstream rows(trace.Out);
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    long long step = 0;
    int ball = 0;
    double time = 0, y = 0, x = 0;
    ASSERT_EQ(std::sscanf(row.c_str(), "%lld,%lf,%d,%lf,%lf", &step, &time, &ball, &y, &x), 5);
    const auto b = static_cast<std::size_t>(ball);
    if (step > 0 && (previous[b] > lowest) != (x > lowest)) passes[b].push_back(time);
    previous[b] = x;
    EXPECT_LT(y, 7) << row;  // never below the arch
  }
  for (std::size_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    const std::vector<double> theory =
        TheoryPasses(TTrack{}, TScenario{}.Starts[b], Gravity, 0.2, 40);
    ASSERT_GE(passes[b].size(), 10u);
    ASSERT_GE(theory.size(), passes[b].size());
    for (std::size_t k = 0; k < passes[b].size(); ++k)
      EXPECT_NEAR(passes[b][k] / theory[k], 1, 0.002) << k;
  }

  const TTraceResult summary =
      RunTrace(swing + QStringList{"--summary", "--track", "cycloid,circle"});
  ASSERT_EQ(summary.Status, 0) << summary.Err;
  EXPECT_NE(summary.Out.find("1 navy       11    39.8355    39.8349"), std::string::npos)
      << summary.Out;
  EXPECT_NE(summary.Out.find("largest difference on the circle"), std::string::npos);
  EXPECT_NE(summary.Out.find("on the cycloid every 3.7801 s"), std::string::npos);

  QTemporaryDir dir;
  const QString periods = dir.filePath("periods.png");
  ASSERT_EQ(RunTrace(swing + QStringList{"--track", "cycloid,circle", "--plot", periods,
                                         "--plot-kind", "period", "--plot-size", "900x600"})
                .Status,
            0);
  const QImage chart(periods);
  ASSERT_EQ(chart.size(), QSize(900, 600));
  for (const QRgb colour : {qRgb(30, 80, 200), qRgb(220, 110, 0)})
    EXPECT_GT(CountColour(chart, chart.rect(), colour), 50);
  const QString movie = dir.filePath("swing.gif");
  ASSERT_EQ(RunTrace({"--swing", "--movie", movie, "--movie-style", "lesson", "--track",
                      "cycloid,circle", "--steps", "400", "--movie-every", "20"})
                .Status,
            0);
  EXPECT_GT(QFileInfo(movie).size(), 10'000);
}

// A ball that never passed the lowest point is told apart by why: a run too short for the
// theory's first pass (with its time), a step of no time, or a theory without a swing.
TEST(TraceSwing, SaysWhyABallNeverPassed) {
  struct Case {
    const char* Name;
    QStringList Arguments;
    std::string Said;
  };
  const std::string never = "4 yellow  never passed the lowest point";
  const Case cases[] = {
      {"too short",
       {"--steps", "10"},
       never + ": the run is too short for its first pass, at 2.1609 s in theory; more --steps"},
      {"too short on the incline",
       {"--steps", "100", "--damping-rate", "100", "--track", "incline"},
       never + ": the run is too short for its first pass, at 17.6828 s in theory; more --steps"},
      {"no time", {"--dt", "0"}, never + ": a step of no time moves nothing"},
      {"no gravity",
       {"--gravity", "0"},
       never + ": in theory it does not swing: there is no gravity"},
      {"critical damping",
       {"--damping-rate", "100"},
       never + ": in theory it does not swing: the damping is too strong for a ball to get there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTraceResult r = RunTrace(QStringList{"--swing", "--summary"} + c.Arguments);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.Said), lines.end()) << r.Out;
  }
  // Where the theory's first pass lies within the run and the run's one long step did not get
  // there, nothing more; a run long enough passes.
  const TTraceResult missed =
      RunTrace({"--swing", "--summary", "--dt", "2", "--steps", "1", "--damping", "1"});
  ASSERT_EQ(missed.Status, 0) << missed.Err;
  const std::vector<std::string> lines = Lines(missed.Out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), never), lines.end()) << missed.Out;
  const TTraceResult passed = RunTrace({"--swing", "--summary", "--steps", "80"});
  EXPECT_EQ(passed.Out.find("never"), std::string::npos) << passed.Out;
}

// Steps of a second, far too long for the swing, stay physical on every track: no ball faster
// than one from the cusp at the lowest point, sqrt(2 g 7), none off the arch, and every one
// swinging from one half of it to the other (the ball from the cusp too, whose long steps fall
// straight through the curve there).
TEST(TraceSwing, LongStepsStayPhysical) {
  const double fastest = std::sqrt(2 * Gravity * LowestDepth);
  for (const char* name : {"cycloid", "circle", "incline"}) {
    SCOPED_TRACE(name);
    const TTraceResult r =
        RunTrace({"--swing", "--dt", "1", "--steps", "2000", "--damping", "1", "--track", name});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const double lowest = TrackNamed(name)->LowestX();
    std::array<std::array<bool, 2>, 4> halves{};
    std::size_t rows = 0;
    for (const std::string& row : Lines(r.Out)) {
      long long step = 0;
      int ball = 0;
      double time = 0, y = 0, x = 0, vy = 0, vx = 0;
      if (std::sscanf(row.c_str(), "%lld,%lf,%d,%lf,%lf,%lf,%lf", &step, &time, &ball, &y, &x, &vy,
                      &vx) != 7)
        continue;
      ++rows;
      // Within the rounding of the energy's sums.
      EXPECT_LE(std::hypot(vy, vx), fastest * (1 + 1e-12)) << row;
      EXPECT_GE(y, 0) << row;
      EXPECT_LT(y, LowestDepth) << row;
      halves.at(static_cast<std::size_t>(ball))[x > lowest ? 1 : 0] = true;
    }
    EXPECT_EQ(rows, 4u * 2001);
    for (std::size_t b = 0; b < 4; ++b)
      EXPECT_TRUE(halves[b][0] && halves[b][1]) << "ball " << b;
  }
}

// The circle as a pendulum: each arrival over the small-swing time, at each angle within 0.1 % of
// the exact theory, and its chart against the angle with the table's points.
TEST(TraceSweep, AgainstTheSwingsAngle) {
  const TTraceResult r =
      RunTrace({"--sweep", "13", "--sweep-range", "0:7", "--track", "circle", "--sweep-axis",
                "angle", "--damping", "1", "--dt", "0.0002", "--steps", "20000", "--summary"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  int rows = 0;
  for (const std::string& line : Lines(r.Out)) {
    double angle = 0, simulated = 0, theory = 0, difference = 0;
    if (std::sscanf(line.c_str(), "circle %lf %lf %lf %lf %%", &angle, &simulated, &theory,
                    &difference) != 4)
      continue;
    SCOPED_TRACE(line);
    ++rows;
    EXPECT_LT(std::abs(difference), 0.1);
    EXPECT_LT(std::abs(simulated / theory - 1), 0.001);
  }
  EXPECT_EQ(rows, 13) << r.Out;
  EXPECT_NE(r.Out.find("circle          60.0     1.07"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("60 deg 1.0732"), std::string::npos) << r.Out;

  QTemporaryDir dir;
  const QString path = dir.filePath("angle.png");
  ASSERT_EQ(RunTrace({"--sweep", "20", "--track", "cycloid,circle,incline", "--sweep-axis", "angle",
                      "--damping", "1", "--dt", "0.001", "--steps", "5000", "--plot", path,
                      "--plot-size", "900x600"})
                .Status,
            0);
  const QImage chart(path);
  ASSERT_EQ(chart.size(), QSize(900, 600));
  // The curved tracks show; the incline, which does not swing, is left out.
  EXPECT_GT(CountColour(chart, chart.rect(), qRgb(30, 80, 200)), 50);
  EXPECT_GT(CountColour(chart, chart.rect(), qRgb(220, 110, 0)), 50);
  EXPECT_EQ(CountColour(chart, chart.rect(), qRgb(0, 140, 70)), 0);
}

// Sweeps at the edges of what the options allow end, and say nothing that is not a number.
TEST(TraceSweep, EdgesOfTheOptions) {
  // Balls that cannot move are given up at once.
  for (const char* still : {"--gravity", "--dt"}) {
    SCOPED_TRACE(still);
    const TTraceResult r = RunTrace({"--sweep", "100", "--steps", "10000000", still, "0"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out)[1], "cycloid,0,,,");
  }
  // A range at the end of the track: every start inside it, told apart from its end.
  const TTraceResult end = RunTrace(
      {"--sweep", "4", "--sweep-range", "6.999999999999999:7", "--track", "incline", "--summary"});
  ASSERT_EQ(end.Status, 0) << end.Err;
  EXPECT_NE(end.Out.find("in [6.999999999999999, 7)"), std::string::npos) << end.Out;
  const TTraceResult csv =
      RunTrace({"--sweep", "4", "--sweep-range", "6.999999999999999:7", "--track", "incline"});
  for (const std::string& line : Lines(csv.Out))
    EXPECT_EQ(line.find(",7,"), std::string::npos);
  // Gravity so weak the theory's time has 150 digits: written short, and the line whole.
  const TTraceResult weak = RunTrace({"--gravity", "1e-300", "--damping", "1", "--summary"});
  ASSERT_EQ(weak.Status, 0) << weak.Err;
  EXPECT_NE(weak.Out.find("e+150 s from every depth (r = 3.5 m)"), std::string::npos) << weak.Out;
  for (const TTraceResult& r : {end, csv, weak}) {
    for (const std::string& line : Lines(r.Out)) {
      SCOPED_TRACE(line);
      EXPECT_LT(line.size(), 160u);
      EXPECT_EQ(line.find("inf"), std::string::npos);
      EXPECT_EQ(line.find("nan"), std::string::npos);
    }
  }
}

TEST(TraceSweep, BadInputIsRefused) {
  struct Case {
    QStringList arguments;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--sweep", "1"}, "--sweep takes a whole number from 2 to 10000"},
      {{"--sweep", "10001"}, "--sweep"},
      {{"--sweep", "5", "--sweep-range", "3:2"}, "0 <= A < B <= 7"},
      {{"--sweep", "5", "--sweep-range", "0:7.5"}, "--sweep-range"},
      {{"--sweep", "5", "--sweep-range", "2"}, "--sweep-range"},
      {{"--sweep-range", "1:2"}, "--sweep-range goes with --sweep"},
      {{"--sweep", "5", "--track", "cycloid,spiral"}, "cycloid, circle or incline"},
      {{"--track", "circle,incline"}, "a comma list of them with --sweep"},
      {{"--track", ""}, "--track"},
      {{"--sweep", "5", "--frame", "x.png"}, "--frame does not go with --sweep"},
      {{"--sweep", "5", "--starts", "1,2,3,4"}, "--starts does not go with --sweep"},
      {{"--sweep", "5", "--movie", "x.gif"}, "--movie does not go with --sweep"},
      {{"--sweep", "5", "--track", "incline", "--sweep-axis", "angle"},
       "--sweep-axis angle needs a track that swings"},
      {{"--sweep", "5", "--sweep-axis", "period"}, "amplitude, depth or angle"},
      // Work without end is refused before it starts.
      {{"--sweep", "10000", "--track", "cycloid,circle,incline", "--steps", "10000000"},
       "more than 1000000000: fewer depths, fewer tracks or fewer --steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ExpectUsageError(RunTrace(c.arguments), c.mentions);
  }
}

}  // namespace
}  // namespace cycloid
