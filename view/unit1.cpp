// The main window: start-up of the simulation, ticks, restart and painting.
#include "unit1.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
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
  Button1->setGeometry(ToQRect(Button1Place));
  HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
  VertScrollBar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {HorzScrollBar, VertScrollBar}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(20);
    connect(bar, &QScrollBar::valueChanged, this, &TForm1::Scrolled);
  }
  resize(StoredOuterSize);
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
  Geometry = DesignGeometry;
  m_balls.CreateBalls();
}

void TForm1::FormPaint() { PaintScene(Canvas, m_balls, Geometry); }

void TForm1::Timer1Timer() {
  if (m_balls.Tick()) Repaint();
}

void TForm1::Repaint() {
  // The paint handler draws the scene onto the canvas, which collects it; then only what
  // differs from the picture on the screen is painted, at once. The button is a control of its
  // own that the scene never shows through, and repainting it with the scene on every tick
  // would cost more than the scene itself.
  Canvas.BeginPaint();
  emit OnPaint();
  m_paintCollected = true;
  repaint(Damage().translated(-ScrollOffset()) - Button1->geometry());
  m_paintCollected = false;  // (not painted at all while the window is hidden)
  m_damagedWhole = false;
}

QRegion TForm1::Damage() const {
  if (m_damagedWhole) return rect();
  // The operations of this paint against those of the last one: where they differ.
  return Canvas.ChangedRegion();
}

void TForm1::Button1Click() {
  m_balls.Restart();
  // A paint the window system asks for before the next tick may show the new start in part.
  m_damagedWhole = true;
}

void TForm1::paintEvent(QPaintEvent* event) {
  // A tick's repaint has its scene collected already; a paint the window system asks for
  // (uncovered, restored) draws the scene now.
  if (!m_paintCollected) {
    Canvas.BeginPaint();
    emit OnPaint();
  }
  m_paintCollected = false;
  // The contents scrolled by the offset: the scene is drawn where the scroll bars put it.
  const QPoint offset = ScrollOffset();
  QPainter painter(this);
  painter.translate(-offset);
  Canvas.EndPaint(painter, size() + QSize(offset.x(), offset.y()), ToQColor(clBtnFace),
                  event->region().translated(offset));
}

QPoint TForm1::ScrollOffset() const {
  return {HorzScrollBar->isVisible() ? HorzScrollBar->value() : 0,
          VertScrollBar->isVisible() ? VertScrollBar->value() : 0};
}

void TForm1::UpdateScrollBars() {
  // The contents reach as far as the controls on them: the button's right and bottom edges.
  const QSize needed(Button1Place.Right, Button1Place.Bottom);
  const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool horizontal = width() < needed.width(), vertical = height() < needed.height();
  // Each bar takes room from the other direction.
  vertical = vertical || (horizontal && height() - thickness < needed.height());
  horizontal = horizontal || (vertical && width() - thickness < needed.width());
  const QSize shown(width() - (vertical ? thickness : 0), height() - (horizontal ? thickness : 0));
  HorzScrollBar->setGeometry(0, height() - thickness, shown.width(), thickness);
  VertScrollBar->setGeometry(width() - thickness, 0, thickness, shown.height());
  HorzScrollBar->setRange(0, std::max(0, needed.width() - shown.width()));
  VertScrollBar->setRange(0, std::max(0, needed.height() - shown.height()));
  HorzScrollBar->setPageStep(std::max(1, shown.width()));
  VertScrollBar->setPageStep(std::max(1, shown.height()));
  HorzScrollBar->setVisible(horizontal);
  VertScrollBar->setVisible(vertical);
  Scrolled();
}

void TForm1::Scrolled() {
  Button1->move(ToQRect(Button1Place).topLeft() - ScrollOffset());
  m_damagedWhole = true;
  update();
}

void TForm1::wheelEvent(QWheelEvent* event) {
  // The wheel scrolls the contents, as over any scrolled window; sideways with Shift.
  QScrollBar* bar = event->modifiers() & Qt::ShiftModifier || event->angleDelta().y() == 0
                        ? HorzScrollBar
                        : VertScrollBar;
  if (!bar->isVisible()) return QWidget::wheelEvent(event);
  const int delta =
      event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  bar->setValue(bar->value() - delta * bar->singleStep() / 120);  // a notch is 120
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_damagedWhole = true;
  FitOuterSize();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_damagedWhole = true;
  UpdateScrollBars();
}

bool TForm1::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::WindowStateChange:
    case QEvent::ScreenChangeInternal:
      m_damagedWhole = true;
      break;
    default:
      break;
  }
  return QWidget::event(event);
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
