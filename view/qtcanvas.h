// The canvas on QPainter, which reuses the picture of what did not change since the last paint.
#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "ballset.h"
#include "bufferedcanvas.h"

namespace cycloid {

/// The colour a TColor stands for; system colours come from the application palette.
QColor ToQColor(TColor color);

/// A paint is framed by BeginPaint and EndPaint; the operations in between are collected and
/// drawn at EndPaint. The longest run of operations at the start of a paint that matches the
/// previous paint (the track, in practice) is rasterised once onto the filled picture and kept;
/// a later paint that starts with the same run copies that picture and draws only the rest. The
/// result is the same, pixel for pixel, as drawing every operation afresh.
class TQtCanvas : public TBufferedCanvas {
 public:
  explicit TQtCanvas(bool reuse = true) : m_reuse(reuse) {}

  /// Starts a paint of a `size` picture (logical pixels) on `painter`, which must stay valid
  /// until EndPaint. The picture is first filled with `fill`.
  void BeginPaint(QPainter& painter, QSize size, QColor fill);
  /// Draws what the paint asked for.
  void EndPaint();

  /// Operations at the start of every paint that come from the kept picture.
  std::size_t ReusedOperations() const { return m_cachedOps.size(); }
  /// Device pixels of the kept picture, which covers only what its operations reach.
  QSize KeptPictureSize() const { return m_cache.size(); }

 private:
  /// Draws ops[from, to); system colours are resolved to `buttonFace`, read once per paint.
  static void Draw(QPainter& painter, const std::vector<TDrawOp>& ops, std::size_t from,
                   std::size_t to, QColor buttonFace);
  /// Rasterises the first `count` operations onto the fill and keeps the picture.
  void KeepPicture(std::size_t count, QColor buttonFace);

  bool m_reuse;
  QPainter* m_painter = nullptr;
  QSize m_size;
  QColor m_fill;

  QImage m_cache;                    ///< the fill and m_cachedOps, rasterised, where they reach
  QPoint m_cacheOrigin;              ///< where m_cache's top left pixel lies in the device's pixels
  QSize m_cacheSize;                 ///< the size of the paint m_cache was kept for, logical pixels
  std::vector<QRect> m_cacheStrips;  ///< where m_cache is more than the fill, in its pixels
  std::vector<TDrawOp> m_cachedOps;  ///< always a run at the start of some earlier paint
  QColor m_cacheFill;                ///< the fill m_cache was drawn on
  QColor m_cacheButtonFace;          ///< the button-face colour m_cache was drawn with
};

/// Some of Qt's code leaves the upper halves of the AVX registers in use; until they are
/// cleared, every plain SSE instruction after it (all of the simulation's arithmetic) runs
/// several times slower. Call after Qt has started up or painted, before simulating.
void SettleVectorState();

/// Renders the scene of `balls` as the window's client area shows it: filled with the window
/// colour, then drawn through a fresh Qt canvas.
QImage RenderScene(const TBallSet& balls, QSize size, qreal devicePixelRatio = 1);

}  // namespace cycloid
