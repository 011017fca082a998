// A bare Qt frame loop for comparison: the program's window size and timer, four moving discs,
// and nothing else. It repaints the whole window each tick, or with --damage only the rectangles
// its discs left and entered (the least a loop like the program's can repaint).
#include <cmath>
#include <cstring>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "geometry.h"

namespace {

class BareLoop : public QWidget {
 public:
  explicit BareLoop(bool damageOnly) : m_damageOnly(damageOnly) {
    setWindowTitle(damageOnly ? "bare loop, damage only" : "bare loop");
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(133, 59);
    resize(cycloid::DesignGeometry.ClientWidth, cycloid::DesignGeometry.ClientHeight);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      QRegion damage;
      for (int i = 0; i < 4; ++i)
        damage += Disc(i);
      ++m_tick;
      for (int i = 0; i < 4; ++i)
        damage += Disc(i);
      if (m_damageOnly) {
        repaint(damage);
      } else {
        repaint();
      }
    });
    m_timer.start();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0, 0, 128), Qt::red, QColor(0, 128, 0), Qt::yellow};
    for (int i = 0; i < 4; ++i) {
      painter.setPen(colours[i]);
      painter.setBrush(colours[i]);
      painter.drawEllipse(Centre(i), 11.5, 11.5);
    }
  }

 private:
  QPointF Centre(int i) const {
    const double phase = m_tick * 0.02 + i * 0.5;
    return {400 + 300 * std::cos(phase), 300 + 200 * std::sin(phase)};
  }
  // The pixels a disc covers, with the smoothing's fringe.
  QRect Disc(int i) const {
    const QPointF c = Centre(i);
    return QRect(static_cast<int>(c.x()) - 14, static_cast<int>(c.y()) - 14, 29, 29);
  }

  bool m_damageOnly;
  QTimer m_timer;
  int m_tick = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  BareLoop loop(argc > 1 && std::strcmp(argv[1], "--damage") == 0);
  loop.show();
  return application.exec();
}
