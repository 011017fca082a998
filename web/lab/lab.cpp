// The lab's side in WebAssembly: the experiment's settings as the one definition has them (a
// link's query read, each field's range and words, the tool's command lines), its runs, their
// theory, the sweep with its chart's figures and the CSV files, and the scenes drawn through the
// demonstration's scene code. The page's script calls these functions; numbers cross as
// doubles, texts (JSON where they carry structure) as C strings that stay valid until the next
// call that returns one.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballset.h"
#include "csv.h"
#include "experiment.h"
#include "link.h"
#include "marks.h"
#include "moviefigures.h"
#include "quote.h"
#include "run.h"
#include "scene.h"
#include "setuptext.h"
#include "shortest.h"
#include "sweep.h"
#include "sweepfigures.h"
#include "theory.h"
#include "track.h"
#include "webcanvas.h"
#include "wording.h"

namespace cycloid {
namespace {

// The experiment as the page's controls set it up.
using TLabSetUp = TExperiment;

// One track's balls as they run, stepped as RunSteps steps them, with their events.
struct TLabRow {
  explicit TLabRow(const TScenario& scenario) : Balls([] { return TDateTime{0}; }, scenario) {
    Balls.CreateBalls();
    Events.Observe(0, Balls);
    Passes.Observe(0, Balls);
  }
  TBallSet Balls;
  TEventRecorder Events;
  TPassRecorder Passes;  ///< in a swing, the passes through the lowest point
  /// In a swing, each ball's passes by the theory, as far as they were worked out (the lab's
  /// kept ones, which outlive the row).
  std::array<std::shared_ptr<TSwingPasses>, 4> Theory;
  TWebCanvas Canvas;
};

// What a swing's passes by the theory depend on.
struct TSwingKey {
  TTrackShape Shape;
  double Start, Gravity, Rate;
  bool operator==(const TSwingKey&) const = default;
};

class TLab {
 public:
  void SetUp(const TLabSetUp& setUp) {
    m_setUp = setUp;
    Restart();
  }

  void Restart() {
    m_movie.reset();
    m_rows.clear();
    for (const TTrack& track : m_setUp.Tracks) {
      m_rows.push_back(std::make_unique<TLabRow>(m_setUp.On(track)));
      if (!m_setUp.Scenario.Swing) continue;
      for (std::size_t b = 0; b < 4; ++b) {
        m_rows.back()->Theory[b] = SwingTheory(
            {track.Shape, m_setUp.Scenario.Starts[b], m_setUp.Scenario.Gravity, m_setUp.Rate()});
      }
    }
    m_step = 0;
  }

  // Works the theory's passes of every ball of the swing out to a few past its own passes, in
  // pieces, until `deadline` (ms on emscripten_get_now's clock); whether they all got there.
  bool WorkOutSwingTheory(double deadline) {
    // Ahead of the run by a few passes, so that a run played on finds them there.
    constexpr std::size_t Ahead = 16;
    constexpr long long Piece = 2000;  // a few milliseconds' work at most
    bool done = true;
    for (const auto& row : m_rows) {
      for (std::size_t b = 0; b < 4 && row->Theory[b]; ++b) {
        TSwingPasses& theory = *row->Theory[b];
        const auto needed = static_cast<std::size_t>(row->Passes.Totals()[b]);
        while (theory.Times().size() < needed + Ahead && !theory.Finished() &&
               emscripten_get_now() < deadline)
          theory.Extend(needed + Ahead, Piece);
        done = done && (theory.Times().size() >= needed || theory.Finished());
      }
    }
    return done;
  }

  // One step of every track's balls; a floating-point error leaves them as they were.
  bool Step() {
    for (const auto& row : m_rows)
      row->Balls.Step(m_setUp.Dt);
    ++m_step;
    for (const auto& row : m_rows) {
      row->Events.Observe(m_step, row->Balls);
      if (m_setUp.Scenario.Swing) row->Passes.Observe(m_step, row->Balls);
    }
    if (m_movie) m_movie->Observe(m_step, Sets());
    return true;
  }

  // A lesson movie of the run from its restart: what its frames say, noted on every step from
  // here on, until the next restart.
  const TMovieRun& StartMovie() {
    Restart();
    m_movie = std::make_unique<TMovieRun>(m_setUp);
    m_movie->Observe(0, Sets());
    return *m_movie;
  }
  const TMovieRun* Movie() const { return m_movie.get(); }

  void Paint(std::size_t row) {
    TLabRow& r = *m_rows.at(row);
    const TSceneGeometry& geometry = SceneGeometry(m_setUp.Scenario.Swing);
    r.Canvas.BeginPaint(geometry.ClientWidth, geometry.ClientHeight, clBtnFace);
    PaintScene(r.Canvas, r.Balls, geometry);
    r.Canvas.EndPaint();
  }

  // A trace made a part at a time, so that its maker can say how far it got, and a piece at a
  // time, so that several workers share it: the rows of steps `first` to `last` of a run on
  // `track` from its restart, as cycloid-trace writes them (from step 0 with the header). The
  // steps before `first` are run without a row, as they are quick beside writing one.
  void CsvBegin(const TTrack& track, long long first, long long last) {
    m_csvBalls = std::make_unique<TBallSet>([] { return TDateTime{0}; }, m_setUp.On(track));
    m_csvBalls->CreateBalls();
    m_csv.clear();
    if (first == 0) {
      m_csv = RunCsvHeader;
      AppendRunCsvRows(m_csv, 0, m_setUp.Dt, *m_csvBalls);
    }
    // A row is at most about a hundred characters.
    m_csv.reserve(m_csv.size() +
                  static_cast<std::size_t>(last - first + 1) * m_csvBalls->Masses().size() * 104);
    m_csvStep = 0;
    m_csvFirst = first;
    m_csvLast = last;
  }

