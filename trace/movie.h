// An animation of a run as a looping GIF: the frames as the window shows them, each stored as
// the rectangle that changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QSize>

#include "ballset.h"
#include "chart.h"
#include "options.h"
#include "qtcanvas.h"

struct GifFileType;

namespace cycloid {

class TLzwEncoder;

/// Browsers show a frame of 0 or 1 hundredths of a second for 10 of them; shorter frames than
/// this are left out, so that the movie keeps its time.
inline constexpr int ShortestFrame = 2;

/// The colours a movie's palette holds: the scene's own exactly, and steps between each two of
/// them for the smoothed edges. The window colour comes first.
std::vector<QRgb> MoviePalette(QRgb windowColour);

/// Collects frames of one size and encodes them with giflib. Frames come in time order, each
/// with the time it starts at in hundredths of a second (rounded from the simulated time, so
/// that rounding does not add up); the GIF shows each until the next one starts.
class TGifMovie {
 public:
  TGifMovie(QSize size, QRgb windowColour);
  ~TGifMovie();
  TGifMovie(const TGifMovie&) = delete;
  TGifMovie& operator=(const TGifMovie&) = delete;

  /// Adds a picture of the movie's size starting at `hundredths`.
  void AddFrame(const QImage& frame, long long hundredths);
  /// The whole GIF file, the last frame ending at `endHundredths`. Throws std::runtime_error
  /// when giflib fails.
  std::string Finish(long long endHundredths);

 private:
  struct TFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;  ///< palette indexes; Transparent where unchanged
    long long Start = 0;               ///< hundredths of a second
  };

  std::uint8_t IndexOf(QRgb colour);
  /// Puts a frame into the file, shown for `hundredths`.
  void Write(const TFrame& frame, long long hundredths);

  QSize m_size;
  std::vector<QRgb> m_palette;
  std::uint8_t m_transparent;
  std::unordered_map<QRgb, std::uint8_t> m_indexes;  ///< colours met so far and their entries
  QImage m_shown;                                    ///< the picture the GIF shows so far
  std::optional<TFrame> m_pending;                   ///< the frame shown last, until its end
  struct TCloser {
    void operator()(GifFileType* gif) const;
  };
  std::unique_ptr<TLzwEncoder> m_lzw;
  std::unique_ptr<GifFileType, TCloser> m_gif;  ///< open from the first frame written
  std::string m_file;                           ///< what giflib wrote so far
};

/// Watches a run (or, for a lesson, one run per track on one clock) and films it: every
/// --movie-every step, as the window shows it with the time since the restart written small in
/// a corner, or as a lesson (see TMovieStyle). The movie lasts (steps + 1) * dt divided by the
/// speed, plus the hold of the frame in which the first ball reached the lowest point; each
/// frame lasts until the next.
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

 private:
  /// One ball's arc length from the lowest point over time, until it first got there.
  struct TArc {
    std::vector<TChartPoint> Points;
    std::optional<double> Arrival;  ///< seconds
  };

  long long Hundredths(long long step) const;
  void DrawLesson(QPainter& painter, const std::vector<const TBallSet*>& sets, double time);
  void DrawLessonChart(QPainter& painter, const QRectF& area, std::size_t row, double scale);

  TTraceOptions m_options;
  long long m_lastFrame = 0;            ///< the step of the last frame filmed
  std::optional<long long> m_holdStep;  ///< the frame that is held, once a ball got there
  std::vector<std::unique_ptr<TQtCanvas>> m_canvases;  ///< one per track, keeping its picture
  std::vector<std::array<TArc, 4>> m_arcs;             ///< per track, per ball
  double m_chartTime = 1;                              ///< seconds the lesson's chart spans
  QImage m_scene;                                      ///< a lesson's scene before it is placed
  QImage m_frame;
  TGifMovie m_gif;
};

}  // namespace cycloid
