// The canvas on QPainter, which reuses the picture of what did not change since the last paint.
#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "ballset.h"
#include "bufferedcanvas.h"
#include "geometry.h"

namespace cycloid {

/// The colour a TColor stands for; system colours come from the application palette.
QColor ToQColor(TColor color);

/// The same pixels as a QRect.
inline QRect ToQRect(const TRect& r) { return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}; }

/// A paint is framed by BeginPaint and EndPaint; the operations in between are collected and
/// drawn at EndPaint. The longest run of operations at the start of a paint that matches the
/// previous paint (the track, in practice) is rasterised once onto the filled picture and kept;
/// a later paint that starts with the same run copies that picture and draws only the rest. The
/// result is the same, pixel for pixel, as drawing every operation afresh.
class TQtCanvas : public TBufferedCanvas {
 public:
  explicit TQtCanvas(bool reuse = true) : m_reuse(reuse) {}

  /// Starts collecting a paint.
  void BeginPaint();
  /// Draws what the paint asked for as a `size` picture (logical pixels) on `painter`, first
  /// filled with `fill`. Where only `area` of it is to be painted (the painter clips to it),
  /// what lies wholly outside it is not drawn at all; an empty area is the whole picture.
  void EndPaint(QPainter& painter, QSize size, QColor fill, const QRegion& area = {});

  /// Where the paint collected so far differs from the previous one, in a few rectangles (see
  /// ChangedReach and Joined); outside it both give the same pixels.
  QRegion ChangedRegion() const;

  /// Operations at the start of every paint that come from the kept picture.
  std::size_t ReusedOperations() const { return m_cachedOps.size(); }
  /// Device pixels of the kept picture, which covers only what its operations reach.
  QSize KeptPictureSize() const { return m_cache.size(); }

 private:
  /// Draws ops[from, to) that reach into `area` (all where it is empty); system colours are
  /// resolved to `buttonFace`, read once per paint.
  void Draw(QPainter& painter, const std::vector<TDrawOp>& ops, std::size_t from, std::size_t to,
            QColor buttonFace, const QRegion& area = {});
  /// Draws an ellipse. Where nothing but the fill lies under it (`plain`), it is copied from a
  /// picture of it drawn once on the fill: the very pixels drawing it there gives, since a
  /// smoothed ellipse costs as much as everything else in a steady paint together.
  void DrawEllipse(QPainter& painter, const TDrawOp& op, QColor pen, QColor brush, bool plain);
  /// Rasterises the first `count` operations onto the fill and keeps the picture.
  void KeepPicture(std::size_t count, QColor buttonFace);

  bool m_reuse;
  QPainter* m_painter = nullptr;  ///< what EndPaint draws on, while it does
  QSize m_size;
  QColor m_fill;

  QImage m_cache;                    ///< the fill and m_cachedOps, rasterised, where they reach
  QPoint m_cacheOrigin;              ///< where m_cache's top left pixel lies in the device's pixels
  QSize m_cacheSize;                 ///< the size of the paint m_cache was kept for, logical pixels
  std::vector<QRect> m_cacheStrips;  ///< where m_cache is more than the fill, in its pixels
  std::vector<TDrawOp> m_cachedOps;  ///< always a run at the start of some earlier paint
  QColor m_cacheFill;                ///< the fill m_cache was drawn on
  QColor m_cacheButtonFace;          ///< the button-face colour m_cache was drawn with

  /// A drawn ellipse: its size, where it falls within a device pixel, and its colours.
  struct TDiscKey {
    int Width, Height, PenWidth;
    qreal Scale, FractionX, FractionY;
    QRgb Pen, Brush, Fill;
    bool Filled;
    bool operator==(const TDiscKey&) const = default;
  };
  std::vector<std::pair<TDiscKey, QImage>> m_discs;  ///< ellipses drawn on the fill so far
};

/// Some of Qt's code leaves the upper halves of the AVX registers in use; until they are
/// cleared, every plain SSE instruction after it (all of the simulation's arithmetic) runs
/// several times slower. Call after Qt has started up or painted, before simulating.
void SettleVectorState();

/// The client area of `geometry` as a size.
inline QSize ClientSize(const TSceneGeometry& geometry = DesignGeometry) {
  return {geometry.ClientWidth, geometry.ClientHeight};
}

/// Renders the scene of `balls` as the window's client area shows it: filled with the window
/// colour, then drawn through a fresh Qt canvas.
QImage RenderScene(const TBallSet& balls, const TSceneGeometry& geometry = DesignGeometry,
                   qreal devicePixelRatio = 1);

}  // namespace cycloid
