// The lab's experiment as it runs: the set-up, each track's balls with their events and, in a
// swing, the theory's passes; a run's CSV trace made a piece at a time; the sweep's share made
// here, the arrivals given from elsewhere, and its charts' figures.
#pragma once

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ballset.h"
#include "csv.h"
#include "experiment.h"
#include "moviefigures.h"
#include "run.h"
#include "scene.h"
#include "sweep.h"
#include "sweepfigures.h"
#include "theory.h"
#include "track.h"
#include "webcanvas.h"

namespace cycloid {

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
  void SetUp(const TExperiment& setUp) {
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

  // The lab's sweep laid out: LabSweepCount depths over where a ball may start, at the sweep's
  // own step (LabSweepSetUp), each ball given the lab's number of steps (the same as
  // SweepCommand's); every arrival still to be worked out here or given.
  void SweepLayOut() {
    m_swept = LabSweepSetUp(m_setUp);
    m_sweepDepths = EvenDepths(StartDepths.Low, StartDepths.High, LabSweepCount);
    m_sweeps.clear();
    for (const TTrack& track : m_swept.Tracks)
      m_sweeps.push_back({track, std::vector<long long>(m_sweepDepths.size(), -1)});
  }

  // The sweep laid out, and the share of it with depth indexes `part`, `part + parts`, ... on
  // every track worked out, as several workers split it. The theory is left for Finish.
  void SweepPart(int part, int parts) {
    SweepLayOut();
    const auto first = static_cast<std::size_t>(part), every = static_cast<std::size_t>(parts);
    std::vector<double> mine;
    for (std::size_t i = first; i < m_sweepDepths.size(); i += every)
      mine.push_back(m_sweepDepths[i]);
    for (TSweepResult& result : m_sweeps) {
      const TSweep sweep{result.Track, m_swept.Dt, m_swept.Steps, m_swept.Scenario.Gravity,
                         m_swept.Scenario.Damping};
      const std::vector<long long> arrived = ArrivalSteps(sweep, mine, 1);
      for (std::size_t j = 0; j < arrived.size(); ++j)
        result.Steps[first + j * every] = arrived[j];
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

  const TExperiment& Setting() const { return m_setUp; }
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
  TExperiment m_setUp;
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

}  // namespace cycloid
