// A lesson movie's frame: the clock, and per track the scene with its labels beside a chart.
#include "lessonframe.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

#include "mass.h"
#include "scene.h"
#include "track.h"
#include "wording.h"

namespace cycloid {

namespace {

// A lesson's chart beside each scene, as wide as this at the scene's scale.
constexpr int LessonChartWidth = 560;

// How large each track's row is drawn: one at the window's size, more shrunk to fit a screen.
double RowScale(std::size_t rows) { return rows <= 1 ? 1.0 : rows == 2 ? 0.75 : 0.6; }

int RowHeight(std::size_t rows, const TSceneGeometry& geometry) {
  return static_cast<int>(std::lround(geometry.ClientHeight * RowScale(rows)));
}

}  // namespace

QSize LessonFrameSize(std::size_t rows, const TSceneGeometry& geometry) {
  const double scale = RowScale(rows);
  const int width =
      static_cast<int>(std::lround((geometry.ClientWidth + LessonChartWidth) * scale));
  const int height = RowHeight(rows, geometry) * static_cast<int>(rows);
  // A strip on top for the clock: at least 5 % of the frame's height, and then some.
  return {width, height + std::max(56, height * 9 / 100)};
}

TLessonFrame::TLessonFrame(const TTraceOptions& options, std::size_t rows)
    : m_options(options), m_scene(ClientSize(m_geometry), QImage::Format_RGB32) {
  for (std::size_t i = 0; i < rows; ++i)
    m_canvases.push_back(std::make_unique<TQtCanvas>());
}

void TLessonFrame::Draw(QPainter& painter, QSize size, const std::vector<const TBallSet*>& sets,
                        const std::vector<TLessonArcs>& arcs, double chartTime, double time) {
  const std::size_t rows = m_canvases.size();
  const double scale = RowScale(rows);
  const int rowHeight = RowHeight(rows, m_geometry);
  const int header = size.height() - rowHeight * static_cast<int>(rows);
  painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(clBtnFace));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The clock, large enough for the back of a classroom, and what is playing.
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(header * 0.72, true));
  painter.drawText(QRectF(header * 0.3, 0, size.width(), header), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("t = %1 s").arg(time, 0, 'f', 2));
  painter.setFont(SansSerif(std::max(14.0, header * 0.4)));
  painter.drawText(
      QRectF(0, 0, size.width() - header * 0.3, header), Qt::AlignRight | Qt::AlignVCenter,
      m_options.MovieSpeed == 1 ? QString("real speed")
                                : QString("%1 x real speed").arg(m_options.MovieSpeed, 0, 'g', 3));

  for (std::size_t row = 0; row < rows && row < sets.size(); ++row) {
    DrawScene(*sets[row], row);
    const QRectF place(0, header + static_cast<double>(row) * rowHeight,
                       m_geometry.ClientWidth * scale, rowHeight);
    painter.drawImage(place, m_scene);
    const QRect chart = QRectF(place.right(), place.top(), size.width() - place.right(), rowHeight)
                            .toAlignedRect()
                            .intersected(QRect(QPoint(0, 0), size));
    painter.drawImage(chart.topLeft(), Chart(chart.size(), arcs.at(row), chartTime));
  }
}

void TLessonFrame::Note(QPainter& painter, QSize size, std::size_t row, double time) {
  const std::size_t rows = m_canvases.size();
  const int rowHeight = RowHeight(rows, m_geometry);
  const int header = size.height() - rowHeight * static_cast<int>(rows);
  // A box across the foot of the cycloid's row, under its balls at the lowest point, its text
  // 3.5 % of the frame high.
  painter.save();
  painter.setFont(SansSerif(size.height() * 0.035, true));
  const QString text =
      QString("The cycloid's balls arrive together: t = %1 s").arg(time, 0, 'f', 2);
  const double margin = size.height() * 0.015;
  const QRectF room(margin * 2, 0, size.width() - margin * 4, size.height());
  const QRectF bounds = painter.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, text);
  const double bottom = header + static_cast<double>(row + 1) * rowHeight - margin;
  const double middle = bottom - margin / 2 - bounds.height() / 2;
  const QRectF box = bounds.adjusted(-margin, -margin / 2, margin, margin / 2)
                         .translated(0, middle - bounds.center().y());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, margin / 2, margin / 2);
  painter.drawText(bounds.translated(0, middle - bounds.center().y()),
                   Qt::AlignHCenter | Qt::TextWordWrap, text);
  painter.restore();
}

