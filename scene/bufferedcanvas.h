// A canvas that collects the operations of a paint, so that a toolkit can draw them at its end
// and reuse what has not changed since the previous paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "geometry.h"

namespace cycloid {

/// One drawing operation, with what it is drawn with. Its fields are all 32-bit, with no padding
/// between them, so that runs of operations compare as plain bytes.
struct TDrawOp {
  std::int32_t IsLine;          ///< 1 for a line, 0 for an ellipse
  std::int32_t X1, Y1, X2, Y2;  ///< a line's end points, or an ellipse's rectangle
  TColor PenColor;
  std::int32_t PenWidth;
  TColor BrushColor;    ///< 0 where nothing is filled
  std::int32_t Filled;  ///< 1 where the brush fills an ellipse

  bool operator==(const TDrawOp&) const = default;

  /// The pixels it can touch: a line's band with its round ends, an ellipse's rectangle, and
  /// the fringe that smoothing adds around either.
  TRect Reach() const;
};

static_assert(sizeof(TDrawOp) == 9 * 4, "TDrawOp compares as bytes");

/// The pixels that any of ops[from, to) can touch.
TRect ReachOf(const std::vector<TDrawOp>& ops, std::size_t from, std::size_t to);

/// Where a paint of `after` would differ from one of `before`: the reach of every operation that
/// is not the same at the same place in both (one that only one of them has differs too). Outside
/// these rectangles both paints give the same pixels.
std::vector<TRect> ChangedReach(const std::vector<TDrawOp>& before,
                                const std::vector<TDrawOp>& after);

/// The same pixels (and a few more) in fewer rectangles: any two whose joint bounding rectangle
/// is hardly larger than the two together are joined. Each rectangle costs a window system's
/// flush a request of its own, so a handful of larger ones is cheaper than many small ones.
std::vector<TRect> Joined(std::vector<TRect> rects);

class TBufferedCanvas : public TCanvas {
 public:
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;

  /// This paint's operations so far.
  const std::vector<TDrawOp>& Ops() const { return m_ops; }
  /// The operations of the paint before.
  const std::vector<TDrawOp>& PreviousOps() const { return m_previous; }
  /// How many operations at the start of this paint are those of the paint before.
  std::size_t CommonWithPrevious() const;

 protected:
  /// Starts collecting a paint.
  void StartPaint() { m_ops.clear(); }
  /// Ends a paint: its operations become the paint before.
  void FinishPaint() { m_previous.swap(m_ops); }

 private:
  int m_x = 0;
  int m_y = 0;
  std::vector<TDrawOp> m_ops;
  std::vector<TDrawOp> m_previous;
};

}  // namespace cycloid
