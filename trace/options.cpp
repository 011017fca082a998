// Command line of cycloid-trace: every occurrence of every option is checked before anything runs.
#include "options.h"

#include "output.h"
#include "quote.h"
#include "theory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <type_traits>

namespace cycloid {

const char* const TraceVersion = CYCLOID_VERSION;

namespace {

constexpr long long MaxSteps = 10'000'000;
// The most steps of lone balls a sweep may take (depths x tracks x --steps): about a minute of
// one core, where every ball runs to the end.
constexpr long long MaxSweepWork = 1'000'000'000;

enum class TProblem { None, Malformed, TooSmall, TooLarge };

template <typename T>
struct TRead {
  T Value{};
  TProblem Problem = TProblem::Malformed;
};

// A finite double written in full with nothing before or after it, in the C locale's form.
TRead<double> ReadNumber(std::string_view text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return {};
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; strtod says which way the number left the doubles.
    const std::string copy(text);
    return {0, std::strtod(copy.c_str(), nullptr) == 0 ? TProblem::TooSmall : TProblem::TooLarge};
  }
  if (error != std::errc{} || !std::isfinite(value)) return {};
  return {value + 0.0, TProblem::None};  // -0 reads as 0
}

TRead<long long> ReadWhole(std::string_view text) {
  long long value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return {};
  if (error == std::errc::result_out_of_range) return {0, TProblem::TooLarge};
  if (error != std::errc{}) return {};
  return {value, TProblem::None};
}

// "--dt takes seconds with 0 <= S < 60, not 'abc'"
std::string Refusal(std::string_view option, std::string_view takes, std::string_view given,
                    TProblem problem = TProblem::Malformed) {
  std::string text =
      "--" + std::string(option) + " takes " + std::string(takes) + ", not " + Quote(given);
  if (problem == TProblem::TooSmall) text += " (too small for a double)";
  if (problem == TProblem::TooLarge) text += " (too large for a double)";
  return text;
}

// The formats a picture may be written in, all of them built into Qt's own image support, and
// those of a movie.
const std::vector<std::string> PictureFormats = {"png", "jpg", "bmp"};
const std::vector<std::string> MovieFormats = {"gif"};

bool Contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// ".png, .jpg, .jpeg or .bmp": the suffixes of `known`.
std::string SuffixList(const std::vector<std::string>& known) {
  std::vector<std::string> suffixes;
  for (const std::string& format : known) {
    suffixes.push_back("." + format);
    if (format == "jpg") suffixes.emplace_back(".jpeg");
  }
  std::string list;
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    if (i > 0) list += i + 1 == suffixes.size() ? " or " : ", ";
    list += suffixes[i];
  }
  return list;
}

// The format a file name asks for by its suffix, among `known` ones; standard output takes the
// first.
std::optional<std::string> FormatOf(std::string_view path, const std::vector<std::string>& known) {
  if (path == "-") return known.front();
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) {
    // Devices and FIFOs (/dev/stdout, say) rarely have a suffix: they get what - gets.
    struct stat status {};
    const std::string file(path);
    const bool special =
        stat(file.c_str(), &status) == 0 &&
        ((!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) || SameFileAsStandardOutput(file));
    return special ? std::optional<std::string>(known.front()) : std::nullopt;
  }
  std::string suffix(name.substr(dot + 1));
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (suffix == "jpeg") suffix = "jpg";
  if (!Contains(known, suffix)) return std::nullopt;
  return suffix;
}

// One option: its name, the name of its value (empty for a flag), its help, and what it does
// with a value; Apply returns why it refuses the value, or nothing.
struct TOption {
  std::string_view Name;
  std::string_view ValueName;
  std::string Help;
  std::function<std::string(std::string_view)> Apply;
};

// Words of `text` in lines of at most `width` columns, each indented by `indent`.
std::string Wrap(std::string_view text, std::size_t indent, std::size_t width,
                 std::size_t firstColumn) {
  std::string out;
  std::size_t column = firstColumn;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (column > indent && column + 1 + word.size() > width) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    } else {
      out += std::string(indent - column, ' ');
      column = indent;
    }
    out += word;
    column += word.size();
  }
  return out + '\n';
}

