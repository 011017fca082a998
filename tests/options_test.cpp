// Tests of cycloid-trace's command line, read directly: what each argument list gives, and the
// refusal of what does not go.
#include "options.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "geometry.h"
#include "setupcases.h"
#include "setuptext.h"

namespace cycloid {
namespace {

struct TParseCase {
  std::vector<std::string> Arguments;
  std::string Error;  ///< the refusal expected, whole; empty for none
  std::function<bool(const TTraceOptions&)> Check = {};
};

TEST(Options, ParsesATableOfCommandLines) {
  const TParseCase cases[] = {
      {{},
       "",
       [](const TTraceOptions& o) {
         return o.Dt == 0.03 && o.Steps == 300 && o.WritesCsv() && o.Scenario.Damping == 0.99;
       }},
      {{"--dt=0.01", "-steps", "5", "--dt", "0.02"},
       "",
       [](const TTraceOptions& o) { return o.Dt == 0.02 && o.Steps == 5; }},
      {{"--damping-rate", "0.335", "--dt", "0.001"},
       "",
       [](const TTraceOptions& o) {
         return o.DampingRate == 0.335 && o.Scenario.Damping == std::exp(-0.335 * 0.001);
       }},
      {{"--sweep", "10", "--track", "circle,incline", "--sweep-range", "1:6.5"},
       "",
       [](const TTraceOptions& o) {
         return o.Sweep == 10 && o.Tracks.size() == 2 && o.SweepFrom == 1 && o.SweepTo == 6.5 &&
                o.Scenario.Track.Shape == TTrackShape::Circle;
       }},
      {{"--movie", "-", "--movie-style", "lesson", "--track", "cycloid,circle"},
       "",
       [](const TTraceOptions& o) { return o.Movie && o.Tracks.size() == 2; }},
      {{"--dt", "abc"}, "--dt takes seconds with 0 <= S < 60, not 'abc'"},
      {{"--dt", "1e400"},
       "--dt takes seconds with 0 <= S < 60, not '1e400' (too large for a double)"},
      {{"--steps", "1.5"}, "--steps takes a whole number from 0 to 10000000, not '1.5'"},
      {{"--starts", "0,1,2"},
       "--starts takes four depths in [0, 7) separated by commas, not '0,1,2'"},
      {{"--track", "oval"},
       "--track takes cycloid, circle or incline, or a comma list of them, each once, not 'oval'"},
      {{"--sweep", "10", "--track", "cycloid,circle,cycloid"},
       "--track takes cycloid, circle or incline, or a comma list of them, each once, not "
       "'cycloid,circle,cycloid'"},
      {{"--sweep-range", "3:2"}, "--sweep-range takes A:B with 0 <= A < B <= 7, not '3:2'"},
      {{"--movie-style", "film"}, "--movie-style takes window or lesson, not 'film'"},
      {{"--frame", "x.gif"},
       "--frame takes a file name ending in .png, .jpg, .jpeg or .bmp, or - for standard output, "
       "not 'x.gif'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--summary=yes"}, "--summary takes no value"},
      {{"--dt"}, "--dt needs a value: S"},
      {{"--at", "5"}, "--at goes with --frame"},
      {{"--frame", "-", "--at", "400"},
       "--at takes a whole step from 0 to --steps (300), not '400'"},
      {{"--movie-hold", "1"}, "--movie-hold goes with --movie"},
      {{"--damping", "0.9", "--damping-rate", "1"},
       "--damping and --damping-rate do not go together: give one of them"},
      {{"--sweep", "10", "--starts", "0,1,2,3"}, "--starts does not go with --sweep"},
      {{"--track", "cycloid,circle"},
       "--track takes one track, or a comma list of them with --sweep, with a lesson movie "
       "alone, or with --swing for --summary and --plot-kind period"},
      {{"--swing", "--track", "cycloid,circle", "--frame", "x.png"},
       "--track takes one track, or a comma list of them with --sweep, with a lesson movie "
       "alone, or with --swing for --summary and --plot-kind period"},
      {{"--plot", "x.png", "--plot-kind", "period"}, "--plot-kind period goes with --swing"},
      {{"--swing", "--sweep", "10"}, "--swing does not go with --sweep"},
      {{"--summary", "--plot", "-"},
       "only one output can go to standard output (--summary, or one picture as -)"},
      // Each lesson row is a track, which comes once: a frame stays inside a GIF's 16-bit sizes.
      {{"--movie", "-", "--movie-style", "lesson", "--track", "cycloid,circle,incline,cycloid"},
       "--track takes cycloid, circle or incline, or a comma list of them, each once, not "
       "'cycloid,circle,incline,cycloid'"},
      {{"--movie", "-", "--steps", "100000"},
       "--movie would have 100001 frames, more than 20000: fewer --steps or a larger "
       "--movie-every"},
  };
  for (const TParseCase& c : cases) {
    std::string line;
    for (const std::string& argument : c.Arguments)
      line += argument + ' ';
    SCOPED_TRACE(line);
    const TParsed parsed = ParseTraceArguments(c.Arguments);
    EXPECT_EQ(parsed.Error, c.Error);
    EXPECT_EQ(parsed.Options.has_value(), c.Error.empty());
    if (parsed.Options && c.Check) {
      EXPECT_TRUE(c.Check(*parsed.Options));
    }
  }
}

// --help lists every option, each of the experiment's with the words of its one definition.
TEST(Options, HelpComesFromTheDefinition) {
  const TParsed parsed = ParseTraceArguments({"--dt", "abc", "--help"});
  EXPECT_FALSE(parsed.Error.empty());  // every occurrence is checked first
  // The help's lines joined, its indents and line breaks as single spaces.
  std::string help;
  for (const char c : ParseTraceArguments({"--help"}).Output) {
    if (c != ' ' && c != '\n') {
      help += c;
    } else if (!help.empty() && help.back() != ' ') {
      help += ' ';
    }
  }
  for (const TSetting* setting : settings::All) {
    std::string usage = "--";
    usage.append(setting->Name).append(" ").append(setting->Symbol);
    EXPECT_NE(help.find(usage), std::string::npos) << usage;
  }
  EXPECT_NE(help.find("Step length in seconds, 0 <= S < 60 (default 0.03)."), std::string::npos);
  std::string client = "(";
  client.append(std::to_string(DesignGeometry.ClientWidth)).append(" x ");
  client.append(std::to_string(DesignGeometry.ClientHeight)).append(" pixels)");
  EXPECT_NE(help.find(client), std::string::npos);
  EXPECT_EQ(help.find('{'), std::string::npos);
}

// Every set-up of the table comes back whole from the command line written for it, as a run
// (its swing too) and as a sweep on each axis and over part of the depths.
TEST(Options, CommandLinesCarryASetUpWhole) {
  const auto split = [](const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t blank = std::min(line.find(' ', at), line.size());
      words.push_back(line.substr(at, blank - at));
      at = blank + 1;
    }
    return words;
  };
  for (const TSetUpCase& setUpCase : SetUpCases()) {
    SCOPED_TRACE(setUpCase.Name);
    const TExperiment run = MadeSetUp(setUpCase);
    // Several tracks make a run only as a swing's summary.
    const std::string line = CommandOptions(run, RunSettings) + " --summary";
    SCOPED_TRACE(line);
    const TParsed parsed = ParseTraceArguments(split(line));
    ASSERT_EQ(parsed.Error, "");
    ExpectSameSetUp(*parsed.Options, run, true);

    for (const TSweepAxis axis : {TSweepAxis::Amplitude, TSweepAxis::Depth, TSweepAxis::Angle}) {
      TExperiment sweep = run;
      sweep.Scenario.Swing = false;
      sweep.Steps = 1000;
      sweep.Sweep = 20;
      sweep.SweepAxis = axis;
      if (axis == TSweepAxis::Depth) {
        sweep.SweepFrom = 0.5;
        sweep.SweepTo = 6.25;
      }
      // The incline alone has no angle to chart against.
      if (axis == TSweepAxis::Angle && sweep.Tracks == std::vector{TTrack{TTrackShape::Incline}})
        continue;
      const std::string sweepLine = CommandOptions(sweep, SweepSettings);
      SCOPED_TRACE(sweepLine);
      const TParsed sweepParsed = ParseTraceArguments(split(sweepLine));
      ASSERT_EQ(sweepParsed.Error, "");
      TExperiment expected = sweep;
      // A sweep releases its balls from its own depths: the four starts stay the tool's.
      expected.Scenario.Starts = TTraceOptions{}.Scenario.Starts;
      ExpectSameSetUp(*sweepParsed.Options, expected, true);
    }
  }
  // What the writer leaves out is what the parser takes when it is not given.
  EXPECT_EQ(CommandOptions(TExperiment{}, SweepSettings),
            "--track cycloid --damping 0.99 --gravity 9.81 --dt 0.03 --steps 300");
}

}  // namespace
}  // namespace cycloid
