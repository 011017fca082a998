// The lab's side in WebAssembly, as the page meets it: one object, the module's `Lab`. Its
// description, read once at start-up, gives the settings with their bounds and words, the words
// by name in both languages, the scene's geometry, the balls' marks, the charts' palette and the
// tolerances; its methods set the experiment up, run it, paint its scenes, read a link, write
// command lines, make the sweep and the CSV files and give the charts' and the movie's figures.
// Texts cross as strings, records as objects with named fields and lists as arrays: whatever the
// page is handed is its own.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartstyle.h"
#include "labstate.h"
#include "link.h"
#include "marks.h"
#include "quote.h"
#include "runfigures.h"
#include "setuptext.h"
#include "shortest.h"
#include "wording.h"

namespace cycloid {
namespace {

using emscripten::val;

template <typename List>
val Strings(const List& list) {
  val out = val::array();
  for (const auto& item : list)
    out.call<void>("push", std::string(item));
  return out;
}

// A text: as a std::string, which crosses as UTF-8 (a bare C string crosses as Latin-1, and
// "π√" or "÷" would come out garbled).
val Text(std::string_view text) { return val(std::string(text)); }

val Numbers(const std::vector<double>& values) { return val::array(values); }

// A number, or null where there is none.
val NumberOrNull(std::optional<double> value) { return value ? val(*value) : val::null(); }

// The page's names of the settings a set-up carries, in LinkSettings' order.
constexpr std::array<const char*, 8> PageSettingNames{"tracks", "starts",  "gravity",     "dt",
                                                      "steps",  "damping", "dampingRate", "swing"};
static_assert(PageSettingNames.size() == LinkSettings.size());

constexpr std::array<TTrackShape, 3> Shapes{TTrackShape::Cycloid, TTrackShape::Circle,
                                            TTrackShape::Incline};

val PageValue(const TSetting& setting, const TExperiment& setUp) {
  if (&setting == &settings::Track) {
    std::vector<std::string_view> names;
    for (const TTrack& track : setUp.Tracks)
      names.push_back(track.Name());
    return Strings(names);
  }
  if (&setting == &settings::Starts) {
    return Numbers({setUp.Scenario.Starts.begin(), setUp.Scenario.Starts.end()});
  }
  if (&setting == &settings::Gravity) return val(setUp.Scenario.Gravity);
  if (&setting == &settings::Dt) return val(setUp.Dt);
  if (&setting == &settings::Steps) return val(static_cast<double>(setUp.Steps));
  if (&setting == &settings::Damping) return val(setUp.Scenario.Damping);
  if (&setting == &settings::Swing) return val(setUp.Scenario.Swing);
  return NumberOrNull(setUp.DampingRate);
}

// A set-up's settings as the page keeps them: {tracks, starts, gravity, dt, steps, damping,
// dampingRate (null where the damping is per step), swing}.
val SettingsValue(const TExperiment& setUp) {
  val out = val::object();
  for (std::size_t i = 0; i < LinkSettings.size(); ++i)
    out.set(PageSettingNames[i], PageValue(*LinkSettings[i], setUp));
  return out;
}

// The set-up the page's settings (as SettingsValue writes them) give: its tracks in their
// shapes' order, the cycloid where it names none.
TExperiment SetUpOf(const val& settings) {
  TExperiment setUp;
  const auto names = emscripten::vecFromJSArray<std::string>(settings["tracks"]);
  setUp.Tracks.clear();
  for (const TTrackShape shape : Shapes) {
    if (std::find(names.begin(), names.end(), TTrack{shape}.Name()) != names.end())
      setUp.Tracks.push_back(TTrack{shape});
  }
  if (setUp.Tracks.empty()) setUp.Tracks.push_back(TTrack{});
  const auto starts = emscripten::convertJSArrayToNumberVector<double>(settings["starts"]);
  std::copy_n(starts.begin(), std::min(starts.size(), setUp.Scenario.Starts.size()),
              setUp.Scenario.Starts.begin());
  setUp.Scenario.Gravity = settings["gravity"].as<double>();
  setUp.Scenario.Damping = settings["damping"].as<double>();
  setUp.Scenario.Swing = settings["swing"].isTrue();
  setUp.Dt = settings["dt"].as<double>();
  setUp.Steps = static_cast<long long>(settings["steps"].as<double>());
  const val rate = settings["dampingRate"];
  if (!rate.isNull() && !rate.isUndefined()) setUp.DampingRate = rate.as<double>();
  setUp.Settle();
  return setUp;
}

// What the lab takes for a setting (the field of one start depth for "start"): its field's
// bounds, its default in the tool, and what a refusal says it takes, in each language.
val SettingDescription(const TSetting& setting, bool start) {
  const TInterval range = start ? StartDepths : setting.LabRange.value_or(setting.Range);
  val takes = val::object();
  for (const TWords* words : {&EnglishWords, &GermanWords}) {
    takes.set(std::string(words->Code), start ? words->StartTakes + StartDepths.Text("Y", *words)
                                              : Takes(setting, true, *words));
  }
  val out = val::object();
  out.set("low", range.Low);
  out.set("high", range.High);
  out.set("toolDefault", setting.Default);
  out.set("takes", takes);
  return out;
}

// The words the page shares with the tool, by name, in one language.
val WordsValue(const TWords& w) {
  val axes = val::object();
  axes.set("time", Text(w.TimeAxis));
  axes.set("arcLength", Text(w.ArcLengthAxis));
  axes.set("depth", Text(w.DepthAxis));
  axes.set("descent", Text(w.DescentAxis));
  axes.set("amplitude", Text(w.AmplitudeAxis));
  axes.set("relative", Text(w.RelativeAxis));
  axes.set("swingAngle", Text(w.SwingAngleAxis));
  axes.set("smallSwing", Text(w.SmallSwingAxis));
  // A key's pattern with the name it keys.
  const auto key = [](std::string_view pattern, const std::string& name) {
    std::string out(pattern);
    return out.replace(out.find("%s"), 2, name);
  };
  val tracks = val::object(), theories = val::object();
  for (std::size_t i = 0; i < Shapes.size(); ++i) {
    tracks.set(TTrack{Shapes[i]}.Name(), Text(w.Tracks[i]));
    theories.set(TTrack{Shapes[i]}.Name(), key(w.TheoryKey, w.Tracks[i]));
  }
  std::vector<std::string> balls, ballKeys;
  for (std::size_t b = 0; b < 4; ++b) {
    balls.push_back(BallName(b, w));
    ballKeys.push_back(key(w.BallKey, BallName(b, w)));
  }
  val out = val::object();
  out.set("axes", axes);
  out.set("pendulumTable", Text(w.PendulumTableKey));
  out.set("lowestPointShort", Text(w.LowestPointShort));
  out.set("balls", Strings(balls));
  out.set("trackNames", tracks);
  out.set("ballKeys", Strings(ballKeys));
  out.set("trackTheoryKeys", theories);
  out.set("startRange", StartDepths.Bracketed(w));
  return out;
}

// The scene's pixel mapping (a swing's is smaller), in the window's pixels, and where a movie
// draws the floor and the wall.
val GeometryValue(bool swing) {
  const TSceneGeometry& g = SceneGeometry(swing);
  val out = val::object();
  out.set("ClientWidth", g.ClientWidth);
  out.set("ClientHeight", g.ClientHeight);
  out.set("Scale", g.Scale);
  out.set("OriginX", g.OriginX);
  out.set("OriginY", g.OriginY);
  out.set("FloorRow", FloorRow(g));
  out.set("WallColumn", WallColumn(g));
  out.set("WallTopRow", WallTopRow(g));
  return out;
}

// A page key as the page describes it: {key, choices, browserLanguage}.
TPageKey PageKeyOf(const val& key) {
  return {key["key"].as<std::string>(), emscripten::vecFromJSArray<std::string>(key["choices"]),
          key["browserLanguage"].isTrue()};
}

}  // namespace

/// The lab as the page calls it.
class TLabCore {
 public:
  /// What the page reads once: {tracks, settings: {name: {low, high, toolDefault, takes: {en,
  /// de}}}, defaults (the lab's settings), words: {en, de}, geometry: {still, swing}, ballMarks,
  /// ballRadius, lowestDepth, sweepDepthCount, sweepAxes, arrivalTolerance, palette: the run
  /// charts' (ChartPaletteJson's)}.
  val Describe() const {
    val settingsOut = val::object();
    for (const TSetting* setting : LinkSettings)
      settingsOut.set(std::string(setting->Name), SettingDescription(*setting, false));
    settingsOut.set("start", SettingDescription(settings::Starts, true));
    val words = val::object();
    for (const TWords* w : {&EnglishWords, &GermanWords})
      words.set(std::string(w->Code), WordsValue(*w));
    val geometry = val::object();
    geometry.set("still", GeometryValue(false));
    geometry.set("swing", GeometryValue(true));
    std::vector<std::string_view> tracks, marks, axes;
    for (const TTrackShape shape : Shapes)
      tracks.push_back(TTrack{shape}.Name());
    for (const TBallMark mark : BallMarks)
      marks.push_back(MarkName(mark));
    for (const TSweepAxis axis : LabSweepAxes)
      axes.push_back(SweepAxisNames[static_cast<std::size_t>(axis)]);
    val out = val::object();
    out.set("tracks", Strings(tracks));
    out.set("settings", settingsOut);
    out.set("defaults", SettingsValue(LabSetUpDefaults()));
    out.set("words", words);
    out.set("geometry", geometry);
    out.set("ballMarks", Strings(marks));
    out.set("ballRadius", BallRadius);
    out.set("lowestDepth", LowestDepth);
    out.set("sweepDepthCount", LabSweepCount);
    out.set("sweepAxes", Strings(axes));
    out.set("arrivalTolerance", ArrivalTolerance);
    out.set("palette", val::global("JSON").call<val>("parse", ChartPaletteJson()));
    return out;
  }

