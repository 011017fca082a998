// The lab's side in WebAssembly: the experiment's runs, their theory, the sweep and the CSV
// files, and the scenes drawn through the demonstration's scene code. The page's script
// (web/lab/) calls these functions; numbers cross as doubles, texts as C strings that stay
// valid until the next call that returns one.
#include <emscripten/emscripten.h>

#include <cmath>
#include <exception>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ballset.h"
#include "csv.h"
#include "run.h"
#include "scene.h"
#include "sweep.h"
#include "theory.h"
#include "track.h"
#include "webcanvas.h"
#include "wording.h"

namespace cycloid {
namespace {

// The window's client area, which each scene is drawn at before the page scales it.
constexpr int ClientWidth = 781;
constexpr int ClientHeight = 626;

// The experiment as the page's controls set it up.
struct TLabSetUp {
  TScenario Scenario;                 // start depths, gravity, the damping factor per step
  std::optional<double> DampingRate;  // per second, when the damping was chosen that way
  double Dt = 0.03;                   // seconds per step
  std::vector<TTrack> Tracks{TTrack{}};

  double Rate() const {
    return DampingRate ? *DampingRate : cycloid::DampingRate(Scenario.Damping, Dt);
  }
  TScenario On(const TTrack& track) const {
    TScenario scenario = Scenario;
    scenario.Track = track;
    return scenario;
  }
};

// One track's balls as they run, stepped as RunSteps steps them, with their events.
struct TLabRow {
  explicit TLabRow(const TScenario& scenario) : Balls([] { return TDateTime{0}; }, scenario) {
    Balls.CreateBalls();
    Events.Observe(0, Balls);
  }
  TBallSet Balls;
  TEventRecorder Events;
  TWebCanvas Canvas;
};

class TLab {
 public:
  void SetUp(const TLabSetUp& setUp) {
    m_setUp = setUp;
    Restart();
  }

  void Restart() {
    m_rows.clear();
    for (const TTrack& track : m_setUp.Tracks)
      m_rows.push_back(std::make_unique<TLabRow>(m_setUp.On(track)));
    m_step = 0;
  }

  // One step of every track's balls; a floating-point error leaves them as they were.
  bool Step() {
    for (const auto& row : m_rows)
      row->Balls.Step(m_setUp.Dt);
    ++m_step;
    for (const auto& row : m_rows)
      row->Events.Observe(m_step, row->Balls);
    return true;
  }

  void Paint(std::size_t row) {
    TLabRow& r = *m_rows.at(row);
    r.Canvas.BeginPaint(ClientWidth, ClientHeight, clBtnFace);
    PaintScene(r.Canvas, r.Balls);
    r.Canvas.EndPaint();
  }

  // The trace of a run on one track from the restart, as cycloid-trace writes it.
  std::string RunCsv(const TTrack& track, long long steps) const {
    std::string out = RunCsvHeader;
    RunSteps(m_setUp.On(track), m_setUp.Dt, steps, [&](long long step, const TBallSet& balls) {
      AppendRunCsvRows(out, step, m_setUp.Dt, balls);
    });
    return out;
  }

  void Sweep(int count, long long maxSteps) {
    m_sweepDepths = EvenDepths(0, 2 * TrackRadius, count);
    m_sweeps.clear();
    for (const TTrack& track : m_setUp.Tracks) {
      const TSweep sweep{track, m_setUp.Dt, maxSteps, m_setUp.Scenario.Gravity,
                         m_setUp.Scenario.Damping};
      m_sweeps.push_back({track, ArrivalSteps(sweep, m_sweepDepths, 1)});
    }
    m_sweepDt = m_setUp.Dt;
  }

  const TLabSetUp& Setting() const { return m_setUp; }
  TLabRow& Row(std::size_t row) { return *m_rows.at(row); }
  std::size_t Rows() const { return m_rows.size(); }
  long long StepCount() const { return m_step; }
  const std::vector<double>& SweepDepths() const { return m_sweepDepths; }
  const std::vector<TSweepResult>& Sweeps() const { return m_sweeps; }
  double SweepDt() const { return m_sweepDt; }

