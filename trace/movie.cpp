// A run filmed as a looping GIF.
#include "movie.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "chart.h"
#include "scene.h"

namespace cycloid {

namespace {

QSize FrameSize(const TTraceOptions& options) {
  return options.MovieStyle == TMovieStyle::Window ? ClientSize() : LessonFrameSize();
}

}  // namespace

TMovieRecorder::TMovieRecorder(const TTraceOptions& options)
    : m_options(options),
      m_plan(MoviePlan(options, options.MovieEvery, options.MovieSpeed, options.MovieHold)),
      m_run(options),
      m_frame(FrameSize(options), QImage::Format_RGB32),
      m_gif(m_frame.size(), ToQColor(clBtnFace).rgb()) {
  if (options.MovieStyle == TMovieStyle::Lesson) m_lesson.emplace(m_options);
}

TMovieRecorder::~TMovieRecorder() = default;

void TMovieRecorder::Observe(long long step, const std::vector<const TBallSet*>& sets) {
  // What the frames say and the arrival held are noted on every step, filmed or not: the first
  // ball's at the lowest point, or in a race the last of the cycloid's.
  m_run.Observe(step, sets);
  if (step % m_plan.Every != 0) return;
  // The first frame that shows the arrival is held.
  if (!m_holdStep && m_run.Arrived()) m_holdStep = step;
  const double time = static_cast<double>(step) * m_options.Dt;
  QPainter painter(&m_frame);
  if (m_lesson) {
    m_figures = MovieFrame(m_options, m_plan, m_run, step);
    m_lesson->Draw(painter, *m_figures, sets);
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
  m_gif.AddFrame(m_frame, m_plan.Centiseconds(step, m_holdStep));
  m_lastFrame = step;
}

std::string TMovieRecorder::Finish() {
  // Each frame stands for the steps up to the next one; the last for the rest of the run and
  // the step it shows, so that the movie lasts as long as the run's steps 0 to N do (divided by
  // the speed, and with the hold). A ball that arrived after the last frame filmed holds that one.
  if (!m_holdStep && m_run.Arrived()) m_holdStep = m_lastFrame;
  return m_gif.Finish(
      m_plan.Centiseconds(std::min(m_lastFrame + m_plan.Every, m_options.Steps + 1), m_holdStep));
}

}  // namespace cycloid
