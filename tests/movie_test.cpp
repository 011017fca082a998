// Tests of cycloid-trace --movie: the GIF read back with giflib's own decoder.
#include <gif_lib.h>

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chart.h"
#include "lessonframe.h"
#include "movie.h"
#include "qtcanvas.h"
#include "scene.h"
#include "traceprocess.h"

namespace cycloid {
namespace {

// A decoded GIF: its frames composed one over the other as a browser shows them, with delays.
struct TDecoded {
  bool Loops = false;
  std::vector<QImage> Pictures;  ///< the whole screen after each frame
  std::vector<int> Delays;       ///< hundredths of a second
};

TDecoded Decode(const QString& path) {
  TDecoded decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (!gif) return decoded;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  QImage screen(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
  screen.fill(Qt::black);
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, f, &control);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        screen.setPixel(desc.Left + x, desc.Top + y, qRgb(c.Red, c.Green, c.Blue));
      }
    }
    decoded.Pictures.push_back(screen);
    decoded.Delays.push_back(control.DelayTime);
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        decoded.Loops = true;
    }
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

// The discs' centres in a picture: each in its exact colour, where the scene puts them.
void ExpectDiscsAsInTheScene(const QImage& picture, const TBallSet& balls) {
  for (const TMass& m : balls.Masses()) {
    const int cx = DesignGeometry.Column(m.X), cy = DesignGeometry.Row(m.Y);
    if (cx < 2 || cy < 2 || cx >= picture.width() - 2 || cy >= picture.height() - 2) continue;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-5, 0}, {4, -3}, {0, 6}}) {
      EXPECT_EQ(QColor(picture.pixel(cx + dx, cy + dy)), ToQColor(m.Color))
          << "ball " << m.Color << " at " << cx << ", " << cy;
    }
  }
}

