// The drawing surface the scene is drawn on: a pen, a brush, and lines and ellipses in pixels.
#pragma once

#include "color.h"

namespace cycloid {

enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  ///< pixels; a wide line is a band centred on the line, with round ends
};

struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

/// Pixel coordinates name whole pixels, x growing rightward and y downward. Pen and brush keep
/// their settings from one operation, and one paint, to the next.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TPen Pen;
  TBrush Brush;

  /// Sets the current point; draws nothing.
  virtual void MoveTo(int x, int y) = 0;
  /// Draws a line with the pen from the current point to (x, y), which becomes the current point.
  virtual void LineTo(int x, int y) = 0;
  /// The ellipse inscribed in the rectangle from (x1, y1) to (x2, y2), right and bottom edges
  /// excluded, outlined with the pen and filled with the brush.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
};

}  // namespace cycloid
