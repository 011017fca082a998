// Command line of cycloid-trace: a table of options, the experiment's from its one definition
// and the tool's own beside them; every occurrence of every option is checked before anything
// runs, and then the rules between options.
#include "options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>

#include "help.h"
#include "output.h"
#include "picturelimits.h"
#include "quote.h"

namespace cycloid {

const char* const TraceVersion = CYCLOID_VERSION;

namespace {

constexpr long long MaxSteps = static_cast<long long>(settings::Steps.Range.High);
// The most steps of lone balls a sweep may take (depths x tracks x --steps): about a minute of
// one core, where every ball runs to the end.
constexpr long long MaxSweepWork = 1'000'000'000;

// The tool's own options, described as the experiment's settings are.
constexpr TSetting Flag(std::string_view name, std::string_view help) {
  // The empty symbol is what makes this a flag: ReadArgument tests for it, takes no following
  // argument and refuses an inline value such as --summary=yes. The kind and the zero range play
  // no part in reading it.
  return {name, "", TSettingKind::Other, {0, true, 0, true}, 0, "", help};
}
constexpr TSetting Text(std::string_view name, std::string_view symbol, std::string_view help) {
  // The zero range is not a limit on the value. Options made here are checked by the reader their
  // table entry names, not by ReadSetting, and the symbol is what the "needs a value" message
  // shows.
  return {name, symbol, TSettingKind::Other, {0, true, 0, true}, 0, "", help};
}
constexpr TSetting Summary = Flag("summary", "Print a table per ball instead of the CSV trace.");
constexpr TSetting Frame =
    Text("frame", "FILE", "Write the scene as the window shows it to FILE ({client} pixels).");
// The range of 1 to 4 is enforced before Into casts the number to the int field, so the cast loses
// nothing.
constexpr TSetting FrameScale{
    "frame-scale",
    "S",
    TSettingKind::Whole,
    {1, true, 4, true},
    1,
    "a whole number from {range}",
    "Draw the --frame picture at S device pixels per pixel, as a screen of that density shows the "
    "window, {range} (default {default})."};
// A plain text setting because its upper limit is not fixed: ReadFrameStep refuses what is below
// 0, and CheckCombinations compares with --steps once both are known.
constexpr TSetting At =
    Text("at", "STEP", "The step the --frame picture shows, 0 to --steps (default 0).");
constexpr TSetting Plot = Text(
    "plot", "FILE",
    "Write a chart to FILE: depth and energy of each ball over time, or with --sweep the time to "
    "the bottom against the release depth.");
// The limits in this text are written out again in ReadPlotSize, both in its test and in its
// message; change them together.
constexpr TSetting PlotSize =
    Text("plot-size", "WxH",
         "Size of the --plot chart in pixels, 400x300 to 8000x8000 (default 1200x800).");
constexpr TSetting Movie =
    Text("movie", "FILE.gif",
         "Write the run as the window shows it to an animated GIF, one frame per step (or per "
         "--movie-every steps), each shown for the simulated time it stands for.");
// The lower limit of 1 matters beyond the message: CheckCombinations divides by this value and
// TMovieRecorder takes the step modulo it, so 0 must stay out of range.
constexpr TSetting MovieEvery{"movie-every",
                              "K",
                              TSettingKind::Whole,
                              {1, true, settings::Steps.Range.High, true},
                              1,
                              "a whole number from {range}",
                              "The movie keeps every K-th step (default {default}), at most "
                              "{frames} frames. Its frames are what a movie costs, however "
                              "long the run: a few milliseconds each to draw and compress (a "
                              "lesson's up to about 10), so {frames} take a few minutes."};
// The lower limit keeps the divisor away from zero. A run of 2 simulated seconds lasts about 40 s
// at 0.05 and about half a second at 4.
constexpr TSetting MovieSpeed{
    "movie-speed",
    "F",
    TSettingKind::Number,
    {0.05, true, 4, true},
    1,
    "a speed with {range}",
    "The movie plays F times real speed, {range} (default {default}): its frames last the "
    "simulated time divided by F."};
constexpr TSetting MovieHold{
    "movie-hold",
    "S",
    TSettingKind::Number,
    {0, true, 60, true},
    0,
    "seconds with {range}",
    "Hold the frame in which the first ball reaches the lowest point S seconds longer (in a "
    "lesson race with the cycloid: the frame in which its balls arrive together, which says so), "
    "{range} (default {default})."};
constexpr TSetting MovieStyle = Text(
    "movie-style", "STYLE",
    "window (default): the frames as the window shows them; lesson: 1280 x 720 for a "
    "projector, with a large clock over the set-up, the track's name, the lowest point, the "
    "floor, the wall, the arrivals and a chart of arc length against time beside the scene. With "
    "lesson, --track may be a comma list: the tracks side by side over their charts, on one "
    "clock, the fastest path from the top named at the foot.");
constexpr TSetting PlotKind = Text(
    "plot-kind", "KIND",
    "What the chart of a run shows: depth (default; depth, and energy per kg in J/kg, over time), "
    "arc (each ball's arc length from the lowest point over time, with the theory's damped "
    "cosine dashed) or, with --swing, period (each time between two passes through the lowest "
    "point against the swing's amplitude, with the pendulum's theory dashed).");
constexpr TSetting Help = Flag("help", "Show this help and exit.");
constexpr TSetting Version = Flag("version", "Show the version and exit.");

// What the arguments have said so far.
struct TParseState {
  // Starts with the defaults of TTraceOptions; each reader overwrites its own field, so the last
  // occurrence of an option wins.
  TTraceOptions Options;
  // Tells an option that was typed from one left at its default, which the value alone cannot:
  // --movie-every 1 without --movie is still refused. The views refer to the settings' names, not
  // to the arguments, and a repeated option is held once.
  std::set<std::string_view> Given;  ///< the options that came, by name
  // Only noted while reading, so that a bad argument after --help is still reported.
  bool Help = false;
  bool Version = false;
};

// What an option does with its value: nothing but keep it, or why it refuses it.
using TApply = std::function<std::string(TParseState&, std::string_view)>;

// Setting is a reference, so an entry must name a setting that outlives the table, as the
// constants above do; a temporary would leave it dangling. Apply returns an empty string on
// success, and for a flag it is handed an empty value.
struct TOption {
  const TSetting& Setting;
  TApply Apply;
};

// A number or whole number inside the setting's range, put where `field` says.
template <typename TField>
TApply Into(const TSetting& setting, TField field) {
  // The closure runs long after this call returns. It therefore copies `field` and keeps a
  // reference to the setting only because that one lives on.
  return [&setting, field](TParseState& state, std::string_view given) -> std::string {
    const TRead<double> read = ReadSetting(setting, given);
    // Refused before the field is touched, so a bad value leaves the options as they were.
    if (read.Problem != TProblem::None) return Refusal(setting, given, read.Problem);
    auto& target = field(state.Options);
    // Numbers are all read as double and cast to the type of the field: 2000 for --steps arrives
    // as 2000.0 and is stored as a long long. A setting that goes into an integer field must be of
    // the Whole kind, or its fraction would be cut off without a message.
    target = static_cast<std::remove_reference_t<decltype(target)>>(read.Value);
    return {};
  };
}

// Maps a fixed word to an enumerator. The comparison is exact, so case counts and abbreviations
// are refused.
template <typename T>
TApply Choice(const TSetting& setting, T TTraceOptions::*field,
              std::vector<std::pair<std::string_view, T>> words) {
  return [&setting, field, words](TParseState& state, std::string_view given) -> std::string {
    // Built during the search itself, and used only when no word has matched.
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].first == given) {
        state.Options.*field = words[i].second;
        return {};
      }
      // The separator depends on the place: nothing before the first word, " or " before the last,
      // a comma otherwise. Three words give "depth, arc or period", two give "window or lesson".
      list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i].first);
    }
    return "--" + std::string(setting.Name) + " takes " + list + ", not " + Quote(given);
  };
}

