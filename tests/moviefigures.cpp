// The figures of the lesson movie cycloid-trace films for its arguments, as JSON on standard
// output: the plan of its frames and the figures of the frames asked for (by index), in the
// language asked for; what the lab's test holds the lab's GIF frames to. With --own-rate, the
// frames are the movie's own rate's, as the lab films them, whatever --movie-every says; with
// --png, each of those frames is also painted as the tool paints it, to PREFIX-INDEX.png.
//   cycloid-movie-figures [--frames I,J,...] [--language de] [--own-rate] [--png PREFIX]
//                         [OPTION]...
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "lessonframe.h"
#include "moviefigures.h"
#include "options.h"

int main(int argc, char** argv) {
  using namespace cycloid;
  std::vector<std::string> arguments{"--movie", "-", "--movie-style", "lesson"};
  std::set<std::size_t> asked{0};
  std::string language = "en", png;
  bool ownRate = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--own-rate") {
      ownRate = true;
      continue;
    }
    if ((argument == "--frames" || argument == "--language" || argument == "--png") &&
        i + 1 < argc) {
      const std::string value = argv[++i];
      if (argument == "--language") {
        language = value;
      } else if (argument == "--png") {
        png = value;
      } else {
        asked.clear();
        for (std::size_t from = 0; from <= value.size();) {
          const std::size_t comma = std::min(value.find(',', from), value.size());
          asked.insert(std::stoul(value.substr(from, comma - from)));
          from = comma + 1;
        }
      }
      continue;
    }
    arguments.push_back(argument);
  }
  const TParsed parsed = ParseTraceArguments(arguments);
  if (!parsed.Options) {
    std::fprintf(stderr, "cycloid-movie-figures: %s\n", parsed.Error.c_str());
    return 2;
  }
  const TTraceOptions& options = *parsed.Options;
  const TWords& words = WordsIn(language);
  const TMoviePlan plan =
      MoviePlan(options, ownRate ? 0 : options.MovieEvery, options.MovieSpeed, options.MovieHold);
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<TLessonFrame> painter;
  if (!png.empty()) {
    static int appArgc = 1;
    static char name[] = "cycloid-movie-figures";
    static char* appArgv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(appArgc, appArgv);
    painter = std::make_unique<TLessonFrame>(options);
  }
  std::vector<std::unique_ptr<TBallSet>> sets;
  std::vector<const TBallSet*> shown;
  for (const TTrack& track : options.Tracks) {
    sets.push_back(std::make_unique<TBallSet>([] { return 0.0; }, options.On(track)));
    sets.back()->CreateBalls();
    shown.push_back(sets.back().get());
  }
  TMovieRun run(options);
  std::string out = "{\"plan\":" + MoviePlanJson(plan) + ",\"frames\":[";
  bool first = true;
  const std::size_t last = std::min(*asked.rbegin(), plan.Frames() - 1);
  for (long long step = 0; step <= plan.FrameStep(last); ++step) {
    if (step > 0)
      for (const auto& set : sets)
        set->Step(options.Dt);
    run.Observe(step, shown);
    if (step % plan.Every != 0) continue;
    const auto frame = static_cast<std::size_t>(step / plan.Every);
    if (!asked.contains(frame)) continue;
    const TMovieFrame figures = MovieFrame(options, plan, run, step, words);
    if (!first) out += ',';
    out += MovieFrameJson(figures);
    first = false;
    if (painter) {
      QImage picture(LessonFrameSize(), QImage::Format_RGB32);
      QPainter on(&picture);
      painter->Draw(on, figures, shown);
      on.end();
      picture.save(QString::fromStdString(png + "-" + std::to_string(frame) + ".png"));
    }
  }
  out += "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