  // Up to `count` more steps of the trace begun; the steps done. Throws RunError.
  long long CsvAdvance(long long count) {
    for (; count > 0 && m_csvStep < m_csvLast; --count) {
      try {
        m_csvBalls->Step(m_setUp.Dt);
      } catch (const FloatingPointError& error) {
        throw RunError(m_csvStep + 1, error);
      }
      if (++m_csvStep >= m_csvFirst) AppendRunCsvRows(m_csv, m_csvStep, m_setUp.Dt, *m_csvBalls);
    }
    return m_csvStep;
  }

  std::string TakeCsv() {
    m_csvBalls.reset();
    return std::move(m_csv);
  }

  // The lab's sweep: LabSweepCount depths over where a ball may start, at the sweep's own step
  // (LabSweepSetUp), each ball given the lab's number of steps; the same as SweepCommand's.
  // The share of the sweep with depth indexes `part`, `part + parts`, ... on every track, as
  // several workers split it: the other depths' arrivals are left at -1 until given. The theory
  // is left for Finish.
  void SweepPart(int part, int parts) {
    m_swept = LabSweepSetUp(m_setUp);
    m_sweepDepths = EvenDepths(StartDepths.Low, StartDepths.High, LabSweepCount);
    std::vector<double> mine;
    for (std::size_t i = static_cast<std::size_t>(part); i < m_sweepDepths.size();
         i += static_cast<std::size_t>(parts))
      mine.push_back(m_sweepDepths[i]);
    m_sweeps.clear();
    for (const TTrack& track : m_swept.Tracks) {
      const TSweep sweep{track, m_swept.Dt, m_swept.Steps, m_swept.Scenario.Gravity,
                         m_swept.Scenario.Damping};
      const std::vector<long long> arrived = ArrivalSteps(sweep, mine, 1);
      std::vector<long long> all(m_sweepDepths.size(), -1);
      for (std::size_t j = 0; j < arrived.size(); ++j)
        all[static_cast<std::size_t>(part) + j * static_cast<std::size_t>(parts)] = arrived[j];
      m_sweeps.push_back({track, all});
    }
  }

  // An arrival worked out elsewhere: row `row`'s track, depth index `i`.
  void GiveArrival(std::size_t row, std::size_t i, long long step) {
    m_sweeps.at(row).Steps.at(i) = step;
  }

  // The chart's figures, from the theory's times given per track (SweepTheoryTimes' whole) or,
  // where none are, worked out here.
  void Finish(const std::vector<std::vector<double>>& theory) {
    for (std::size_t axis = 0; axis < LabSweepAxes.size(); ++axis) {
      m_figures[axis] = SweepFigures(m_swept, LabSweepAxes[axis], StartDepths.Low, StartDepths.High,
                                     m_sweepDepths, m_sweeps, theory.empty() ? nullptr : &theory);
    }
  }

  const TLabSetUp& Setting() const { return m_setUp; }
  TLabRow& Row(std::size_t row) { return *m_rows.at(row); }
  std::size_t Rows() const { return m_rows.size(); }
  long long StepCount() const { return m_step; }
  const std::vector<double>& SweepDepths() const { return m_sweepDepths; }
  const std::vector<TSweepResult>& Sweeps() const { return m_sweeps; }
  const TExperiment& Swept() const { return m_swept; }
  const TSweepFigures& Figures(std::size_t axis) const { return m_figures.at(axis); }

 private:
  std::vector<const TBallSet*> Sets() const {
    std::vector<const TBallSet*> sets;
    for (const auto& row : m_rows)
      sets.push_back(&row->Balls);
    return sets;
  }

  std::unique_ptr<TMovieRun> m_movie;  // the lesson movie being filmed, if one is
  TLabSetUp m_setUp;
  std::vector<std::unique_ptr<TLabRow>> m_rows;
  long long m_step = 0;
  std::vector<double> m_sweepDepths;
  std::vector<TSweepResult> m_sweeps;
  std::unique_ptr<TBallSet> m_csvBalls;  // the run of the trace being made
  std::string m_csv;
  long long m_csvStep = 0, m_csvFirst = 0, m_csvLast = 0;
  TExperiment m_swept;                                       // the set-up the sweep was made for
  std::array<TSweepFigures, LabSweepAxes.size()> m_figures;  // its charts', on each axis
  // The swings' theory worked out lately, the latest used last: a restart, a movie's or a
  // set-up that keeps a ball's start finds its passes there.
  std::vector<std::pair<TSwingKey, std::shared_ptr<TSwingPasses>>> m_swingTheory;

