// Tests of the main window on the off-screen platform: layout, ticks, restart and error boxes.
#include "unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

#include "track.h"

namespace cycloid {
namespace {

// Counts the window's paints that reach beyond the button, which paints itself.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(TForm1& form) : m_form(form) { form.installEventFilter(this); }
  int Count = 0;
  QRegion LastRegion;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QRect rect = static_cast<QPaintEvent*>(event)->rect();
      if (!m_form.Button1->geometry().contains(rect)) {
        ++Count;
        LastRegion = static_cast<QPaintEvent*>(event)->region();
      }
    }
    return false;
  }

 private:
  TForm1& m_form;
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  void ExpectAtStart() {
    const double starts[] = {0, 3.0, 5.2, 6.5};
    for (std::size_t i = 0; i < 4; ++i) {
      const TMass& m = form.Balls().Masses()[i];
      EXPECT_EQ(m.Y, starts[i]);
      EXPECT_EQ(m.X, TrackX(starts[i]));
      EXPECT_EQ(m.VY, 0);
      EXPECT_EQ(m.VX, 0);
      EXPECT_EQ(m.AY, 9.81);
    }
  }

  TForm1 form;
};

TEST_F(WindowTest, Layout) {
  // The stored place and size are the frame's, whatever frame the platform reports.
  EXPECT_EQ(form.frameGeometry(), QRect(133, 59, 781, 626));
  EXPECT_EQ(form.windowTitle(), "Form1");
  EXPECT_EQ(form.Button1->objectName(), "Button1");
  EXPECT_EQ(form.Button1->text(), "Neustart");
  EXPECT_EQ(form.Button1->geometry(), QRect(80, 528, 75, 25));
  EXPECT_EQ(form.Button1->font(), form.font());
  EXPECT_EQ(form.font().pointSize(), 8);
  EXPECT_EQ(form.nextInFocusChain(), form.Button1);  // first and only tab stop
  EXPECT_EQ(form.Timer1->interval(), 30);
  EXPECT_EQ(form.Timer1->timerType(), Qt::PreciseTimer);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_TRUE(form.DoubleBuffered);
  ASSERT_EQ(form.Balls().Masses().size(), 4u);
  ExpectAtStart();
}

TEST_F(WindowTest, NeustartRestoresTheStartAndPaintsNothing) {
  form.Timer1->stop();
  for (int i = 0; i < 40; ++i)
    form.Balls().Step(0.03);
  QApplication::processEvents();
  PaintCounter paints(form);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QApplication::processEvents();
  ExpectAtStart();
  EXPECT_EQ(paints.Count, 0);
}

TEST_F(WindowTest, ATickRepaintsAtOnce) {
  form.Timer1->stop();
  QApplication::processEvents();
  PaintCounter paints(form);
  const double y = form.Balls().Masses()[3].Y;
  QTest::qWait(5);
  form.Timer1Timer();  // no event loop in between: the paint must happen inside the handler
  EXPECT_EQ(paints.Count, 1);
  // All of the client area but the button, which draws itself.
  EXPECT_EQ(paints.LastRegion, QRegion(form.rect()) - form.Button1->geometry());
  EXPECT_GT(form.Balls().Masses()[3].Y, y);
}

TEST_F(WindowTest, TheTimerDrivesTheBalls) {
  QTest::qWait(300);
  EXPECT_GT(form.Balls().Masses()[0].Y, 0.1);
}

TEST_F(WindowTest, AnEscapingErrorShowsABoxAndTheProgramGoesOn) {
  // A ball sent towards infinity: its next step overflows.
  form.Balls().Masses()[2].VY = std::numeric_limits<double>::max();
  form.Balls().Masses()[2].AY = 1e308;

  bool boxSeen = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    boxSeen = true;
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_NE(box->text().indexOf("overflow"), -1) << box->text().toStdString();
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    form.Balls().Restart();
    box->button(QMessageBox::Ok)->click();
  });
  closer.start(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxSeen; }, 5000));
  closer.stop();

  // The timer kept firing: the balls run again.
  const double y = form.Balls().Masses()[0].Y;
  QTest::qWait(200);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_GT(form.Balls().Masses()[0].Y, y);
}

}  // namespace
}  // namespace cycloid
