// The canvas on QPainter: wide round-capped lines, inscribed ellipses, and a kept picture.
#include "qtcanvas.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <QGuiApplication>
#include <QPalette>

#include "scene.h"

namespace cycloid {

namespace {

QColor SystemColor(TColor color) {
  constexpr TColor ButtonFaceIndex = clBtnFace & 0xFF;
  const QPalette palette = QGuiApplication::palette();
  if ((color & 0xFF) == ButtonFaceIndex) return palette.color(QPalette::Button);
  return palette.color(QPalette::Window);
}

// Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1); lines run through pixel centres.
QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

QImage::Format FormatOf(const QPaintDevice* device) {
  if (device && device->devType() == QInternal::Image) {
    return static_cast<const QImage*>(device)->format();
  }
  return QImage::Format_ARGB32_Premultiplied;
}

// The parts of `image` that differ from a plain `fill`, as strips of rows in the image's own
// pixels: a paint that fills and then copies these gets the whole image. Strips also keep each
// copy small, which Qt does on the calling thread; a large one goes to worker threads, and
// waking them costs more than the copy. Where the pixels cannot be compared, or a strip would
// not land on whole pixels, the whole image is one strip.
std::vector<QRect> ChangedStrips(const QImage& image, QColor fill) {
  const qreal ratio = image.devicePixelRatio();
  if (image.depth() != 32 || ratio != std::floor(ratio)) return {image.rect()};
  QImage sample(1, 1, image.format());
  sample.fill(fill);
  const auto background = reinterpret_cast<const quint32*>(sample.constScanLine(0))[0];

  constexpr int StripRows = 16;
  std::vector<QRect> strips;
  for (int top = 0; top < image.height(); top += StripRows) {
    const int rows = std::min(StripRows, image.height() - top);
    int left = image.width(), right = -1;
    for (int y = top; y < top + rows; ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      int x = 0;
      while (x < left && line[x] == background)
        ++x;
      left = std::min(left, x);
      x = image.width() - 1;
      while (x > right && line[x] == background)
        --x;
      right = std::max(right, x);
    }
    if (left <= right) strips.emplace_back(left, top, right - left + 1, rows);
  }
  return strips;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) static void ZeroUpper() { _mm256_zeroupper(); }

void SettleVectorState() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  if (hasAvx) ZeroUpper();
}
#else
void SettleVectorState() {}
#endif

QColor ToQColor(TColor color) {
  if (IsSystemColor(color)) return SystemColor(color);
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

void TQtCanvas::BeginPaint() {
  SettleVectorState();  // the scene computes the track while collecting the operations
  StartPaint();
}

QRegion TQtCanvas::ChangedRegion() const {
  QRegion changed;
  for (const TRect& r : Joined(ChangedReach(PreviousOps(), Ops())))
    changed += ToQRect(r);
  return changed;
}

void TQtCanvas::Draw(QPainter& painter, const std::vector<TDrawOp>& ops, std::size_t from,
                     std::size_t to, QColor buttonFace, const QRegion& area) {
  const auto resolve = [&](TColor color) {
    return IsSystemColor(color) ? buttonFace : QColor(RedOf(color), GreenOf(color), BlueOf(color));
  };
  painter.setRenderHint(QPainter::Antialiasing);
  // What lies on the picture before each operation, besides the fill: the kept picture where it
  // differs from the fill, and every operation before (drawn now or not).
  std::vector<QRect> under;
  if (from > 0 && from == m_cachedOps.size()) {
    const qreal ratio = m_cache.devicePixelRatio();
    for (const QRect& strip : m_cacheStrips) {
      under.push_back(
          QRectF(QPointF(strip.topLeft() + m_cacheOrigin) / ratio, QSizeF(strip.size()) / ratio)
              .toAlignedRect());
    }
  } else if (from > 0) {
    under.push_back(ToQRect(ReachOf(ops, 0, from)));
  }
  for (std::size_t i = from; i < to; ++i) {
    const TDrawOp& op = ops[i];
    const QRect reach = ToQRect(op.Reach());
    under.push_back(reach);
    if (!area.isEmpty() && !area.intersects(reach)) continue;  // all clipped away
    if (op.IsLine) {
      painter.setPen(QPen(resolve(op.PenColor), op.PenWidth, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(Centre(op.X1, op.Y1), Centre(op.X2, op.Y2));
    } else {
      const bool plain = std::none_of(under.begin(), under.end() - 1,
                                      [&](const QRect& r) { return r.intersects(reach); });
      DrawEllipse(painter, op, resolve(op.PenColor), resolve(op.BrushColor), plain);
    }
  }
}

void TQtCanvas::DrawEllipse(QPainter& painter, const TDrawOp& op, QColor pen, QColor brush,
                            bool plain) {
  // The outline lies inside the rectangle, whose right and bottom edges are excluded.
  const qreal inset = op.PenWidth / 2.0;
  const int width = op.X2 - op.X1, height = op.Y2 - op.Y1;
  const auto draw = [&](QPainter& on, QRectF rect) {
    on.setPen(QPen(pen, op.PenWidth));
    on.setBrush(op.Filled ? QBrush(brush) : QBrush());
    on.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
  };
  if (!plain) {
    draw(painter, QRectF(op.X1, op.Y1, width, height));
    return;
  }

  // Where the rectangle falls on the device: its whole pixels, and the fraction of a pixel it
  // lies off them, which (with its size and colours) fixes what its pixels look like.
  const QTransform device = painter.deviceTransform();
  const qreal scale = device.m11();
  const QPointF corner = device.map(QPointF(op.X1, op.Y1));
  const QPoint whole(static_cast<int>(std::floor(corner.x())) - 1,
                     static_cast<int>(std::floor(corner.y())) - 1);
  const qreal fractionX = corner.x() - std::floor(corner.x());
  const qreal fractionY = corner.y() - std::floor(corner.y());
  const TDiscKey key{width,     height,     op.PenWidth,  scale,         fractionX,
                     fractionY, pen.rgba(), brush.rgba(), m_fill.rgba(), op.Filled != 0};
  auto found = std::find_if(m_discs.begin(), m_discs.end(),
                            [&](const auto& disc) { return disc.first == key; });
  if (found == m_discs.end()) {
    // Drawn on the fill with the device's own scale, a whole number of pixels off: the same
    // steps on the same pixels as drawing it in place.
    QImage disc(static_cast<int>(std::ceil(width * scale)) + 3,
                static_cast<int>(std::ceil(height * scale)) + 3, FormatOf(painter.device()));
    disc.fill(m_fill);
    QPainter discPainter(&disc);
    discPainter.setRenderHint(QPainter::Antialiasing);
    discPainter.setTransform(QTransform(scale, 0, 0, scale, 1 + fractionX, 1 + fractionY));
    draw(discPainter, QRectF(0, 0, width, height));
    discPainter.end();
    if (m_discs.size() >= 64) m_discs.clear();  // a run's four balls need four
    m_discs.emplace_back(key, disc);
    found = m_discs.end() - 1;
  }
  // Copied one to one onto the device's pixels, over nothing but the fill.
  const qreal ratio = painter.device()->devicePixelRatioF();
  QImage& disc = found->second;
  disc.setDevicePixelRatio(ratio);
  painter.save();
  painter.setWorldTransform(QTransform());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPointF(whole) / ratio, disc);
  painter.restore();
}

void TQtCanvas::KeepPicture(std::size_t count, QColor buttonFace) {
  // Only the part of the picture that the kept operations can reach is kept, so that its memory
  // follows the track and not the window. It is drawn with the same device transform as the
  // window's picture, moved by whole device pixels, so every pixel comes out the same.
  const qreal ratio = m_painter->device()->devicePixelRatioF();
  const TRect reach = ReachOf(Ops(), 0, count);
  const QRect device(QPoint(static_cast<int>(std::floor(reach.Left * ratio)),
                            static_cast<int>(std::floor(reach.Top * ratio))),
                     QPoint(static_cast<int>(std::ceil(reach.Right * ratio)) - 1,
                            static_cast<int>(std::ceil(reach.Bottom * ratio)) - 1));
  const QRect bounds = device & QRect(QPoint(0, 0), m_size * ratio);
  m_cache = QImage(bounds.size(), FormatOf(m_painter->device()));
  m_cache.fill(m_fill);
  if (!bounds.isEmpty()) {
    QPainter painter(&m_cache);
    painter.setTransform(QTransform(ratio, 0, 0, ratio, -bounds.left(), -bounds.top()));
    Draw(painter, Ops(), 0, count, buttonFace);
  }
  m_cache.setDevicePixelRatio(ratio);
  m_cachedOps.assign(Ops().begin(), Ops().begin() + static_cast<std::ptrdiff_t>(count));
  m_cacheStrips = ChangedStrips(m_cache, m_fill);
  m_cacheOrigin = bounds.topLeft();
  m_cacheSize = m_size;
  m_cacheFill = m_fill;
  m_cacheButtonFace = buttonFace;
}

void TQtCanvas::EndPaint(QPainter& painter, QSize size, QColor fill, const QRegion& area) {
  m_painter = &painter;
  m_size = size;
  m_fill = fill;
  const QPaintDevice* device = painter.device();
  const QColor buttonFace = ToQColor(clBtnFace);
  // The kept operations are always a run at the start of the previous paint, so they start
  // this one too when it shares at least as many with the previous.
  const std::size_t common = CommonWithPrevious();
  const bool cacheFits =
      m_reuse && !m_cachedOps.empty() && m_cacheFill == m_fill && m_cacheButtonFace == buttonFace &&
      m_cache.devicePixelRatio() == device->devicePixelRatioF() &&
      m_cache.format() == FormatOf(device) && m_cacheSize == m_size && common >= m_cachedOps.size();
  if (!cacheFits && m_reuse) {
    if (common > 0) {
      KeepPicture(common, buttonFace);
    } else {
      m_cachedOps.clear();
      m_cache = QImage();
    }
  }

  std::size_t drawn = 0;
  painter.save();
  // Only what the paint reaches: the fill of its rectangles, the kept strips that meet them,
  // and the operations that reach into them.
  const QRegion reached = area.isEmpty() ? QRegion(QRect(QPoint(0, 0), m_size)) : area;
  for (const QRect& rect : reached)
    painter.fillRect(rect, m_fill);
  if (m_reuse && !m_cachedOps.empty()) {
    // Strips are in the kept picture's device pixels, which start at m_cacheOrigin of the
    // window's; a picture with a pixel ratio lands one to one on the device.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = m_cache.devicePixelRatio();
    for (const QRect& strip : m_cacheStrips) {
      const QPointF at = QPointF(strip.topLeft() + m_cacheOrigin) / ratio;
      const QRectF logical(at, QSizeF(strip.size()) / ratio);
      if (!reached.intersects(logical.toAlignedRect())) continue;
      painter.drawImage(at, m_cache, strip);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawn = m_cachedOps.size();
  }
  Draw(painter, Ops(), drawn, Ops().size(), buttonFace, area);
  painter.restore();

  FinishPaint();
  m_painter = nullptr;
  SettleVectorState();  // for the simulation's next step
}

QImage RenderScene(const TBallSet& balls, const TSceneGeometry& geometry, qreal devicePixelRatio) {
  const QSize size = ClientSize(geometry);
  QImage image(size * devicePixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  QPainter painter(&image);
  TQtCanvas canvas(false);
  canvas.BeginPaint();
  PaintScene(canvas, balls, geometry);
  canvas.EndPaint(painter, size, ToQColor(clBtnFace));
  return image;
}

}  // namespace cycloid