// One of a Choice setting's words, each standing for the enumerator of its place.
template <typename T>
TApply ChoiceOf(const TSetting& setting, T TTraceOptions::*field) {
  std::vector<std::pair<std::string_view, T>> words;
  // The place in Choices becomes the enumerator's value, so the enumeration must count from 0
  // without gaps in the same order as the words. Reordering one of them alone still compiles and
  // gives words the wrong meaning.
  for (std::size_t i = 0; i < setting.Choices.size(); ++i)
    words.emplace_back(setting.Choices[i], static_cast<T>(i));
  return Choice<T>(setting, field, words);
}

// For flags that steer the parsing and are no part of the run's options; --summary and --swing set
// fields of the options instead and have their own lambdas in the table.
TApply Raise(bool TParseState::*flag) {
  return [flag](TParseState& state, std::string_view) -> std::string {
    state.*flag = true;
    return {};
  };
}

// The formats a picture may be written in, all of them built into Qt's own image support, and
// those of a movie (giflib writes these).
const std::vector<std::string> PictureFormats = {"png", "jpg", "bmp"};
// Picture keeps a reference to the list it is given, so both lists must live as long as the option
// table. Their first entry has a meaning of its own: it is the format used for - and for devices
// without a suffix.
const std::vector<std::string> MovieFormats = {"gif"};