  /// The language of every text from here on: "de" German, English otherwise.
  void SetLanguage(const std::string& code) { m_words = &WordsIn(code); }

  /// Sets the experiment up from the page's settings and restarts it; the number of rows.
  int SetUp(const val& settings) {
    m_lab.SetUp(SetUpOf(settings));
    return static_cast<int>(m_lab.Rows());
  }

  // A link's query, read once however often the page asks what it gives.
  void ReadQuery(const std::string& search) { m_link = ReadLink(search); }

  /// The set-up the link read gives, its page keys' values and a sentence in the language for
  /// each thing of it left out: {settings, page: {key: value or null}, problems}.
  val QueryRead(const val& pageKeys) const {
    std::vector<TPageKey> keys;
    for (const val& key : emscripten::vecFromJSArray<val>(pageKeys))
      keys.push_back(PageKeyOf(key));
    const TLinkReading reading = ReadLabLink(m_link, keys, *m_words);
    val page = val::object();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string& value = reading.PageValues[k];
      page.set(keys[k].Key, value.empty() ? val::null() : val(value));
    }
    val out = val::object();
    out.set("settings", SettingsValue(reading.SetUp));
    out.set("page", page);
    out.set("problems", Strings(reading.Problems));
    return out;
  }

  /// The value the lab takes for a setting from `text` (a number, four depths or track names),
  /// "start" one start depth; null where it refuses it.
  val ReadSetting(const std::string& name, const std::string& text) const {
    if (name == "start") {
      const TRead<double> read = ReadNumber(text);
      return read.Problem == TProblem::None && StartDepths.Contains(read.Value) ? val(read.Value)
                                                                                : val::null();
    }
    const auto setting = std::find_if(LinkSettings.begin(), LinkSettings.end(),
                                      [&](const TSetting* s) { return s->Name == name; });
    TExperiment setUp;
    if (setting == LinkSettings.end() || !TakeLinkValue(**setting, text, setUp)) return val::null();
    return PageValue(**setting, setUp);
  }

