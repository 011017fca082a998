// A lesson movie's figures: its frames' delays add up to the rounded whole, every text of every
// frame inside the frame and its own part, none over another and readable in its box, and a
// German frame in German throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ballset.h"
#include "experiment.h"
#include "moviefigures.h"
#include "wording.h"

namespace cycloid {
namespace {

const TTrack Cycloid{}, Circle{TTrackShape::Circle}, Incline{TTrackShape::Incline};

TExperiment Lesson(std::vector<TTrack> tracks, bool swing = false, long long steps = 300,
                   double dt = 0.03) {
  TExperiment experiment;
  experiment.Tracks = std::move(tracks);
  experiment.Scenario.Swing = swing;
  experiment.Steps = steps;
  experiment.Dt = dt;
  experiment.Settle();
  return experiment;
}

// The run filmed as `plan` films it: each frame's figures, in `words`' language.
std::vector<TMovieFrame> Film(const TExperiment& experiment, const TMoviePlan& plan,
                              const TWords& words) {
  std::vector<std::unique_ptr<TBallSet>> sets;
  std::vector<const TBallSet*> shown;
  for (const TTrack& track : experiment.Tracks) {
    sets.push_back(std::make_unique<TBallSet>([] { return 0.0; }, experiment.On(track)));
    sets.back()->CreateBalls();
    shown.push_back(sets.back().get());
  }
  TMovieRun run(experiment);
  std::vector<TMovieFrame> frames;
  for (long long step = 0; step <= plan.Steps; ++step) {
    if (step > 0)
      for (const auto& set : sets)
        set->Step(experiment.Dt);
    run.Observe(step, shown);
    if (step % plan.Every == 0) frames.push_back(MovieFrame(experiment, plan, run, step, words));
  }
  return frames;
}

// However the steps divide, at whatever speed and with whatever hold: the frames' delays add up
// to the run's (steps + 1) steps divided by the speed, plus the hold, rounded once; none is
// negative, and a movie planned by its own frame rate keeps to the most frames and has no frame
// too short for a GIF to show.
TEST(MovieFigures, DelaysAddUpToTheRoundedWhole) {
  struct Case {
    const char* name;
    long long steps;
    double dt;
    long long every;
    double speed, hold;
    std::optional<long long> arrival;
  };
  const Case cases[] = {
      {"every step", 300, 0.03, 1, 1, 0, {}},
      {"every 7th of 100", 100, 0.01, 7, 1, 0, {}},
      {"a third of a centisecond a step", 1000, 0.0033, 3, 1, 0, {}},
      {"at half speed, held", 300, 0.03, 10, 0.5, 2, 70},
      {"fast, held after the last frame", 95, 0.03, 10, 4, 1.5, 94},
      {"its own rate", 100, 0.01, 0, 0.5, 0, {}},
      {"its own rate, a long run", 1'000'000, 0.0005, 0, 1, 0, {}},
      {"its own rate, fast", 4000, 0.005, 0, 4, 0, {}},
      {"its own rate, a step past its last frame", 6000, 0.0005, 0, 1, 0, {}},
      {"its own rate, a frame's worth past it", 6079, 0.0005, 0, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TExperiment experiment = Lesson({Cycloid}, false, c.steps, c.dt);
    const TMoviePlan plan = MoviePlan(experiment, c.every, c.speed, c.hold);
    const std::optional<long long> held =
        c.arrival ? std::optional(plan.HeldStep(*c.arrival)) : std::nullopt;
    const std::vector<long long> delays = plan.Delays(held);
    ASSERT_EQ(delays.size(), plan.Frames());
    // Every step filmed up to the last (at the movie's own rate, the last frame may show the
    // rest of the run where a frame of its own would last less than half the others).
    const long long last = plan.FrameStep(plan.Frames() - 1);
    EXPECT_GT(last + (c.every == 0 ? plan.Every + plan.Every / 2 : plan.Every), c.steps);
    EXPECT_LE(last, c.steps);
    for (std::size_t i = 0; i < delays.size(); ++i)
      EXPECT_GE(delays[i], c.every == 0 ? 2 : 0) << i;
    const double whole = static_cast<double>(c.steps + 1) * c.dt / c.speed + (held ? c.hold : 0);
    EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), 0LL), std::llround(whole * 100));
    if (c.every == 0) {
      EXPECT_LE(plan.Frames(), static_cast<std::size_t>(MovieMostFrames));
      // No faster than the frame rate allows.
      EXPECT_GE(static_cast<double>(plan.Every) * c.dt / c.speed, MovieFrameSeconds - 1e-12);
    }
    if (held) {
      EXPECT_GE(*held, std::min(*c.arrival, plan.FrameStep(plan.Frames() - 1)));
      EXPECT_EQ(*held % plan.Every, 0);
      // The held frame lasts the hold longer than its neighbours.
      const auto frame = static_cast<std::size_t>(*held / plan.Every);
      EXPECT_GE(static_cast<double>(delays[frame]), c.hold * 100);
    }
  }
}

