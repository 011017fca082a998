// A lesson movie's frame painted from its figures.
#include "lessonframe.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

#include "chart.h"
#include "scene.h"

namespace cycloid {

namespace {

QRectF ToQRectF(const TFigureBox& box) { return {box.X, box.Y, box.Width, box.Height}; }

QColor ToQColor(const TFigureColour& colour) { return QColor(QString::fromStdString(colour)); }

}  // namespace

QSize LessonFrameSize() { return {MovieFrameWidth, MovieFrameHeight}; }

// Copies the boxes MovieLayout computed and finds the text boxes by name. A text whose name
// matches none of those below is passed over, and a box without its text stays null.
TLessonLayout LessonLayout(const TTraceOptions& options) {
  const TMovieFrame figures = MovieLayout(options);
  TLessonLayout layout;
  layout.Frame = LessonFrameSize();
  layout.Text = figures.Text;
  layout.Clock = figures.Clock;
  layout.Header = ToQRectF(figures.Header);
  // Left null when there is no footer, which is what Texts() tests before listing one.
  if (!figures.Footer.IsEmpty()) layout.Footer = ToQRectF(figures.Footer);
  for (const TFigureBox& box : figures.Scenes)
    layout.Scenes.push_back(ToQRectF(box));
  for (const TFigureBox& box : figures.Charts)
    layout.Charts.push_back(ToQRectF(box));
  // Sized before the texts are read, because the search below runs over the existing label rows.
  layout.Labels.resize(layout.Scenes.size());
  for (const TFigureText& text : figures.Texts) {
    const QRectF box = ToQRectF(text.Box);
    if (text.Name == "clock") layout.ClockBox = box;
    if (text.Name == "set-up") layout.SetUp = box;
    for (std::size_t row = 0; row < layout.Labels.size(); ++row) {
      // Names count from 1 while rows count from 0: row 0 is "scene 1". The whole name is
      // compared, so "scene 1 name" is not taken for "scene 10 name".
      const std::string scene = "scene " + std::to_string(row + 1);
      if (text.Name == scene + " name") layout.Labels[row].Name = box;
      if (text.Name == scene + " lowest point") layout.Labels[row].LowestLabel = box;
      if (text.Name == scene + " arrivals") layout.Labels[row].Arrivals = box;
    }
  }
  return layout;
}

// Builds the names by the same pattern LessonLayout matches, so the two must change together. The
// texts themselves stay empty, as a layout only knows boxes.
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

// Measures the lines at the wanted size, shrinks the font if they do not fit, then draws them one
// below the other. The painter's state is restored before returning.
QRectF PaintFigureText(QPainter& painter, const TFigureText& text) {
  const QStringList lines = QString::fromStdString(text.Text).split('\n');
  const QRectF box = ToQRectF(text.Box);
  // Turned upward, the box's height is the lines' length and its width their height.
  const double room = text.Upward ? box.height() : box.width();
  QFont font = SansSerif(text.Size, text.Bold);
  double widest = 0;
  for (const QString& line : lines)
    widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(line));
  // Its lines as high as the box, too.
  const double high = text.Upward ? box.width() : box.height();
  const double tall = static_cast<double>(lines.size()) * text.Size * MovieLineSpacing;
  const double fit = std::min({1.0, widest > 0 ? room / widest : 1.0, high / tall});
  const double size = text.Size * fit;
  if (fit < 1) font = SansSerif(size, text.Bold);
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  QRectF place = box;
  // With the origin at the box's centre and a quarter turn anticlockwise, the text is laid out in
  // a box with swapped sides: one 20 wide and 100 high becomes (-50, -10, 100, 20). The code below
  // then needs no case of its own for turned text.
  if (text.Upward) {
    painter.translate(box.center());
    painter.rotate(-90);
    place = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
  }
  const double line = size * MovieLineSpacing;
  const double block = line * static_cast<double>(lines.size());
  double top = text.Middle ? place.center().y() - block / 2 : place.top();
  const int across = text.Align == TFigureAlign::Left    ? Qt::AlignLeft
                     : text.Align == TFigureAlign::Right ? Qt::AlignRight
                                                         : Qt::AlignHCenter;
  QRectF taken;
  for (const QString& said : lines) {
    QRectF one;
    // drawText reports in `one` the rectangle the line really took, which is gathered for the
    // result.
    painter.drawText(QRectF(place.left(), top, place.width(), line), across | Qt::AlignVCenter,
                     said, &one);
    taken = taken.isNull() ? one : taken.united(one);
    top += line;
  }
  painter.restore();
  // For turned text the gathered rectangle is in the rotated coordinates and would mean nothing to
  // the caller, so the whole box is returned.
  if (text.Upward) return box;
  return taken.intersected(box);
}

