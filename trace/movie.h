// A run filmed as a looping GIF: every --movie-every step as the window shows it, or as a lesson.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "ballset.h"
#include "gif.h"
#include "lessonframe.h"
#include "options.h"
#include "qtcanvas.h"

namespace cycloid {

/// Watches a run (or, for a lesson, one run per track on one clock) and films it: every
/// --movie-every step, as the window shows it with the time since the restart written small in
/// a corner, or as a lesson (see TMovieStyle). The movie lasts (steps + 1) * dt divided by the
/// speed, plus the hold of the frame in which the first ball reached the lowest point (in a race
/// of tracks with the cycloid among them: in which the cycloid's balls have all reached it, the
/// moment the lesson is about, which that frame names); each frame lasts until the next.
class TMovieRecorder {
 public:
  explicit TMovieRecorder(const TTraceOptions& options);
  ~TMovieRecorder();
  TMovieRecorder(const TMovieRecorder&) = delete;
  TMovieRecorder& operator=(const TMovieRecorder&) = delete;

  /// The state after `step` of each track's balls, in the order of the options' tracks.
  void Observe(long long step, const std::vector<const TBallSet*>& sets);
  /// The GIF of the steps observed.
  std::string Finish();
  /// The texts on the lesson frame filmed last, each with its box; none in the window's style.
  std::vector<TLessonText> LessonTexts() const {
    return m_lesson ? m_lesson->Texts() : std::vector<TLessonText>{};
  }
  /// The figures of the lesson frame filmed last; none in the window's style.
  const std::optional<TMovieFrame>& LessonFigures() const { return m_figures; }
  /// The points the charts of the lesson frame filmed last were drawn through; none in the
  /// window's style.
  std::size_t LessonChartPoints() const { return m_figures ? m_figures->ChartPoints : 0; }

 private:
  TTraceOptions m_options;
  TMoviePlan m_plan;
  TMovieRun m_run;                       ///< what the frames say of the run, and the arrival held
  long long m_lastFrame = 0;             ///< the step of the last frame filmed
  std::optional<long long> m_holdStep;   ///< the frame that is held, once a ball got there
  TQtCanvas m_canvas;                    ///< the window's scene, keeping its picture
  std::optional<TLessonFrame> m_lesson;  ///< how a lesson's frames are painted
  std::optional<TMovieFrame> m_figures;  ///< the lesson frame filmed last
  QImage m_frame;
  TGifMovie m_gif;
};

}  // namespace cycloid
