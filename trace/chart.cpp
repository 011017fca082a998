// Pieces the tool's charts are drawn from: sizes, text that never meets other text, axes, curves
// drawn column by column, and legends.
#include "chart.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

namespace cycloid {

namespace {

const QColor Background(245, 245, 245);
const QColor GridColour(225, 225, 225);

// Points of a curve in one piece: short enough that stroking it never meets itself much.
constexpr std::size_t PiecePoints = 64;

}  // namespace

QFont SansSerif(double pixels, bool bold) {
  QFont font("Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

QString Number(double value) { return QString::number(value, 'g', 6); }

QStringList TickLabels(const std::vector<double>& ticks) {
  QStringList labels;
  for (int digits = 6; digits <= 17; ++digits) {
    labels.clear();
    for (const double t : ticks)
      labels.push_back(QString::number(t, 'g', digits));
    QStringList distinct = labels;
    if (distinct.removeDuplicates() == 0) break;
  }
  return labels;
}

TChartStyle::TChartStyle(QSize size, double leastEm)
    : Size(size),
      // 14 pixels and more from 640 x 480 on: readable from the back of a classroom.
      Em(std::max(leastEm,
                  std::clamp(std::min(size.width() / 45.0, size.height() / 34.0), 12.0, 48.0))),
      LineWidth(std::max(2.0, Em / 5.5)),
      Font(SansSerif(Em)),
      TitleFont(SansSerif(Em * 1.3, true)) {}

TChart::TChart(QSize size, double leastEm)
    : m_image(size, QImage::Format_RGB32), m_style(size, leastEm) {
  m_image.fill(Background);
  m_painter.begin(&m_image);
  m_painter.setRenderHint(QPainter::TextAntialiasing);
}

QImage TChart::Finish() {
  m_painter.end();
  return m_image;
}

bool TChart::IsFree(const QRectF& box) const {
  if (!QRectF(m_image.rect()).contains(box)) return false;
  return std::none_of(m_taken.begin(), m_taken.end(),
                      [&](const QRectF& taken) { return taken.intersects(box); });
}

QRectF TChart::BoxAt(const QString& text, const QFont& font, QPointF topLeft) const {
  const QFontMetricsF metrics(font);
  return {topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())};
}

bool TChart::Reserve(const QRectF& box) {
  if (!IsFree(box)) return false;
  m_taken.push_back(box);
  return true;
}

void TChart::Record(const QString& text, const QRectF& box) { m_texts.push_back({text, box}); }

bool TChart::Place(const QString& text, const QFont& font, QPointF topLeft, QColor colour,
                   QColor background) {
  const QRectF box = BoxAt(text, font, topLeft);
  if (!Reserve(box)) return false;
  if (background.isValid()) m_painter.fillRect(box, background);
  m_painter.setFont(font);
  m_painter.setPen(colour);
  m_painter.drawText(QPointF(box.left(), box.top() + QFontMetricsF(font).ascent()), text);
  Record(text, box);
  return true;
}

bool TChart::PlaceUpward(const QString& text, const QFont& font, QPointF centre) {
  const QFontMetricsF metrics(font);
  const double length = metrics.horizontalAdvance(text), height = metrics.height();
  const QRectF box(centre.x() - height / 2, centre.y() - length / 2, height, length);
  if (!Reserve(box)) return false;
  m_painter.save();
  m_painter.setFont(font);
  m_painter.setPen(Qt::black);
  m_painter.translate(centre);
  m_painter.rotate(-90);
  m_painter.drawText(QPointF(-length / 2, -height / 2 + metrics.ascent()), text);
  m_painter.restore();
  Record(text, box);
  return true;
}

double TChart::PlaceTitle(const QString& title) {
  const double width = m_image.width() - 2 * m_style.Em;
  const double top = 0.5 * m_style.Em;
  // The title font if the title fits, else smaller ones down to the body's.
  for (double pixels = m_style.TitleFont.pixelSize(); pixels >= m_style.Em; pixels -= 1) {
    const QFont font = SansSerif(pixels, true);
    const double advance = QFontMetricsF(font).horizontalAdvance(title);
    if (advance <= width && Place(title, font, QPointF((m_image.width() - advance) / 2, top)))
      return top + QFontMetricsF(font).height();
  }
  // On two lines, broken after the colon, each shortened if it must be.
  const QFont font = SansSerif(m_style.Em, true);
  const QFontMetricsF metrics(font);
  const qsizetype colon = title.indexOf(": ");
  QStringList lines =
      colon < 0 ? QStringList{title} : QStringList{title.left(colon + 1), title.mid(colon + 2)};
  double y = top;
  for (QString line : lines) {
    line = metrics.elidedText(line, Qt::ElideRight, width);
    Place(line, font, QPointF((m_image.width() - metrics.horizontalAdvance(line)) / 2, y));
    y += metrics.height();
  }
  return y;
}

double TChart::ValueAxisWidth(TRange values) const {
  const QFontMetricsF metrics(m_style.Font);
  double widest = 0;
  for (const QString& label : TickLabels(Ticks(values, 6)))
    widest = std::max(widest, metrics.horizontalAdvance(label));
  return widest + 0.5 * m_style.Em + metrics.height() + 0.8 * m_style.Em;
}

void TChart::DrawAxes(const TPanel& panel, const QStringList& valueLabels,
                      const QString& acrossLabel) {
  const double em = m_style.Em;
  const QFontMetricsF metrics(m_style.Font);
  QPainter& painter = m_painter;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(panel.Frame, Qt::white);

  // As many ticks as their labels have room for.
  struct TTickLabel {
    double At;
    QRectF Box;
    QString Text;
  };
  const auto tickLabels = [&](bool across, int count) {
    std::vector<TTickLabel> labels;
    const TRange range = across ? panel.Across : panel.Values;
    const std::vector<double> ticks = Ticks(range, count);
    const QStringList texts = TickLabels(ticks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const double t = ticks[i];
      const QString& text = texts[static_cast<qsizetype>(i)];
      const double advance = metrics.horizontalAdvance(text);
      const QRectF box = across
                             ? QRectF(panel.X(t) - advance / 2, panel.Frame.bottom() + 0.4 * em,
                                      advance, metrics.height())
                             : QRectF(panel.Frame.left() - 0.5 * em - advance,
                                      panel.Y(t) - metrics.height() / 2, advance, metrics.height());
      // A label at the end of an axis that would stick out of the picture is left out.
      if (QRectF(m_image.rect()).contains(box)) labels.push_back({t, box, text});
    }
    return labels;
  };
  const auto fits = [&](const std::vector<TTickLabel>& labels, bool across) {
    if (labels.size() < 2) return false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (!IsFree(labels[i].Box)) return false;
      if (i == 0) continue;
      const QRectF& a = labels[i - 1].Box;
      const QRectF& b = labels[i].Box;
      const double gap = across ? std::max(b.left() - a.right(), a.left() - b.right())
                                : std::max(b.top() - a.bottom(), a.top() - b.bottom());
      if (gap < (across ? 1.0 : 0.3) * em) return false;
    }
    return true;
  };
  double widest = 0;  // of the value axis's tick labels
  for (const bool across : {true, false}) {
    std::vector<TTickLabel> labels;
    for (const int count : {10, 8, 6, 5, 4, 3, 2}) {
      labels = tickLabels(across, count);
      if (fits(labels, across)) break;
      labels.clear();
    }
    for (const auto& [t, box, text] : labels) {
      painter.setPen(GridColour);
      const double at = across ? panel.X(t) : panel.Y(t);
      if (across) {
        painter.drawLine(QPointF(at, panel.Frame.top()), QPointF(at, panel.Frame.bottom()));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(at, panel.Frame.bottom()),
                         QPointF(at, panel.Frame.bottom() + 0.3 * em));
      } else {
        painter.drawLine(QPointF(panel.Frame.left(), at), QPointF(panel.Frame.right(), at));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(panel.Frame.left() - 0.3 * em, at),
                         QPointF(panel.Frame.left(), at));
      }
      Place(text, m_style.Font, box.topLeft());
      if (!across) widest = std::max(widest, box.width());
    }
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(panel.Frame);