  std::shared_ptr<TSwingPasses> SwingTheory(const TSwingKey& key) {
    // Three tracks' four balls, and as many more of the set-ups before.
    constexpr std::size_t Kept = 24;
    const auto found = std::find_if(m_swingTheory.begin(), m_swingTheory.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    std::shared_ptr<TSwingPasses> theory;
    if (found != m_swingTheory.end()) {
      theory = found->second;
      m_swingTheory.erase(found);
    } else {
      theory = std::make_shared<TSwingPasses>(TTrack{key.Shape}, key.Start, key.Gravity, key.Rate);
    }
    m_swingTheory.emplace_back(key, theory);
    if (m_swingTheory.size() > Kept) m_swingTheory.erase(m_swingTheory.begin());
    return theory;
  }
};

TLab Lab;

// A text as a JSON string.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.append(1, '\\').append(1, c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string JsonNumber(double value) { return ShortestText(value); }

std::string JsonTracks(const std::vector<TTrack>& tracks) {
  std::string out = "[";
  for (const TTrack& track : tracks)
    out += (out.size() > 1 ? "," : "") + JsonString(track.Name());
  return out + "]";
}

std::string JsonDepths(const std::array<double, 4>& depths) {
  std::string out = "[";
  for (const double depth : depths)
    out += (out.size() > 1 ? "," : "") + JsonNumber(depth);
  return out + "]";
}

// The value of a link's setting in `setUp`, as JSON.
std::string SettingJson(const TSetting& setting, const TExperiment& setUp) {
  if (&setting == &settings::Track) return JsonTracks(setUp.Tracks);
  if (&setting == &settings::Starts) return JsonDepths(setUp.Scenario.Starts);
  if (&setting == &settings::Gravity) return JsonNumber(setUp.Scenario.Gravity);
  if (&setting == &settings::Dt) return JsonNumber(setUp.Dt);
  if (&setting == &settings::Steps) return JsonNumber(static_cast<double>(setUp.Steps));
  if (&setting == &settings::Damping) return JsonNumber(setUp.Scenario.Damping);
  if (&setting == &settings::Swing) return setUp.Scenario.Swing ? "true" : "false";
  return setUp.DampingRate ? JsonNumber(*setUp.DampingRate) : "null";
}

// The settings of a set-up as the page has them: {"tracks", "starts", "gravity", "dt", "steps",
// "damping", "dampingRate", "swing"}.
std::string SettingsJson(const TExperiment& setUp) {
  const char* const names[] = {"tracks", "starts",  "gravity",     "dt",
                               "steps",  "damping", "dampingRate", "swing"};
  static_assert(std::size(names) == LinkSettings.size());
  std::string out = "{";
  for (std::size_t i = 0; i < LinkSettings.size(); ++i) {
    out +=
        (i ? ",\"" : "\"") + std::string(names[i]) + "\":" + SettingJson(*LinkSettings[i], setUp);
  }
  return out + "}";
}

// A value the lab takes for `setting`, as JSON; none when it refuses it.
std::optional<std::string> LabValue(const TSetting& setting, std::string_view text) {
  TExperiment setUp;
  if (std::find(LinkSettings.begin(), LinkSettings.end(), &setting) == LinkSettings.end() ||
      !TakeLinkValue(setting, text, setUp))
    return std::nullopt;
  return SettingJson(setting, setUp);
}

// The options that give the set-up's run in cycloid-trace, its track apart.
std::string ToolOptions(const TExperiment& setUp) {
  return CommandOptions(setUp, std::span(RunSettings).subspan(1));
}

// The chart's theory times given by the page, per row, for the sweep's figures.
std::vector<std::vector<double>> GivenTheory;

// The link's query as the page hands it over, and as read.
std::string LinkText;
TLink Link;

std::string Text;             // the latest text handed to the page
std::vector<double> Numbers;  // the latest numbers handed to the page

const char* Hand(std::string text) {
  Text = std::move(text);
  return Text.c_str();
}

// The language the page speaks.
const TWords* Words = &EnglishWords;

// The plan of the lesson movie being filmed.
TMoviePlan MoviePlanNow;

// What went wrong in the latest call that failed, for the page to show.
std::string Failure;

template <typename F>
int Guarded(F&& work) {
  try {
    work();
    return 0;
  } catch (const std::exception& error) {
    Failure = error.what();
    return 1;
  }
}

const TTrack& TrackAt(int row) { return Lab.Setting().Tracks.at(static_cast<std::size_t>(row)); }

const TMass& BallAt(int row, int ball) {
  return Lab.Row(static_cast<std::size_t>(row)).Balls.Masses()[static_cast<std::size_t>(ball)];
}

}  // namespace
}  // namespace cycloid

using cycloid::Lab;

extern "C" {

/// Sets the experiment up and restarts it. `tracks`: bits 1 cycloid, 2 circle, 4 incline, one
/// row each in that order, and 8 for a swing on the whole arch; `dampingRate` negative when the
/// damping is `damping` per step.
EMSCRIPTEN_KEEPALIVE int LabSetUp(int tracks, double start0, double start1, double start2,
                                  double start3, double gravity, double damping, double dampingRate,
                                  double dt, double steps) {
  using namespace cycloid;
  TLabSetUp setUp;
  setUp.Scenario.Starts = {start0, start1, start2, start3};
  setUp.Scenario.Gravity = gravity;
  setUp.Scenario.Damping = damping;
  setUp.Dt = dt;
  setUp.Steps = static_cast<long long>(steps);
  if (dampingRate >= 0) setUp.DampingRate = dampingRate;
  setUp.Tracks.clear();
  for (const TTrackShape shape : {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline})
    if (tracks & (1 << static_cast<int>(shape))) setUp.Tracks.push_back(TTrack{shape});
  if (setUp.Tracks.empty()) setUp.Tracks.push_back(TTrack{});
  setUp.Scenario.Swing = (tracks & 8) != 0;
  setUp.Settle();
  Lab.SetUp(setUp);
  return static_cast<int>(Lab.Rows());
}

/// The language of the lab's words from here on: "de" German, English otherwise.
EMSCRIPTEN_KEEPALIVE void LabLanguage(const char* code) {
  cycloid::Words = &cycloid::WordsIn(code);
}

/// What the lab takes for a setting (the tool's option name; "start" for one start depth), in
/// the words of its one definition.
EMSCRIPTEN_KEEPALIVE const char* LabSettingTakes(const char* name) {
  using namespace cycloid;
  if (std::string_view(name) == "start")
    return Hand(Words->StartTakes + StartDepths.Text("Y", *Words));
  const TSetting* setting = settings::Named(name);
  return Hand(setting ? Takes(*setting, true, *Words) : std::string());
}

/// A setting's lowest (`end` 0) or highest (1) value in the lab: the bounds its field offers.
EMSCRIPTEN_KEEPALIVE double LabSettingBound(const char* name, int end) {
  using namespace cycloid;
  const TSetting* setting =
      std::string_view(name) == "start" ? &settings::Starts : settings::Named(name);
  if (!setting) return 0;
  const TInterval range = setting->LabRange ? *setting->LabRange : setting->Range;
  return end ? range.High : range.Low;
}

/// The value the lab takes for a setting from `text`, as JSON (a number, a list of four depths or
/// of track names); null when the lab refuses it.
EMSCRIPTEN_KEEPALIVE const char* LabReadSetting(const char* name, const char* text) {
  using namespace cycloid;
  if (std::string_view(name) == "start") {
    const TRead<double> read = ReadNumber(text);
    if (read.Problem != TProblem::None || !StartDepths.Contains(read.Value)) return nullptr;
    return Hand(JsonNumber(read.Value));
  }
  const TSetting* setting = settings::Named(name);
  if (!setting) return nullptr;
  const std::optional<std::string> value = LabValue(*setting, text);
  return value ? Hand(*value) : nullptr;
}

/// A number typed into a setting's field as the page's language writes it ("start" for one start
/// depth), as JSON: {"value": V} where the lab takes it, {"ambiguous": [A, B]} where it reads as
/// either of two numbers, {} where the lab refuses it.
EMSCRIPTEN_KEEPALIVE const char* LabReadField(const char* name, const char* text) {
  using namespace cycloid;
  const TTypedNumber typed = ReadTypedNumber(text, *Words);
  if (typed.Problem == TProblem::Ambiguous) {
    return Hand("{\"ambiguous\":[" + JsonNumber(typed.Readings[0]) + "," +
                JsonNumber(typed.Readings[1]) + "]}");
  }
  if (typed.Problem != TProblem::None) return Hand("{}");
  const char* value = LabReadSetting(name, typed.Text.c_str());
  return value ? Hand("{\"value\":" + std::string(value) + "}") : Hand("{}");
}

/// A setting's default in the tool (the lab's own are LabDefaultSettings').
EMSCRIPTEN_KEEPALIVE double LabToolDefault(const char* name) {
  const cycloid::TSetting* setting = cycloid::settings::Named(name);
  return setting ? setting->Default : 0;
}

/// Room for a link's query of `bytes` bytes, for the page to write it into before LabLinkRead.
EMSCRIPTEN_KEEPALIVE char* LabLinkBuffer(double bytes) {
  cycloid::LinkText.assign(static_cast<std::size_t>(bytes), '\0');
  return cycloid::LinkText.data();
}

/// Reads the link's query written into LabLinkBuffer's room (as location.search gives it), and
/// keeps what it gives for LabQueryRead and LabLinkValues, however often they are asked.
EMSCRIPTEN_KEEPALIVE void LabLinkRead() {
  cycloid::Link = cycloid::ReadLink(cycloid::LinkText);
  std::string().swap(cycloid::LinkText);
}

/// The values the link read gives a key without a fault, in its order, as a JSON list.
EMSCRIPTEN_KEEPALIVE const char* LabLinkValues(const char* key) {
  using namespace cycloid;
  std::string out = "[";
  for (const std::string_view value : LinkValues(Link, key))
    out += (out.size() > 1 ? "," : "") + JsonString(value);
  return Hand(out + "]");
}

/// The set-up the link read gives, and a sentence in the lab's language for each thing of it
/// left out (ReadLabLink's), the page's own keys (`pageKeys`, separated by commas) apart, as
/// JSON: {"settings": SettingsJson's, "problems": [...]}.
EMSCRIPTEN_KEEPALIVE const char* LabQueryRead(const char* pageKeys) {
  using namespace cycloid;
  std::vector<std::string_view> page;
  for (std::string_view keys = pageKeys; !keys.empty();) {
    const std::size_t comma = std::min(keys.find(','), keys.size());
    page.push_back(keys.substr(0, comma));
    keys.remove_prefix(std::min(comma + 1, keys.size()));
  }
  const TLinkReading reading = ReadLabLink(Link, page, *Words);
  std::string problems;
  for (const std::string& problem : reading.Problems)
    problems += (problems.empty() ? "" : ",") + JsonString(problem);
  return Hand("{\"settings\":" + SettingsJson(reading.SetUp) + ",\"problems\":[" + problems + "]}");
}

/// The settings the lab opens with (SettingsJson's), which a link's missing keys keep.
EMSCRIPTEN_KEEPALIVE const char* LabDefaultSettings() {
  return cycloid::Hand(cycloid::SettingsJson(cycloid::LabSetUpDefaults()));
}

/// A value as the lab's messages quote it: as the tool quotes one, cut after 60 characters.
EMSCRIPTEN_KEEPALIVE const char* LabQuote(const char* value) {
  return cycloid::Hand(cycloid::Quote(value));
}

/// The link's query for the set-up, without the page's own keys.
EMSCRIPTEN_KEEPALIVE const char* LabQueryText() {
  return cycloid::Hand(cycloid::LinkQuery(Lab.Setting(), cycloid::RunSettings));
}

/// The cycloid-trace options that give the set-up's run (its --track apart).
EMSCRIPTEN_KEEPALIVE const char* LabToolOptions() {
  return cycloid::Hand(cycloid::ToolOptions(Lab.Setting()));
}

/// The cycloid-trace command that gives the run of the set-up `query` (LabQueryText's), its
/// --track given as `track`: a track's name, or the page's placeholder for one file per track.
EMSCRIPTEN_KEEPALIVE const char* LabToolCommand(const char* query, const char* track) {
  using namespace cycloid;
  const TExperiment setUp = ReadLabLink(ReadLink(query), {}).SetUp;
  return Hand("cycloid-trace --" + std::string(settings::Track.Name) + " " + track + " " +
              ToolOptions(setUp));
}

EMSCRIPTEN_KEEPALIVE void LabRestart() { Lab.Restart(); }

/// One step; 1 when it failed (LabFailure says why), and then nothing moved.
EMSCRIPTEN_KEEPALIVE int LabStep() {
  return cycloid::Guarded([] { Lab.Step(); });
}

EMSCRIPTEN_KEEPALIVE const char* LabFailure() { return cycloid::Failure.c_str(); }

EMSCRIPTEN_KEEPALIVE double LabStepCount() { return static_cast<double>(Lab.StepCount()); }

EMSCRIPTEN_KEEPALIVE int LabRows() { return static_cast<int>(Lab.Rows()); }

/// Paints a row's scene onto the canvas the page chose for it.
EMSCRIPTEN_KEEPALIVE void LabPaint(int row) { Lab.Paint(static_cast<std::size_t>(row)); }

EMSCRIPTEN_KEEPALIVE const char* LabTrackName(int row) { return cycloid::TrackAt(row).Name(); }

/// The horizontal position of a row's track at a depth (m), for finding where a dragged ball is.
EMSCRIPTEN_KEEPALIVE double LabTrackX(int row, double depth) {
  return cycloid::TrackAt(row).X(depth);
}

/// A ball's depth (m).
EMSCRIPTEN_KEEPALIVE double LabBallDepth(int row, int ball) { return cycloid::BallAt(row, ball).Y; }

/// A ball's energy per kg (J/kg), as the tool's chart has it: `which` 0 the kinetic, 1 the
/// potential from the lowest point.
EMSCRIPTEN_KEEPALIVE double LabBallEnergy(int row, int ball, int which) {
  const cycloid::TEnergy energy =
      cycloid::EnergyPerKg(cycloid::BallAt(row, ball), Lab.Setting().Scenario.Gravity);
  return which == 0 ? energy.Kinetic : energy.Potential;
}

/// Which track is the fastest path from the top, and the others' times, in the lab's language;
/// empty where the set-up races no tracks from there.
EMSCRIPTEN_KEEPALIVE const char* LabFastest() {
  const std::optional<cycloid::TFastestPath> path = cycloid::FastestPath(Lab.Setting());
  return cycloid::Hand(path ? cycloid::FastestPathText(*path, *cycloid::Words) : std::string());
}

/// The potential energy per kg (J/kg) at the floor: the lowest a ball's can get.
EMSCRIPTEN_KEEPALIVE double LabFloorPotential() {
  return Lab.Setting().Scenario.Gravity * (cycloid::LowestDepth - cycloid::FloorY);
}

/// Whether a ball stands where a ball may start, so that it may be dragged: on its track (in a
/// swing on either half of the arch), at a depth a ball may start from. One that left the track
/// (on the floor, say) may not.
EMSCRIPTEN_KEEPALIVE int LabBallCanMove(int row, int ball) {
  using namespace cycloid;
  const TMass& mass = BallAt(row, ball);
  const TTrack& track = TrackAt(row);
  const double near = track.X(mass.Y), far = 2 * track.LowestX() - near;
  // Guidance keeps a ball on its track to within rounding; a hundredth of a metre is far beyond.
  return StartDepths.Contains(mass.Y) &&
         (std::abs(mass.X - near) < 0.01 ||
          (Lab.Setting().Scenario.Swing && std::abs(mass.X - far) < 0.01));
}

/// Why no ball of the run reached the lowest point, as the end of a sentence ("within 250 steps
/// of 0.03 s (7.5 s): ..."); empty when one did.
EMSCRIPTEN_KEEPALIVE const char* LabNoArrival() {
  using namespace cycloid;
  for (std::size_t r = 0; r < Lab.Rows(); ++r)
    for (const TBallEvents& events : Lab.Row(r).Events.Events())
      if (events.ArrivalStep >= 0) return Hand("");
  return Hand(NoArrivalReason(Lab.Setting(), Lab.Setting().Scenario.Starts, *Words));
}

/// A ball's horizontal position (m).
EMSCRIPTEN_KEEPALIVE double LabBallX(int row, int ball) { return cycloid::BallAt(row, ball).X; }

/// A ball's arc length from the lowest point along its track (m), its depth held at the lowest
/// point's once past it.
EMSCRIPTEN_KEEPALIVE double LabArcLength(int row, int ball) {
  const double along = cycloid::ArcLength(cycloid::TrackAt(row),
                                          std::min(LabBallDepth(row, ball), cycloid::LowestDepth));
  // In a swing, below zero on the arch's far half.
  const bool far = Lab.Setting().Scenario.Swing &&
                   cycloid::BallAt(row, ball).X > cycloid::TrackAt(row).LowestX();
  return far ? -along : along;
}

/// In a swing, a ball's latest time between two passes through the lowest point (`which` 0)
/// and the theory's between the same passes (1), s; and how many passes (2). -1 where there are
/// not two passes yet, or the theory has none; -2 for the theory's while LabSwingTheory is
/// still working it out.
EMSCRIPTEN_KEEPALIVE double LabHalfPeriod(int row, int ball, int which) {
  using namespace cycloid;
  TLabRow& r = Lab.Row(static_cast<std::size_t>(row));
  const auto b = static_cast<std::size_t>(ball);
  const long long passes = r.Passes.Totals()[b];
  if (which == 2) return static_cast<double>(passes);
  const std::optional<long long> interval = r.Passes.LatestInterval(b);
  if (!interval) return -1;
  const TLabSetUp& setUp = Lab.Setting();
  if (which == 0) return static_cast<double>(*interval) * setUp.Dt;
  const auto k = static_cast<std::size_t>(passes - 1);
  if (!r.Theory[b]) return -1;
  const std::vector<double>& times = r.Theory[b]->Times();
  if (k < times.size()) return times[k] - times[k - 1];
  return r.Theory[b]->Finished() ? -1 : -2;
}

/// Works out the swing's theory as far as the run's passes (and a few beyond) for at most about
/// `ms` milliseconds, kept across restarts; 1 once every ball's is there, 0 while some is not
/// (the page asks again on a later frame).
EMSCRIPTEN_KEEPALIVE int LabSwingTheory(double ms) {
  return Lab.WorkOutSwingTheory(emscripten_get_now() + ms) ? 1 : 0;
}

/// The step a ball first reached the lowest point's depth; -1 while it has not.
EMSCRIPTEN_KEEPALIVE double LabArrivalStep(int row, int ball) {
  return static_cast<double>(Lab.Row(static_cast<std::size_t>(row))
                                 .Events.Events()[static_cast<std::size_t>(ball)]
                                 .ArrivalStep);
}

/// The theory's time from a start depth to the lowest point of a row's track (s); infinite
/// where there is none.
EMSCRIPTEN_KEEPALIVE double LabTheoryTime(int row, double startDepth) {
  const auto& setUp = Lab.Setting();
  return cycloid::TimeToBottom(cycloid::TrackAt(row), startDepth, setUp.Scenario.Gravity,
                               setUp.Rate());
}

/// The theory's arc length (`depth` 0) or depth (1) at `count` times from 0 in steps of `every`
/// seconds, those before its arrival at the lowest point, for a release at `startDepth` on a
/// row's track; returns how many there are, at LabNumbers.
EMSCRIPTEN_KEEPALIVE int LabTheoryCurve(int row, double startDepth, int depth, double every,
                                        int count) {
  using namespace cycloid;
  const auto& setUp = Lab.Setting();
  const TTrack& track = TrackAt(row);
  // A swing goes on past the lowest point.
  const double arrival =
      setUp.Scenario.Swing ? INFINITY
                           : TimeToBottom(track, startDepth, setUp.Scenario.Gravity, setUp.Rate());
  std::vector<double> times;
  for (int i = 0; i < count && every * i < arrival; ++i)
    times.push_back(every * i);
  Numbers = TheoryArcLengths(track, startDepth, setUp.Scenario.Gravity, setUp.Rate(), times);
  if (depth)
    for (double& value : Numbers)
      value = DepthAtArcLength(track, std::abs(value));
  return static_cast<int>(Numbers.size());
}

/// The latest numbers a function handed over.
EMSCRIPTEN_KEEPALIVE const double* LabNumbers() { return cycloid::Numbers.data(); }

/// The release angle from the lowest point, degrees, of a start at `depth` on a row's track when
/// it is the circle (a pendulum); -1 on another track.
EMSCRIPTEN_KEEPALIVE double LabReleaseAngle(int row, double depth) {
  return cycloid::ReleaseAngle(cycloid::TrackAt(row), depth).value_or(-1);
}

/// The arc length from a release depth on a row's track (m).
EMSCRIPTEN_KEEPALIVE double LabAmplitude(int row, double depth) {
  return cycloid::ArcLength(cycloid::TrackAt(row), depth);
}

/// Whether the set-up's step puts its arrivals off the theory by ArrivalTolerance or more, worked
/// out ahead of the run, as JSON: {"off": whether, "worst": the largest difference, relative,
/// "finer": the step the tool's summary names (the longest of its finer steps at which every
/// ball on every track arrives within the tolerance), -1 where none does or none is needed}.
EMSCRIPTEN_KEEPALIVE const char* LabStepCheck() {
  using namespace cycloid;
  const TExperiment& setUp = Lab.Setting();
  double worst = 0;
  for (const TTrack& track : setUp.Tracks)
    worst = std::max(worst, StepError(setUp, setUp.Scenario.Starts, track));
  const bool off = worst >= ArrivalTolerance;
  double finest = off ? INFINITY : -1;
  for (std::size_t t = 0; off && t < setUp.Tracks.size(); ++t) {
    const std::optional<double> step =
        FinerStep(setUp, setUp.Scenario.Starts, setUp.Tracks[t], ArrivalTolerance);
    finest = step ? std::min(finest, *step) : -1;
    if (!step) break;
  }
  return Hand("{\"off\":" + std::string(off ? "true" : "false") +
              ",\"worst\":" + JsonNumber(worst) + ",\"finer\":" + JsonNumber(finest) + "}");
}

/// The damping as a rate per second, however it was given (1/s).
EMSCRIPTEN_KEEPALIVE double LabDampingRate() { return Lab.Setting().Rate(); }

/// The sweep's damping in words (a rate per second), as the tool's titles give it.
EMSCRIPTEN_KEEPALIVE const char* LabSweepDampingText() {
  return cycloid::Hand(Lab.Swept().DampingText(*cycloid::Words));
}

/// The damping in words, as the tool's titles give it.
EMSCRIPTEN_KEEPALIVE const char* LabDampingText() {
  return cycloid::Hand(Lab.Setting().DampingText(*cycloid::Words));
}

/// The scene's geometry for the set-up (a swing's is smaller): 0 client width, 1 client height,
/// 2 scale, 3 origin column, 4 origin row, 5 the floor's row, 6 the wall's column and 7 its top row
/// as a movie draws them, all in the window's pixels.
EMSCRIPTEN_KEEPALIVE double LabGeometry(int which) {
  const cycloid::TSceneGeometry& g = cycloid::SceneGeometry(Lab.Setting().Scenario.Swing);
  const double values[] = {static_cast<double>(g.ClientWidth),
                           static_cast<double>(g.ClientHeight),
                           static_cast<double>(g.Scale),
                           static_cast<double>(g.OriginX),
                           static_cast<double>(g.OriginY),
                           cycloid::FloorRow(g),
                           cycloid::WallColumn(g),
                           cycloid::WallTopRow(g)};
  return values[which];
}

/// A lesson movie of the run from its restart at `speed` times real speed, as often as it plays
/// smoothly: restarts the run, from which on every step notes what the frames say. The plan of its
/// frames as JSON (MoviePlanJson), null where the run fails to set up.
EMSCRIPTEN_KEEPALIVE const char* LabMoviePlan(double speed) {
  using namespace cycloid;
  MoviePlanNow = MoviePlan(Lab.Setting(), 0, speed);
  if (Guarded([] { Lab.StartMovie(); })) return nullptr;
  return Hand(MoviePlanJson(MoviePlanNow));
}

/// The figures of that movie's frame at the step the run is at, in the lab's language, as JSON
/// (MovieFrameJson); null with no movie begun.
EMSCRIPTEN_KEEPALIVE const char* LabMovieFrame() {
  using namespace cycloid;
  if (!Lab.Movie()) return nullptr;
  return Hand(MovieFrameJson(
      MovieFrame(Lab.Setting(), MoviePlanNow, *Lab.Movie(), Lab.StepCount(), *Words)));
}

/// A ball's mark along its curves in the charts: 0 circle, 1 square, 2 triangle, 3 diamond.
EMSCRIPTEN_KEEPALIVE int LabBallMark(int ball) {
  return static_cast<int>(cycloid::BallMarks.at(static_cast<std::size_t>(ball)));
}

/// A ball's radius as the scene draws it, m.
EMSCRIPTEN_KEEPALIVE double LabBallRadius() { return cycloid::BallRadius; }

/// The lowest point's depth and the horizontal position of a row's track there, m.
EMSCRIPTEN_KEEPALIVE double LabLowestDepth() { return cycloid::StartDepths.High; }
EMSCRIPTEN_KEEPALIVE double LabLowestX(int row) {
  return cycloid::TrackAt(row).X(std::nextafter(cycloid::StartDepths.High, 0));
}

/// A shared text by number, in the lab's language: 0 time axis, 1 arc length axis, 2 depth
/// axis, 3 descent axis, 4 amplitude axis, 5 relative axis, 6 to 9 the balls' names ("1 navy"),
/// 10 to 12 the tracks' names (cycloid, circle, incline), 13 where a ball may start ("[0, 7)"),
/// 14 the swing angle axis, 15 the small-swing ratio axis, 16 the pendulum table's key.
EMSCRIPTEN_KEEPALIVE const char* LabWords(int which) {
  using namespace cycloid;
  const TWords& w = *Words;
  if (which >= 6 && which < 10) return Hand(BallName(static_cast<std::size_t>(which - 6), w));
  if (which >= 10 && which < 13) return w.Tracks[static_cast<std::size_t>(which - 10)];
  if (which == 13) return Hand(StartDepths.Bracketed(w));
  if (which == 14) return w.SwingAngleAxis;
  if (which == 15) return w.SmallSwingAxis;
  if (which == 16) return w.PendulumTableKey;
  const char* const words[] = {w.TimeAxis,    w.ArcLengthAxis, w.DepthAxis,
                               w.DescentAxis, w.AmplitudeAxis, w.RelativeAxis};
  return words[which];
}

/// Begins the piece of a trace on a row's track with the rows of steps `first` to `last` (with
/// the header from step 0), made a part at a time by LabCsvAdvance.
EMSCRIPTEN_KEEPALIVE void LabCsvBegin(int row, double first, double last) {
  Lab.CsvBegin(cycloid::TrackAt(row), static_cast<long long>(first), static_cast<long long>(last));
}

/// Up to `count` more steps of the trace; the steps done, or -1 when a step failed (LabFailure
/// says why).
EMSCRIPTEN_KEEPALIVE double LabCsvAdvance(double count) {
  long long done = 0;
  if (cycloid::Guarded([&] { done = Lab.CsvAdvance(static_cast<long long>(count)); })) return -1;
  return static_cast<double>(done);
}

/// The trace made, handed over as the latest text.
EMSCRIPTEN_KEEPALIVE const char* LabCsvTake() { return cycloid::Hand(Lab.TakeCsv()); }

/// The length in bytes of the latest text handed over, for taking it as bytes.
EMSCRIPTEN_KEEPALIVE double LabTextLength() { return static_cast<double>(cycloid::Text.size()); }

/// How many start depths the lab's sweep has.
EMSCRIPTEN_KEEPALIVE int LabSweepDepthCount() { return cycloid::LabSweepCount; }

/// A share of the sweep, for spreading it over `parts` workers: the arrivals from the depths
/// with indexes `part`, `part + parts`, ... on every row's track; 1 when a run failed.
EMSCRIPTEN_KEEPALIVE int LabSweepPart(int part, int parts) {
  return cycloid::Guarded([&] { Lab.SweepPart(part, parts); });
}

/// The step a ball from depth index `i` arrived on, on row `row`'s track; -1 for never (or not
/// worked out here).
EMSCRIPTEN_KEEPALIVE double LabSweepArrival(int row, int i) {
  return static_cast<double>(
      Lab.Sweeps().at(static_cast<std::size_t>(row)).Steps.at(static_cast<std::size_t>(i)));
}

/// An arrival another worker worked out, given to the sweep.
EMSCRIPTEN_KEEPALIVE void LabSweepGiveArrival(int row, int i, double step) {
  Lab.GiveArrival(static_cast<std::size_t>(row), static_cast<std::size_t>(i),
                  static_cast<long long>(step));
}

/// A share of the chart's theory on row `row`'s track: the times from the sample depths with
/// indexes `part`, `part + parts`, ...; returns how many there are, at LabNumbers.
EMSCRIPTEN_KEEPALIVE int LabSweepTheoryPart(int row, int part, int parts) {
  using namespace cycloid;
  Numbers =
      SweepTheoryTimes(Lab.Swept(), TrackAt(row), StartDepths.Low, StartDepths.High, part, parts);
  return static_cast<int>(Numbers.size());
}

/// One of the chart's theory times worked out elsewhere: row `row`'s, of sample depth `k`.
EMSCRIPTEN_KEEPALIVE void LabSweepGiveTheory(int row, int k, double time) {
  auto& times = cycloid::GivenTheory;
  if (times.size() <= static_cast<std::size_t>(row))
    times.resize(static_cast<std::size_t>(row) + 1);
  auto& list = times[static_cast<std::size_t>(row)];
  if (list.size() <= static_cast<std::size_t>(k)) list.resize(static_cast<std::size_t>(k) + 1);
  list[static_cast<std::size_t>(k)] = time;
}

/// Works out the sweep's figures from the arrivals and the theory given.
EMSCRIPTEN_KEEPALIVE void LabSweepFinish() {
  Lab.Finish(cycloid::GivenTheory);
  cycloid::GivenTheory.clear();
}

/// The command that gives the same sweep, for the set-up the sweep was made for, charted against
/// LabSweepAxes[axis].
EMSCRIPTEN_KEEPALIVE const char* LabSweepCommand(int axis) {
  using namespace cycloid;
  TExperiment swept = Lab.Swept();
  swept.Sweep = LabSweepCount;
  swept.SweepAxis = LabSweepAxes.at(static_cast<std::size_t>(axis));
  return Hand("cycloid-trace " + CommandOptions(swept, SweepSettings));
}

/// Why no ball of the sweep reached the lowest point, as the end of a sentence; empty when one did.
EMSCRIPTEN_KEEPALIVE const char* LabSweepNoArrival() {
  using namespace cycloid;
  for (const TSweepResult& sweep : Lab.Sweeps())
    for (const long long step : sweep.Steps)
      if (step >= 0) return Hand("");
  return Hand(NoArrivalReason(Lab.Swept(), Lab.SweepDepths(), *Words));
}

/// The sweep chart's figures (SweepFiguresJson) against LabSweepAxes[axis], as the tool's chart
/// draws them.
EMSCRIPTEN_KEEPALIVE const char* LabSweepFigures(int axis) {
  return cycloid::Hand(cycloid::SweepFiguresJson(Lab.Figures(static_cast<std::size_t>(axis))));
}

/// The sweep as cycloid-trace writes it.
EMSCRIPTEN_KEEPALIVE const char* LabSweepCsv() {
  return cycloid::Hand(cycloid::FormatSweepCsv(Lab.Swept().Dt, Lab.SweepDepths(), Lab.Sweeps()));
}

}  // extern "C"

int main() { return 0; }
