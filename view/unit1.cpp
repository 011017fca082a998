// The main window: start-up of the simulation, ticks, restart and painting.
#include "unit1.h"

#include <QPainter>
#include <QWindow>

#include "application.h"
#include "scene.h"
#include "ui_unit1.h"

namespace cycloid {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent, TClock clock)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), m_balls(std::move(clock)) {
  m_ui->setupUi(this);
  Button1 = m_ui->Button1;
  move(StoredPlace);

  // The scene paints every pixel of the client area itself, starting with the window colour.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(clBtnFace));
  setPalette(colours);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(TimerInterval);

  connect(this, &TForm1::OnCreate, this, &TForm1::FormCreate);
  connect(this, &TForm1::OnPaint, this, &TForm1::FormPaint);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  // The timer runs from here on; its first tick comes once the event loop runs.
  Timer1->start();
  // An error escaping the create handler is shown like one escaping any other handler, and the
  // window goes on being made.
  try {
    emit OnCreate();
  } catch (...) {
    static_cast<TApplication*>(QCoreApplication::instance())->HandleException();
  }
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  DoubleBuffered = true;  // Qt composes every paint off-screen before it reaches the screen
  SetPixelMapping(40);
  m_balls.CreateBalls();
}

void TForm1::FormPaint() { PaintScene(Canvas, m_balls); }

void TForm1::Timer1Timer() {
  // The button is a control of its own that the scene never shows through; repainting it with
  // the scene on every tick would cost more than the scene itself.
  if (m_balls.Tick()) repaint(QRegion(rect()) - Button1->geometry());
}

void TForm1::Button1Click() { m_balls.Restart(); }

void TForm1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas.BeginPaint(painter, size(), ToQColor(clBtnFace));
  emit OnPaint();
  Canvas.EndPaint();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

void TForm1::FitOuterSize() {
  // The stored size includes the frame, which is known only once a window manager has framed
  // the window; without one the client area gets the whole size.
  if (m_outerSizeFitted || !windowHandle()) return;
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull()) return;
  m_outerSizeFitted = true;
  resize(StoredOuterSize.shrunkBy(frame));
  move(StoredPlace);
}

}  // namespace cycloid