  // The value axis's label turned on its side, left of its tick labels (as wide as the frame
  // area allows for, or as those placed, where finer ticks have longer labels); the first that
  // fits.
  for (const QString& label : TickLabels(Ticks(panel.Values, 6)))
    widest = std::max(widest, metrics.horizontalAdvance(label));
  const double labelX = panel.Frame.left() - 0.5 * em - widest - 0.3 * em - metrics.height() / 2;
  for (const QString& label : valueLabels) {
    if (PlaceUpward(label, m_style.Font, QPointF(labelX, panel.Frame.center().y()))) break;
  }
  if (!acrossLabel.isEmpty()) {
    const double advance = metrics.horizontalAdvance(acrossLabel);
    Place(acrossLabel, m_style.Font,
          QPointF(panel.Frame.center().x() - advance / 2,
                  panel.Frame.bottom() + 0.5 * em + metrics.height()));
  }
}

void DrawSeries(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                const QColor& colour, double width, Qt::PenStyle style) {
  if (points.empty()) return;
  painter.save();
  painter.setClipRect(panel.Frame);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::vector<QColor> layers =
      colour == QColor(Qt::yellow) ? std::vector<QColor>{ToQColor(YellowEdge), colour}  // an edge
                                   : std::vector<QColor>{colour};                       // to see it
  if (points.size() == 1) {
    // A run of no steps: its start, as a dot that shows whole even on the panel's edge.
    const double radius = 2.5 * width;
    painter.setClipRect(panel.Frame.adjusted(-radius - 2, -radius - 2, radius + 2, radius + 2));
    for (std::size_t i = 0; i < layers.size(); ++i) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(layers[i]);
      const double r = radius + (i + 1 < layers.size() ? 1 : 0);
      painter.drawEllipse(panel.At(points[0].X, points[0].Y), r, r);
    }
    painter.restore();
    return;
  }

  // Column by column of pixels: where the curve only passes, the first, the lowest and highest
  // in the order they came, and the last point, joined by a line; where it sweeps up and down
  // within the column, a bar over the whole sweep, which the line between two such columns
  // would only fill again. The cost is set by the width, whatever the points do.
  std::vector<std::vector<QPointF>> runs(1);
  std::vector<QRect> bars;  // one column of device pixels each
  const double sweep = 2 * width;
  bool previousBar = false;
  std::size_t i = 0;
  while (i < points.size()) {
    const QPointF first = panel.At(points[i].X, points[i].Y);
    const double column = std::floor(first.x());
    QPointF low = first, high = first, last = first;
    std::size_t lowAt = i, highAt = i;
    std::size_t j = i + 1;
    for (; j < points.size(); ++j) {
      const QPointF p = panel.At(points[j].X, points[j].Y);
      if (std::floor(p.x()) != column) break;
      if (p.y() < low.y()) low = p, lowAt = j;
      if (p.y() > high.y()) high = p, highAt = j;
      last = p;
    }
    std::vector<QPointF>& run = runs.back();
    if (high.y() - low.y() > sweep) {
      const int top = static_cast<int>(std::floor(low.y() - width / 2));
      const int bottom = static_cast<int>(std::ceil(high.y() + width / 2));
      bars.emplace_back(static_cast<int>(column), top, 1, bottom - top);
      // Between two bars the line would run inside them: it starts again after this one.
      if (!previousBar && !run.empty()) run.push_back(first);
      if (run.size() > 1) runs.emplace_back();
      runs.back() = {last};
      previousBar = true;
      i = j;
      continue;
    }
    for (const QPointF& p :
         {first, lowAt <= highAt ? low : high, lowAt <= highAt ? high : low, last}) {
      if (run.empty() || run.back() != p) run.push_back(p);
    }
    previousBar = false;
    i = j;
  }

  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    const double penWidth = width + (layer + 1 < layers.size() ? 2 : 0);
    // Bars side by side make a band as wide as the sweeps go on; they are whole pixels, filled
    // without smoothing, so even a picture full of them costs little more than its area.
    const int grow = static_cast<int>(std::lround((penWidth - width) / 2));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& bar : bars)
      painter.fillRect(bar.adjusted(0, -grow, 0, grow), layers[layer]);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(layers[layer], penWidth, style, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    double travelled = 0;  // keeps the dashes running from piece to piece
    for (const std::vector<QPointF>& run : runs) {
      for (std::size_t start = 0; start + 1 < run.size(); start += PiecePoints - 1) {
        const std::size_t end = std::min(start + PiecePoints, run.size());
        QPainterPath piece(run[start]);
        double length = 0;
        for (std::size_t k = start + 1; k < end; ++k) {
          piece.lineTo(run[k]);
          length += std::hypot(run[k].x() - run[k - 1].x(), run[k].y() - run[k - 1].y());
        }
        // (An offset turns a solid pen into a dashed one without dashes: only dashes get one.)
        if (style != Qt::SolidLine) pen.setDashOffset(travelled / penWidth);
        painter.setPen(pen);
        painter.drawPath(piece);
        travelled += length;
      }
    }
  }
  painter.restore();
}

