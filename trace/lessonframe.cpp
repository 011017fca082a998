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

TLessonLayout LessonLayout(const TTraceOptions& options) {
  TLessonLayout layout;
  const std::size_t rows = options.Tracks.size();
  const bool swing = options.Scenario.Swing;
  const TSceneGeometry& g = SceneGeometry(swing);
  const double width = LessonFrame.width(), height = LessonFrame.height();
  layout.Frame = LessonFrame;
  layout.Text = std::ceil(height * MovieTextShare);
  layout.Clock = std::ceil(height * MovieClockShare);
  const double text = layout.Text, margin = text * 0.6;
  layout.Header = QRectF(0, 0, width, std::ceil(height * 0.1));
  // The clock as wide as the run's last moment takes, the set-up in the rest of the header.
  const double total = static_cast<double>(options.Steps) * options.Dt;
  const QFontMetricsF clock(SansSerif(layout.Clock, true));
  const double clockWidth =
      std::max(clock.horizontalAdvance("t = 00.00 s"),
               clock.horizontalAdvance(QString("t = %1 s").arg(total, 0, 'f', 2)));
  layout.ClockBox = QRectF(margin, 0, clockWidth, layout.Header.height());
  layout.SetUp = QRectF(QPointF(layout.ClockBox.right() + 2 * margin, 0),
                        QPointF(width - margin, layout.Header.bottom()));

  const double aspect = static_cast<double>(g.ClientWidth) / g.ClientHeight;
  if (rows <= 1) {
    // The scene as high as the frame leaves, its chart beside it.
    const double top = layout.Header.bottom(), sceneHeight = height - top;
    layout.Scenes.emplace_back(0, top, sceneHeight * aspect, sceneHeight);
    layout.Charts.emplace_back(QPointF(sceneHeight * aspect, top), QPointF(width, height));
  } else {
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
  }

  // Each scene's labels, in the frame's text size, where the scene leaves room for them.
  const QFontMetricsF body(SansSerif(text)), bold(SansSerif(text * 1.2, true));
  double listWidth = body.horizontalAdvance(swing ? "half-period:" : "arrived:");
  for (std::size_t i = 0; i < 4; ++i) {
    listWidth =
        std::max(listWidth, body.horizontalAdvance(QString("%1 %2 s")
                                                       .arg(QString::fromStdString(BallName(i)))
                                                       .arg(std::max(total, 10.0), 0, 'f', 2)));
  }
  const double listHeight = 4 * body.lineSpacing() + body.height();
  for (std::size_t row = 0; row < layout.Scenes.size() && row < rows; ++row) {
    const QRectF place = layout.Scenes[row];
    const TTrack& track = options.Tracks[row];
    TSceneLabels labels;
    labels.Lowest = InFrame(
        place, g, QPointF(g.Column(track.X(std::nextafter(LowestDepth, 0))), g.Row(LowestDepth)));
    // Left of the arrow up to the lowest point, away from the balls that fly off to the right.
    const double lowestWidth = body.horizontalAdvance("lowest point");
    labels.LowestLabel = QRectF(labels.Lowest.x() - 0.3 * text - lowestWidth,
                                labels.Lowest.y() + text / 3, lowestWidth, body.height());
    const double nameWidth = bold.horizontalAdvance(track.Name());
    const double scale = place.width() / g.ClientWidth;
    if (swing) {
      // A swing's arch rises at both sides: its name over the middle, and under the lowest
      // point, which the balls leave empty, the half-periods.
      labels.Name = QRectF(labels.Lowest.x() - nameWidth / 2, place.top() + 0.15 * text, nameWidth,
                           bold.height());
      const double top = labels.LowestLabel.bottom() + 0.2 * text;
      labels.Arrivals =
          QRectF(place.left() + 0.4 * text, top, std::min(listWidth, place.width() - 0.8 * text),
                 std::min(listHeight, place.bottom() - top));
    } else {
      // The name right of the track's start; the arrivals in the empty top right, inside the
      // wall and clear of the name, above the lowest point.
      const QPointF start = InFrame(place, g, QPointF(g.Column(0), g.Row(0)));
      labels.Name = QRectF(start.x() + BallRadius * g.Scale * scale + 0.5 * text,
                           place.top() + 0.15 * text, nameWidth, bold.height());
      const double right = InFrame(place, g, QPointF(WallColumn(g), 0)).x() - 0.5 * text;
      const double left = std::max(right - listWidth, labels.Name.right() + 0.5 * text);
      const double top = place.top() + 0.3 * text;
      labels.Arrivals =
          QRectF(QPointF(left, top),
                 QPointF(right, std::min(top + listHeight, labels.Lowest.y() - 0.5 * text)));
    }
    layout.Labels.push_back(labels);
  }
  return layout;
}