// ".png, .jpg, .jpeg or .bmp": the suffixes of `known`.
std::string SuffixList(const std::vector<std::string>& known) {
  std::vector<std::string> suffixes;
  for (const std::string& format : known) {
    suffixes.push_back("." + format);
    // An extra spelling for the message only: FormatOf turns jpeg into jpg, so the list of formats
    // does not hold it.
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
  // Needs `known` to have at least one entry, as both lists have.
  if (path == "-") return known.front();
  // Only the last part of the path counts, so the dot in out.d/chart is not taken for a suffix.
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) {
    // Devices and FIFOs (/dev/stdout, say) rarely have a suffix: they get what - gets.
    struct stat status {};
    // stat needs a terminated string, which a string_view does not promise.
    const std::string file(path);
    const bool special =
        stat(file.c_str(), &status) == 0 &&
        ((!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) || SameFileAsStandardOutput(file));
    // A path that does not exist, a directory or an ordinary file without a suffix gets no format
    // and is refused by the caller. The comparison with standard output covers /dev/stdout
    // redirected to a regular file, which stat reports as regular.
    return special ? std::optional<std::string>(known.front()) : std::nullopt;
  }
  // A name that ends in a dot gives an empty suffix, which matches no format and is refused below.
  std::string suffix(name.substr(dot + 1));
  // The parameter is unsigned char because tolower is undefined for the negative values a plain
  // char may hold, as in a UTF-8 name.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (suffix == "jpeg") suffix = "jpg";
  if (std::find(known.begin(), known.end(), suffix) == known.end()) return std::nullopt;
  return suffix;
}

// A file in one of `known` formats.
TApply Picture(const TSetting& setting, std::optional<TPictureTarget> TTraceOptions::*field,
               const std::vector<std::string>& known) {
  // `known` is captured by reference, and so refers to the caller's list itself, not to a copy
  // made for this call.
  return [&setting, field, &known](TParseState& state, std::string_view given) -> std::string {
    const std::string name = "--" + std::string(setting.Name) + " takes ";
    // An empty value, as from --frame=, gets its own message; the one below would complain about a
    // suffix.
    if (given.empty()) return name + "the path of a file to write, not " + Quote(given);
    const std::optional<std::string> format = FormatOf(given, known);
    if (!format) {
      return name + "a file name ending in " + SuffixList(known) +
             ", or - for standard output, not " + Quote(given);
    }
    // Nothing is opened or created here. The path is checked when main adds it to the output set,
    // before the run starts.
    state.Options.*field = TPictureTarget{std::string(given), *format};
    return {};
  };
}

