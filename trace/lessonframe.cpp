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

// The frame: as a classroom's projector and screen are.
constexpr QSize LessonFrame(static_cast<int>(720 * MovieAspect), 720);

// A track's scene at the frame's scale: a point of the scene's picture (pixels) in the frame.
QPointF InFrame(const QRectF& place, const TSceneGeometry& g, QPointF scene) {
  return place.topLeft() + scene * (place.width() / g.ClientWidth);
}

}  // namespace

QSize LessonFrameSize() { return LessonFrame; }

TLessonLayout LessonLayout(std::size_t rows, const TSceneGeometry& geometry) {
  TLessonLayout layout;
  const double width = LessonFrame.width(), height = LessonFrame.height();
  layout.Frame = LessonFrame;
  layout.Text = std::ceil(height * MovieTextShare);
  layout.Clock = std::ceil(height * MovieClockShare);
  layout.Header = QRectF(0, 0, width, std::ceil(height * 0.1));
  const double aspect = static_cast<double>(geometry.ClientWidth) / geometry.ClientHeight;
  if (rows <= 1) {
    // The scene as high as the frame leaves, its chart beside it.
    const double top = layout.Header.bottom(), sceneHeight = height - top;
    layout.Scenes.emplace_back(0, top, sceneHeight * aspect, sceneHeight);
    layout.Charts.emplace_back(QPointF(sceneHeight * aspect, top), QPointF(width, height));
    return layout;
  }
  // Side by side: each track's scene over its chart, a line across the foot.
  layout.Footer = QRectF(0, height - std::ceil(height * 0.095), width, std::ceil(height * 0.095));
  const double top = layout.Header.bottom(), body = layout.Footer.top() - top;
  const double column = width / static_cast<double>(rows);
  const double sceneHeight = std::min(body * 0.56, column / aspect);
  for (std::size_t row = 0; row < rows; ++row) {
    const double left = column * static_cast<double>(row);
    layout.Scenes.emplace_back(left + (column - sceneHeight * aspect) / 2, top,
                               sceneHeight * aspect, sceneHeight);
    layout.Charts.emplace_back(QPointF(left, top + sceneHeight),
                               QPointF(left + column, layout.Footer.top()));
  }
  return layout;
}

TLessonFrame::TLessonFrame(const TTraceOptions& options, std::size_t rows)
    : m_options(options),
      m_geometry(SceneGeometry(options.Scenario.Swing)),
      m_layout(LessonLayout(rows, m_geometry)),
      m_fastest(options.Scenario.Swing ? std::nullopt : FastestPath(options)),
      m_scene(ClientSize(m_geometry), QImage::Format_RGB32) {
  for (std::size_t i = 0; i < rows; ++i)
    m_canvases.push_back(std::make_unique<TQtCanvas>());
}

void TLessonFrame::Draw(QPainter& painter, QSize size, const std::vector<const TBallSet*>& sets,
                        const std::vector<TLessonArcs>& arcs, double chartTime, double time) {
  const TLessonLayout& layout = m_layout;
  painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(clBtnFace));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The clock, large enough for the back of a classroom; beside it the set-up and the speed.
  const QRectF header = layout.Header;
  const double margin = layout.Text * 0.6;
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(layout.Clock, true));
  const QString clock = QString("t = %1 s").arg(time, 0, 'f', 2);
  painter.drawText(header.adjusted(margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, clock);
  const double clockWidth = QFontMetricsF(painter.font()).horizontalAdvance("t = 00.00 s");
  const auto& starts = m_options.Scenario.Starts;
  const QString released = QString("released at rest from %1, %2, %3 and %4 m deep")
                               .arg(starts[0], 0, 'g', 3)
                               .arg(starts[1], 0, 'g', 3)
                               .arg(starts[2], 0, 'g', 3)
                               .arg(starts[3], 0, 'g', 3);
  const QString physics =
      QString("%1, g = %2 m/s², %3")
          .arg(QString::fromStdString(m_options.DampingText()))
          .arg(m_options.Scenario.Gravity, 0, 'g', 4)
          .arg(m_options.MovieSpeed == 1
                   ? QString("real speed")
                   : QString("%1 × real speed").arg(m_options.MovieSpeed, 0, 'g', 3));
  painter.setFont(SansSerif(layout.Text));
  const QRectF setUp = header.adjusted(clockWidth + 2 * margin, 0, -margin, 0);
  painter.drawText(setUp, Qt::AlignRight | Qt::AlignVCenter, released + '\n' + physics);

  for (std::size_t row = 0; row < layout.Scenes.size() && row < sets.size(); ++row) {
    DrawScene(painter, *sets[row], row, arcs.at(row));
    const QRect chart = layout.Charts[row].toAlignedRect().intersected(QRect(QPoint(0, 0), size));
    painter.drawImage(chart.topLeft(), Chart(chart.size(), arcs.at(row), chartTime));
  }

  // In a race from the top, once every ball from there is down: which path was fastest.
  if (!m_fastest || layout.Footer.isEmpty()) return;
  for (std::size_t row = 0; row < arcs.size(); ++row)
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (starts[i] == m_fastest->Depth && !arcs[row][i].Arrival) return;
  painter.setFont(SansSerif(layout.Text, true));
  painter.drawText(layout.Footer.adjusted(margin, 0, -margin, 0),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(FastestPathText(*m_fastest)));
}

