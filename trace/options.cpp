// Command line of cycloid-trace: every value is checked against its range before anything runs.
#include "options.h"

#include <charconv>
#include <cmath>

#include <QCommandLineParser>

namespace cycloid {

namespace {

constexpr auto Version = "1.0.0";

// A double written in full, with nothing before or after it, and finite.
std::optional<double> ParseNumber(const QString& text) {
  const std::string s = text.toStdString();
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc{} || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<long long> ParseWhole(const QString& text) {
  const std::string s = text.toStdString();
  long long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

struct TRange {
  double Low;
  double High;
  bool LowIncluded;
  bool HighIncluded;
  const char* Text;  // how the accepted range reads in a message

  bool Contains(double v) const {
    return (LowIncluded ? v >= Low : v > Low) && (HighIncluded ? v <= High : v < High);
  }
};

std::string Describe(const QString& option, const char* what, const TRange& range,
                     const QString& given) {
  return "--" + option.toStdString() + " takes " + what + " with " + range.Text + ", not '" +
         given.toStdString() + "'";
}

}  // namespace

TParsed ParseTraceArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Runs the four balls on the cycloid with a fixed step length and prints the run: a CSV "
      "trace with one row per ball per step, or with --summary a table of what each ball did.\n"
      "With --frame or --plot it writes pictures instead of the trace (and beside the "
      "summary, when --summary is given too).");
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version("version", "Show the version and exit.");
  const QCommandLineOption summary("summary", "Print a table per ball instead of the CSV trace.");
  const QCommandLineOption dt("dt", "Step length in seconds, 0 <= S < 60 (default 0.03).", "S");
  const QCommandLineOption steps("steps", "Number of steps, 0 to 10000000 (default 300).", "N");
  const QCommandLineOption damping("damping",
                                   "Velocity factor per step, 0 < F <= 1 (default 0.99).", "F");
  const QCommandLineOption gravity(
      "gravity", "Gravity in track units/s^2, 0 <= G <= 1000 (default 9.81).", "G");
  const QCommandLineOption frame(
      "frame", "Write the scene as the window shows it to FILE.png (781 x 626 pixels).", "FILE");
  const QCommandLineOption at("at", "The step the --frame picture shows, 0 to --steps (default 0).",
                              "STEP");
  const QCommandLineOption plot(
      "plot", "Write a chart of the run to FILE.png: depth and energy of each ball over time.",
      "FILE");
  const QCommandLineOption plotSize(
      "plot-size", "Size of the --plot chart in pixels, 400x300 to 8000x8000 (default 1200x800).",
      "WxH");
  const QCommandLineOption starts(
      "starts", "Start depths of balls 0 to 3, four numbers in [0, 7) (default 0,3.0,5.2,6.5).",
      "Y0,Y1,Y2,Y3");
  parser.addOptions(
      {help, version, summary, dt, steps, damping, gravity, frame, at, plot, plotSize, starts});

  TParsed parsed;
  if (!parser.parse(arguments)) {
    parsed.Error = parser.errorText().toStdString();
    return parsed;
  }
  if (parser.isSet(help)) {
    parsed.Output = parser.helpText().toStdString();
    if (!parsed.Output.ends_with('\n')) parsed.Output += '\n';
    return parsed;
  }
  if (parser.isSet(version)) {
    parsed.Output = std::string("cycloid-trace ") + Version + "\n";
    return parsed;
  }
  if (!parser.positionalArguments().isEmpty()) {
    parsed.Error =
        "unexpected argument '" + parser.positionalArguments().first().toStdString() + "'";
    return parsed;
  }

  TTraceOptions options;
  options.Summary = parser.isSet(summary);

  struct TNumberOption {
    const QCommandLineOption& Option;
    const char* What;
    TRange Range;
    double& Target;
  };
  const TNumberOption numbers[] = {
      {dt, "seconds", {0, 60, true, false, "0 <= S < 60"}, options.Dt},
      {damping, "a factor", {0, 1, false, true, "0 < F <= 1"}, options.Scenario.Damping},
      {gravity, "units/s^2", {0, 1000, true, true, "0 <= G <= 1000"}, options.Scenario.Gravity},
  };
  for (const TNumberOption& number : numbers) {
    if (!parser.isSet(number.Option)) continue;
    const QString given = parser.value(number.Option);
    const std::optional<double> value = ParseNumber(given);
    if (!value || !number.Range.Contains(*value)) {
      parsed.Error = Describe(number.Option.names().first(), number.What, number.Range, given);
      return parsed;
    }
    number.Target = *value;
  }

  if (parser.isSet(steps)) {
    const QString given = parser.value(steps);
    const std::optional<long long> value = ParseWhole(given);
    constexpr long long MaxSteps = 10'000'000;
    if (!value || *value < 0 || *value > MaxSteps) {
      parsed.Error =
          "--steps takes a whole number from 0 to 10000000, not '" + given.toStdString() + "'";
      return parsed;
    }
    options.Steps = *value;
  }

  for (const auto& [option, target] :
       {std::pair{&frame, &options.FramePath}, std::pair{&plot, &options.PlotPath}}) {
    if (!parser.isSet(*option)) continue;
    *target = parser.value(*option).toStdString();
    if (target->empty()) {
      parsed.Error = "--" + option->names().first().toStdString() +
                     " takes the path of a PNG file to write, not ''";
      return parsed;
    }
  }
  if (parser.isSet(at)) {
    const QString given = parser.value(at);
    const std::optional<long long> value = ParseWhole(given);
    if (!value || *value < 0 || *value > options.Steps) {
      parsed.Error = "--at takes a whole step from 0 to --steps (" + std::to_string(options.Steps) +
                     "), not '" + given.toStdString() + "'";
      return parsed;
    }
    if (options.FramePath.empty()) {
      parsed.Error = "--at goes with --frame";
      return parsed;
    }
    options.FrameStep = *value;
  }

  if (parser.isSet(plotSize)) {
    const QString given = parser.value(plotSize);
    const QStringList parts = given.split('x');
    const std::optional<long long> w = parts.size() == 2 ? ParseWhole(parts[0]) : std::nullopt;
    const std::optional<long long> h = parts.size() == 2 ? ParseWhole(parts[1]) : std::nullopt;
    if (!w || !h || *w < 400 || *w > 8000 || *h < 300 || *h > 8000) {
      parsed.Error = "--plot-size takes WIDTHxHEIGHT in pixels, 400x300 to 8000x8000, not '" +
                     given.toStdString() + "'";
      return parsed;
    }
    if (options.PlotPath.empty()) {
      parsed.Error = "--plot-size goes with --plot";
      return parsed;
    }
    options.PlotWidth = static_cast<int>(*w);
    options.PlotHeight = static_cast<int>(*h);
  }
  if (parser.isSet(starts)) {
    const QString given = parser.value(starts);
    const QStringList parts = given.split(',');
    bool valid = parts.size() == 4;
    for (qsizetype i = 0; valid && i < parts.size(); ++i) {
      const std::optional<double> depth = ParseNumber(parts[i].trimmed());
      valid = depth && *depth >= 0 && *depth < 7;
      if (valid) options.Scenario.Starts[static_cast<std::size_t>(i)] = *depth;
    }
    if (!valid) {
      parsed.Error = "--starts takes four depths in [0, 7) separated by commas, not '" +
                     given.toStdString() + "'";
      return parsed;
    }
  }

  parsed.Options = options;
  return parsed;
}

}  // namespace cycloid