std::string ReadStartsInto(TParseState& state, std::string_view given) {
  // Takes the four depths together or none: a list that cannot be read leaves the earlier starts
  // in place.
  const std::optional<std::array<double, 4>> starts = ReadStarts(given);
  if (!starts) return Refusal(settings::Starts, given);
  state.Options.Scenario.Starts = *starts;
  return {};
}

std::string ReadTracksInto(TParseState& state, std::string_view given) {
  // Several tracks are accepted here whatever else was given; whether they suit the other options
  // is for CheckCombinations, since those may still follow.
  const std::optional<std::vector<TTrack>> tracks = ReadTracks(given);
  if (!tracks) return Refusal(settings::Track, given);
  state.Options.Tracks = *tracks;
  return {};
}

std::string ReadSweepRange(TParseState& state, std::string_view given) {
  // For "0.2:0.8" the two halves are read as separate numbers. Without a colon the first read gets
  // the whole text, as substr accepts npos as a length, and the second stays an empty TRead.
  const std::size_t colon = given.find(':');
  const TRead<double> from = ReadNumber(given.substr(0, colon));
  const TRead<double> to =
      colon == std::string_view::npos ? TRead<double>{} : ReadNumber(given.substr(colon + 1));
  const TInterval& range = settings::SweepRange.Range;
  // Both ends must lie in the setting's range and ascend strictly, so two equal ends are refused.
  // Written as !(a < b), the test would also turn away a NaN.
  if (from.Problem != TProblem::None || to.Problem != TProblem::None ||
      !range.Contains(from.Value) || !range.Contains(to.Value) || !(from.Value < to.Value))
    return Refusal(settings::SweepRange, given,
                   from.Problem != TProblem::None ? from.Problem : to.Problem);
  state.Options.SweepFrom = from.Value;
  state.Options.SweepTo = to.Value;
  return {};
}

std::string ReadFrameStep(TParseState& state, std::string_view given) {
  const TRead<long long> read = ReadWhole(given);
  // Only the lower limit can be tested here, because --steps may come later on the command line.
  if (read.Problem != TProblem::None || read.Value < 0)
    return "--at takes a whole step from 0 to --steps, not " + Quote(given);
  state.Options.FrameStep = read.Value;
  return {};
}

std::string ReadPlotSize(TParseState& state, std::string_view given) {
  // For "1200x800" the x is at 4, so the width is read from "1200" and the height from "800".
  const std::size_t x = given.find('x');
  const TRead<long long> w = ReadWhole(given.substr(0, x));
  const TRead<long long> h =
      x == std::string_view::npos ? TRead<long long>{} : ReadWhole(given.substr(x + 1));
  if (w.Problem != TProblem::None || h.Problem != TProblem::None || w.Value < 400 ||
      w.Value > 8000 || h.Value < 300 || h.Value > 8000)
    return "--plot-size takes WIDTHxHEIGHT in pixels, 400x300 to 8000x8000, not " + Quote(given);
  // The limits just tested make the casts to int exact.
  state.Options.PlotWidth = static_cast<int>(w.Value);
  state.Options.PlotHeight = static_cast<int>(h.Value);
  return {};
}

std::string ReadDampingRate(TParseState& state, std::string_view given) {
  const TRead<double> read = ReadSetting(settings::DampingRate, given);
  if (read.Problem != TProblem::None) return Refusal(settings::DampingRate, given, read.Problem);
  // Kept in a field apart from Scenario.Damping, which --damping sets; nothing is converted while
  // arguments are still being read.
  state.Options.DampingRate = read.Value;
  return {};
}

