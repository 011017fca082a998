// The run charts' figures: the time axis every track's chart shares, the theory's curves, the
// value axis that takes in what the run recorded, the marks and the JSON the lab reads.
#include "runfigures.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "theory.h"

namespace cycloid {
namespace {

struct TRunCase {
  const char* Name;
  std::vector<TTrack> Tracks;
  bool Swing;
  long long Steps;  // at dt 0.0005 s
};

const std::vector<TRunCase> RunCases{
    {"OneTrack", {TTrack{}}, false, 20'000},
    {"ThreeTracks",
     {TTrack{}, TTrack{TTrackShape::Circle}, TTrack{TTrackShape::Incline}},
     false,
     20'000},
    {"Swing", {TTrack{}, TTrack{TTrackShape::Circle}}, true, 20'000},
    {"RunShorterThanTheDescent", {TTrack{}, TTrack{TTrackShape::Incline}}, false, 1'000},
};

TExperiment ExperimentOf(const TRunCase& c) {
  TExperiment experiment;
  experiment.Tracks = c.Tracks;
  experiment.Scenario.Swing = c.Swing;
  experiment.Dt = 0.0005;
  experiment.Steps = c.Steps;
  return experiment;
}

// Every chart of a set-up spans one time: the descent's reaches past every ball's arrival on
// every track (not only its own track's), within the run; a swing's and the whole run's are the
// run.
TEST(RunFigures, TimeAxisSharedByEveryTrack) {
  for (const TRunCase& c : RunCases) {
    SCOPED_TRACE(c.Name);
    const TExperiment experiment = ExperimentOf(c);
    const double run = static_cast<double>(experiment.Steps) * experiment.Dt;
    double latest = 0;
    for (const TTrack& track : experiment.Tracks)
      for (const double start : experiment.Scenario.Starts)
        latest = std::max(
            latest, TimeToBottom(track, start, experiment.Scenario.Gravity, experiment.Rate()));
    for (const TTrack& track : experiment.Tracks) {
      for (const TRunChartKind kind : {TRunChartKind::Depth, TRunChartKind::Arc}) {
        const TRunFigures descent = RunFigures(experiment, track, kind, TRunSpan::Descent);
        const TRunFigures whole = RunFigures(experiment, track, kind, TRunSpan::Whole);
        EXPECT_EQ(whole.Time.Low, 0);
        EXPECT_EQ(whole.Time.High, run);
        EXPECT_EQ(descent.Time.Low, 0);
        if (c.Swing || run < latest) {
          EXPECT_EQ(descent.Time.High, run);
        } else {
          EXPECT_GT(descent.Time.High, latest);
          EXPECT_LE(descent.Time.High, run);
          EXPECT_EQ(
              descent.Time.High,
              RunFigures(experiment, experiment.Tracks[0], kind, TRunSpan::Descent).Time.High);
        }
      }
    }
  }
}

// Each ball's theory starts at its release and, where it arrives within the axis, ends on the
// lowest point itself at its arrival; in a swing it goes on to the end of the axis, below zero.
TEST(RunFigures, TheoryFromTheReleaseToTheLowestPoint) {
  for (const TRunCase& c : RunCases) {
    SCOPED_TRACE(c.Name);
    const TExperiment experiment = ExperimentOf(c);
    for (const TTrack& track : experiment.Tracks) {
      for (const TRunChartKind kind : {TRunChartKind::Depth, TRunChartKind::Arc}) {
        const bool depth = kind == TRunChartKind::Depth;
        const TRunFigures figures = RunFigures(experiment, track, kind, TRunSpan::Descent);
        ASSERT_EQ(figures.Series.size(), 8u);
        for (std::size_t b = 0; b < 4; ++b) {
          SCOPED_TRACE(b);
          const double start = experiment.Scenario.Starts[b];
          const std::vector<TFigurePoint>& theory = figures.Series[4 + b].Points;
          ASSERT_FALSE(theory.empty());
          EXPECT_EQ(theory.front().X, 0);
          // The integration's start is the release itself, to rounding.
          EXPECT_NEAR(theory.front().Y, depth ? start : ArcLength(track, start), 1e-9);
          const double arrival =
              TimeToBottom(track, start, experiment.Scenario.Gravity, experiment.Rate());
          for (const TFigurePoint& p : theory) {
            EXPECT_GE(p.X, figures.Time.Low);
            EXPECT_LE(p.X, figures.Time.High);
            EXPECT_GE(p.Y, figures.Values.Low);
            EXPECT_LE(p.Y, figures.Values.High);
          }
          if (c.Swing) {
            EXPECT_EQ(theory.back().X, figures.Time.High);
          } else if (arrival <= figures.Time.High) {
            EXPECT_EQ(theory.back().X, arrival);
            EXPECT_EQ(theory.back().Y, depth ? LowestDepth : 0);
          }
        }
        if (c.Swing && !depth) {
          EXPECT_LT(figures.Values.Low, -ArcLength(track, 0) * 0.9);
        }
        EXPECT_EQ(figures.Downward, depth);
      }
    }
  }
}

// What the run recorded beyond the axes' own ranges (a wild step) is taken in, and nothing else
// changes with it; the arrivals recorded are named in the legend.
TEST(RunFigures, RecordedPointsWidenTheValueAxis) {
  const TExperiment experiment = ExperimentOf(RunCases[0]);
  for (const TRunChartKind kind : {TRunChartKind::Depth, TRunChartKind::Arc}) {
    const TRunFigures plain = RunFigures(experiment, TTrack{}, kind, TRunSpan::Descent);
    TRunRecord within;
    within.Points[0] = {{0, (plain.Values.Low + plain.Values.High) / 2}};
    within.ArrivalSteps[2] = 3000;
    const TRunFigures quiet =
        RunFigures(experiment, TTrack{}, kind, TRunSpan::Descent, EnglishWords, &within);
    EXPECT_EQ(quiet.Values.Low, plain.Values.Low);
    EXPECT_EQ(quiet.Values.High, plain.Values.High);
    EXPECT_EQ(quiet.Time.High, plain.Time.High);
    ASSERT_TRUE(quiet.Arrivals[2].has_value());
    EXPECT_DOUBLE_EQ(*quiet.Arrivals[2], 1.5);
    EXPECT_NE(quiet.Legend[2].Text.find("at the bottom 1.500 s"), std::string::npos)
        << quiet.Legend[2].Text;
    EXPECT_NE(plain.Legend[2].Text.find("not at the bottom"), std::string::npos);

    TRunRecord wild;
    wild.Points[3] = {{0, -40}, {1, 90}};
    const TRunFigures wide =
        RunFigures(experiment, TTrack{}, kind, TRunSpan::Descent, EnglishWords, &wild);
    EXPECT_LT(wide.Values.Low, -40);
    EXPECT_GT(wide.Values.High, 90);
    EXPECT_EQ(wide.Time.High, plain.Time.High);
  }
}

// Eight marks on each measured curve, inside the time axis, each ball's apart from every other
// ball's; the theory has none.
TEST(RunFigures, MarksApartAlongTheTimeAxis) {
  for (const TRunSpan span : {TRunSpan::Descent, TRunSpan::Whole}) {
    const TRunFigures figures =
        RunFigures(ExperimentOf(RunCases[1]), TTrack{}, TRunChartKind::Arc, span);
    const double spacing = (figures.Time.High - figures.Time.Low) / ChartMarkCount;
    for (std::size_t b = 0; b < 4; ++b) {
      const TRunSeries& series = figures.Series[b];
      EXPECT_EQ(series.Mark, BallMarks[b]);
      ASSERT_EQ(series.MarkPlaces.size(), static_cast<std::size_t>(ChartMarkCount));
      for (const double x : series.MarkPlaces) {
        EXPECT_GT(x, figures.Time.Low);
        EXPECT_LT(x, figures.Time.High);
        for (std::size_t other = 0; other < b; ++other)
          for (const double y : figures.Series[other].MarkPlaces)
            EXPECT_GT(std::abs(x - y), 0.1 * spacing);
      }
      EXPECT_FALSE(figures.Series[4 + b].Mark.has_value());
      EXPECT_TRUE(figures.Series[4 + b].MarkPlaces.empty());
    }
  }
}

// The number after `key` in `json`, as strtod reads it.
double NumberAfter(const std::string& json, const std::string& key) {
  const std::size_t at = json.find(key);
  EXPECT_NE(at, std::string::npos) << key;
  return std::strtod(json.c_str() + at + key.size(), nullptr);
}

// The lab reads the figures' numbers back exactly, and their words in its language.
TEST(RunFigures, JsonReadsBackInEachLanguage) {
  TExperiment experiment = ExperimentOf(RunCases[1]);
  experiment.Dt = 0.0001 / 3;
  experiment.Steps = 700'000;
  const TRunFigures english =
      RunFigures(experiment, TTrack{TTrackShape::Circle}, TRunChartKind::Arc, TRunSpan::Descent);
  const std::string json = RunFiguresJson(english);
  EXPECT_EQ(NumberAfter(json, "\"time\":[0,"), english.Time.High);
  EXPECT_EQ(NumberAfter(json, "\"values\":["), english.Values.Low);
  EXPECT_EQ(NumberAfter(json, "\"marks\":["), english.Series[0].MarkPlaces[0]);
  EXPECT_NE(json.find("\"title\":\"Arc length from the lowest point on the circle\""),
            std::string::npos);
  EXPECT_NE(json.find("\"edge\":\"rgb(150,140,0)\""), std::string::npos);

  const TRunFigures german = RunFigures(experiment, TTrack{TTrackShape::Circle},
                                        TRunChartKind::Depth, TRunSpan::Descent, GermanWords);
  EXPECT_EQ(german.Title, "Kreisbogen: Tiefe der vier Kugeln");
  EXPECT_EQ(german.ValueTitle, GermanWords.DepthAxis);
  EXPECT_EQ(german.Series[0].Name, "Kugel 1 marineblau");
  // Numbers with the decimal comma.
  EXPECT_NE(german.Legend[1].Text.find("ab 3,00 m"), std::string::npos) << german.Legend[1].Text;
  EXPECT_NE(german.Settings.find("dt 3,33333e-05 s"), std::string::npos) << german.Settings;
}

}  // namespace
}  // namespace cycloid

namespace cycloid {
namespace {

// The swings' chart: its time axis from zero, above every time measured and every theory's; each
// track's measured times in the order of their amplitude; its legend with each track's shortest
// and longest time, in the language.
TEST(PeriodFigures, FromZeroWithEachTracksTimes) {
  TExperiment experiment;
  experiment.Dt = 0.001;
  experiment.DampingRate = 0.2;
  experiment.Scenario.Swing = true;
  experiment.Tracks = {TTrack{}, TTrack{TTrackShape::Circle}};
  std::vector<TSwingRun> runs;
  for (const TTrack& track : experiment.Tracks) {
    TSwingRun run{track, {}, {}, {}};
    // Ball 0 passes after 1.9 s and 1.8 s more, at amplitudes 6 and 5 m; the others not twice.
    run.Passes[0] = {950, 2850, 4650};
    run.Amplitudes[0] = {7, 6, 5};
    runs.push_back(run);
  }
  for (const TWords* words : {&EnglishWords, &GermanWords}) {
    SCOPED_TRACE(words->Code);
    const TPeriodFigures figures = PeriodFigures(experiment, runs, *words);
    EXPECT_EQ(figures.Values.Low, 0);
    EXPECT_EQ(figures.Across.Low, 0);
    ASSERT_EQ(figures.Curves.size(), 2u);
    for (const TPeriodCurves& curves : figures.Curves) {
      ASSERT_EQ(curves.Measured.size(), 2u);
      EXPECT_EQ(curves.Measured[0].X, 5);
      EXPECT_DOUBLE_EQ(curves.Measured[0].Y, 1.8);
      EXPECT_GT(figures.Across.High, 6);
      EXPECT_FALSE(curves.Theory.empty());
      for (const TFigurePoint& p : curves.Theory)
        EXPECT_LT(p.Y, figures.Values.High);
      EXPECT_EQ(curves.Colour, TrackColour(curves.Track));
    }
    ASSERT_EQ(figures.Legend.size(), 3u);
    const std::string range = words == &EnglishWords ? "1.800 s to 1.900 s" : "1,800 s bis 1,900 s";
    EXPECT_NE(figures.Legend[1].Text.find(range), std::string::npos) << figures.Legend[1].Text;
    EXPECT_EQ(figures.Legend[1].Text.find(words->Tracks[1]), 0u) << figures.Legend[1].Text;
  }
}

}  // namespace
}  // namespace cycloid
