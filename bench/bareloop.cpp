// A bare Qt frame loop for comparison: the program's window size and timer, a full repaint each
// tick, four moving discs, and nothing else.
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareLoop : public QWidget {
 public:
  BareLoop() {
    setWindowTitle("bare loop");
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(133, 59);
    resize(781, 626);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      ++m_tick;
      repaint();
    });
    m_timer.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0, 0, 128), Qt::red, QColor(0, 128, 0), Qt::yellow};
    for (int i = 0; i < 4; ++i) {
      const double phase = m_tick * 0.02 + i * 0.5;
      const QPointF centre(400 + 300 * std::cos(phase), 300 + 200 * std::sin(phase));
      painter.setPen(colours[i]);
      painter.setBrush(colours[i]);
      painter.drawEllipse(centre, 11.5, 11.5);
    }
  }

 private:
  QTimer m_timer;
  int m_tick = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  BareLoop loop;
  loop.show();
  return application.exec();
}
