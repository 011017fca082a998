// Set-ups that a link and a command line must carry whole: the tests write each out and read it
// back.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "experiment.h"

namespace cycloid {

struct TSetUpCase {
  std::string Name;
  std::function<void(TExperiment&)> Make;  ///< from the lab's defaults (LabSetUpDefaults)
};

inline std::vector<TSetUpCase> SetUpCases() {
  return {
      {"LabDefaults", [](TExperiment&) {}},
      {"DampingPerStep",
       [](TExperiment& e) {
         e.DampingRate.reset();
         e.Scenario.Damping = 0.99;
         e.Dt = 0.03;
         e.Steps = 300;
       }},
      {"FineStepOddDigits",
       [](TExperiment& e) {
         e.Dt = 0.0001;
         e.DampingRate = 0.33500837520869506;
         e.Scenario.Starts = {0, 1e-05, 3.3333333333333335, 6.999999999999999};
         e.Scenario.Gravity = 1.62;
         e.Steps = 10'000'000;
       }},
      {"SwingOnTheCircle",
       [](TExperiment& e) {
         e.Tracks = {TTrack{TTrackShape::Circle}};
         e.Scenario.Swing = true;
         e.DampingRate = 0;
       }},
      {"ThreeTracksSwinging",
       [](TExperiment& e) {
         e.Tracks = {TTrack{TTrackShape::Cycloid}, TTrack{TTrackShape::Circle},
                     TTrack{TTrackShape::Incline}};
         e.Scenario.Swing = true;
         e.Scenario.Gravity = 1000;
         e.DampingRate = 100;
       }},
      {"BigFigures",
       [](TExperiment& e) {
         e.Tracks = {TTrack{TTrackShape::Incline}};
         e.Dt = 59.99;
         e.Steps = 1;
         e.DampingRate.reset();
         e.Scenario.Damping = 1;
         e.Scenario.Gravity = 120;
       }},
  };
}

/// The lab's defaults made into the case's set-up, settled as the readers settle theirs.
inline TExperiment MadeSetUp(const TSetUpCase& setUpCase) {
  TExperiment setUp = LabSetUpDefaults();
  setUpCase.Make(setUp);
  setUp.Settle();
  return setUp;
}

/// Expects `read` to be the set-up `written` was: the run's settings, and the sweep's where
/// `sweep`.
inline void ExpectSameSetUp(const TExperiment& read, const TExperiment& written, bool sweep) {
  EXPECT_EQ(read.Tracks, written.Tracks);
  EXPECT_EQ(read.Scenario.Starts, written.Scenario.Starts);
  EXPECT_EQ(read.Scenario.Gravity, written.Scenario.Gravity);
  EXPECT_EQ(read.Scenario.Damping, written.Scenario.Damping);
  EXPECT_EQ(read.DampingRate, written.DampingRate);
  EXPECT_EQ(read.Dt, written.Dt);
  EXPECT_EQ(read.Steps, written.Steps);
  EXPECT_EQ(read.Scenario.Swing, written.Scenario.Swing);
  if (!sweep) return;
  EXPECT_EQ(read.Sweep, written.Sweep);
  EXPECT_EQ(read.SweepFrom, written.SweepFrom);
  EXPECT_EQ(read.SweepTo, written.SweepTo);
  EXPECT_EQ(read.SweepAxis, written.SweepAxis);
}

}  // namespace cycloid