QColor ToQColor(TChartColour colour) { return QColor(colour.R, colour.G, colour.B); }

void DrawMark(QPainter& painter, QPointF at, TBallMark mark, const QColor& colour, double size) {
  const double h = size / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, std::max(1.0, size / 8)));
  painter.setBrush(colour);
  const std::span<const TFigurePoint> corners = MarkCorners(mark);
  if (corners.empty()) {
    painter.drawEllipse(at, h, h);
  } else if (mark == TBallMark::Square) {
    // A rectangle, which the painter snaps to the pixels as a polygon it would not.
    painter.drawRect(QRectF(at.x() + corners[0].X * h, at.y() + corners[0].Y * h,
                            (corners[2].X - corners[0].X) * h, (corners[2].Y - corners[0].Y) * h));
  } else {
    QPolygonF outline;
    for (const TFigurePoint& corner : corners)
      outline << at + QPointF(corner.X * h, corner.Y * h);
    painter.drawPolygon(outline);
  }
  painter.restore();
}

void DrawMarksAt(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
                 const std::vector<double>& places, TBallMark mark, const QColor& colour,
                 double size) {
  if (points.empty()) return;
  painter.save();
  painter.setClipRect(panel.Frame.adjusted(-size, -size, size, size));
  std::size_t k = 0;
  for (const double x : places) {
    if (x < points.front().X || x > points.back().X) continue;
    while (k + 1 < points.size() && points[k + 1].X <= x)
      ++k;
    const QPointF at = panel.At(points[k].X, points[k].Y);
    if (panel.Frame.contains(at)) DrawMark(painter, at, mark, colour, size);
  }
  painter.restore();
}