  /// A number typed into a setting's field as the language writes it: {value} where the lab
  /// takes it, {ambiguous: [a, b]} where it reads as either number, {} where it is refused.
  val ReadField(const std::string& name, const std::string& text) const {
    const TTypedNumber typed = ReadTypedNumber(text, *m_words);
    val out = val::object();
    if (typed.Problem == TProblem::Ambiguous) {
      out.set("ambiguous", Numbers({typed.Readings.begin(), typed.Readings.end()}));
    } else if (typed.Problem == TProblem::None) {
      const val value = ReadSetting(name, typed.Text);
      if (!value.isNull()) out.set("value", value);
    }
    return out;
  }

  /// A value as the lab's messages quote it: as the tool quotes one, cut after 60 characters.
  std::string QuoteText(const std::string& value) const { return Quote(value); }

  /// The link's query for the set-up, without the page's own keys.
  std::string QueryText() const { return LinkQuery(m_lab.Setting(), RunSettings); }
  /// The cycloid-trace options that give the set-up's run (its --track apart).
  std::string ToolOptions() const { return ToolOptionsOf(m_lab.Setting()); }
  /// The cycloid-trace command that gives the run of the set-up `query` (QueryText's) on
  /// `track`: a track's name, or the page's placeholder for one file per track.
  std::string ToolCommand(const std::string& query, const std::string& track) const {
    return "cycloid-trace --" + std::string(settings::Track.Name) + " " + track + " " +
           ToolOptionsOf(ReadLabLink(ReadLink(query), {}).SetUp);
  }