void TLessonFrame::Note(QPainter& painter, QSize, std::size_t row, double time) {
  // The cycloid's column outlined, and across the foot in words.
  const TLessonLayout& layout = m_layout;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF column = layout.Scenes.at(row).united(layout.Charts.at(row)).adjusted(3, 3, -3, -3);
  painter.setPen(QPen(Qt::black, 6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(column, 8, 8);
  painter.fillRect(layout.Footer, ToQColor(clBtnFace));
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(std::ceil(layout.Frame.height() * 0.04), true));
  painter.drawText(layout.Footer, Qt::AlignCenter,
                   QString("The cycloid's balls arrive together: t = %1 s").arg(time, 0, 'f', 2));
  painter.restore();
}

void TLessonFrame::DrawScene(QPainter& painter, const TBallSet& balls, std::size_t row,
                             const TLessonArcs& arcs) {
  // The scene as the window draws it, with the floor and the wall over it, scaled into its
  // place; then what a lesson points at, in the frame's own text size.
  const TSceneGeometry& g = m_geometry;
  const QRectF place = m_layout.Scenes.at(row);
  const double scale = place.width() / g.ClientWidth;
  const bool swing = balls.Scenario().Swing;
  {
    QPainter scene(&m_scene);
    m_canvases[row]->BeginPaint();
    PaintScene(*m_canvases[row], balls, g);
    m_canvases[row]->EndPaint(scene, ClientSize(g), ToQColor(clBtnFace));
    scene.setRenderHint(QPainter::Antialiasing);
    // 3 pixels wide in the frame.
    const double floorY = FloorRow(g), wallX = WallColumn(g);
    // A swing holds its balls on the arch: no floor and no wall.
    if (!swing) {
      scene.setPen(QPen(Qt::black, 3 / scale));
      scene.drawLine(QPointF(0, floorY), QPointF(wallX, floorY));
      scene.drawLine(QPointF(wallX, floorY), QPointF(wallX, WallTopRow(g)));
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, m_scene);
  const double text = m_layout.Text;
  painter.setPen(QPen(Qt::black, 3));
  // An arrow up to the lowest point, and its name.
  const QPointF lowest =
      InFrame(place, g,
              QPointF(g.Column(balls.Scenario().Track.X(std::nextafter(2 * TrackRadius, 0))),
                      g.Row(2 * TrackRadius)));
  const double unit = text / 3;
  painter.drawLine(lowest + QPointF(0, unit), lowest + QPointF(0, 3 * unit));
  painter.drawLine(lowest + QPointF(-unit * 0.6, unit * 1.6), lowest + QPointF(0, unit));
  painter.drawLine(lowest + QPointF(unit * 0.6, unit * 1.6), lowest + QPointF(0, unit));
  // Its name on the left of the arrow, away from the balls that fly off to the right.
  painter.setFont(SansSerif(text));
  painter.drawText(QRectF(lowest.x() - 12.3 * text, lowest.y() + unit, 12 * text, 1.3 * text),
                   Qt::AlignRight | Qt::AlignTop, "lowest point");
  // The track's name at the top right, where the scene is empty.
  painter.setFont(SansSerif(text * 1.2, true));
  painter.drawText(place.adjusted(0, text * 0.2, -text * 0.4, 0), Qt::AlignRight | Qt::AlignTop,
                   balls.Scenario().Track.Name());
  // Each arrival, in the empty corner between the track's start and the floor.
  painter.setFont(SansSerif(text));
  // In a swing, each ball's latest time between two passes.
  QStringList arrivals;
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const std::vector<double>& passes = arcs[i].Passes;
    if (swing && passes.size() >= 2) {
      arrivals << QString("%1 %2 s")
                      .arg(QString::fromStdString(BallName(i)))
                      .arg(passes.back() - passes[passes.size() - 2], 0, 'f', 2);
    } else if (!swing && arcs[i].Arrival) {
      arrivals << QString("%1 %2 s")
                      .arg(QString::fromStdString(BallName(i)))
                      .arg(*arcs[i].Arrival, 0, 'f', 2);
    }
  }
  if (!arrivals.isEmpty()) {
    arrivals.prepend(swing ? "half-period:" : "arrived:");
    const double lineHeight = QFontMetricsF(painter.font()).lineSpacing();
    // Above the floor; in a swing, which leaves the floor empty, under the lowest point's name.
    const double floor = InFrame(place, g, QPointF(0, g.Row(FloorY))).y();
    const double top = swing ? lowest.y() + 1.6 * text : floor - 5.2 * lineHeight;
    for (int i = 0; i < arrivals.size(); ++i)
      painter.drawText(QPointF(place.left() + text * 0.4, top + (i + 1) * lineHeight), arrivals[i]);
  }
  painter.restore();
}

QImage TLessonFrame::Chart(QSize size, const TLessonArcs& arcs, double chartTime) const {
  // One panel of the charts' own kind, its text at the frame's size: its axes, ticks and labels,
  // each ball's curve and a dot where it reached the lowest point.
  TChart chart(size, m_layout.Text);
  const TChartStyle& style = chart.Style();
  double highest = 0, lowest = 0;
  for (const TLessonArc& arc : arcs) {
    for (const TChartPoint& p : arc.Points) {
      highest = std::max(highest, p.Y);
      lowest = std::min(lowest, p.Y);
    }
  }
  const TRange values{lowest * 1.05, highest > 0 ? highest * 1.05 : 1};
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
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (!arcs[i].Arrival || *arcs[i].Arrival > chartTime) continue;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(ToQColor(BallColors[i]));
    painter.drawEllipse(panel.At(*arcs[i].Arrival, 0), 0.4 * style.Em, 0.4 * style.Em);
  }
  return chart.Finish();
}

}  // namespace cycloid
