// A canvas that only remembers what it was asked to draw, with the pen and brush of each call.
#pragma once

#include <vector>

#include "canvas.h"

namespace cycloid {

class TRecordingCanvas : public TCanvas {
 public:
  enum class TKind { MoveTo, LineTo, Ellipse };
  struct TOp {
    TKind Kind;
    int X1, Y1, X2, Y2;  ///< the point in X1, Y1; the rectangle of an ellipse in all four
    TPen Pen;
    TBrush Brush;
  };

  void MoveTo(int x, int y) override { Ops.push_back({TKind::MoveTo, x, y, 0, 0, Pen, Brush}); }
  void LineTo(int x, int y) override { Ops.push_back({TKind::LineTo, x, y, 0, 0, Pen, Brush}); }
  void Ellipse(int x1, int y1, int x2, int y2) override {
    Ops.push_back({TKind::Ellipse, x1, y1, x2, y2, Pen, Brush});
  }

  std::vector<TOp> Ops;
};

}  // namespace cycloid