  void Restart() { m_lab.Restart(); }
  /// One step of every row: "" where it went, what went wrong where it failed (and then
  /// nothing moved).
  std::string Step() {
    return Guarded([&] { m_lab.Step(); });
  }
  double StepCount() const { return static_cast<double>(m_lab.StepCount()); }
  int Rows() const { return static_cast<int>(m_lab.Rows()); }
  /// Paints a row's scene onto the canvas the page chose for it.
  void Paint(int row) { m_lab.Paint(Index(row)); }
  std::string TrackName(int row) const { return std::string(TrackAt(row).Name()); }
  /// The horizontal position of a row's track at a depth (m).
  double TrackX(int row, double depth) const { return TrackAt(row).X(depth); }
  /// The horizontal position of a row's track at the lowest point (m).
  double LowestX(int row) const { return TrackAt(row).X(std::nextafter(StartDepths.High, 0)); }
  double BallDepth(int row, int ball) { return BallAt(row, ball).Y; }
  double BallX(int row, int ball) { return BallAt(row, ball).X; }

  /// A ball's energy per kg (J/kg) as the tool's chart has it: {kinetic, potential} from the
  /// lowest point.
  val Energy(int row, int ball) {
    const TEnergy energy = EnergyPerKg(BallAt(row, ball), m_lab.Setting().Scenario.Gravity);
    val out = val::object();
    out.set("kinetic", energy.Kinetic);
    out.set("potential", energy.Potential);
    return out;
  }
  /// The potential energy per kg (J/kg) at the floor: the lowest a ball's can get.
  double FloorPotential() const {
    return m_lab.Setting().Scenario.Gravity * (LowestDepth - FloorY);
  }

  /// Which track is the fastest path from the top, and the others' times; "" where the set-up
  /// races no tracks from there.
  std::string Fastest() const {
    const std::optional<TFastestPath> path = FastestPath(m_lab.Setting());
    return path ? FastestPathText(*path, *m_words) : std::string();
  }

  /// Whether a ball stands where a ball may start, so that it may be dragged: on its track (in a
  /// swing on either half of the arch), at a depth a ball may start from.
  bool CanMove(int row, int ball) {
    const TMass& mass = BallAt(row, ball);
    const TTrack& track = TrackAt(row);
    const double near = track.X(mass.Y), far = 2 * track.LowestX() - near;
    // Guidance keeps a ball on its track to within rounding; a hundredth of a metre is far beyond.
    return StartDepths.Contains(mass.Y) &&
           (std::abs(mass.X - near) < 0.01 ||
            (m_lab.Setting().Scenario.Swing && std::abs(mass.X - far) < 0.01));
  }