// Every option, in the order --help lists them.
const std::vector<TOption>& Options() {
  using O = TTraceOptions;
  // Built once, on the first call, and unchanged after that, so ReadArgument may hold an iterator
  // into it and HelpText pointers to its settings.
  static const std::vector<TOption> table = {
      {settings::Dt, Into(settings::Dt, [](O& o) -> double& { return o.Dt; })},
      {settings::Steps, Into(settings::Steps, [](O& o) -> long long& { return o.Steps; })},
      {settings::Damping,
       Into(settings::Damping, [](O& o) -> double& { return o.Scenario.Damping; })},
      {settings::Gravity,
       Into(settings::Gravity, [](O& o) -> double& { return o.Scenario.Gravity; })},
      {settings::Starts, ReadStartsInto},
      {Summary,
       [](TParseState& state, std::string_view) -> std::string {
         state.Options.Summary = true;
         return {};
       }},
      {settings::Swing,
       [](TParseState& state, std::string_view) -> std::string {
         state.Options.Scenario.Swing = true;
         return {};
       }},
      {Frame, Picture(Frame, &O::Frame, PictureFormats)},
      {FrameScale, Into(FrameScale, [](O& o) -> int& { return o.FrameScale; })},
      {At, ReadFrameStep},
      {Plot, Picture(Plot, &O::Plot, PictureFormats)},
      {PlotSize, ReadPlotSize},
      {settings::Track, ReadTracksInto},
      {settings::Sweep, Into(settings::Sweep, [](O& o) -> int& { return o.Sweep; })},
      {settings::SweepRange, ReadSweepRange},
      {settings::DampingRate, ReadDampingRate},
      {Movie, Picture(Movie, &O::Movie, MovieFormats)},
      {MovieEvery, Into(MovieEvery, [](O& o) -> long long& { return o.MovieEvery; })},
      {MovieSpeed, Into(MovieSpeed, [](O& o) -> double& { return o.MovieSpeed; })},
      {MovieHold, Into(MovieHold, [](O& o) -> double& { return o.MovieHold; })},
      {MovieStyle,
       Choice<TMovieStyle>(MovieStyle, &O::MovieStyle,
                           {{"window", TMovieStyle::Window}, {"lesson", TMovieStyle::Lesson}})},
      {PlotKind,
       Choice<TPlotKind>(
           PlotKind, &O::PlotKind,
           {{"depth", TPlotKind::Depth}, {"arc", TPlotKind::Arc}, {"period", TPlotKind::Period}})},
      {settings::SweepAxis, ChoiceOf<TSweepAxis>(settings::SweepAxis, &O::SweepAxis)},
      {Help, Raise(&TParseState::Help)},
      {Version, Raise(&TParseState::Version)},
  };
  return table;
}

std::string HelpText() {
  std::vector<const TSetting*> listed;
  for (const TOption& option : Options())
    listed.push_back(&option.Setting);
  return FormatHelp(listed, SuffixList(PictureFormats));
}