// The scene image takes its size from m_geometry, which therefore has to stay declared before it
// in the class.
TLessonFrame::TLessonFrame(const TTraceOptions& options)
    : m_geometry(SceneGeometry(options.Scenario.Swing)),
      m_scene(ClientSize(m_geometry), QImage::Format_RGB32) {
  for (std::size_t i = 0; i < options.Tracks.size(); ++i)
    m_canvases.push_back(std::make_unique<TQtCanvas>());
}

// Paints in layers, each over the one before: background, scenes, rectangles, paths, marks, texts
// and the outline. Changing the order changes what covers what.
void TLessonFrame::Draw(QPainter& painter, const TMovieFrame& frame,
                        const std::vector<const TBallSet*>& sets) {
  // Emptied first, so that Texts() describes this frame alone.
  m_texts.clear();
  const QSize size(static_cast<int>(frame.Width), static_cast<int>(frame.Height));
  painter.fillRect(QRect(QPoint(0, 0), size), cycloid::ToQColor(clBtnFace));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Each track's scene as the window draws it, scaled into its place.
  for (std::size_t row = 0; row < frame.Scenes.size() && row < sets.size(); ++row) {
    {
      // The inner block ends this painter before m_scene is drawn into the frame and before the
      // next row opens another on it. All rows share the one image, so each scene must be placed
      // before the next is painted.
      QPainter scene(&m_scene);
      m_canvases.at(row)->BeginPaint();
      PaintScene(*m_canvases[row], *sets[row], m_geometry);
      m_canvases[row]->EndPaint(scene, ClientSize(m_geometry), cycloid::ToQColor(clBtnFace));
    }
    // Saving and restoring confines the smooth scaling hint to the scene's image.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ToQRectF(frame.Scenes[row]), m_scene);
    painter.restore();
  }
  for (const TFigureRect& rect : frame.Rects) {
    // Qt draws a pen of width 0 as a one-pixel line, so a rectangle without a border needs NoPen.
    painter.setPen(rect.Width > 0 ? QPen(Qt::black, rect.Width) : QPen(Qt::NoPen));
    painter.setBrush(rect.Fill.empty() ? QBrush(Qt::NoBrush) : QBrush(ToQColor(rect.Fill)));
    painter.drawRoundedRect(ToQRectF(rect.Box), rect.Radius, rect.Radius);
  }
  for (const TFigurePath& path : frame.Paths) {
    // Paths of up to 8 points are drawn below as one polyline with round joins; 9 or more count as
    // a curve.
    if (path.Points.size() > 8) {
      // A chart's curve, which may go up and down in every column: stroked as the charts stroke
      // theirs, a column's extremes in short pieces, on a panel whose units are the frame's
      // pixels.
      double left = path.Points[0].X, right = left, top = path.Points[0].Y, bottom = top;
      for (const TFigurePoint& p : path.Points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
      }
      // Widened by the stroke's width on each side, which also gives a flat curve a panel of some
      // height. The ranges equal the rectangle's own edges, so units and pixels coincide: a curve
      // from x 100 to 300 with width 2 gets 98 to 302 for both.
      const QRectF around = QRectF(QPointF(left, top), QPointF(right, bottom))
                                .adjusted(-path.Width, -path.Width, path.Width, path.Width);
      const TPanel pixels{
          around, {around.left(), around.right()}, {around.top(), around.bottom()}, true};
      DrawSeries(painter, pixels, path.Points, ToQColor(path.Colour), path.Width);
      continue;
    }
    QPolygonF line;
    for (const TFigurePoint& p : path.Points)
      line << QPointF(p.X, p.Y);
    painter.setPen(
        QPen(ToQColor(path.Colour), path.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
  }
  for (const TFigureMark& mark : frame.Marks)
    DrawMark(painter, QPointF(mark.At.X, mark.At.Y), mark.Mark, ToQColor(mark.Colour), mark.Size);
  for (const TFigureText& text : frame.Texts) {
    const QRectF taken = PaintFigureText(painter, text);
    // Every text whose name begins with "chart " is listed simply as "chart", so several entries
    // can share that name. The box is the part really taken, not the one reserved.
    m_texts.push_back({text.Name.starts_with("chart ") ? std::string("chart") : text.Name, taken,
                       QString::fromStdString(text.Text)});
  }
  // Drawn last and without a brush, so the line lies over everything else and leaves the inside
  // visible.
  if (frame.Outline) {
    painter.setPen(QPen(Qt::black, frame.Outline->Width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ToQRectF(frame.Outline->Box), frame.Outline->Radius,
                            frame.Outline->Radius);
  }
}

}  // namespace cycloid