  /// Why no ball of the run reached the lowest point, as the end of a sentence; "" when one did.
  std::string NoArrival() {
    for (std::size_t r = 0; r < m_lab.Rows(); ++r)
      for (const TBallEvents& events : m_lab.Row(r).Events.Events())
        if (events.ArrivalStep >= 0) return {};
    return NoArrivalReason(m_lab.Setting(), m_lab.Setting().Scenario.Starts, *m_words);
  }

  /// A ball's arc length from the lowest point along its track (m), its depth held at the
  /// lowest point's once past it; in a swing below zero on the arch's far half.
  double ArcLengthOf(int row, int ball) {
    const double along = ArcLength(TrackAt(row), std::min(BallDepth(row, ball), LowestDepth));
    const bool far = m_lab.Setting().Scenario.Swing && BallAt(row, ball).X > TrackAt(row).LowestX();
    return far ? -along : along;
  }

  /// In a swing, a ball's passes through the lowest point so far and its latest time between
  /// two of them against the theory's between the same passes: {passes, latest (s; null before
  /// two passes), theory (s; null where there is none or not yet), working (the theory's still
  /// being worked out by SwingTheory)}.
  val HalfPeriod(int row, int ball) {
    TLabRow& r = m_lab.Row(Index(row));
    const std::size_t b = Index(ball);
    const long long passes = r.Passes.Totals()[b];
    const std::optional<long long> interval = r.Passes.LatestInterval(b);
    std::optional<double> latest, theory;
    bool working = false;
    if (interval) {
      latest = static_cast<double>(*interval) * m_lab.Setting().Dt;
      const auto k = static_cast<std::size_t>(passes - 1);
      if (r.Theory[b]) {
        const std::vector<double>& times = r.Theory[b]->Times();
        if (k < times.size()) theory = times[k] - times[k - 1];
        working = k >= times.size() && !r.Theory[b]->Finished();
      }
    }
    val out = val::object();
    out.set("passes", static_cast<double>(passes));
    out.set("latest", NumberOrNull(latest));
    out.set("theory", NumberOrNull(theory));
    out.set("working", working);
    return out;
  }

  /// Works out the swing's theory as far as the run's passes (and a few beyond) for at most
  /// about `ms` milliseconds; whether every ball's is there.
  bool SwingTheory(double ms) { return m_lab.WorkOutSwingTheory(emscripten_get_now() + ms); }

  /// The step a ball first reached the lowest point's depth; null while it has not.
  val ArrivalStep(int row, int ball) {
    const long long step = m_lab.Row(Index(row)).Events.Events()[Index(ball)].ArrivalStep;
    return step >= 0 ? val(static_cast<double>(step)) : val::null();
  }

  /// The theory's time from a start depth to the lowest point of a row's track (s); infinite
  /// where there is none.
  double TheoryTime(int row, double startDepth) const {
    const TExperiment& setUp = m_lab.Setting();
    return TimeToBottom(TrackAt(row), startDepth, setUp.Scenario.Gravity, setUp.Rate());
  }

  /// A row's run chart's figures (RunFiguresJson's), in the language: its depth (or arc
  /// length) over the whole run (or the descent).
  std::string RunFiguresOf(int row, bool depth, bool whole) const {
    return RunFiguresJson(RunFigures(m_lab.Setting(), TrackAt(row),
                                     depth ? TRunChartKind::Depth : TRunChartKind::Arc,
                                     whole ? TRunSpan::Whole : TRunSpan::Descent, *m_words));
  }

  /// The release from `depth` on a row's track as a pendulum's angle from the lowest point,
  /// degrees, where the track is the circle; null elsewhere.
  val ReleaseAngleOf(int row, double depth) const {
    return NumberOrNull(ReleaseAngle(TrackAt(row), depth));
  }
  /// The arc length from a release depth on a row's track (m).
  double Amplitude(int row, double depth) const { return ArcLength(TrackAt(row), depth); }