void DrawMarks(QPainter& painter, const TPanel& panel, const std::vector<TChartPoint>& points,
               TBallMark mark, const QColor& colour, double size, int count, double phase) {
  if (count < 1) return;
  DrawMarksAt(painter, panel, points, MarkPlaces(panel.Across, count, phase), mark, colour, size);
}

double DrawLegendStrip(TChart& chart, double top, const std::vector<TLegendRow>& rows) {
  const TChartStyle& style = chart.Style();
  const double em = style.Em;
  const QFontMetricsF metrics(style.Font);
  const double left = em, right = chart.Image().width() - em;
  const double swatch = 2.2 * em, gap = 0.4 * em, between = 1.2 * em;
  const double rowHeight = metrics.height() * 1.2;
  QPainter& painter = chart.Painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(style.Font);
  double x = left, y = top;
  for (const TLegendRow& row : rows) {
    const QString text = metrics.elidedText(row.Text, Qt::ElideRight, right - left - swatch - gap);
    const double width = swatch + gap + metrics.horizontalAdvance(text);
    if (x > left && x + width > right) {
      x = left;
      y += rowHeight;
    }
    const QRectF box(QPointF(x + swatch + gap, y), QSizeF(width - swatch - gap, metrics.height()));
    if (chart.Reserve(QRectF(QPointF(x, y), QSizeF(width, metrics.height())))) {
      const double middle = y + metrics.height() / 2;
      if (row.Colour == QColor(Qt::yellow)) {
        painter.setPen(QPen(ToQColor(YellowEdge), row.Width + 2, row.Style, Qt::FlatCap));
        painter.drawLine(QPointF(x, middle), QPointF(x + swatch, middle));
      }
      painter.setPen(QPen(row.Colour, row.Width, row.Style, Qt::FlatCap));
      painter.drawLine(QPointF(x, middle), QPointF(x + swatch, middle));
      if (row.Mark) {
        DrawMark(painter, QPointF(x + swatch / 2, middle), *row.Mark, row.Colour, 0.75 * em);
      }
      painter.setPen(Qt::black);
      painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), text);
      chart.Record(text, box);
    }
    x += width + between;
  }
  painter.restore();
  return y + rowHeight;
}

TFrameArea FrameArea(const TChart& chart, double top, std::initializer_list<TRange> values) {
  const TChartStyle& style = chart.Style();
  const QFontMetricsF metrics(style.Font);
  double axis = 0;
  for (const TRange& range : values)
    axis = std::max(axis, chart.ValueAxisWidth(range));
  return {axis + 0.6 * style.Em, style.Size.width() - 1.2 * style.Em, top + 0.6 * style.Em,
          style.Size.height() - 2 * metrics.height() - 1.2 * style.Em};
}

}  // namespace cycloid
