// A lesson movie in numbers: which steps it films and how long each frame lasts, and every frame's
// figures (its parts' boxes, every text with its place, size and alignment, the arrows, the floor
// and the wall, the charts' axes, ticks and curves), in the frame's pixels and in the language
// asked for; the same for every front end that paints them. Only the scenes are left to the
// painter, which draws each track's into its box as the window draws it.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ballset.h"
#include "experiment.h"
#include "marks.h"
#include "sweepfigures.h"
#include "wording.h"

namespace cycloid {

/// Round numbers for axis ticks: about `count` of them, steps of 1, 2 or 5 times a power of ten.
std::vector<double> Ticks(TFigureRange range, int count);

/// A curve that comes a point at a time (in the order of their X), kept for a panel spanning X
/// from 0 to `span` at most `columns` device pixels wide: in each of 16 x `columns` equal slices
/// of the span only the first, lowest, highest and last point, in the order they came, which is
/// all a painter draws of a column (slices this fine put a column's extremes inside its own
/// slices but for a sliver at its edges, wherever the panel's columns fall); the points beyond
/// the span in one slice more. However many points come, at most 64 x `columns` + 4 are kept,
/// and a line through them looks as one through all of them.
class TThinnedCurve {
 public:
  TThinnedCurve(double span, int columns);

  void Add(TFigurePoint point);
  /// The points kept, in the order they came.
  const std::vector<TFigurePoint>& Points() const { return m_points; }
  /// The most points it keeps.
  std::size_t MostPoints() const { return 4 * (m_slices + 1); }

 private:
  double m_span;
  std::size_t m_slices;
  std::vector<TFigurePoint> m_points;  ///< the slices' kept points; the latest slice's at the end
  std::size_t m_slice = 0;             ///< the latest slice
  std::size_t m_sliceStart = 0;        ///< where its points begin in m_points
  // The latest slice's points: the first, lowest, highest and last, with when each came.
  TFigurePoint m_first{}, m_low{}, m_high{}, m_last{};
  long long m_count = 0, m_lowAt = 0, m_highAt = 0;
};

/// The movie's frame: as a classroom's projector and screen are, 16:9.
inline constexpr int MovieFrameHeight = 720;
inline constexpr int MovieFrameWidth = 1280;
static_assert(MovieFrameWidth * 9 == MovieFrameHeight * 16);
/// The strip at the top (the clock and the set-up) and, with several tracks, at the foot (the
/// race's line), as shares of the frame's height.
inline constexpr double MovieHeaderShare = 0.1;
inline constexpr double MovieFooterShare = 0.1;
/// A text's lines are this many times its size apart.
inline constexpr double MovieLineSpacing = 1.25;
/// Widths of text are not measured here (that takes a toolkit's fonts): each character is taken
/// to be a share of the text's size wide by its kind, as a common sans-serif font's are or a
/// little wider (TextWidth); bold this much wider. Each painter fits a text into its box where its
/// font is wider still.
inline constexpr double MovieBoldWidth = 1.1;
/// When no frame step is asked for: frames at least this far apart in the movie's seconds, and
/// at most this many of them.
inline constexpr double MovieFrameSeconds = 0.04;
inline constexpr long long MovieMostFrames = 600;

/// How a run is filmed: every `Every` steps from 0 to the run's last, at `Speed` times real speed,
/// the frame in which the arrival the lesson is about happens held `Hold` seconds longer.
struct TMoviePlan {
  long long Steps = 0;  ///< the run's last step
  double Dt = 0;
  long long Every = 1;
  double Speed = 1;
  double Hold = 0;

  /// Frames at steps 0, Every, ... up to Steps (at the movie's own rate, the last left out where
  /// it would last less than half a frame: a GIF shows no frame of no time).
  std::size_t Count = 1;
  std::size_t Frames() const { return Count; }
  long long FrameStep(std::size_t frame) const { return static_cast<long long>(frame) * Every; }
  /// When the frame of `step` begins in the movie, in centiseconds, rounded once: each frame
  /// stands for the steps up to the next one, the last for the rest of the run and its own step,
  /// so that the movie lasts (Steps + 1) x Dt / Speed, plus the hold of the frame at `held`.
  long long Centiseconds(long long step, std::optional<long long> held) const;
  /// Every frame's delay in centiseconds: they add up to the rounded whole.
  std::vector<long long> Delays(std::optional<long long> held) const;
  /// The frame held for an arrival at `step`: the first filmed at or after it, or the last.
  long long HeldStep(long long step) const;
};

/// The longest a GIF frame's delay can be, centiseconds: what the file format holds.
inline constexpr long long GifLongestDelay = 65'535;
/// A frame's delay as a GIF writes it: in parts of at most GifLongestDelay (one part for a delay
/// that fits, none for none), which add up to it.
std::vector<long long> GifDelayParts(long long centiseconds);

/// The plan for `experiment`'s run filmed every `every` steps, or (0) as often as
/// MovieFrameSeconds at the speed allow, in at most MovieMostFrames frames.
TMoviePlan MoviePlan(const TExperiment& experiment, long long every, double speed, double hold = 0);

/// One ball's arc length from the lowest point over time, until it first got there (in a swing,
/// all the way), and what a frame says of it; as much however long the run.
struct TMovieArc {
  TThinnedCurve Points{1, 1};        ///< seconds, metres, thinned for the chart's width
  std::optional<double> Arrival;     ///< seconds
  std::optional<double> LatestPass;  ///< in a swing, the latest pass through the lowest point, s
  std::optional<double> HalfPeriod;  ///< in a swing, the time between its latest two passes, s
  bool Far = false;                  ///< in a swing, on the arch's far half
};
using TMovieArcs = std::array<TMovieArc, 4>;

/// What the movie knows of a run as it goes: per track each ball's arc, the moment the lesson is
/// about (the first ball at the lowest point, or in a race with the cycloid the last of the
/// cycloid's), and the race from the top by the theory.
class TMovieRun {
 public:
  explicit TMovieRun(const TExperiment& experiment);