  /// Whether the set-up's step puts its arrivals off the theory by ArrivalTolerance or more,
  /// worked out ahead of the run: {off, worst (the largest difference, relative), finer (the
  /// step the tool's summary names: the longest of its finer steps at which every ball on every
  /// track arrives within the tolerance; null where none does or none is needed)}.
  val StepCheck() const {
    const TExperiment& setUp = m_lab.Setting();
    double worst = 0;
    for (const TTrack& track : setUp.Tracks)
      worst = std::max(worst, StepError(setUp, setUp.Scenario.Starts, track));
    const bool off = worst >= ArrivalTolerance;
    std::optional<double> finest;
    for (std::size_t t = 0; off && t < setUp.Tracks.size(); ++t) {
      const std::optional<double> step =
          FinerStep(setUp, setUp.Scenario.Starts, setUp.Tracks[t], ArrivalTolerance);
      if (!step) {
        finest.reset();
        break;
      }
      finest = std::min(finest.value_or(INFINITY), *step);
    }
    val out = val::object();
    out.set("off", off);
    out.set("worst", worst);
    out.set("finer", NumberOrNull(finest));
    return out;
  }

  /// The damping as a rate per second, however it was given (1/s), and in words as the tool's
  /// titles give it.
  double DampingRate() const { return m_lab.Setting().Rate(); }
  std::string DampingText() const { return m_lab.Setting().DampingText(*m_words); }
  /// The scene's geometry for the set-up: GeometryValue's.
  val Geometry() const { return GeometryValue(m_lab.Setting().Scenario.Swing); }

  /// Begins the piece of a trace on a row's track with the rows of steps `first` to `last`
  /// (with the header from step 0), made a part at a time by CsvAdvance.
  void CsvBegin(int row, double first, double last) {
    m_lab.CsvBegin(TrackAt(row), static_cast<long long>(first), static_cast<long long>(last));
  }
  /// Up to `count` more steps of the trace; the steps done, or -1 when a step failed (Failure
  /// says why).
  double CsvAdvance(double count) {
    long long done = 0;
    m_failure = Guarded([&] { done = m_lab.CsvAdvance(static_cast<long long>(count)); });
    return m_failure.empty() ? static_cast<double>(done) : -1;
  }
  /// The trace made, as its bytes: a view of the module's memory, valid until the next call,
  /// which the page copies once into a file (a long trace is tens of megabytes).
  val CsvTake() {
    m_csv = m_lab.TakeCsv();
    return val(emscripten::typed_memory_view(m_csv.size(),
                                             reinterpret_cast<const unsigned char*>(m_csv.data())));
  }
  std::string Failure() const { return m_failure; }