TEST(TraceMovie, EveryStepAFrameOfItsTime) {
  QTemporaryDir dir;
  const QString path = dir.filePath("run.gif");
  const TTraceResult r = RunTrace({"--movie", path, "--steps", "120"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Out.empty());  // the movie replaces the trace
  const TDecoded movie = Decode(path);
  EXPECT_TRUE(movie.Loops);
  ASSERT_EQ(movie.Pictures.size(), 121u);
  for (const int delay : movie.Delays)
    ASSERT_EQ(delay, 3);  // 0.03 s steps
  ASSERT_EQ(movie.Pictures[0].size(), ClientSize());

  // Frame 95 shows the balls where --frame --at 95 puts them.
  TBallSet balls([] { return 0.0; });
  balls.CreateBalls();
  for (int step = 0; step <= 120; ++step) {
    if (step == 0 || step == 60 || step == 95 || step == 120) {
      SCOPED_TRACE(step);
      ExpectDiscsAsInTheScene(movie.Pictures[static_cast<std::size_t>(step)], balls);
      // The track and the window colour are exact too.
      const QImage scene = RenderScene(balls);
      EXPECT_EQ(movie.Pictures[static_cast<std::size_t>(step)].pixel(150, 230),
                scene.pixel(150, 230));
      EXPECT_EQ(movie.Pictures[static_cast<std::size_t>(step)].pixel(600, 100),
                scene.pixel(600, 100));
    }
    balls.Step(0.03);
  }
  // The time since the restart, in the top right corner: more dark pixels there than in a blank.
  const QImage& last = movie.Pictures.back();
  int dark = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 700; x < DesignGeometry.ClientWidth; ++x)
      dark += qGray(last.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
}

// Frames shorter than browsers show are left out; the movie keeps the simulated time.
TEST(TraceMovie, ShortStepsKeepTheirTime) {
  QTemporaryDir dir;
  const QString path = dir.filePath("fine.gif");
  const TTraceResult r =
      RunTrace({"--movie", path, "--dt", "0.004", "--steps", "500", "--movie-every", "2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TDecoded movie = Decode(path);
  ASSERT_GT(movie.Pictures.size(), 100u);
  int total = 0;
  for (const int delay : movie.Delays) {
    EXPECT_GE(delay, 2);
    total += delay;
  }
  // 251 frames of 0.008 s: 2.008 s in all, to within a hundredth or two.
  EXPECT_NEAR(total, 201, 2);
}

// However the frames are spaced, the movie lasts as long as the run's steps 0 to N, to within a
// hundredth of a second per frame; a frame longer than a GIF delay can hold (655.35 s) goes on
// in further frames.
TEST(TraceMovie, LastsAsLongAsTheRun) {
  QTemporaryDir dir;
  struct Case {
    QStringList arguments;
    double seconds;  ///< (steps + 1) * dt
  };
  const Case cases[] = {
      {{"--movie-every", "200"}, 301 * 0.03},
      {{"--movie-every", "10000000"}, 301 * 0.03},
      {{"--steps", "7", "--movie-every", "3"}, 8 * 0.03},
      {{"--dt", "59.999", "--steps", "60", "--movie-every", "20"}, 61 * 59.999},
      {{"--dt", "0.004", "--steps", "500", "--movie-every", "2"}, 501 * 0.004},
      // Slower or faster than real speed, with the common arrival held: the simulated time
      // divided by the speed, plus the hold.
      {{"--movie-speed", "0.5"}, 301 * 0.03 / 0.5},
      {{"--movie-speed", "0.5", "--movie-hold", "2"}, 301 * 0.03 / 0.5 + 2},
      {{"--movie-speed", "4", "--movie-hold", "1.5"}, 301 * 0.03 / 4 + 1.5},
      // The arrival comes between two frames, or after the only one: its frame is held all
      // the same.
      {{"--movie-every", "50", "--movie-hold", "5"}, 301 * 0.03 + 5},
      {{"--movie-every", "400", "--movie-hold", "5"}, 301 * 0.03 + 5},
      {{"--movie-style", "lesson", "--movie-speed", "0.25", "--movie-every", "5"},
       301 * 0.03 / 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const QString path = dir.filePath("run.gif");
    const TTraceResult r = RunTrace(QStringList{"--movie", path} + c.arguments);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const TDecoded movie = Decode(path);
    long long total = 0;
    for (const int delay : movie.Delays) {
      EXPECT_GE(delay, 2);
      total += delay;
    }
    EXPECT_NEAR(static_cast<double>(total), c.seconds * 100,
                static_cast<double>(movie.Delays.size()));
  }
}

// The held frame is the one in which the balls reach the lowest point: in a race, the cycloid's.
TEST(TraceMovie, TheCommonArrivalIsHeld) {
  QTemporaryDir dir;
  // Step 70 of 0.03 s.
  const QString held = dir.filePath("held.gif");
  ASSERT_EQ(RunTrace({"--movie", held, "--movie-hold", "3"}).Status, 0);
  const TDecoded movie = Decode(held);
  ASSERT_EQ(movie.Delays.size(), 301u);
  EXPECT_EQ(movie.Delays[70], 303);
  EXPECT_EQ(movie.Delays[69], 3);

  // In a race the cycloid's common arrival is held (step 70), not the incline's first (19).
  const QString race = dir.filePath("race.gif");
  ASSERT_EQ(
      RunTrace({"--movie", race, "--movie-style", "lesson", "--track", "cycloid,circle,incline",
                "--movie-speed", "0.5", "--movie-hold", "2", "--steps", "100"})
          .Status,
      0);
  const TDecoded three = Decode(race);
  ASSERT_EQ(three.Delays.size(), 101u);
  EXPECT_EQ(three.Delays[70], 206);
  EXPECT_EQ(three.Delays[19], 6);
  EXPECT_EQ(std::max_element(three.Delays.begin(), three.Delays.end()) - three.Delays.begin(), 70);
}

// A lesson's options: its tracks, descending or swinging, for `steps` of `dt`.
TTraceOptions LessonOptions(std::vector<TTrack> tracks, bool swing = false, long long steps = 300,
                            double dt = 0.03) {
  TTraceOptions options;
  options.Tracks = std::move(tracks);
  options.Scenario.Swing = swing;
  options.Steps = steps;
  options.Dt = dt;
  options.MovieStyle = TMovieStyle::Lesson;
  options.Settle();
  return options;
}

const TTrack Cycloid{}, Circle{TTrackShape::Circle}, Incline{TTrackShape::Incline};

// Where no two boxes meet: each pair's overlap under a pixel.
void ExpectApart(const std::vector<TLessonText>& texts, const QRectF& frame) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(frame.contains(texts[i].Box)) << texts[i].Name;
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const QRectF both = texts[i].Box.intersected(texts[j].Box);
      EXPECT_LT(both.width() * both.height(), 1.0)
          << texts[i].Name << " \"" << texts[i].Text.toStdString() << "\" meets " << texts[j].Name
          << " \"" << texts[j].Text.toStdString() << "\"";
    }
  }
}

// A lesson's frame fills a 16:9 projector: its text at least 3 % of the frame high (the clock
// 5 %, the charts' too), one track's chart beside its scene, several tracks side by side over
// their charts with a line at the foot; nothing outside the frame or over another part, and
// every text's box in its own part and clear of every other, for one to three tracks,
// descending or swinging, a short run or a long one.
TEST(TraceMovie, LessonLayout) {
  struct Case {
    const char* name;
    TTraceOptions options;
  };
  const Case cases[] = {
      {"the default run", LessonOptions({Cycloid})},
      {"one circle", LessonOptions({Circle})},
      {"a race of two", LessonOptions({Cycloid, Circle})},
      {"the race of three", LessonOptions({Cycloid, Circle, Incline})},
      {"the race backwards", LessonOptions({Incline, Circle, Cycloid})},
      {"a race of 3000 s", LessonOptions({Cycloid, Circle, Incline}, false, 100'000, 0.03)},
      {"a swing", LessonOptions({Cycloid}, true)},
      {"two swings", LessonOptions({Cycloid, Circle}, true, 500)},
      {"three swings", LessonOptions({Cycloid, Circle, Incline}, true, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t rows = c.options.Tracks.size();
    const TLessonLayout layout = LessonLayout(c.options);
    const QRectF frame(QPointF(0, 0), layout.Frame);
    EXPECT_EQ(layout.Frame.width() * 9, layout.Frame.height() * 16);
    EXPECT_GE(layout.Text, 0.03 * frame.height());
    EXPECT_GE(layout.Clock, 0.05 * frame.height());
    EXPECT_GE(TChartStyle(layout.Charts[0].size().toSize(), layout.Text).Em, layout.Text);
    ASSERT_EQ(layout.Scenes.size(), rows);
    ASSERT_EQ(layout.Labels.size(), rows);
    std::vector<QRectF> parts{layout.Header};
    if (rows > 1) parts.push_back(layout.Footer);
    for (std::size_t row = 0; row < rows; ++row) {
      parts.push_back(layout.Scenes[row]);
      parts.push_back(layout.Charts[row]);
      // A scene keeps the window's proportions; several side by side, one beside its chart.
      EXPECT_NEAR(layout.Scenes[row].width() / layout.Scenes[row].height(),
                  static_cast<double>(DesignGeometry.ClientWidth) / DesignGeometry.ClientHeight,
                  1e-9);
      EXPECT_GT(layout.Scenes[row].height(), 0.4 * frame.height());
      if (rows > 1) {
        EXPECT_LE(layout.Scenes[row].bottom(), layout.Charts[row].top());
      }
    }
    if (rows == 1) {
      EXPECT_LE(layout.Scenes[0].right(), layout.Charts[0].left());
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(frame.contains(parts[i])) << i;
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_LT(parts[i].intersected(parts[j]).width() * parts[i].intersected(parts[j]).height(),
                  1.0)
            << i << " " << j;
    }

    // The texts: each in its part, none over another; a scene's name, lowest point and list
    // each with room for their text.
    const std::vector<TLessonText> texts = layout.Texts();
    ExpectApart(texts, frame);
    EXPECT_TRUE(layout.Header.contains(layout.ClockBox));
    EXPECT_TRUE(layout.Header.contains(layout.SetUp));
    const QFontMetricsF body(SansSerif(layout.Text));
    for (std::size_t row = 0; row < rows; ++row) {
      SCOPED_TRACE(row);
      const TSceneLabels& labels = layout.Labels[row];
      for (const QRectF& box : {labels.Name, labels.LowestLabel, labels.Arrivals})
        EXPECT_TRUE(layout.Scenes[row].contains(box));
      EXPECT_GE(labels.LowestLabel.width(), body.horizontalAdvance("lowest point"));
      EXPECT_GE(labels.Arrivals.width(), body.horizontalAdvance("4 yellow 10.00 s"));
      EXPECT_GE(labels.Arrivals.height(), 5 * body.height());  // a line and one per ball
      EXPECT_GT(labels.Name.width(), 0);
    }
  }
}

// The race as filmed: on every frame no text over another (the charts' ticks and titles too),
// and the foot reads the figures the columns list: the common arrival held in the cycloid's
// column, then each track's ball from the top as its column lists it.
TEST(TraceMovie, RaceFramesKeepTheirTextsApart) {
  TTraceOptions options = LessonOptions({Cycloid, Circle, Incline});
  options.MovieEvery = 10;
  options.MovieHold = 2;
  std::vector<std::unique_ptr<TBallSet>> sets;
  std::vector<const TBallSet*> shown;
  for (const TTrack& track : options.Tracks) {
    sets.push_back(std::make_unique<TBallSet>([] { return 0.0; }, options.On(track)));
    sets.back()->CreateBalls();
    shown.push_back(sets.back().get());
  }
  // Each scene's list of arrivals and the foot, by name, on the frame filmed last.
  const auto text = [](const std::vector<TLessonText>& texts, const std::string& name) {
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const TLessonText& t) { return t.Name == name; });
    // A text's lines as one.
    return found == texts.end() ? std::string() : found->Text.split('\n').join(' ').toStdString();
  };
  TMovieRecorder movie(options);
  const QRectF frame(QPointF(0, 0), LessonFrameSize());
  bool held = false, fastest = false;
  for (long long step = 0; step <= options.Steps; ++step) {
    if (step > 0)
      for (const auto& set : sets)
        set->Step(options.Dt);
    movie.Observe(step, shown);
    if (step % options.MovieEvery != 0) continue;
    SCOPED_TRACE(step);
    const std::vector<TLessonText> texts = movie.LessonTexts();
    ExpectApart(texts, frame);
    const std::string foot = text(texts, "footer");
    if (foot.starts_with("The cycloid's balls arrive together")) {
      // Step 70: every ball on the cycloid at 2.10 s, and the foot says so.
      held = true;
      EXPECT_EQ(text(texts, "scene 1 arrivals"),
                "arrived: 1 navy 2.10 s 2 red 2.10 s 3 green 2.10 s 4 yellow 2.10 s");
      EXPECT_EQ(foot, "The cycloid's balls arrive together: t = 2.10 s");
    } else if (!foot.empty()) {
      fastest = true;
      for (const std::string scene : {"scene 1", "scene 2", "scene 3"}) {
        const std::string list = text(texts, scene + " arrivals");
        const std::size_t navy = list.find("1 navy ");
        ASSERT_NE(navy, std::string::npos) << list;
        const std::string time = list.substr(navy + 7, list.find(" s ", navy) - navy - 7);
        EXPECT_NE(foot.find(" " + time), std::string::npos) << foot << " lacks " << time;
      }
      EXPECT_EQ(foot,
                "From 0 m the cycloid is the fastest path to the lowest point: 2.10 s; the "
                "circle 2.28 s, the incline 2.49 s.");
    }
  }
  EXPECT_TRUE(held);
  EXPECT_TRUE(fastest);
}

// However long the run, a lesson frame's chart is drawn through as many points: a swing whose
// balls pass the lowest point on every step, 200,000 times each, through no more than its
// curves keep for the chart's width (a point a pass would be 800,000); its scene still says
// each ball's latest half-period.
TEST(TraceMovie, LessonChartsStayBounded) {
  TTraceOptions options = LessonOptions({Incline}, true, 200'000);
  options.MovieEvery = options.Steps;
  TBallSet balls([] { return 0.0; }, options.On(Incline));
  balls.CreateBalls();
  TMovieRecorder movie(options);
  const double lowest = Incline.LowestX();
  for (long long step = 0; step <= options.Steps; ++step) {
    // Each ball a little way to one side of the lowest point, and on the next step the other.
    for (std::size_t i = 0; i < 4; ++i) {
      TMass& mass = balls.Masses()[i];
      mass.Y = 6.99;
      mass.X = lowest + (step % 2 == 0 ? -0.01 : 0.01);
    }
    movie.Observe(step, {&balls});
  }
  const TLessonLayout layout = LessonLayout(options);
  const TThinnedCurve curve(1, static_cast<int>(std::ceil(layout.Charts[0].width())));
  EXPECT_GT(movie.LessonChartPoints(), 4 * 1000u);
  EXPECT_LE(movie.LessonChartPoints(), 4 * curve.MostPoints());
  const std::vector<TLessonText> texts = movie.LessonTexts();
  const auto list = std::find_if(texts.begin(), texts.end(), [](const TLessonText& text) {
    return text.Name == "scene 1 arrivals";
  });
  ASSERT_NE(list, texts.end());
  EXPECT_EQ(list->Text.toStdString(),
            "half-period:\n1 navy 0.03 s\n2 red 0.03 s\n3 green 0.03 s\n4 yellow 0.03 s");
}

// A lesson movie's frames as drawn: the clock's digits at least 5 % of the frame high, the floor
// drawn, each ball's colour in the chart; a race's tracks side by side. The default run's stays
// under 2 MB.
TEST(TraceMovie, LessonFrames) {
  QTemporaryDir dir;
  const QString lesson = dir.filePath("lesson.gif");
  ASSERT_EQ(RunTrace({"--movie", lesson, "--movie-style", "lesson"}).Status, 0);
  EXPECT_LT(QFileInfo(lesson).size(), 2'000'000);
  const TDecoded movie = Decode(lesson);
  ASSERT_EQ(movie.Pictures.size(), 301u);
  const QImage& frame = movie.Pictures[100];
  ASSERT_EQ(frame.size(), LessonFrameSize());
  const TLessonLayout layout = LessonLayout(LessonOptions({Cycloid}));
  // The clock: dark pixels in the strip above the scene, over rows at least 5 % of the height.
  const QRect header = layout.Header.toRect();
  int top = header.bottom(), bottom = -1;
  for (int y = 0; y <= header.bottom(); ++y) {
    for (int x = 0; x < 300; ++x) {
      if (qGray(frame.pixel(x, y)) < 60) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GE(bottom - top + 1, frame.height() * 5 / 100);  // the digits' height
  // The floor: a dark line across the scene below where the balls rest.
  const QRectF scene = layout.Scenes[0];
  const TSceneGeometry& g = DesignGeometry;
  const double scale = scene.width() / g.ClientWidth;
  int floorDark = 0;
  for (int x = 0; x < static_cast<int>(scene.width() * 0.9); ++x) {
    bool dark = false;
    for (int dy = -3; dy <= 3; ++dy)
      dark =
          dark || qGray(frame.pixel(
                      x, static_cast<int>(scene.top() + (g.Row(FloorY) + 13) * scale) + dy)) < 60;
    floorDark += dark;
  }
  EXPECT_GT(floorDark, scene.width() * 0.8);
  // The chart beside the scene shows each ball's colour.
  const QRect chart = layout.Charts[0].toRect();
  for (const QRgb colour : {qRgb(0, 0, 128), qRgb(255, 0, 0), qRgb(0, 128, 0)}) {
    int count = 0;
    for (int y = chart.top(); y <= chart.bottom(); ++y)
      for (int x = chart.left(); x <= chart.right(); ++x)
        count += frame.pixel(x, y) == colour;
    EXPECT_GT(count, 100) << QColor(colour).name().toStdString();
  }

  // The race: three columns on one clock, each track drawn in its own.
  const QString race = dir.filePath("race.gif");
  const TTraceResult r =
      RunTrace({"--movie", race, "--movie-style", "lesson", "--track", "cycloid,circle,incline",
                "--steps", "100", "--movie-every", "50"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TDecoded three = Decode(race);
  ASSERT_EQ(three.Pictures.size(), 3u);
  ASSERT_EQ(three.Pictures[0].size(), LessonFrameSize());
  const TLessonLayout columns = LessonLayout(LessonOptions({Cycloid, Circle, Incline}, false, 100));
  for (std::size_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const QRect place = columns.Scenes[row].toRect();
    int dark = 0;
    for (int y = place.top(); y < place.top() + place.height() / 2; ++y)
      for (int x = place.left(); x < place.left() + place.width() / 2; ++x)
        dark += qGray(three.Pictures[0].pixel(x, y)) < 60;
    EXPECT_GT(dark, 200);  // the track
  }
  // A list of tracks is for a lesson movie alone.
  ExpectUsageError(RunTrace({"--movie", race, "--track", "cycloid,circle"}),
                   "a comma list of them with --sweep, with a lesson movie alone");
}

TEST(TraceMovie, ToStandardOutputAndItsErrors) {
  const TTraceResult piped = RunTrace({"--movie", "-", "--steps", "5"});
  ASSERT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(piped.Out.substr(0, 6), "GIF89a");

  QTemporaryDir dir;
  struct Case {
    QStringList arguments;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--movie", dir.filePath("run.png")}, "--movie takes a file name ending in .gif"},
      {{"--movie", dir.filePath("run")}, "--movie takes a file name ending in .gif"},
      {{"--movie", dir.filePath("run.gif"), "--steps", "20000"}, "20001 frames, more than 20000"},
      {{"--movie", dir.filePath("run.gif"), "--movie-every", "0"}, "--movie-every"},
      {{"--movie-every", "3"}, "--movie-every goes with --movie"},
      {{"--movie", "-", "--frame", "-"}, "only one output can go to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ExpectUsageError(RunTrace(c.arguments), c.mentions);
  }
  const TTraceResult missing = RunTrace({"--movie", dir.filePath("missing/run.gif")});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Err.find("cannot write --movie file"), std::string::npos) << missing.Err;
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  // 20000 steps filmed every second step are 10001 frames: allowed.
  EXPECT_EQ(RunTrace({"--movie", dir.filePath("long.gif"), "--steps", "20000", "--movie-every", "2",
                      "--dt", "0.001"})
                .Status,
            0);
}

}  // namespace
}  // namespace cycloid