void TLessonFrame::DrawScene(const TBallSet& balls, std::size_t row) {
  // The scene as the window draws it, with what a lesson points at over it.
  const TSceneGeometry& g = m_geometry;
  QPainter scene(&m_scene);
  m_canvases[row]->BeginPaint();
  PaintScene(*m_canvases[row], balls, g);
  m_canvases[row]->EndPaint(scene, ClientSize(g), ToQColor(clBtnFace));
  scene.setRenderHint(QPainter::Antialiasing);
  scene.setRenderHint(QPainter::TextAntialiasing);
  // The floor and the wall, just beyond where a resting ball's disc ends.
  const double reach = g.Scale * BallRadius + 1;
  const double floorY = g.Row(FloorY) + reach, wallX = g.Column(WallX) + reach;
  scene.setPen(QPen(Qt::black, 3));
  scene.drawLine(QPointF(0, floorY), QPointF(wallX, floorY));
  scene.drawLine(QPointF(wallX, floorY), QPointF(wallX, g.Row(4.25)));
  // An arrow up to the lowest point, and its name.
  const QPointF lowest(g.Column(balls.Scenario().Track.X(std::nextafter(2 * TrackRadius, 0))),
                       g.Row(2 * TrackRadius));
  scene.drawLine(lowest + QPointF(0, 16), lowest + QPointF(0, 40));
  scene.drawLine(lowest + QPointF(-8, 24), lowest + QPointF(0, 16));
  scene.drawLine(lowest + QPointF(8, 24), lowest + QPointF(0, 16));
  scene.setFont(SansSerif(20));
  scene.drawText(QRectF(lowest.x() - 100, lowest.y() + 42, 200, 26), Qt::AlignCenter,
                 "lowest point");
  // Right of the track's cusp.
  const double left = g.OriginX + 30;
  scene.setFont(SansSerif(30, true));
  scene.drawText(QRectF(left, 6, 500, 40), Qt::AlignLeft | Qt::AlignTop,
                 balls.Scenario().Track.Name());
  scene.setFont(SansSerif(20));
  const auto& starts = balls.Scenario().Starts;
  scene.drawText(QRectF(left, 42, 660, 30), Qt::AlignLeft | Qt::AlignTop,
                 QString("released at rest from %1, %2, %3 and %4 m deep")
                     .arg(starts[0], 0, 'g', 3)
                     .arg(starts[1], 0, 'g', 3)
                     .arg(starts[2], 0, 'g', 3)
                     .arg(starts[3], 0, 'g', 3));
  scene.drawText(QRectF(left, 68, 660, 30), Qt::AlignLeft | Qt::AlignTop,
                 QString("%1, gravity %2 m/s²")
                     .arg(QString::fromStdString(m_options.DampingText()))
                     .arg(m_options.Scenario.Gravity, 0, 'g', 4));
}

QImage TLessonFrame::Chart(QSize size, const TLessonArcs& arcs, double chartTime) const {
  // One panel of the charts' own kind: its axes, ticks and labels, each ball's curve, a dot
  // where it reached the lowest point, and the times listed where the curves have come down.
  TChart chart(size);
  const TChartStyle& style = chart.Style();
  double highest = 0;
  for (const TLessonArc& arc : arcs)
    for (const TChartPoint& p : arc.Points)
      highest = std::max(highest, p.Y);
  const TRange values{0, highest > 0 ? highest * 1.05 : 1};
  const TFrameArea area = FrameArea(chart, 0.6 * style.Em, {values});
  const TPanel panel{QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)),
                     {0, chartTime},
                     values,
                     false};
  chart.DrawAxes(panel, {ArcLengthAxisTitle, "arc length (m)", "m"}, TimeAxisTitle);
  QPainter& painter = chart.Painter();
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    std::vector<TChartPoint> shown;
    for (const TChartPoint& p : arcs[i].Points)
      if (p.X <= chartTime) shown.push_back(p);
    // Yellow on white needs an outline.
    if (BallColors[i] == clYellow)
      DrawSeries(painter, panel, shown, Qt::black, style.LineWidth * 2);
    DrawSeries(painter, panel, shown, ToQColor(BallColors[i]), style.LineWidth * 1.4);
    DrawMarks(painter, panel, shown, BallMarks[i], ToQColor(BallColors[i]), 0.6 * style.Em, 8,
              0.2 * static_cast<double>(i + 1));
  }
  const QFontMetricsF metrics(style.Font);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (!arcs[i].Arrival || *arcs[i].Arrival > chartTime) continue;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(ToQColor(BallColors[i]));
    painter.drawEllipse(panel.At(*arcs[i].Arrival, 0), 0.4 * style.Em, 0.4 * style.Em);
    const QString text = QString("%1 at the bottom %2 s")
                             .arg(QString::fromStdString(BallName(i)))
                             .arg(*arcs[i].Arrival, 0, 'f', 2);
    const double width = metrics.horizontalAdvance(text);
    chart.Place(
        text, style.Font,
        QPointF(panel.Frame.right() - width - 0.4 * style.Em,
                panel.Frame.top() + 0.2 * style.Em + metrics.height() * static_cast<double>(i)));
  }
  return chart.Finish();
}

}  // namespace cycloid