std::vector<TLessonText> TLessonLayout::Texts() const {
  std::vector<TLessonText> texts{{"clock", ClockBox, {}}, {"set-up", SetUp, {}}};
  for (std::size_t row = 0; row < Labels.size(); ++row) {
    const std::string scene = "scene " + std::to_string(row + 1);
    texts.push_back({scene + " name", Labels[row].Name, {}});
    texts.push_back({scene + " lowest point", Labels[row].LowestLabel, {}});
    texts.push_back({scene + " arrivals", Labels[row].Arrivals, {}});
  }
  if (!Footer.isEmpty()) texts.push_back({"footer", Footer, {}});
  return texts;
}

TLessonFrame::TLessonFrame(const TTraceOptions& options)
    : m_options(options),
      m_geometry(SceneGeometry(options.Scenario.Swing)),
      m_layout(LessonLayout(options)),
      m_fastest(options.Scenario.Swing ? std::nullopt : FastestPath(options)),
      m_scene(ClientSize(m_geometry), QImage::Format_RGB32) {
  for (std::size_t i = 0; i < m_layout.Scenes.size(); ++i)
    m_canvases.push_back(std::make_unique<TQtCanvas>());
}

void TLessonFrame::Put(QPainter& painter, const std::string& name, const QRectF& box, int flags,
                       const QString& text) {
  // Drawn inside the box (clipped to it, were it ever too long), and noted as what it takes.
  QRectF taken;
  painter.drawText(box, flags, text, &taken);
  m_texts.push_back({name, taken.intersected(box), text});
}

std::optional<TFastestPath> TLessonFrame::RaceFromTheTop(
    const std::vector<const TBallSet*>& sets, const std::vector<TLessonArcs>& arcs) const {
  if (!m_fastest || m_layout.Footer.isEmpty()) return std::nullopt;
  const auto& starts = m_options.Scenario.Starts;
  const auto top = std::find(starts.begin(), starts.end(), m_fastest->Depth);
  if (top == starts.end()) return std::nullopt;
  const auto ball = static_cast<std::size_t>(top - starts.begin());
  TFastestPath race{m_fastest->Depth, {}};
  for (std::size_t row = 0; row < sets.size() && row < arcs.size(); ++row) {
    const std::optional<double>& arrival = arcs[row][ball].Arrival;
    if (!arrival) return std::nullopt;
    race.Times.emplace_back(sets[row]->Scenario().Track, *arrival);
  }
  std::stable_sort(race.Times.begin(), race.Times.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return race;
}

void TLessonFrame::Draw(QPainter& painter, QSize size, const std::vector<const TBallSet*>& sets,
                        const std::vector<TLessonArcs>& arcs, double chartTime, double time) {
  const TLessonLayout& layout = m_layout;
  m_texts.clear();
  m_chartPoints = 0;
  painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(clBtnFace));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The clock, large enough for the back of a classroom; beside it the set-up and the speed.
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(layout.Clock, true));
  Put(painter, "clock", layout.ClockBox, Qt::AlignLeft | Qt::AlignVCenter,
      QString("t = %1 s").arg(time, 0, 'f', 2));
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
  Put(painter, "set-up", layout.SetUp, Qt::AlignRight | Qt::AlignVCenter,
      released + '\n' + physics);

  for (std::size_t row = 0; row < layout.Scenes.size() && row < sets.size(); ++row) {
    DrawScene(painter, *sets[row], row, arcs.at(row));
    const QRect chart = layout.Charts[row].toAlignedRect().intersected(QRect(QPoint(0, 0), size));
    painter.drawImage(chart.topLeft(), Chart(chart, arcs.at(row), chartTime));
  }

  // In a race from the top, once every ball from there is down: which path was fastest, with
  // the arrivals the scenes list, so that the foot and the columns read the same figures.
  if (const std::optional<TFastestPath> race = RaceFromTheTop(sets, arcs)) {
    painter.setPen(Qt::black);
    painter.setFont(SansSerif(layout.Text, true));
    Put(painter, "footer", layout.Footer.adjusted(layout.Text * 0.6, 0, -layout.Text * 0.6, 0),
        Qt::AlignCenter | Qt::TextWordWrap,
        QString::fromStdString(FastestPathText(*race, EnglishWords, 2)));
  }
}

