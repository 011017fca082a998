// A run filmed as a looping GIF.
#include "movie.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "chart.h"
#include "scene.h"
#include "theory.h"

namespace cycloid {

namespace {

// Whether a ball is at the lowest point: past its depth, or in a swing past its place.
bool AtBottom(const TMass& mass, const TScenario& scenario) {
  return scenario.Swing ? mass.X > scenario.Track.LowestX() : mass.Y >= LowestDepth;
}

std::size_t Rows(const TTraceOptions& options) {
  return options.MovieStyle == TMovieStyle::Lesson ? options.Tracks.size() : 1;
}

QSize FrameSize(const TTraceOptions& options) {
  return options.MovieStyle == TMovieStyle::Window ? ClientSize() : LessonFrameSize();
}

}  // namespace

TMovieRecorder::TMovieRecorder(const TTraceOptions& options)
    : m_options(options),
      m_arcs(Rows(options)),
      m_frame(FrameSize(options), QImage::Format_RGB32),
      m_gif(m_frame.size(), ToQColor(clBtnFace).rgb()) {
  if (options.MovieStyle == TMovieStyle::Lesson) m_lesson.emplace(m_options);
  if (Rows(options) > 1) {
    const auto cycloid = std::find(options.Tracks.begin(), options.Tracks.end(), TTrack{});
    if (cycloid != options.Tracks.end())
      m_cycloidRow = static_cast<std::size_t>(cycloid - options.Tracks.begin());
  }
  // The chart's time axis: until a little after the theory's last arrival, within the run.
  const double run = static_cast<double>(options.Steps) * options.Dt;
  double latest = 0;
  for (const TTrack& track : options.Tracks) {
    for (const double start : options.Scenario.Starts) {
      const double time = TimeToBottom(track, start, options.Scenario.Gravity, options.Rate());
      if (std::isfinite(time)) latest = std::max(latest, time);
    }
  }
  // A swing's is the whole run.
  m_chartTime = latest > 0 && !options.Scenario.Swing ? std::min(run, latest * 1.25) : run;
  if (!(m_chartTime > 0)) m_chartTime = 1;
  // Each curve kept for its chart's width: however long the run, a frame draws as much.
  if (m_lesson) {
    const TLessonLayout layout = LessonLayout(options);
    for (std::size_t row = 0; row < m_arcs.size() && row < layout.Charts.size(); ++row) {
      const int columns = static_cast<int>(std::ceil(layout.Charts[row].width()));
      for (TLessonArc& arc : m_arcs[row])
        arc.Points = TThinnedCurve(m_chartTime, columns);
    }
  }
}

TMovieRecorder::~TMovieRecorder() = default;

long long TMovieRecorder::Hundredths(long long step) const {
  const double held = m_holdStep && step > *m_holdStep ? m_options.MovieHold : 0;
  return std::llround((static_cast<double>(step) * m_options.Dt / m_options.MovieSpeed + held) *
                      100);
}

void TMovieRecorder::RecordArcs(long long step, const std::vector<const TBallSet*>& sets) {
  // Arc lengths along each track until each ball first reaches the lowest point; in a swing all
  // the way, below zero on the arch's far half, with every pass.
  for (std::size_t row = 0; row < sets.size() && row < m_arcs.size(); ++row) {
    const TScenario& scenario = sets[row]->Scenario();
    const auto masses = sets[row]->Masses();
    for (std::size_t i = 0; i < masses.size(); ++i) {
      TLessonArc& arc = m_arcs[row][i];
      if (arc.Arrival && !scenario.Swing) continue;
      // A point every thousandth of the chart's time, and each arrival or pass itself: however
      // many steps, the curve drawn on each frame stays short.
      const double time = static_cast<double>(step) * m_options.Dt;
      const bool far = AtBottom(masses[i], scenario);
      const bool passed = scenario.Swing ? step > 0 && far != arc.Far : far;
      const std::vector<TChartPoint>& points = arc.Points.Points();
      if (passed || points.empty() || time >= points.back().X + m_chartTime / 1000) {
        const double along = ArcLength(scenario.Track, std::min(masses[i].Y, LowestDepth));
        arc.Points.Add({time, scenario.Swing && far ? -along : along});
      }
      arc.Far = far;
      if (!passed) continue;
      if (!arc.Arrival) arc.Arrival = time;
      if (scenario.Swing) {
        if (arc.LatestPass) arc.HalfPeriod = time - *arc.LatestPass;
        arc.LatestPass = time;
      }
    }
  }
}

void TMovieRecorder::Observe(long long step, const std::vector<const TBallSet*>& sets) {
  if (m_lesson) RecordArcs(step, sets);
  // The arrival held is noted on every step, filmed or not: the first ball's at the lowest
  // point, or in a race the last of the cycloid's.
  if (m_cycloidRow && *m_cycloidRow < sets.size()) {
    const auto masses = sets[*m_cycloidRow]->Masses();
    for (std::size_t i = 0; i < masses.size() && i < m_cycloidArrived.size(); ++i)
      m_cycloidArrived[i] =
          m_cycloidArrived[i] || AtBottom(masses[i], sets[*m_cycloidRow]->Scenario());
    m_arrived = std::all_of(m_cycloidArrived.begin(), m_cycloidArrived.end(),
                            [](bool arrived) { return arrived; });
  } else {
    for (const TBallSet* set : sets) {
      for (const TMass& m : set->Masses())
        m_arrived = m_arrived || AtBottom(m, set->Scenario());
    }
  }
  if (step % m_options.MovieEvery != 0) return;
  // The first frame that shows the arrival is held.
  const bool holding = !m_holdStep && m_arrived;
  if (holding) m_holdStep = step;
  const double time = static_cast<double>(step) * m_options.Dt;
  QPainter painter(&m_frame);
  if (m_lesson) {
    m_lesson->Draw(painter, m_frame.size(), sets, m_arcs, m_chartTime, time);
    if (holding && m_cycloidRow) m_lesson->Note(painter, *m_cycloidRow, m_arcs.at(*m_cycloidRow));
  } else {
    m_canvas.BeginPaint();
    PaintScene(m_canvas, *sets[0], SceneGeometry(m_options.Scenario.Swing));
    m_canvas.EndPaint(painter, m_frame.size(), ToQColor(clBtnFace));
    // The time since the restart, small, in the corner the scene leaves empty.
    painter.setFont(SansSerif(12));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 4, m_frame.width() - 8, 20), Qt::AlignRight | Qt::AlignTop,
                     QString("t = %1 s").arg(time, 0, 'f', 2));
  }
  painter.end();
  SettleVectorState();
  m_gif.AddFrame(m_frame, Hundredths(step));
  m_lastFrame = step;
}

std::string TMovieRecorder::Finish() {
  // Each frame stands for the steps up to the next one; the last for the rest of the run and
  // the step it shows, so that the movie lasts as long as the run's steps 0 to N do (divided by
  // the speed, and with the hold). A ball that arrived after the last frame filmed holds that one.
  if (!m_holdStep && m_arrived) m_holdStep = m_lastFrame;
  return m_gif.Finish(
      Hundredths(std::min(m_lastFrame + m_options.MovieEvery, m_options.Steps + 1)));
}

}  // namespace cycloid
