// The canvas on an HTML canvas element's 2D context, which reuses the picture of what did not
// change since the last paint.
#pragma once

#include <vector>

#include "bufferedcanvas.h"

namespace cycloid {

/// A paint is framed by BeginPaint and EndPaint; the operations in between are collected and
/// drawn at EndPaint, in CSS pixels on a backing store at the screen's device pixel ratio. The
/// longest run of operations at the start of a paint that matches the previous paint (the
/// track, in practice) is drawn once onto an off-screen canvas and kept. After that a paint
/// touches only where its operations differ from the previous paint's (the balls where they
/// were and where they are): there it copies the kept picture and draws the rest; where nothing
/// changed it draws nothing. Each line is stroked on its own, as the window strokes it.
class TWebCanvas : public TBufferedCanvas {
 public:
  /// Starts a paint of the page's canvas, `width` x `height` CSS pixels, filled with `fill`.
  void BeginPaint(int width, int height, TColor fill);
  /// Draws what the paint asked for.
  void EndPaint();

  /// Operations at the start of every paint that come from the kept picture.
  std::size_t ReusedOperations() const { return m_keptOps.size(); }

 private:
  int m_width = 0;
  int m_height = 0;
  TColor m_fill = 0;
  std::vector<TDrawOp> m_keptOps;  ///< drawn on the kept picture; a run at the start of a paint
  TColor m_keptFill = 0;           ///< the fill the kept picture was drawn on
  bool m_painted = false;          ///< the page's canvas shows the previous paint
};

}  // namespace cycloid