  /// The state after `step` of each track's balls, in the order of the experiment's tracks;
  /// every step, filmed or not.
  void Observe(long long step, std::span<const TBallSet* const> sets);

  const std::vector<TMovieArcs>& Arcs() const { return m_arcs; }
  /// Seconds the charts span.
  double ChartTime() const { return m_chartTime; }
  /// The step at which the moment the lesson is about came; none yet.
  std::optional<long long> Arrived() const { return m_arrived; }
  /// In a race with the cycloid, its row.
  std::optional<std::size_t> CycloidRow() const { return m_cycloidRow; }
  /// In a race from the top, the theory's fastest path.
  const std::optional<TFastestPath>& Fastest() const { return m_fastest; }

 private:
  std::vector<TMovieArcs> m_arcs;
  double m_dt;
  double m_chartTime = 1;
  std::optional<long long> m_arrived;
  std::optional<std::size_t> m_cycloidRow;
  std::array<bool, 4> m_cycloidArrived{};
  std::optional<TFastestPath> m_fastest;
};

/// A box in the frame's pixels.
struct TFigureBox {
  double X = 0, Y = 0, Width = 0, Height = 0;

  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
  bool IsEmpty() const { return !(Width > 0 && Height > 0); }
  bool Contains(const TFigureBox& box) const;
  /// Whether the two share more than a pixel's area.
  bool Meets(const TFigureBox& box) const;
};

enum class TFigureAlign { Left, Centre, Right };

/// A text of the frame: its lines (joined by '\n') drawn in `Box`, `Size` pixels high, lines
/// MovieLineSpacing x Size apart, aligned in the box across and (at its top or its middle)
/// down; or turned a quarter to the left, reading upward, centred on the box.
struct TFigureText {
  std::string Name;  ///< "clock", "set-up", "footer", "scene 1 name", "chart 1 tick", ...
  std::string Text;
  TFigureBox Box;
  double Size = 0;
  bool Bold = false;
  TFigureAlign Align = TFigureAlign::Left;
  bool Middle = false;  ///< centred down the box, else at its top
  bool Upward = false;
};

/// A colour as "#rrggbb".
using TFigureColour = std::string;

/// A line through points, `Width` pixels wide.
struct TFigurePath {
  std::vector<TFigurePoint> Points;
  double Width = 1;
  TFigureColour Colour = "#000000";
};

/// A rectangle, filled (unless `Fill` is empty) and edged `Width` wide (unless 0), its corners
/// rounded by `Radius`.
struct TFigureRect {
  TFigureBox Box;
  TFigureColour Fill;
  double Width = 0;
  double Radius = 0;
};

/// A ball's mark, `Size` across, filled in its colour and edged in black.
struct TFigureMark {
  TFigurePoint At;
  TBallMark Mark = TBallMark::Circle;
  double Size = 0;
  TFigureColour Colour;
};

/// A frame's figures. Painted in this order: the background, each track's scene in its box, the
/// rectangles, the paths, the marks, the texts, and last the outline.
struct TMovieFrame {
  double Width = MovieFrameWidth, Height = MovieFrameHeight;
  long long Step = 0;
  double Time = 0;             ///< seconds
  double Text = 0, Clock = 0;  ///< the body text's size and the clock's, pixels
  TFigureBox Header, Footer;   ///< the footer empty with one track
  std::vector<TFigureBox> Scenes, Charts;
  std::vector<TFigureRect> Rects;
  std::vector<TFigurePath> Paths;
  std::vector<TFigureMark> Marks;
  std::vector<TFigureText> Texts;
  std::optional<TFigureRect> Outline;  ///< the column whose moment is held
  /// The points the charts' curves go through, every ball's: as many however long the run, as
  /// each curve is thinned for its chart's width.
  std::size_t ChartPoints = 0;
};

/// A text's width in pixels by the estimate, its longest line's: of `size`, a space 0.32, a narrow
/// letter or mark (i, l, t, f, r, I, J, and . , : ; ! ' | ( ) [ ]) 0.4, m, w, M and W 0.95, another
/// capital 0.74, a digit 0.64 and any other character 0.62; bold MovieBoldWidth times that.
double TextWidth(std::string_view text, double size, bool bold = false);

/// The frame of `experiment`'s movie at `step` (a step `plan` films), from what `run` observed up
/// to it, in `words`' language.
TMovieFrame MovieFrame(const TExperiment& experiment, const TMoviePlan& plan, const TMovieRun& run,
                       long long step, const TWords& words = EnglishWords);

/// The frame's parts without a run: its boxes, and the boxes the texts of any frame may take
/// (with no text), for a layout's tests and for the charts' widths.
TMovieFrame MovieLayout(const TExperiment& experiment, const TWords& words = EnglishWords);

/// The plan as JSON: {"width", "height", "every", "frames", "speed", "hold", "delays": [...]},
/// the delays without a hold.
std::string MoviePlanJson(const TMoviePlan& plan);

/// The frame as JSON, numbers to 17 significant digits: {"width", "height", "step", "time",
/// "text", "clock", "lineSpacing", "header", "footer", "scenes", "charts", "rects", "paths",
/// "marks", "texts", "outline"}, a box as [x, y, width, height], a point as [x, y].
std::string MovieFrameJson(const TMovieFrame& frame);

}  // namespace cycloid