  /// The sweep laid out for the set-up, every arrival still to be given: what a worker finishing
  /// the sweep starts from, whatever it held before.
  void SweepLayOut() { m_lab.SweepLayOut(); }
  /// The share of the sweep with depth indexes `part`, `part + parts`, ... worked out on every
  /// row's track: "" where it went, what went wrong where a run failed.
  std::string SweepPart(int part, int parts) {
    return Guarded([&] { m_lab.SweepPart(part, parts); });
  }
  /// The arrival steps of row `row`'s share (SweepPart's), in its depths' order; -1 for never.
  val SweepArrivals(int row, int part, int parts) const {
    const std::vector<long long>& steps = m_lab.Sweeps().at(Index(row)).Steps;
    std::vector<double> mine;
    for (std::size_t i = Index(part); i < steps.size(); i += Index(parts))
      mine.push_back(static_cast<double>(steps[i]));
    return Numbers(mine);
  }
  /// A share of the chart's theory on row `row`'s track: the times from the sample depths with
  /// indexes `part`, `part + parts`, ...
  val SweepTheoryPart(int row, int part, int parts) const {
    return Numbers(SweepTheoryTimes(m_lab.Swept(), TrackAt(row), StartDepths.Low, StartDepths.High,
                                    part, parts));
  }
  /// A share another worker worked out, given: row `row`'s arrivals and theory times of the
  /// indexes `part`, `part + parts`, ...
  void GiveShare(int row, int part, int parts, const val& arrivals, const val& theory) {
    const auto steps = emscripten::convertJSArrayToNumberVector<double>(arrivals);
    for (std::size_t j = 0; j < steps.size(); ++j)
      m_lab.GiveArrival(Index(row), Index(part) + j * Index(parts),
                        static_cast<long long>(steps[j]));
    if (m_givenTheory.size() <= Index(row)) m_givenTheory.resize(Index(row) + 1);
    std::vector<double>& list = m_givenTheory[Index(row)];
    const auto times = emscripten::convertJSArrayToNumberVector<double>(theory);
    for (std::size_t j = 0; j < times.size(); ++j) {
      const std::size_t k = Index(part) + j * Index(parts);
      if (list.size() <= k) list.resize(k + 1);
      list[k] = times[j];
    }
  }
  /// Works out the sweep's figures from the arrivals and the theory given.
  void SweepFinish() {
    m_lab.Finish(m_givenTheory);
    m_givenTheory.clear();
  }
  /// The command that gives the same sweep, charted against the axis of that name.
  std::string SweepCommand(const std::string& axis) const {
    TExperiment swept = m_lab.Swept();
    swept.Sweep = LabSweepCount;
    swept.SweepAxis = AxisNamed(axis);
    return "cycloid-trace " + CommandOptions(swept, SweepSettings);
  }
  /// Why no ball of the sweep reached the lowest point, as the end of a sentence; "" when one
  /// did.
  std::string SweepNoArrival() const {
    for (const TSweepResult& sweep : m_lab.Sweeps())
      for (const long long step : sweep.Steps)
        if (step >= 0) return {};
    return NoArrivalReason(m_lab.Swept(), m_lab.SweepDepths(), *m_words);
  }
  /// The sweep's damping in words (a rate per second), as the tool's titles give it.
  std::string SweepDampingText() const { return m_lab.Swept().DampingText(*m_words); }
  /// The sweep chart's figures against the axis of that name (SweepFiguresJson), as the tool's
  /// chart draws them.
  std::string SweepFigures(const std::string& axis) const {
    const auto at = std::find(LabSweepAxes.begin(), LabSweepAxes.end(), AxisNamed(axis));
    return SweepFiguresJson(m_lab.Figures(static_cast<std::size_t>(at - LabSweepAxes.begin())));
  }
  /// A lesson movie of the run from its restart at `speed` times real speed: restarts the run,
  /// from which on every step notes what the frames say; the plan of its frames (MoviePlanJson's),
  /// "" where the run fails to set up.
  std::string MoviePlanOf(double speed) {
    m_moviePlan = MoviePlan(m_lab.Setting(), 0, speed);
    if (!Guarded([&] { m_lab.StartMovie(); }).empty()) return {};
    return MoviePlanJson(m_moviePlan);
  }
  /// The figures of that movie's frame at the step the run is at, in the language
  /// (MovieFrameJson's); "" with no movie begun.
  std::string MovieFrameOf() const {
    if (!m_lab.Movie()) return {};
    return MovieFrameJson(
        MovieFrame(m_lab.Setting(), m_moviePlan, *m_lab.Movie(), m_lab.StepCount(), *m_words));
  }

