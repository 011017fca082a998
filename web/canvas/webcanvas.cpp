// The canvas on an HTML canvas element: operations go to the page's script in one array.
#include "webcanvas.h"

#include <algorithm>
#include <cstdint>

namespace cycloid {

// The page's drawing functions (canvas.js).
extern "C" {
/// Sizes the page's canvas for `width` x `height` CSS pixels at the screen's pixel ratio; true
/// when its backing store had to change, which loses a kept picture drawn for the old one.
bool CanvasBegin(int width, int height);
/// Fills the target (0: the page's canvas, 1: the kept picture) with a colour.
void CanvasFill(int target, std::uint32_t colour);
/// Draws `count` operations of eight numbers each onto the target.
void CanvasDraw(int target, const std::int32_t* ops, int count);
/// Copies the kept picture onto the page's canvas.
void CanvasCopyKept();
/// Limits the page's canvas to a rectangle until CanvasUnclip and restores it there: from the
/// kept picture (`fromKept`) or by filling it with `colour`.
void CanvasClip(int x, int y, int width, int height, bool fromKept, std::uint32_t colour);
void CanvasUnclip();
}

namespace {

constexpr int Page = 0;
constexpr int Kept = 1;

// Operations as the page's script reads them: kind, the four coordinates, pen colour, pen
// width, brush colour (or -1 where nothing is filled). Only those that reach into `area`, when
// there is one.
void Draw(int target, const std::vector<TDrawOp>& ops, std::size_t from, std::size_t to,
          const TRect* area = nullptr) {
  std::vector<std::int32_t> packed;
  packed.reserve((to - from) * 8);
  for (std::size_t i = from; i < to; ++i) {
    const TDrawOp& op = ops[i];
    if (area) {
      const TRect reach = op.Reach();
      if (reach.Right <= area->Left || reach.Left >= area->Right || reach.Bottom <= area->Top ||
          reach.Top >= area->Bottom)
        continue;
    }
    packed.insert(packed.end(),
                  {op.IsLine, op.X1, op.Y1, op.X2, op.Y2, static_cast<std::int32_t>(op.PenColor),
                   op.PenWidth, op.Filled ? static_cast<std::int32_t>(op.BrushColor) : -1});
  }
  if (!packed.empty()) CanvasDraw(target, packed.data(), static_cast<int>(packed.size() / 8));
}

}  // namespace

void TWebCanvas::BeginPaint(int width, int height, TColor fill) {
  m_width = width;
  m_height = height;
  m_fill = fill;
  StartPaint();
}

void TWebCanvas::EndPaint() {
  const bool resized = CanvasBegin(m_width, m_height);
  // The kept operations are always a run at the start of the previous paint, so they start
  // this one too when it shares at least as many with the previous.
  const std::size_t common = CommonWithPrevious();
  const bool keptFits =
      !resized && !m_keptOps.empty() && m_keptFill == m_fill && common >= m_keptOps.size();
  bool whole = resized || !m_painted;
  if (!keptFits) {
    const bool hadKept = !m_keptOps.empty();
    m_keptOps.clear();
    if (common > 0) {
      CanvasFill(Kept, m_fill);
      Draw(Kept, Ops(), 0, common);
      m_keptOps.assign(Ops().begin(), Ops().begin() + static_cast<std::ptrdiff_t>(common));
      m_keptFill = m_fill;
    }
    whole = whole || hadKept || common > 0;
  }
  if (whole) {
    if (m_keptOps.empty()) {
      CanvasFill(Page, m_fill);
    } else {
      CanvasCopyKept();
    }
    Draw(Page, Ops(), m_keptOps.size(), Ops().size());
    m_painted = true;
  } else {
    // Only where an operation differs from the previous paint's: from the kept picture (or the
    // fill), with what the paint draws there. Nothing at all when nothing changed.
    for (const TRect& area : Joined(ChangedReach(PreviousOps(), Ops()))) {
      CanvasClip(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top,
                 !m_keptOps.empty(), m_fill);
      Draw(Page, Ops(), m_keptOps.size(), Ops().size(), &area);
      CanvasUnclip();
    }
  }
  FinishPaint();
}

}  // namespace cycloid