// The rules between options, once each occurrence has been read: why they do not go together,
// or nothing.
std::string CheckCombinations(const TParseState& state) {
  const TTraceOptions& options = state.Options;
  // Looks the name up in Given, so it is true for an option typed with its default value as well.
  const auto given = [&](std::string_view name) { return state.Given.contains(name); };
  if (given("at") && !options.Frame) return "--at goes with --frame";
  // A run of N steps has the states 0 to N, so with --steps 1000 the step 1000 is allowed and 1001
  // is not.
  if (options.FrameStep > options.Steps) {
    return "--at takes a whole step from 0 to --steps (" + std::to_string(options.Steps) +
           "), not '" + std::to_string(options.FrameStep) + "'";
  }
  if (given("plot-size") && !options.Plot) return "--plot-size goes with --plot";
  // Each option on the left means nothing without its partner. The names must be spelled as in the
  // settings: one that no setting has is never in Given, so its rule would be lost without a
  // message. The order decides which problem is reported first.
  for (const auto& [option, partner] : {std::pair{"sweep-range", "sweep"},
                                        {"movie-every", "movie"},
                                        {"frame-scale", "frame"},
                                        {"movie-speed", "movie"},
                                        {"movie-hold", "movie"},
                                        {"movie-style", "movie"},
                                        {"sweep-axis", "sweep"},
                                        {"plot-kind", "plot"}}) {
    if (given(option) && !given(partner))
      return "--" + std::string(option) + " goes with --" + partner;
  }
  if (given(ExclusiveSettings[0]) && given(ExclusiveSettings[1])) {
    return "--" + std::string(ExclusiveSettings[0]) + " and --" +
           std::string(ExclusiveSettings[1]) + " do not go together: give one of them";
  }
  // One track that has angles is enough, so a mixed list passes; only a list without any is
  // refused.
  if (options.SweepAxis == TSweepAxis::Angle &&
      std::none_of(options.Tracks.begin(), options.Tracks.end(),
                   [](const TTrack& track) { return SweepAxisPlaces(TSweepAxis::Angle, track); }))
    return "--sweep-axis angle needs a track that swings (cycloid or circle) in --track";
  // Run in main relies on this rule: it fills its swing results only for a swing, and reads them
  // without a test when it draws the period chart.
  if (options.PlotKind == TPlotKind::Period && !options.Scenario.Swing)
    return "--plot-kind period goes with --swing";
  // FilmRace fills the movie and nothing else, so with several tracks a frame, chart or summary
  // asked for beside it would have no contents.
  const bool lessonAlone = options.Movie && options.MovieStyle == TMovieStyle::Lesson &&
                           !options.Frame && !options.Plot && !options.Summary;
  // A swing's summary and its periods' chart compare tracks too.
  const bool swingComparison = options.Scenario.Swing && !options.Frame && !options.Movie &&
                               (options.Summary || options.Plot) &&
                               (!options.Plot || options.PlotKind == TPlotKind::Period);
  // frame-scale, movie-speed, movie-hold and movie-style need no entry in this list: the partner
  // rules above already demand --frame or --movie, and those two are refused here.
  if (options.Sweep > 0) {
    for (const std::string_view option :
         {"frame", "at", "movie", "movie-every", "starts", "plot-kind", "swing"}) {
      if (given(option)) return "--" + std::string(option) + " does not go with --sweep";
    }
  } else if (options.Tracks.size() > 1 && !lessonAlone && !swingComparison) {
    // What passes with several tracks is a sweep, a lesson race or a comparison of swings.
    // Anything else would reach Run, which skips its single run when there is more than one track,
    // and so would leave the CSV, the frame and the depth chart without data.
    return "--track takes one track, or a comma list of them with --sweep, with a lesson movie "
           "alone, or with --swing for --summary and --plot-kind period";
  }
  // An upper bound, computed in long long: 100 depths on 4 tracks with 2,500,000 steps make
  // exactly 1,000,000,000, which is still allowed. Without --sweep the count is 0 and the rule
  // does not apply.
  if (const long long work = static_cast<long long>(options.Sweep) *
                             static_cast<long long>(options.Tracks.size()) * options.Steps;
      work > MaxSweepWork) {
    return "--sweep " + std::to_string(options.Sweep) + " on " +
           std::to_string(options.Tracks.size()) + " track(s) with --steps " +
           std::to_string(options.Steps) + " may take " + std::to_string(work) +
           " steps, more than " + std::to_string(MaxSweepWork) +
           ": fewer depths, fewer tracks or fewer --steps";
  }
  // Step 0 is filmed too, hence the + 1: 1000 steps with every third kept give 333 + 1 = 334
  // frames, from step 0 to step 999. This must agree with the modulo test in
  // TMovieRecorder::Observe.
  if (options.Movie && options.Steps / options.MovieEvery + 1 > MaxMovieFrames) {
    return "--movie would have " + std::to_string(options.Steps / options.MovieEvery + 1) +
           " frames, more than " + std::to_string(MaxMovieFrames) +
           ": fewer --steps or a larger --movie-every";
  }
  if (const std::string size = CheckPictureSizes(options); !size.empty()) return size;
  const auto onStandardOutput = [](const std::optional<TPictureTarget>& target) {
    return target && target->IsStandardOutput() ? 1 : 0;
  };
  // Counts the outputs bound for the one stream, where a second would be mixed into the bytes of
  // the first.
  if ((options.Summary ? 1 : 0) + onStandardOutput(options.Frame) + onStandardOutput(options.Plot) +
          onStandardOutput(options.Movie) >
      1)
    return "only one output can go to standard output (--summary, or one picture as -)";
  return {};
}