std::string HelpText(const std::vector<TOption>& options) {
  constexpr std::size_t Indent = 26, Width = 79;
  std::string text =
      "Usage: cycloid-trace [OPTION]...\n" +
      Wrap(
          "Runs the four balls of the cycloid demonstration with a fixed step length and "
          "prints the run: a CSV trace with one row per ball per step, or with --summary a "
          "table of what each ball did. With --frame, --plot or --movie it writes pictures "
          "and animations instead of the trace (and beside the summary, when --summary is "
          "given too). With --sweep it runs the isochrony experiment instead: one ball at a "
          "time from many depths, on one or more tracks, timed to the bottom.",
          0, Width, 0) +
      "\nOptions:\n";
  for (const TOption& option : options) {
    std::string left = option.Name == "help" ? "  -h, --" : "      --";
    left.append(option.Name);
    if (!option.ValueName.empty()) left.append(" ").append(option.ValueName);
    if (left.size() + 2 > Indent) {
      text += left + '\n' + Wrap(option.Help, Indent, Width, 0);
    } else {
      text += left + Wrap(option.Help, Indent, Width, left.size());
    }
  }
  text += '\n' +
          Wrap("A picture's format follows its file name's suffix: " + SuffixList(PictureFormats) +
                   "; a movie is a .gif. - writes to standard output (a PNG, or the movie), and "
                   "so does a device or FIFO without a suffix (such as /dev/stdout). A device or "
                   "FIFO is written into; a regular "
                   "file is replaced only once every output is complete. Numbers are written and "
                   "read with a "
                   "decimal point, whatever the locale.",
               0, Width, 0) +
          '\n' +
          Wrap("Exit status: 0 on success, 1 when a run or a write fails, 2 for bad input.", 0,
               Width, 0);
  return text;
}

}  // namespace

double TTraceOptions::Rate() const {
  return DampingRate ? *DampingRate : cycloid::DampingRate(Scenario.Damping, Dt);
}

std::string TTraceOptions::DampingText() const {
  return cycloid::DampingText(Scenario.Damping, DampingRate, Dt);
}