void TLessonFrame::Note(QPainter& painter, std::size_t row, const TLessonArcs& arcs) {
  // The last of the cycloid's arrivals, which its scene lists; the column outlined, and across
  // the foot in words.
  std::optional<double> last;
  for (const TLessonArc& arc : arcs)
    if (arc.Arrival) last = std::max(last.value_or(*arc.Arrival), *arc.Arrival);
  if (!last) return;
  const TLessonLayout& layout = m_layout;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF column = layout.Scenes.at(row).united(layout.Charts.at(row)).adjusted(3, 3, -3, -3);
  painter.setPen(QPen(Qt::black, 6));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(column, 8, 8);
  painter.fillRect(layout.Footer, ToQColor(clBtnFace));
  std::erase_if(m_texts, [](const TLessonText& text) { return text.Name == "footer"; });
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(std::ceil(layout.Frame.height() * 0.04), true));
  Put(painter, "footer", layout.Footer, Qt::AlignCenter,
      QString("The cycloid's balls arrive together: t = %1 s").arg(*last, 0, 'f', 2));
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
  const TSceneLabels& labels = m_layout.Labels.at(row);
  const std::string name = "scene " + std::to_string(row + 1);
  const double text = m_layout.Text;
  painter.setPen(QPen(Qt::black, 3));
  // An arrow up to the lowest point, and its name.
  const QPointF lowest = labels.Lowest;
  const double unit = text / 3;
  painter.drawLine(lowest + QPointF(0, unit), lowest + QPointF(0, 3 * unit));
  painter.drawLine(lowest + QPointF(-unit * 0.6, unit * 1.6), lowest + QPointF(0, unit));
  painter.drawLine(lowest + QPointF(unit * 0.6, unit * 1.6), lowest + QPointF(0, unit));
  painter.setFont(SansSerif(text));
  Put(painter, name + " lowest point", labels.LowestLabel, Qt::AlignRight | Qt::AlignTop,
      "lowest point");
  painter.setFont(SansSerif(text * 1.2, true));
  Put(painter, name + " name", labels.Name, Qt::AlignLeft | Qt::AlignTop,
      balls.Scenario().Track.Name());
  // Each arrival; in a swing, each ball's latest time between two passes.
  QStringList arrivals;
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (swing && arcs[i].HalfPeriod) {
      arrivals << QString("%1 %2 s")
                      .arg(QString::fromStdString(BallName(i)))
                      .arg(*arcs[i].HalfPeriod, 0, 'f', 2);
    } else if (!swing && arcs[i].Arrival) {
      arrivals << QString("%1 %2 s")
                      .arg(QString::fromStdString(BallName(i)))
                      .arg(*arcs[i].Arrival, 0, 'f', 2);
    }
  }
  if (!arrivals.isEmpty()) {
    arrivals.prepend(swing ? "half-period:" : "arrived:");
    painter.setFont(SansSerif(text));
    Put(painter, name + " arrivals", labels.Arrivals, Qt::AlignLeft | Qt::AlignTop,
        arrivals.join('\n'));
  }
  painter.restore();
}

QImage TLessonFrame::Chart(const QRect& place, const TLessonArcs& arcs, double chartTime) {
  // One panel of the charts' own kind, its text at the frame's size: its axes, ticks and labels,
  // each ball's curve and a dot where it reached the lowest point.
  TChart chart(place.size(), m_layout.Text);
  const TChartStyle& style = chart.Style();
  double highest = 0, lowest = 0;
  for (const TLessonArc& arc : arcs) {
    for (const TChartPoint& p : arc.Points.Points()) {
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
    for (const TChartPoint& p : arcs[i].Points.Points())
      if (p.X <= chartTime) shown.push_back(p);
    // A curve once it is one: the first point's dot, at the panel's edge, would cover the
    // value axis's labels.
    if (shown.size() < 2) continue;
    m_chartPoints += shown.size();
    // Yellow on white needs an outline.
    if (BallColors[i] == clYellow)
      DrawSeries(painter, panel, shown, Qt::black, style.LineWidth * 2);
    DrawSeries(painter, panel, shown, ToQColor(BallColors[i]), style.LineWidth * 1.4);
    DrawMarks(painter, panel, shown, BallMarks[i], ToQColor(BallColors[i]), 0.6 * style.Em,
              ChartMarkCount, MarkPhase(i));
  }
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    if (!arcs[i].Arrival || *arcs[i].Arrival > chartTime) continue;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(ToQColor(BallColors[i]));
    painter.drawEllipse(panel.At(*arcs[i].Arrival, 0), 0.4 * style.Em, 0.4 * style.Em);
  }
  for (const TChartText& text : chart.Texts())
    m_texts.push_back({"chart", text.Box.translated(place.topLeft()), text.Text});
  return chart.Finish();
}

}  // namespace cycloid