  /// The sweep as cycloid-trace writes it.
  std::string SweepCsv() const {
    return FormatSweepCsv(m_lab.Swept().Dt, m_lab.SweepDepths(), m_lab.Sweeps());
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  static TSweepAxis AxisNamed(std::string_view name) {
    for (const TSweepAxis axis : LabSweepAxes)
      if (SweepAxisNames[static_cast<std::size_t>(axis)] == name) return axis;
    return LabSweepAxes.front();
  }

  template <typename F>
  static std::string Guarded(F&& work) {
    try {
      work();
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  static std::string ToolOptionsOf(const TExperiment& setUp) {
    return CommandOptions(setUp, std::span(RunSettings).subspan(1));
  }

  const TTrack& TrackAt(int row) const { return m_lab.Setting().Tracks.at(Index(row)); }
  const TMass& BallAt(int row, int ball) {
    return m_lab.Row(Index(row)).Balls.Masses()[Index(ball)];
  }

  TLab m_lab;
  const TWords* m_words = &EnglishWords;
  TLink m_link;
  std::string m_failure;
  std::string m_csv;  ///< the trace taken last, which the page reads through a view
  std::vector<std::vector<double>> m_givenTheory;  ///< the sweep chart's theory, per row
  TMoviePlan m_moviePlan;                          ///< of the lesson movie being filmed
};

EMSCRIPTEN_BINDINGS(cycloid_lab) {
  emscripten::class_<TLabCore>("Lab")
      .constructor<>()
      .function("describe", &TLabCore::Describe)
      .function("setLanguage", &TLabCore::SetLanguage)
      .function("setUp", &TLabCore::SetUp)
      .function("readQuery", &TLabCore::ReadQuery)
      .function("queryRead", &TLabCore::QueryRead)
      .function("readSetting", &TLabCore::ReadSetting)
      .function("readField", &TLabCore::ReadField)
      .function("quote", &TLabCore::QuoteText)
      .function("queryText", &TLabCore::QueryText)
      .function("toolOptions", &TLabCore::ToolOptions)
      .function("toolCommand", &TLabCore::ToolCommand)
      .function("restart", &TLabCore::Restart)
      .function("step", &TLabCore::Step)
      .function("stepCount", &TLabCore::StepCount)
      .function("rows", &TLabCore::Rows)
      .function("paint", &TLabCore::Paint)
      .function("trackName", &TLabCore::TrackName)
      .function("trackX", &TLabCore::TrackX)
      .function("lowestX", &TLabCore::LowestX)
      .function("depth", &TLabCore::BallDepth)
      .function("position", &TLabCore::BallX)
      .function("energy", &TLabCore::Energy)
      .function("floorPotential", &TLabCore::FloorPotential)
      .function("fastest", &TLabCore::Fastest)
      .function("canMove", &TLabCore::CanMove)
      .function("noArrival", &TLabCore::NoArrival)
      .function("arcLength", &TLabCore::ArcLengthOf)
      .function("halfPeriod", &TLabCore::HalfPeriod)
      .function("swingTheory", &TLabCore::SwingTheory)
      .function("arrivalStep", &TLabCore::ArrivalStep)
      .function("theoryTime", &TLabCore::TheoryTime)
      .function("runFigures", &TLabCore::RunFiguresOf)
      .function("releaseAngle", &TLabCore::ReleaseAngleOf)
      .function("amplitude", &TLabCore::Amplitude)
      .function("stepCheck", &TLabCore::StepCheck)
      .function("dampingRate", &TLabCore::DampingRate)
      .function("dampingText", &TLabCore::DampingText)
      .function("geometry", &TLabCore::Geometry)
      .function("csvBegin", &TLabCore::CsvBegin)
      .function("csvAdvance", &TLabCore::CsvAdvance)
      .function("csvTake", &TLabCore::CsvTake)
      .function("failure", &TLabCore::Failure)
      .function("sweepLayOut", &TLabCore::SweepLayOut)
      .function("sweepPart", &TLabCore::SweepPart)
      .function("sweepArrivals", &TLabCore::SweepArrivals)
      .function("sweepTheoryPart", &TLabCore::SweepTheoryPart)
      .function("giveShare", &TLabCore::GiveShare)
      .function("sweepFinish", &TLabCore::SweepFinish)
      .function("sweepCommand", &TLabCore::SweepCommand)
      .function("sweepNoArrival", &TLabCore::SweepNoArrival)
      .function("sweepDampingText", &TLabCore::SweepDampingText)
      .function("sweepFigures", &TLabCore::SweepFigures)
      .function("sweepCsv", &TLabCore::SweepCsv)
      .function("moviePlan", &TLabCore::MoviePlanOf)
      .function("movieFrame", &TLabCore::MovieFrameOf);
}

}  // namespace cycloid

int main() { return 0; }