TParsed ParseTraceArguments(const std::vector<std::string>& arguments) {
  TTraceOptions options;
  bool help = false, version = false, atGiven = false, plotSizeGiven = false;

  // A number option with its range; the last valid occurrence wins.
  const auto number = [](std::string_view name, std::string_view takes, double low, bool lowIn,
                         double high, bool highIn, double& target) {
    return [=, &target](std::string_view given) -> std::string {
      const TRead<double> read = ReadNumber(given);
      const double v = read.Value;
      const bool inside = (lowIn ? v >= low : v > low) && (highIn ? v <= high : v < high);
      if (read.Problem != TProblem::None || !inside)
        return Refusal(name, takes, given, read.Problem);
      target = v;
      return {};
    };
  };
  // A whole-number option from `low` to `high`; the last valid occurrence wins.
  const auto whole = [](std::string_view name, long long low, long long high, auto& target) {
    return [=, &target](std::string_view given) -> std::string {
      const TRead<long long> read = ReadWhole(given);
      if (read.Problem != TProblem::None || read.Value < low || read.Value > high) {
        return Refusal(name,
                       "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
                       given);
      }
      target = static_cast<std::remove_reference_t<decltype(target)>>(read.Value);
      return {};
    };
  };
  // One of a few words.
  const auto choice =
      [](std::string_view name, auto& target,
         std::vector<std::pair<std::string_view, std::remove_reference_t<decltype(target)>>>
             words) {
        return [=, &target](std::string_view given) -> std::string {
          std::string list;
          for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].first == given) {
              target = words[i].second;
              return {};
            }
            list += (i == 0                  ? ""
                     : i + 1 == words.size() ? " or "
                                             : ", ") +
                    std::string(words[i].first);
          }
          return Refusal(name, list, given);
        };
      };
  // A file in one of `known` formats.
  const auto picture = [&](std::string_view name, std::optional<TPictureTarget>& target,
                           const std::vector<std::string>& known) {
    return [=, &target, &known](std::string_view given) -> std::string {
      if (given.empty()) return Refusal(name, "the path of a file to write", given);
      const std::optional<std::string> format = FormatOf(given, known);
      if (!format) {
        return Refusal(name,
                       "a file name ending in " + SuffixList(known) + ", or - for standard output",
                       given);
      }
      target = TPictureTarget{std::string(given), *format};
      return {};
    };
  };

  std::vector<TOption> table = {
      {"dt", "S", "Step length in seconds, 0 <= S < 60 (default 0.03).",
       number("dt", "seconds with 0 <= S < 60", 0, true, 60, false, options.Dt)},
      {"steps", "N", "Number of steps, 0 to 10000000 (default 300).",
       whole("steps", 0, MaxSteps, options.Steps)},
      {"damping", "F", "Velocity factor per step, 0 < F <= 1 (default 0.99).",
       number("damping", "a factor with 0 < F <= 1", 0, false, 1, true, options.Scenario.Damping)},
      {"gravity", "G",
       "Gravity in m/s^2, 0 <= G <= 1000 (default 9.81: then the track's units are metres).",
       number("gravity", "m/s^2 with 0 <= G <= 1000", 0, true, 1000, true,
              options.Scenario.Gravity)},
      {"starts", "Y0,Y1,Y2,Y3",
       "Start depths of balls 0 to 3 in m, four numbers in [0, 7) (default 0,3.0,5.2,6.5).",
       [&](std::string_view given) -> std::string {
         std::array<double, 4> depths{};
         std::size_t count = 0;
         std::string_view rest = given;
         bool valid = true;
         while (valid) {
           const std::size_t comma = rest.find(',');
           std::string_view part = rest.substr(0, comma);
           while (!part.empty() && part.front() == ' ')
             part.remove_prefix(1);
           while (!part.empty() && part.back() == ' ')
             part.remove_suffix(1);
           const TRead<double> read = ReadNumber(part);
           valid = count < depths.size() && read.Problem == TProblem::None && read.Value >= 0 &&
                   read.Value < 7;
           if (valid) depths[count++] = read.Value;
           if (comma == std::string_view::npos) break;
           rest = rest.substr(comma + 1);
         }
         if (!valid || count != depths.size())
           return Refusal("starts", "four depths in [0, 7) separated by commas", given);
         options.Scenario.Starts = depths;
         return {};
       }},
      {"summary", "", "Print a table per ball instead of the CSV trace.",
       [&](std::string_view) -> std::string {
         options.Summary = true;
         return {};
       }},
      {"frame", "FILE", "Write the scene as the window shows it to FILE (781 x 626 pixels).",
       picture("frame", options.Frame, PictureFormats)},
      {"frame-scale", "S",
       "Draw the --frame picture at S device pixels per pixel, as a screen of that density "
       "shows the window, 1 to 4 (default 1).",
       whole("frame-scale", 1, 4, options.FrameScale)},
      {"at", "STEP", "The step the --frame picture shows, 0 to --steps (default 0).",
       [&](std::string_view given) -> std::string {
         const TRead<long long> read = ReadWhole(given);
         if (read.Problem != TProblem::None || read.Value < 0)
           return Refusal("at", "a whole step from 0 to --steps", given);
         options.FrameStep = read.Value;
         atGiven = true;
         return {};
       }},
      {"plot", "FILE",
       "Write a chart to FILE: depth and energy of each ball over time, or with --sweep the "
       "time to the bottom against the release depth.",
       picture("plot", options.Plot, PictureFormats)},
      {"plot-size", "WxH",
       "Size of the --plot chart in pixels, 400x300 to 8000x8000 (default 1200x800).",
       [&](std::string_view given) -> std::string {
         const std::size_t x = given.find('x');
         const TRead<long long> w = ReadWhole(given.substr(0, x));
         const TRead<long long> h =
             x == std::string_view::npos ? TRead<long long>{} : ReadWhole(given.substr(x + 1));
         if (w.Problem != TProblem::None || h.Problem != TProblem::None || w.Value < 400 ||
             w.Value > 8000 || h.Value < 300 || h.Value > 8000)
           return Refusal("plot-size", "WIDTHxHEIGHT in pixels, 400x300 to 8000x8000", given);
         options.PlotWidth = static_cast<int>(w.Value);
         options.PlotHeight = static_cast<int>(h.Value);
         plotSizeGiven = true;
         return {};
       }},
      {"track", "NAME",
       "The track: cycloid (default), circle (an arc of radius 14, the cycloid's curvature at "
       "its lowest point) or incline (the straight line to the same lowest point). With "
       "--sweep, a comma list: one sweep per track.",
       [&](std::string_view given) -> std::string {
         std::vector<TTrack> tracks;
         std::size_t start = 0;
         while (true) {
           const std::size_t comma = given.find(',', start);
           const std::optional<TTrack> track = TrackNamed(given.substr(start, comma - start));
           if (!track)
             return Refusal("track", "cycloid, circle or incline, or a comma list of them", given);
           tracks.push_back(*track);
           if (comma == std::string_view::npos) break;
           start = comma + 1;
         }
         options.Tracks = tracks;
         return {};
       }},
      {"sweep", "N",
       "Release one ball alone from each of N start depths, 2 to 10000, spread evenly over "
       "[0, 7), and print when each first reaches depth 7: CSV "
       "track,start_depth,arrival_step,arrival_time (empty arrival: not within --steps).",
       whole("sweep", 2, 10'000, options.Sweep)},
      {"sweep-range", "A:B",
       "The sweep's start depths lie in [A, B), 0 <= A < B <= 7 (default 0:7).",
       [&](std::string_view given) -> std::string {
         const std::size_t colon = given.find(':');
         const TRead<double> from = ReadNumber(given.substr(0, colon));
         const TRead<double> to = colon == std::string_view::npos
                                      ? TRead<double>{}
                                      : ReadNumber(given.substr(colon + 1));
         if (from.Problem != TProblem::None || to.Problem != TProblem::None || from.Value < 0 ||
             to.Value > 7 || !(from.Value < to.Value))
           return Refusal("sweep-range", "A:B with 0 <= A < B <= 7", given,
                          from.Problem != TProblem::None ? from.Problem : to.Problem);
         options.SweepFrom = from.Value;
         options.SweepTo = to.Value;
         return {};
       }},
      {"damping-rate", "K",
       "Damping per second instead of per step, 0 <= K <= 100: each step multiplies the velocity "
       "by exp(-K dt), so that a smaller --dt keeps the same friction (0.99 per 0.03 s step is "
       "K = 0.335).",
       [&](std::string_view given) -> std::string {
         double rate = 0;
         const std::string refused = number("damping-rate", "a rate per second with 0 <= K <= 100",
                                            0, true, 100, true, rate)(given);
         if (refused.empty()) options.DampingRate = rate;
         return refused;
       }},
      {"movie", "FILE.gif",
       "Write the run as the window shows it to an animated GIF, one frame per step (or per "
       "--movie-every steps), each shown for the simulated time it stands for.",
       picture("movie", options.Movie, MovieFormats)},  // giflib writes these
      {"movie-every", "K", "The movie keeps every K-th step (default 1).",
       whole("movie-every", 1, MaxSteps, options.MovieEvery)},
      {"movie-speed", "F",
       "The movie plays F times real speed, 0.05 <= F <= 4 (default 1): its frames last the "
       "simulated time divided by F.",
       number("movie-speed", "a speed with 0.05 <= F <= 4", 0.05, true, 4, true,
              options.MovieSpeed)},
      {"movie-hold", "S",
       "Hold the frame in which the first ball reaches the lowest point S seconds longer, "
       "0 <= S <= 60 (default 0).",
       number("movie-hold", "seconds with 0 <= S <= 60", 0, true, 60, true, options.MovieHold)},
      {"movie-style", "STYLE",
       "window (default): the frames as the window shows them; lesson: with the track's name, "
       "the start depths, the lowest point, the floor, the wall, a large clock and a chart of "
       "arc length against time beside the scene. With lesson, --track may be a comma list: "
       "one scene per track, stacked, on one clock.",
       choice("movie-style", options.MovieStyle,
              {{"window", TMovieStyle::Window}, {"lesson", TMovieStyle::Lesson}})},
      {"plot-kind", "KIND",
       "What the chart of a run shows: depth (default; depth, and energy per kg in J/kg, over "
       "time) or arc (each ball's arc length from the lowest point over time, with the "
       "theory's damped cosine dashed).",
       choice("plot-kind", options.PlotKind,
              {{"depth", TPlotKind::Depth}, {"arc", TPlotKind::Arc}})},
      {"sweep-axis", "AXIS",
       "The sweep chart's horizontal axis: amplitude (default; the arc length in m from the "
       "lowest point to where the ball is let go) or depth (the release depth in m).",
       choice("sweep-axis", options.SweepAxis,
              {{"amplitude", TSweepAxis::Amplitude}, {"depth", TSweepAxis::Depth}})},
      {"help", "", "Show this help and exit.",
       [&](std::string_view) -> std::string {
         help = true;
         return {};
       }},
      {"version", "", "Show the version and exit.",
       [&](std::string_view) -> std::string {
         version = true;
         return {};
       }},
  };

  TParsed parsed;
  std::set<std::string_view> given;  // the options that came, by name
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument.size() < 2 || argument[0] != '-' || argument == "--") {
      const std::string_view stray = argument == "--" && i + 1 < arguments.size()
                                         ? std::string_view(arguments[i + 1])
                                         : argument;
      parsed.Error = "unexpected argument " + Quote(stray);
      return parsed;
    }
    // --name, --name=value, -name (as the tool has always read it) and -h.
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    std::optional<std::string_view> inlineValue;
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "h") name = "help";
    const auto option =
        std::find_if(table.begin(), table.end(), [&](const TOption& o) { return o.Name == name; });
    if (option == table.end()) {
      parsed.Error = "unknown option " + Quote(argument.substr(0, argument.find('=')));
      return parsed;
    }
    std::string_view value;
    if (option->ValueName.empty()) {
      if (inlineValue) {
        parsed.Error = "--" + std::string(name) + " takes no value";
        return parsed;
      }
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.Error = "--" + std::string(name) + " needs a value: " + std::string(option->ValueName);
      return parsed;
    }
    parsed.Error = option->Apply(value);
    if (!parsed.Error.empty()) return parsed;
    given.insert(option->Name);
  }

  if (help) {
    parsed.Output = HelpText(table);
    return parsed;
  }
  if (version) {
    parsed.Output = std::string("cycloid-trace ") + TraceVersion + "\n";
    return parsed;
  }
  if (atGiven && !options.Frame) {
    parsed.Error = "--at goes with --frame";
    return parsed;
  }
  if (options.FrameStep > options.Steps) {
    parsed.Error = "--at takes a whole step from 0 to --steps (" + std::to_string(options.Steps) +
                   "), not '" + std::to_string(options.FrameStep) + "'";
    return parsed;
  }
  if (plotSizeGiven && !options.Plot) {
    parsed.Error = "--plot-size goes with --plot";
    return parsed;
  }
  const auto needs = [&](std::string_view option, std::string_view partner) {
    if (given.contains(option) && !given.contains(partner))
      parsed.Error = "--" + std::string(option) + " goes with --" + std::string(partner);
    return !parsed.Error.empty();
  };
  if (needs("sweep-range", "sweep") || needs("movie-every", "movie") ||
      needs("frame-scale", "frame") || needs("movie-speed", "movie") ||
      needs("movie-hold", "movie") || needs("movie-style", "movie") ||
      needs("sweep-axis", "sweep") || needs("plot-kind", "plot"))
    return parsed;
  if (given.contains("damping") && given.contains("damping-rate")) {
    parsed.Error = "--damping and --damping-rate do not go together: give one of them";
    return parsed;
  }
  if (options.Sweep > 0) {
    for (const std::string_view option :
         {"frame", "at", "movie", "movie-every", "starts", "plot-kind"}) {
      if (!given.contains(option)) continue;
      parsed.Error = "--" + std::string(option) + " does not go with --sweep";
      return parsed;
    }
  } else if (options.Tracks.size() > 1 &&
             !(options.Movie && options.MovieStyle == TMovieStyle::Lesson && !options.Frame &&
               !options.Plot && !options.Summary)) {
    parsed.Error =
        "--track takes one track, or a comma list of them with --sweep or with a lesson movie "
        "alone";
    return parsed;
  }
  if (const long long work = static_cast<long long>(options.Sweep) *
                             static_cast<long long>(options.Tracks.size()) * options.Steps;
      work > MaxSweepWork) {
    parsed.Error = "--sweep " + std::to_string(options.Sweep) + " on " +
                   std::to_string(options.Tracks.size()) + " track(s) with --steps " +
                   std::to_string(options.Steps) + " may take " + std::to_string(work) +
                   " steps, more than " + std::to_string(MaxSweepWork) +
                   ": fewer depths, fewer tracks or fewer --steps";
    return parsed;
  }
  if (options.Movie && options.Steps / options.MovieEvery + 1 > MaxMovieFrames) {
    parsed.Error = "--movie would have " + std::to_string(options.Steps / options.MovieEvery + 1) +
                   " frames, more than " + std::to_string(MaxMovieFrames) +
                   ": fewer --steps or a larger --movie-every";
    return parsed;
  }
  options.Scenario.Track = options.Tracks.front();
  if (options.DampingRate) options.Scenario.Damping = std::exp(-*options.DampingRate * options.Dt);
  const auto onStandardOutput = [](const std::optional<TPictureTarget>& target) {
    return target && target->IsStandardOutput() ? 1 : 0;
  };
  if ((options.Summary ? 1 : 0) + onStandardOutput(options.Frame) + onStandardOutput(options.Plot) +
          onStandardOutput(options.Movie) >
      1) {
    parsed.Error = "only one output can go to standard output (--summary, or one picture as -)";
    return parsed;
  }

  parsed.Options = options;
  return parsed;
}

}  // namespace cycloid