 private:
  TLabSetUp m_setUp;
  std::vector<std::unique_ptr<TLabRow>> m_rows;
  long long m_step = 0;
  std::vector<double> m_sweepDepths;
  std::vector<TSweepResult> m_sweeps;
  double m_sweepDt = 0;
};

TLab Lab;
std::string Text;             // the latest text handed to the page
std::vector<double> Numbers;  // the latest numbers handed to the page

const char* Hand(std::string text) {
  Text = std::move(text);
  return Text.c_str();
}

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
/// row each in that order; `dampingRate` negative when the damping is `damping` per step.
EMSCRIPTEN_KEEPALIVE int LabSetUp(int tracks, double start0, double start1, double start2,
                                  double start3, double gravity, double damping, double dampingRate,
                                  double dt) {
  using namespace cycloid;
  TLabSetUp setUp;
  setUp.Scenario.Starts = {start0, start1, start2, start3};
  setUp.Scenario.Gravity = gravity;
  setUp.Dt = dt;
  if (dampingRate >= 0) {
    setUp.DampingRate = dampingRate;
    setUp.Scenario.Damping = std::exp(-dampingRate * dt);
  } else {
    setUp.Scenario.Damping = damping;
  }
  setUp.Tracks.clear();
  for (const TTrackShape shape : {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline})
    if (tracks & (1 << static_cast<int>(shape))) setUp.Tracks.push_back(TTrack{shape});
  if (setUp.Tracks.empty()) setUp.Tracks.push_back(TTrack{});
  Lab.SetUp(setUp);
  return static_cast<int>(Lab.Rows());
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

/// A ball's horizontal position (m).
EMSCRIPTEN_KEEPALIVE double LabBallX(int row, int ball) { return cycloid::BallAt(row, ball).X; }

/// A ball's arc length from the lowest point along its track (m), its depth held at the lowest
/// point's once past it.
EMSCRIPTEN_KEEPALIVE double LabArcLength(int row, int ball) {
  return cycloid::ArcLength(cycloid::TrackAt(row),
                            std::min(LabBallDepth(row, ball), 2 * cycloid::TrackRadius));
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
  const double arrival = TimeToBottom(track, startDepth, setUp.Scenario.Gravity, setUp.Rate());
  std::vector<double> times;
  for (int i = 0; i < count && every * i < arrival; ++i)
    times.push_back(every * i);
  Numbers = TheoryArcLengths(track, startDepth, setUp.Scenario.Gravity, setUp.Rate(), times);
  if (depth)
    for (double& value : Numbers)
      value = DepthAtArcLength(track, value);
  return static_cast<int>(Numbers.size());
}

/// The latest numbers a function handed over.
EMSCRIPTEN_KEEPALIVE const double* LabNumbers() { return cycloid::Numbers.data(); }

/// The arc length from a release depth on a row's track (m).
EMSCRIPTEN_KEEPALIVE double LabAmplitude(int row, double depth) {
  return cycloid::ArcLength(cycloid::TrackAt(row), depth);
}

/// The undamped cycloid's time to the bottom, pi sqrt(r / g), the sweep's per cent are of (s).
EMSCRIPTEN_KEEPALIVE double LabReferenceTime() {
  return std::numbers::pi * std::sqrt(cycloid::TrackRadius / Lab.Setting().Scenario.Gravity);
}

/// The damping in words, as the tool's titles give it.
EMSCRIPTEN_KEEPALIVE const char* LabDampingText() {
  const auto& setUp = Lab.Setting();
  return cycloid::Hand(cycloid::DampingText(setUp.Scenario.Damping, setUp.DampingRate, setUp.Dt));
}

/// A shared text by number: 0 time axis, 1 arc length axis, 2 depth axis, 3 descent axis,
/// 4 amplitude axis, 5 relative axis, 6 to 9 the balls' colour names.
EMSCRIPTEN_KEEPALIVE const char* LabWords(int which) {
  using namespace cycloid;
  const char* const words[] = {TimeAxisTitle,      ArcLengthAxisTitle, DepthAxisTitle,
                               DescentAxisTitle,   AmplitudeAxisTitle, RelativeAxisTitle,
                               BallColourNames[0], BallColourNames[1], BallColourNames[2],
                               BallColourNames[3]};
  return words[which];
}

/// The CSV trace of `steps` steps on a row's track from the restart; null when the run failed.
EMSCRIPTEN_KEEPALIVE const char* LabRunCsv(int row, double steps) {
  std::string csv;
  if (cycloid::Guarded(
          [&] { csv = Lab.RunCsv(cycloid::TrackAt(row), static_cast<long long>(steps)); }))
    return nullptr;
  return cycloid::Hand(std::move(csv));
}

/// Sweeps `count` start depths over [0, 7) on every row's track, each ball alone for at most
/// `maxSteps` steps; 1 when a run failed (LabFailure says why).
EMSCRIPTEN_KEEPALIVE int LabSweep(int count, double maxSteps) {
  return cycloid::Guarded([&] { Lab.Sweep(count, static_cast<long long>(maxSteps)); });
}

EMSCRIPTEN_KEEPALIVE double LabSweepDepth(int i) {
  return Lab.SweepDepths().at(static_cast<std::size_t>(i));
}

/// The step the sweep's ball from depth `i` arrived on, on row `row`'s track; -1 for never.
EMSCRIPTEN_KEEPALIVE double LabSweepStep(int row, int i) {
  return static_cast<double>(
      Lab.Sweeps().at(static_cast<std::size_t>(row)).Steps.at(static_cast<std::size_t>(i)));
}

/// The sweep as cycloid-trace writes it.
EMSCRIPTEN_KEEPALIVE const char* LabSweepCsv() {
  return cycloid::Hand(cycloid::FormatSweepCsv(Lab.SweepDt(), Lab.SweepDepths(), Lab.Sweeps()));
}

}  // extern "C"

int main() { return 0; }
