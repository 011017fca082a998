// Tests of the isochrony sweep: arrivals against theory, threads, and its errors.
#include "sweep.h"

#include <cmath>

#include <gtest/gtest.h>

namespace cycloid {
namespace {

// Undamped, in small steps, every track's arrivals lie on its theory.
TEST(Sweep, ArrivalsMeetTheTheoryOnEveryTrack) {
  const std::vector<double> starts = EvenDepths(0, LowestDepth, 20);
  for (const TTrackShape shape :
       {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
    const TSweep sweep{TTrack{shape}, 0.0005, 20'000, Gravity, 1.0};
    SCOPED_TRACE(sweep.Track.Name());
    const std::vector<long long> steps = ArrivalSteps(sweep, starts);
    ASSERT_EQ(steps.size(), starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      SCOPED_TRACE(starts[i]);
      ASSERT_GT(steps[i], 0);
      const double time = static_cast<double>(steps[i]) * sweep.Dt;
      // Within half a percent: the stepping's own error, which shrinks with dt.
      EXPECT_NEAR(time / sweep.Track.DescentTime(starts[i], Gravity), 1, 0.005);
    }
  }
}

TEST(Sweep, ThreadsChangeNothing) {
  const std::vector<double> starts = EvenDepths(0.5, 6.5, 37);
  const TSweep sweep{TTrack{TTrackShape::Circle}, 0.01, 1000, Gravity, Damping};
  const std::vector<long long> alone = ArrivalSteps(sweep, starts, 1);
  for (const unsigned threads : {2u, 3u, 8u, 0u})
    EXPECT_EQ(ArrivalSteps(sweep, starts, threads), alone) << threads << " threads";
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(alone[i], ArrivalStep(sweep, starts[i]));
}

TEST(Sweep, EvenDepthsAndLateBalls) {
  EXPECT_EQ(EvenDepths(0, 7, 2), (std::vector<double>{0, 3.5}));
  EXPECT_EQ(EvenDepths(1, 2, 4), (std::vector<double>{1, 1.25, 1.5, 1.75}));
  // A ball that has not reached the bottom by the last step never does.
  const TSweep shortRun{TTrack{}, 0.03, 10, Gravity, Damping};
  EXPECT_EQ(ArrivalStep(shortRun, 0), -1);
  const TSweep noGravity{TTrack{}, 0.03, 1000, 0, Damping};
  EXPECT_EQ(ArrivalStep(noGravity, 3), -1);
}

// A ball that a step leaves as it was stays so: it is given up at once, however many steps
// the sweep allows.
TEST(Sweep, AStillBallIsGivenUpAtOnce) {
  constexpr long long Forever = 1'000'000'000'000;
  EXPECT_EQ(ArrivalStep(TSweep{TTrack{}, 0.03, Forever, 0, Damping}, 3), -1);
  EXPECT_EQ(ArrivalStep(TSweep{TTrack{TTrackShape::Circle}, 0, Forever, Gravity, Damping}, 3), -1);
  EXPECT_EQ(ArrivalStep(TSweep{TTrack{TTrackShape::Incline}, 0.03, Forever, 0, 1.0}, 0), -1);
}

// Start depths lie in [from, to), however narrow the range.
TEST(Sweep, EvenDepthsStayInTheirRange) {
  for (const auto& [from, to] : {std::pair{6.999999999999999, 7.0}, {0.0, 5e-324}, {3.0, 3.5}}) {
    for (const int count : {2, 4, 100}) {
      for (const double depth : EvenDepths(from, to, count)) {
        EXPECT_GE(depth, from);
        EXPECT_LT(depth, to);
      }
    }
  }
}

TEST(Sweep, AFloatingPointErrorNamesItsRun) {
  const TSweep wild{TTrack{TTrackShape::Incline}, 10, 5, 1e308, 1.0};
  const std::vector<double> starts = {1, 2, 3};
  try {
    ArrivalSteps(wild, starts, 2);
    ADD_FAILURE() << "no error";
  } catch (const SweepError& error) {
    EXPECT_STREQ(error.what(), "floating-point error: overflow in step 1 of the run from depth 1");
  }
}

}  // namespace
}  // namespace cycloid
