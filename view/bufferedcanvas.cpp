// A canvas that collects the operations of a paint.
#include "bufferedcanvas.h"

#include <algorithm>

namespace cycloid {

namespace {

// Smoothed edges reach into the pixels around the exact shape.
constexpr int Fringe = 2;

}  // namespace

TRect TRect::United(const TRect& other) const {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return other;
  return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
          std::max(Bottom, other.Bottom)};
}

TRect TDrawOp::Reach() const {
  // A line runs through pixel centres, so its band reaches half the pen's width beyond the
  // pixels of its end points; an ellipse stays inside its rectangle.
  const int reach = (IsLine ? (PenWidth + 1) / 2 : 0) + Fringe;
  return {std::min(X1, X2) - reach, std::min(Y1, Y2) - reach, std::max(X1, X2) + 1 + reach,
          std::max(Y1, Y2) + 1 + reach};
}

TRect ReachOf(const std::vector<TDrawOp>& ops, std::size_t from, std::size_t to) {
  TRect reach;
  for (std::size_t i = from; i < to; ++i)
    reach = reach.United(ops[i].Reach());
  return reach;
}

void TBufferedCanvas::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void TBufferedCanvas::LineTo(int x, int y) {
  // A line does not use the brush: two lines that differ only in it draw the same.
  m_ops.push_back({true, m_x, m_y, x, y, Pen.Color, Pen.Width, 0, false});
  m_x = x;
  m_y = y;
}

void TBufferedCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const bool filled = Brush.Style == TBrushStyle::bsSolid;
  m_ops.push_back({false, x1, y1, x2, y2, Pen.Color, Pen.Width, filled ? Brush.Color : 0, filled});
}

std::size_t TBufferedCanvas::CommonWithPrevious() const {
  const auto [mismatch, unused] =
      std::mismatch(m_ops.begin(), m_ops.end(), m_previous.begin(), m_previous.end());
  return static_cast<std::size_t>(mismatch - m_ops.begin());
}

}  // namespace cycloid
