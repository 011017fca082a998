// A canvas that collects the operations of a paint.
#include "bufferedcanvas.h"

#include <algorithm>
#include <cstring>

namespace cycloid {

namespace {

// Smoothed edges reach into the pixels around the exact shape.
constexpr int Fringe = 2;

// How many operations at the start of `a` and `b` are the same.
std::size_t CommonPrefix(const std::vector<TDrawOp>& a, const std::vector<TDrawOp>& b) {
  // Whole blocks at a time as bytes, which the library does fast, then the block that differs.
  constexpr std::size_t Block = 64;
  const std::size_t count = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i + Block <= count && std::memcmp(&a[i], &b[i], Block * sizeof(TDrawOp)) == 0)
    i += Block;
  while (i < count && a[i] == b[i])
    ++i;
  return i;
}

}  // namespace

std::vector<TRect> Joined(std::vector<TRect> rects) {
  // A joint rectangle may cover this many pixels more than its two parts: about one ball's.
  constexpr long long Slack = 32 * 32;
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
        const TRect both = rects[i].United(rects[j]);
        if (both.Area() > rects[i].Area() + rects[j].Area() + Slack) continue;
        rects[i] = both;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
      }
    }
  }
  return rects;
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

std::vector<TRect> ChangedReach(const std::vector<TDrawOp>& before,
                                const std::vector<TDrawOp>& after) {
  std::vector<TRect> changed;
  for (std::size_t i = CommonPrefix(before, after); i < std::max(before.size(), after.size());
       ++i) {
    const bool inBefore = i < before.size(), inAfter = i < after.size();
    if (inBefore && inAfter && before[i] == after[i]) continue;
    if (inBefore) changed.push_back(before[i].Reach());
    if (inAfter) changed.push_back(after[i].Reach());
  }
  return changed;
}

void TBufferedCanvas::MoveTo(int x, int y) {
  m_x = x;
  m_y = y;
}

void TBufferedCanvas::LineTo(int x, int y) {
  // A line does not use the brush: two lines that differ only in it draw the same.
  m_ops.push_back({1, m_x, m_y, x, y, Pen.Color, Pen.Width, 0, 0});
  m_x = x;
  m_y = y;
}

void TBufferedCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const bool filled = Brush.Style == TBrushStyle::bsSolid;
  m_ops.push_back(
      {0, x1, y1, x2, y2, Pen.Color, Pen.Width, filled ? Brush.Color : 0, filled ? 1 : 0});
}

std::size_t TBufferedCanvas::CommonWithPrevious() const { return CommonPrefix(m_ops, m_previous); }

}  // namespace cycloid
