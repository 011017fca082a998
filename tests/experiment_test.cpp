// Tests of the experiment's definition: how its settings are read and described, and the figures
// derived from them, the sweep chart's among them.
#include "experiment.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run.h"
#include "sweepfigures.h"
#include "theory.h"

namespace cycloid {
namespace {

struct TNumberCase {
  const char* Text;
  TProblem Problem;
  double Value;
};

// The tool and the lab read the same texts the same way, whatever their C library.
TEST(Experiment, ReadsNumbersAsTheCLocaleWritesThem) {
  const TNumberCase cases[] = {
      {"0.03", TProblem::None, 0.03},
      {"-2.5e-3", TProblem::None, -0.0025},
      {"5.", TProblem::None, 5},
      {".5", TProblem::None, 0.5},
      {"1E+2", TProblem::None, 100},
      {"-0", TProblem::None, 0},
      {"0e999", TProblem::None, 0},
      {"1e-310", TProblem::None, 1e-310},  // a subnormal double is still a double
      {"1e400", TProblem::TooLarge, 0},
      {"-1e400", TProblem::TooLarge, 0},
      {"1e-400", TProblem::TooSmall, 0},
      {"", TProblem::Malformed, 0},
      {".", TProblem::Malformed, 0},
      {"+1", TProblem::Malformed, 0},
      {" 1", TProblem::Malformed, 0},
      {"1 ", TProblem::Malformed, 0},
      {"1e", TProblem::Malformed, 0},
      {"1,5", TProblem::Malformed, 0},
      {"0x10", TProblem::Malformed, 0},
      {"inf", TProblem::Malformed, 0},
      {"nan", TProblem::Malformed, 0},
  };
  for (const TNumberCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TRead<double> read = ReadNumber(c.Text);
    EXPECT_EQ(read.Problem, c.Problem);
    EXPECT_EQ(read.Value, c.Value);
    EXPECT_FALSE(c.Value == 0 && std::signbit(read.Value));
  }
}

struct TTypedCase {
  const char* Language;
  const char* Text;
  TProblem Problem;
  double Value;                         // where read
  std::array<double, 2> Readings = {};  // where Ambiguous
};

// A number as a class types it on the lab's page: its language's form, the other's where that
// cannot be mistaken, and a refusal, not a guess, where it can.
TEST(Experiment, ReadsNumbersAsTheClassTypesThem) {
  const TTypedCase cases[] = {
      {"de", "5,2", TProblem::None, 5.2},
      {"de", "5.2", TProblem::None, 5.2},
      {"de", " 0,03 ", TProblem::None, 0.03},
      {"de", "0.030", TProblem::None, 0.03},  // a leading zero groups nothing
      {"de", "18000", TProblem::None, 18000},
      {"de", "18,000", TProblem::None, 18},
      {"de", "18.000", TProblem::Ambiguous, 0, {18000, 18}},
      {"de", "-1.500", TProblem::Ambiguous, 0, {-1500, -1.5}},
      {"de", "1.234,5", TProblem::None, 1234.5},
      {"de", "1,234.5", TProblem::None, 1234.5},
      {"de", "1.000.000", TProblem::None, 1e6},
      {"de", "5,0e-4", TProblem::None, 0.0005},
      {"de", ",5", TProblem::None, 0.5},
      {"de", "5,2,1", TProblem::Malformed, 0},
      {"de", "1.2.3", TProblem::Malformed, 0},
      {"de", "12.34,5", TProblem::Malformed, 0},
      {"de", "1,5.3", TProblem::Malformed, 0},
      {"de", "abc", TProblem::Malformed, 0},
      {"de", "", TProblem::Malformed, 0},
      {"en", "5.2", TProblem::None, 5.2},
      {"en", "5,2", TProblem::None, 5.2},
      {"en", "18.000", TProblem::None, 18},
      {"en", "18,000", TProblem::Ambiguous, 0, {18000, 18}},
      {"en", "1,234.5", TProblem::None, 1234.5},
      {"en", "5e-4", TProblem::None, 0.0005},
  };
  for (const TTypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + " '" + c.Text + "'");
    const TTypedNumber typed = ReadTypedNumber(c.Text, WordsIn(c.Language));
    // What the settings read: the C locale's form of the number.
    const TRead<double> read =
        typed.Problem == TProblem::None ? ReadNumber(typed.Text) : TRead<double>{0, typed.Problem};
    EXPECT_EQ(read.Problem, c.Problem);
    EXPECT_EQ(read.Value, c.Value);
    if (c.Problem == TProblem::Ambiguous) {
      EXPECT_EQ(typed.Readings, c.Readings);
    }
  }
  // A whole number keeps its form: "18.000" steps in English is 18, "18,0" in German no whole
  // number.
  EXPECT_EQ(ReadSetting(settings::Steps, ReadTypedNumber("1.000.000", GermanWords).Text).Value,
            1e6);
  EXPECT_EQ(ReadSetting(settings::Steps, ReadTypedNumber("18,0", GermanWords).Text).Problem,
            TProblem::Malformed);
}

TEST(Experiment, ReadsStartsAndTracks) {
  EXPECT_EQ(ReadStarts(" 0, 3 ,5.2,6.5"), (std::array<double, 4>{0, 3, 5.2, 6.5}));
  for (const char* refused : {"0,1,2", "0,1,2,3,4", "0,1,2,7", "0,1,-1,2", "0,1,,2", ""})
    EXPECT_FALSE(ReadStarts(refused)) << refused;
  EXPECT_EQ(ReadTracks("incline,cycloid")->size(), 2u);
  for (const char* refused : {"", "cycloid,", "Cycloid", "cycloid;circle", "circle,circle"})
    EXPECT_FALSE(ReadTracks(refused)) << refused;
}

// Each setting's words come from its one range, and the lab's differ only where it says so.
TEST(Experiment, SettingsDescribeTheirOwnRanges) {
  EXPECT_EQ(Takes(settings::Dt), "seconds with 0 <= S < 60");
  EXPECT_EQ(Takes(settings::Dt, true), "seconds with 0 < S < 60");
  EXPECT_EQ(Takes(settings::Steps), "a whole number from 0 to 10000000");
  EXPECT_EQ(Takes(settings::Starts), "four depths in [0, 7) separated by commas");
  EXPECT_EQ(Takes(settings::SweepRange), "A:B with 0 <= A < B <= 7");
  EXPECT_EQ(SettingText(settings::Gravity, settings::Gravity.Help),
            "Gravity in m/s^2, 0 <= G <= 1000 (default 9.81: then the track's units are metres).");
  // The sweep's default is every depth a ball may start from.
  EXPECT_EQ(SettingText(settings::SweepRange, settings::SweepRange.Help),
            "The sweep's start depths lie in [A, B), 0 <= A < B <= 7 (default 0:7).");
  EXPECT_NE(SettingText(settings::Sweep, settings::Sweep.Help).find("first reaches depth 7: CSV"),
            std::string::npos);
  EXPECT_EQ(ReadSetting(settings::Dt, "0").Problem, TProblem::None);
  EXPECT_EQ(ReadSetting(settings::Dt, "0", true).Problem, TProblem::Malformed);
  EXPECT_EQ(ReadSetting(settings::Steps, "1.5").Problem, TProblem::Malformed);
  EXPECT_EQ(ReadSetting(settings::Steps, "10000001").Problem, TProblem::Malformed);
  EXPECT_EQ(ReadSetting(settings::Damping, "1e400").Problem, TProblem::TooLarge);
  EXPECT_EQ(Refusal(settings::Dt, "abc"), "--dt takes seconds with 0 <= S < 60, not 'abc'");
  for (const TSetting* setting : settings::All) {
    EXPECT_EQ(settings::Named(setting->Name), setting);
    // No placeholder is left unfilled.
    EXPECT_EQ(SettingText(*setting, setting->Help).find('{'), std::string::npos) << setting->Name;
    if (setting->LabRange) {
      EXPECT_FALSE(setting->LabWhy.empty()) << setting->Name;
    }
  }
  EXPECT_EQ(settings::Named("speed"), nullptr);
  // The defaults a set-up starts from are the settings'.
  const TExperiment experiment;
  EXPECT_EQ(experiment.Dt, settings::Dt.Default);
  EXPECT_EQ(static_cast<double>(experiment.Steps), settings::Steps.Default);
  EXPECT_EQ(experiment.Scenario.Damping, settings::Damping.Default);
}

// The lab's German: the same ranges and figures in German words, with decimal commas.
TEST(Experiment, SpeaksGerman) {
  const TWords& de = WordsIn("de");
  EXPECT_EQ(&WordsIn("en"), &EnglishWords);
  EXPECT_EQ(&WordsIn("fr"), &EnglishWords);
  EXPECT_EQ(Takes(settings::Dt, true, de), "Sekunden mit 0 < S < 60");
  EXPECT_EQ(Takes(settings::Steps, true, de), "eine ganze Zahl von 0 bis 10000000");
  EXPECT_EQ(Takes(settings::Starts, true, de), "vier Tiefen in [0; 7), durch Kommas getrennt");
  EXPECT_EQ(Takes(settings::Gravity, true, de).substr(0, 10), "m/s² mit ");
  // Every setting the lab reads has its German words.
  for (const std::string_view name :
       {"track", "starts", "gravity", "dt", "steps", "damping", "damping-rate"})
    EXPECT_NE(Takes(*settings::Named(name), true, de), Takes(*settings::Named(name), true)) << name;
  EXPECT_EQ(StartDepths.Text("Y", de), "0 <= Y < 7");
  EXPECT_EQ(TInterval({0.5, true, 2.25, false}).Bracketed(de), "[0,5; 2,25)");
  EXPECT_EQ(DampingText(0.99, std::nullopt, 0.03, de), "Dämpfung 0,99 pro Schritt (0,335 /s)");
  EXPECT_EQ(DampingText(1, std::nullopt, 0.03, de), "keine Dämpfung");
  EXPECT_EQ(DampingText(0.99, 0.335, 0.03, de), "Dämpfung 0,335 /s (0,99 pro Schritt)");
  EXPECT_EQ(BallName(1, de), "2 rot");
  TExperiment few;
  few.Steps = 10;
  EXPECT_EQ(NoArrivalReason(few, few.Scenario.Starts, de),
            " in 10 Schritten zu 0,03 s (0,3 s): nach der Theorie käme die erste nach 2,16 s an; "
            "mehr Schritte nötig");
  few.Scenario.Gravity = 0;
  EXPECT_EQ(NoArrivalReason(few, few.Scenario.Starts, de),
            " in 10 Schritten zu 0,03 s (0,3 s): es gibt keine Schwerkraft");
}

TEST(Experiment, DerivedFigures) {
  // The demonstration's 0.99 per 0.03 s step is 0.335 /s, and back.
  EXPECT_NEAR(DampingRate(0.99, 0.03), 0.33501, 1e-5);
  EXPECT_NEAR(FactorFromRate(DampingRate(0.99, 0.03), 0.03), 0.99, 1e-15);
  TExperiment experiment;
  experiment.DampingRate = 0.2;
  experiment.Dt = 0.001;
  experiment.Tracks = {TTrack{TTrackShape::Circle}};
  experiment.Settle();
  EXPECT_DOUBLE_EQ(experiment.Scenario.Damping, std::exp(-0.0002));
  EXPECT_EQ(experiment.Scenario.Track.Shape, TTrackShape::Circle);
  EXPECT_EQ(experiment.Rate(), 0.2);
  // pi sqrt(3.5 / 9.81): 1.877 s from any depth of the undamped cycloid.
  EXPECT_NEAR(ReferenceTime(9.81), 1.8765, 1e-4);
  EXPECT_EQ(RelativeFigure(ReferenceTime(9.81), 9.81), 0);
  EXPECT_NEAR(RelativeFigure(1.1 * ReferenceTime(9.81), 9.81), 10, 1e-12);
  EXPECT_FALSE(std::isfinite(ReferenceTime(0)));
  EXPECT_EQ(ArrivalSpread({2.0, std::nullopt, 1.5, 1.75}), 0.5);
  EXPECT_EQ(ArrivalSpread({2.0, std::nullopt}), std::nullopt);
  // The lab's sweep: at least 10 s of steps, or five undamped descents, at most 100,000.
  EXPECT_EQ(LabSweepSteps(0.03, 9.81), 334);
  // The lab's sweep at its own fine step, with the run's damping as a rate.
  const TExperiment run;
  const TExperiment sweep = LabSweepSetUp(run);
  EXPECT_EQ(sweep.Dt, LabSweepDt);
  EXPECT_EQ(sweep.Steps, LabSweepSteps(LabSweepDt, run.Scenario.Gravity));
  EXPECT_NEAR(*sweep.DampingRate, 0.335, 0.001);
  EXPECT_NEAR(sweep.Rate(), run.Rate(), 1e-12);
  TExperiment fine;
  fine.Dt = 0.0001;
  EXPECT_EQ(LabSweepSetUp(fine).Dt, 0.0001);
  EXPECT_FALSE(LabSweepSetUp(fine).DampingRate);
  TExperiment strong;
  strong.Scenario.Damping = 0.01;  // 153 /s at 0.03 s: beyond a rate's range
  EXPECT_EQ(LabSweepSetUp(strong).Dt, 0.03);
  EXPECT_EQ(LabSweepSteps(0.001, 1), 29'387);
  EXPECT_EQ(LabSweepSteps(1e-9, 9.81), 100'000);
  EXPECT_EQ(LabSweepSteps(0.001, 0), 10'000);
}

// The lab's defaults show the physics, through the same steps and recorders the lab runs: the
// undamped cycloid's four arrivals agree to the stopwatch's milliseconds, and a swing's
// half-periods on the cycloid agree with the theory's to 0.2 %; the run is as long as the
// tool's, the damping the demonstration's, and the step fine enough for the page to say nothing.
TEST(Experiment, LabDefaultsShowThePhysics) {
  const TExperiment lab = LabSetUpDefaults();
  const TExperiment tool;
  EXPECT_DOUBLE_EQ(static_cast<double>(lab.Steps) * lab.Dt,
                   static_cast<double>(tool.Steps) * tool.Dt);
  // The rate to the three figures the tool's help gives, within 0.01 % of the factor per step.
  EXPECT_NEAR(FactorFromRate(lab.Rate(), tool.Dt), tool.Scenario.Damping, 1e-4);

  struct TCase {
    const char* Name;
    double Rate;  // 1/s
    bool Swing;
  };
  for (const TCase& c :
       {TCase{"undamped", 0, false}, TCase{"damped", lab.Rate(), false},
        TCase{"undamped swing", 0, true}, TCase{"damped swing", lab.Rate(), true}}) {
    SCOPED_TRACE(c.Name);
    TExperiment experiment = lab;
    experiment.DampingRate = c.Rate;
    experiment.Scenario.Swing = c.Swing;
    experiment.Settle();
    TEventRecorder events;
    TPassRecorder passes;
    RunSteps(experiment.Scenario, experiment.Dt, experiment.Steps,
             [&](long long step, const TBallSet& balls) {
               events.Observe(step, balls);
               passes.Observe(step, balls);
             });
    std::vector<std::string> shown;
    for (const TBallEvents& ball : events.Events()) {
      char text[16];
      std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ball.ArrivalStep) * lab.Dt);
      shown.emplace_back(ball.ArrivalStep >= 0 ? text : "never");
    }
    if (c.Rate == 0 && !c.Swing) {
      EXPECT_EQ(shown, std::vector<std::string>(4, shown[0]));
    }
    for (std::size_t b = 0; c.Swing && b < 4; ++b) {
      const std::optional<long long> latest = passes.LatestInterval(b);
      ASSERT_TRUE(latest) << b;
      const double theory = HalfPeriod(TTrack{}, ArcLength(TTrack{}, lab.Scenario.Starts[b]),
                                       experiment.Scenario.Gravity, c.Rate);
      EXPECT_NEAR(static_cast<double>(*latest) * lab.Dt / theory, 1, ArrivalTolerance) << b;
    }
    EXPECT_LT(StepError(experiment, experiment.Scenario.Starts, TTrack{}), ArrivalTolerance);
  }
  // At the tool's step the same balls arrive 2 % and more off: the page says so at once.
  EXPECT_GT(StepError(tool, tool.Scenario.Starts, TTrack{}), 0.02);
  TExperiment still = tool;
  still.Scenario.Gravity = 0;
  EXPECT_EQ(StepError(still, still.Scenario.Starts, TTrack{}), 0);
}

// The sweep's lower panel: per cent above the undamped cycloid, fitted to the curved tracks.
TEST(Experiment, SweepFiguresShowTheCirclesRise) {
  TExperiment undamped;
  undamped.Scenario.Damping = 1;
  undamped.Dt = 0.001;
  const std::vector<double> starts = EvenDepths(0, LowestDepth, 8);
  std::vector<TSweepResult> sweeps;
  for (const TTrackShape shape : {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline})
    sweeps.push_back(
        {TTrack{shape}, ArrivalSteps({TTrack{shape}, 0.001, 10'000, 9.81, 1}, starts)});
  const TSweepFigures figures =
      SweepFigures(undamped, TSweepAxis::Amplitude, 0, LowestDepth, starts, sweeps);
  ASSERT_EQ(figures.Curves.size(), 3u);
  ASSERT_TRUE(figures.Relatives);
  // The cycloid's theory lies on 0 %, the circle's rises to 7.3 % from 60 degrees; the incline
  // crosses the panel and is not fitted to.
  for (const TFigurePoint& p : figures.Curves[0].TheoryRelative)
    EXPECT_NEAR(p.Y, 0, 1e-6);
  double circleTop = 0;
  for (const TFigurePoint& p : figures.Curves[1].TheoryRelative)
    circleTop = std::max(circleTop, p.Y);
  EXPECT_NEAR(circleTop, 7.3, 0.1);
  EXPECT_LT(figures.Relatives->Low, 0);
  EXPECT_GT(figures.Relatives->High, circleTop);
  EXPECT_LT(figures.Relatives->High, 12);
  // Amplitudes: from about 0 to 14.65 m (the circle's 60 degrees of radius 14), padded by 2 %.
  EXPECT_NEAR(figures.Across.High, 14 * std::numbers::pi / 3 + 0.02 * figures.Across.High, 0.5);
  // Without gravity there is no time to measure against, and no lower panel.
  undamped.Scenario.Gravity = 0;
  EXPECT_FALSE(SweepFigures(undamped, TSweepAxis::Depth, 0, LowestDepth, starts, sweeps).Relatives);
}

// Against the angle: the tracks that swing, each time over its own small-swing time, beside the
// pendulum's table; undamped and damped (the cycloid stays on 1 under any damping).
TEST(Experiment, SweepFiguresAgainstTheAngle) {
  for (const double rate : {0.0, 0.5}) {
    SCOPED_TRACE(rate);
    TExperiment experiment;
    experiment.Dt = 0.0005;
    experiment.Scenario.Damping = FactorFromRate(rate, experiment.Dt);
    const std::vector<double> starts = EvenDepths(0, LowestDepth, 7);
    std::vector<TSweepResult> sweeps;
    for (const TTrackShape shape :
         {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
      const TTrack track{shape};
      sweeps.push_back(
          {track, ArrivalSteps({track, experiment.Dt, 20'000, 9.81, experiment.Scenario.Damping},
                               starts)});
    }
    const TSweepFigures figures =
        SweepFigures(experiment, TSweepAxis::Angle, 0, LowestDepth, starts, sweeps);
    ASSERT_EQ(figures.Curves.size(), 2u);  // the incline has no swing
    ASSERT_TRUE(figures.Relatives);
    EXPECT_EQ(figures.Table.size(), PendulumTable.size());
    // The cycloid from its cusp leans 90 degrees, the circle from its top 60.
    EXPECT_NEAR(figures.Curves[0].Simulated.back().X, 90, 1e-9);
    EXPECT_NEAR(figures.Curves[1].Simulated.back().X, 60, 1e-9);
    EXPECT_GT(figures.Across.High, 90);
    for (const TFigurePoint& p : figures.Curves[0].TheoryRelative)
      EXPECT_NEAR(p.Y, 1, 1e-9);
    for (const TFigurePoint& p : figures.Curves[0].SimulatedRelative)
      EXPECT_NEAR(p.Y, 1, 0.003);
    const TFigurePoint circleTop = figures.Curves[1].TheoryRelative.back();
    EXPECT_NEAR(circleTop.Y, 1.0732, rate == 0 ? 5e-5 : 0.01);
    EXPECT_LE(figures.Relatives->Low, 1);
    EXPECT_GE(figures.Relatives->High, circleTop.Y);
    EXPECT_NE(SweepFiguresJson(figures).find("\"axis\":\"angle\""), std::string::npos);
  }
}

// The fastest path from the top: named where several tracks race a ball from depth 0, by the
// theory for the set-up's physics (without damping the brachistochrone's 1.877 s against the
// straight line's 2.224 s), in either language.
TEST(Experiment, FastestPathFromTheTop) {
  TExperiment race;
  race.Tracks = {TTrack{TTrackShape::Incline}, TTrack{TTrackShape::Circle}, TTrack{}};
  race.Scenario.Damping = 1;
  const std::optional<TFastestPath> path = FastestPath(race);
  ASSERT_TRUE(path);
  EXPECT_EQ(FastestPathText(*path),
            "From 0 m the cycloid is the fastest path to the lowest point: 1.877 s; the circle "
            "2.014 s, the incline 2.224 s.");
  EXPECT_EQ(FastestPathText(*path, GermanWords),
            "Ab 0 m ist der schnellste Weg zum tiefsten Punkt die Bahn Zykloide: 1,877 s; "
            "Kreisbogen 2,014 s, schiefe Ebene 2,224 s.");
  TExperiment alone = race;
  alone.Tracks = {TTrack{}};
  TExperiment lower = race;
  lower.Scenario.Starts = {1, 3, 5.2, 6.5};
  TExperiment still = race;
  still.Scenario.Gravity = 0;
  for (const TExperiment& none : {alone, lower, still})
    EXPECT_FALSE(FastestPath(none));
}

}  // namespace
}  // namespace cycloid