// Reads one argument (and its value, when it takes one) at `i`, moving `i` past them.
std::string ReadArgument(TParseState& state, const std::vector<std::string>& arguments,
                         std::size_t& i) {
  const std::string_view argument = arguments[i];
  // Also catches an empty argument and a lone -, which is a value for some options but not an
  // option itself.
  if (argument.size() < 2 || argument[0] != '-' || argument == "--") {
    // After -- the argument that follows is the one out of place, so the message names it; --
    // itself is named only when it comes last.
    const std::string_view stray = argument == "--" && i + 1 < arguments.size()
                                       ? std::string_view(arguments[i + 1])
                                       : argument;
    return "unexpected argument " + Quote(stray);
  }
  // --name, --name=value, -name (as the tool has always read it) and -h.
  std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
  // Optional, so that --frame= (an empty value) differs from --frame (the value is the next
  // argument).
  std::optional<std::string_view> inlineValue;
  // Splits at the first equals sign only: --frame=a=b.png has the value a=b.png.
  if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
    inlineValue = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  // Replaced before the lookup, so the table needs no entry for the short form.
  if (name == "h") name = "help";
  const auto& table = Options();
  const auto option = std::find_if(table.begin(), table.end(),
                                   [&](const TOption& o) { return o.Setting.Name == name; });
  if (option == table.end())
    return "unknown option " + Quote(argument.substr(0, argument.find('=')));
  // Messages name the option with two dashes even if it was typed with one.
  const std::string dashed = "--" + std::string(name);
  std::string_view value;
  if (option->Setting.Symbol.empty()) {
    if (inlineValue) return dashed + " takes no value";
  } else if (inlineValue) {
    value = *inlineValue;
  } else if (i + 1 < arguments.size()) {
    // The next argument is taken whatever it looks like, so that - and negative numbers can be
    // values. In "--frame --plot" the second word becomes the path, and Picture refuses it for its
    // missing suffix. Moving `i` here keeps the caller's loop from reading the value as an option.
    value = arguments[++i];
  } else {
    return dashed + " needs a value: " + std::string(option->Setting.Symbol);
  }
  // Stores the table's name, whose text outlives the arguments.
  state.Given.insert(option->Setting.Name);
  return option->Apply(state, value);
}

}  // namespace

// Fills one of three results, which main tests in this order: Error for a refusal, Output for a
// text to print, or Options for a run. Reading stops at the first refused argument.
TParsed ParseTraceArguments(const std::vector<std::string>& arguments) {
  TParseState state;
  TParsed parsed;
  for (std::size_t i = 0; i < arguments.size() && parsed.Error.empty(); ++i)
    parsed.Error = ReadArgument(state, arguments, i);
  if (!parsed.Error.empty()) return parsed;
  // Help wins over version, and both skip the rules between options: --help --at 5 prints the help
  // although --at lacks its --frame.
  if (state.Help) {
    parsed.Output = HelpText();
  } else if (state.Version) {
    parsed.Output = std::string("cycloid-trace ") + TraceVersion + "\n";
  } else if (parsed.Error = CheckCombinations(state); parsed.Error.empty()) {
    // Settled only after the rules have passed, and before the copy, which would otherwise miss
    // what Settle changes.
    state.Options.Settle();
    parsed.Options = state.Options;
  }
  return parsed;
}

}  // namespace cycloid