// A frame longer than a GIF's delay holds goes in parts that add up to it; none for no delay.
TEST(MovieFigures, LongFramesInPartsAGifHolds) {
  EXPECT_EQ(GifDelayParts(0), std::vector<long long>{});
  EXPECT_EQ(GifDelayParts(4), std::vector<long long>{4});
  EXPECT_EQ(GifDelayParts(GifLongestDelay), std::vector<long long>{GifLongestDelay});
  EXPECT_EQ(GifDelayParts(120'000), (std::vector<long long>{GifLongestDelay, 54'465}));
  // The lab's plan hands them over with the delays: a 30 s step at a tenth of real speed, four
  // steps a frame.
  TExperiment experiment = Lesson({Cycloid}, false, 2000, 30);
  const std::string json = MoviePlanJson(MoviePlan(experiment, 0, 0.1));
  EXPECT_NE(json.find("\"parts\":[[65535,54465],"), std::string::npos) << json.substr(0, 300);
}

// Every text of every frame, for one to three tracks, descending or swinging, a short run or a
// long one, in English and in German: inside the frame and inside the part it belongs to, its box
// as high as its lines and as wide as its text by the estimate but for a sixth (a painter fits
// the rest), and no two meeting.
TEST(MovieFigures, TextsInsideTheFrameAndApart) {
  struct Case {
    const char* name;
    TExperiment experiment;
    long long every;
  };
  const Case cases[] = {
      {"the default run", Lesson({Cycloid}), 10},
      {"one incline, damped hard", Lesson({Incline}), 25},
      {"the race of three", Lesson({Cycloid, Circle, Incline}), 10},
      {"the race backwards", Lesson({Incline, Circle, Cycloid}), 15},
      {"a race of 3000 s", Lesson({Cycloid, Circle, Incline}, false, 100'000, 0.03), 20'000},
      {"a swing", Lesson({Cycloid}, true, 600), 50},
      {"three swings", Lesson({Cycloid, Circle, Incline}, true, 600), 60},
  };
  for (const Case& c : cases) {
    for (const TWords* words : {&EnglishWords, &GermanWords}) {
      SCOPED_TRACE(std::string(c.name) + " in " + std::string(words->Code));
      const TMoviePlan plan = MoviePlan(c.experiment, c.every, 0.5);
      const TFigureBox whole{0, 0, MovieFrameWidth, MovieFrameHeight};
      for (const TMovieFrame& frame : Film(c.experiment, plan, *words)) {
        SCOPED_TRACE(frame.Step);
        std::vector<TFigureBox> parts{frame.Header};
        if (!frame.Footer.IsEmpty()) parts.push_back(frame.Footer);
        parts.insert(parts.end(), frame.Scenes.begin(), frame.Scenes.end());
        parts.insert(parts.end(), frame.Charts.begin(), frame.Charts.end());
        for (const TFigureText& text : frame.Texts) {
          SCOPED_TRACE(text.Name + " \"" + text.Text + "\"");
          EXPECT_TRUE(whole.Contains(text.Box));
          EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                                  [&](const TFigureBox& part) { return part.Contains(text.Box); }));
          const double lines =
              static_cast<double>(std::count(text.Text.begin(), text.Text.end(), '\n') + 1);
          const double room = text.Upward ? text.Box.Width : text.Box.Height;
          EXPECT_LE(lines * MovieLineSpacing * text.Size, room * 7 / 6);
          const double length = text.Upward ? text.Box.Height : text.Box.Width;
          EXPECT_LE(TextWidth(text.Text, text.Size, text.Bold), length * 7 / 6);
        }
        for (std::size_t i = 0; i < frame.Texts.size(); ++i)
          for (std::size_t j = i + 1; j < frame.Texts.size(); ++j)
            EXPECT_FALSE(frame.Texts[i].Box.Meets(frame.Texts[j].Box))
                << frame.Texts[i].Name << " \"" << frame.Texts[i].Text << "\" meets "
                << frame.Texts[j].Name << " \"" << frame.Texts[j].Text << "\"";
        // The scenes and charts apart, in the frame.
        for (std::size_t i = 0; i < parts.size(); ++i) {
          EXPECT_TRUE(whole.Contains(parts[i]));
          for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].Meets(parts[j])) << i << " " << j;
        }
      }
    }
  }
}

// A race filmed in German says everything in German: the clock's and the lists' decimal comma,
// the tracks' names, the lowest point, the lists' heads, the set-up and the fastest path at the
// foot; no English word of the frame is left.
TEST(MovieFigures, GermanFrames) {
  const TExperiment race = Lesson({Cycloid, Circle, Incline});
  const std::vector<TMovieFrame> frames = Film(race, MoviePlan(race, 10, 1), GermanWords);
  const TMovieFrame& last = frames.back();
  std::string all;
  for (const TFigureText& text : last.Texts)
    all += text.Text + "\n";
  for (const char* german :
       {"t = 9,00 s", "Zykloide", "Kreisbogen", "schiefe Ebene", "tiefster Punkt",
        "angekommen:", "1 marineblau 2,10 s", "aus der Ruhe losgelassen ab 0; 3; 5,2; 6,5 m",
        "Zeit (s)", "Echtzeit", "Ab 0 m ist der schnellste Weg"})
    EXPECT_NE(all.find(german), std::string::npos) << german << " in:\n" << all;
  for (const char* english : {"cycloid", "circle", "incline", "lowest", "arrived", "released",
                              "time", "real speed", "navy", "From"})
    EXPECT_EQ(all.find(english), std::string::npos) << english << " in:\n" << all;
}

}  // namespace
}  // namespace cycloid
