// Tests of the main window on the off-screen platform: layout, ticks, restart and error boxes.
#include "unit1.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "qtcanvas.h"
#include "scene.h"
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

// Watches for the error box: checks it is one, notes its text, and closes it with OK after
// calling `onBox`.
class ErrorBoxCloser {
 public:
  explicit ErrorBoxCloser(std::function<void()> onBox = {}) {
    QObject::connect(&m_timer, &QTimer::timeout, [this, onBox] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      Text = box->text();
      if (onBox) onBox();
      box->button(QMessageBox::Ok)->click();
    });
    m_timer.start(20);
  }
  QString Text;  ///< of the last box seen

 private:
  QTimer m_timer;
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
  EXPECT_EQ(form.frameGeometry(), QRect(StoredPlace, StoredOuterSize));
  EXPECT_EQ(form.windowTitle(), "Form1");
  EXPECT_EQ(form.Button1->objectName(), "Button1");
  EXPECT_EQ(form.Button1->text(), "Neustart");
  EXPECT_EQ(form.Button1->geometry(), ToQRect(Button1Place));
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
  // Shown anew with the timer stopped, so that the next tick is the first since the window was
  // shown (on a busy machine the timer may tick while the window is first waited for).
  form.hide();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::processEvents();
  PaintCounter paints(form);
  const double y = form.Balls().Masses()[3].Y;
  QTest::qWait(5);
  form.Timer1Timer();  // no event loop in between: the paint must happen inside the handler
  EXPECT_EQ(paints.Count, 1);
  // The first tick after the window was shown repaints all of the client area but the button,
  // which draws itself; the next only where the balls were and are.
  EXPECT_EQ(paints.LastRegion, QRegion(form.rect()) - form.Button1->geometry());
  EXPECT_GT(form.Balls().Masses()[3].Y, y);
  const QPoint before(DesignGeometry.Column(form.Balls().Masses()[3].X),
                      DesignGeometry.Row(form.Balls().Masses()[3].Y));
  form.Balls().Masses()[3].X += 2;  // 80 pixels to the right
  form.Timer1Timer();
  EXPECT_EQ(paints.Count, 2);
  const QPoint after(DesignGeometry.Column(form.Balls().Masses()[3].X),
                     DesignGeometry.Row(form.Balls().Masses()[3].Y));
  EXPECT_TRUE(paints.LastRegion.contains(before));
  EXPECT_TRUE(paints.LastRegion.contains(after));
  EXPECT_FALSE(paints.LastRegion.contains(QPoint(700, 100)));  // far from every ball
  const QRect changed = paints.LastRegion.boundingRect();
  EXPECT_LT(changed.width() * changed.height(), 400 * 300);
}

TEST_F(WindowTest, TheTimerDrivesTheBalls) {
  QTest::qWait(300);
  EXPECT_GT(form.Balls().Masses()[0].Y, 0.1);
}

TEST_F(WindowTest, AnEscapingErrorShowsABoxAndTheProgramGoesOn) {
  // A ball sent towards infinity: its next step overflows.
  form.Balls().Masses()[2].VY = std::numeric_limits<double>::max();
  form.Balls().Masses()[2].AY = 1e308;

  ErrorBoxCloser closer([&] { form.Balls().Restart(); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.Text.isEmpty(); }, 5000));
  EXPECT_NE(closer.Text.indexOf("overflow"), -1) << closer.Text.toStdString();

  // The timer kept firing: the balls run again.
  const double y = form.Balls().Masses()[0].Y;
  QTest::qWait(200);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_GT(form.Balls().Masses()[0].Y, y);
}

// What the window shows, as the window system has it (not a fresh rendering, as grab() would
// make): the picture in the window's backing store.
QImage OnScreen(TForm1& form) {
  return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A tick repaints only what changed, and the window still shows, pixel for pixel, what a fresh
// paint of the whole scene would: over hundreds of ticks, with restarts in flight, a resize and
// a change of palette.
TEST(Damage, TheWindowShowsWhatAFreshPaintWould) {
  TDateTime time = 46371.5;
  TForm1 form(nullptr, [&] { return time; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Timer1->stop();
  QApplication::processEvents();
  PaintCounter paints(form);
  const QPalette original = QApplication::palette();
  int smallRepaints = 0;
  for (int tick = 0; tick < 320; ++tick) {
    if (tick == 40 || tick == 41 || tick == 230) form.Button1Click();
    if (tick == 90) QTest::mouseClick(form.Button1, Qt::LeftButton);
    if (tick == 120) form.resize(640, 480);
    if (tick == 140) form.resize(StoredOuterSize);
    if (tick == 180) {
      QPalette palette = original;
      palette.setColor(QPalette::Button, QColor(200, 215, 235));
      QApplication::setPalette(palette);
    }
    if (tick == 200) QApplication::setPalette(original);
    QApplication::processEvents();  // what the window system asks for comes in between ticks
    time += 30 / MSecsPerDay;
    const int paintsBefore = paints.Count;
    form.Timer1Timer();
    if (paints.Count > paintsBefore &&
        paints.LastRegion.boundingRect().width() * paints.LastRegion.boundingRect().height() <
            form.width() * form.height() / 4)
      ++smallRepaints;

    QImage shown = OnScreen(form);
    // A fresh paint of the whole scene, every operation drawn.
    TSceneGeometry client = form.Geometry;
    client.ClientWidth = form.width();
    client.ClientHeight = form.height();
    const QImage expected = RenderScene(form.Balls(), client);
    ASSERT_EQ(shown.size(), expected.size()) << "tick " << tick;
    // The button, and the scroll bars of a window smaller than its controls need, draw
    // themselves over the scene (unscrolled here).
    QPainter cover(&shown);
    for (const QWidget* control :
         {static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.HorzScrollBar),
          static_cast<QWidget*>(form.VertScrollBar)}) {
      if (control->isVisible()) cover.drawImage(control->geometry(), expected, control->geometry());
    }
    cover.end();
    ASSERT_EQ(shown, expected) << "tick " << tick;
  }
  QApplication::setPalette(original);
  // Most ticks repaint only the balls' neighbourhood.
  EXPECT_GT(smallRepaints, 250);
}

// A window smaller than its controls need shows scroll bars, which move the scene and the button
// together; at the stored size and larger there are none.
TEST(ScrollBars, ScrollTheSceneAndTheButtonTogether) {
  TForm1 form(nullptr, [] { return 46371.5; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Timer1->stop();
  const QRect button = form.Button1->geometry();
  EXPECT_FALSE(form.HorzScrollBar->isVisible());
  EXPECT_FALSE(form.VertScrollBar->isVisible());
  form.resize(120, 400);
  QApplication::processEvents();
  ASSERT_TRUE(form.HorzScrollBar->isVisible());
  ASSERT_TRUE(form.VertScrollBar->isVisible());
  // Scrolled to the far end, the button lies inside what the bars leave of the client area.
  form.HorzScrollBar->setValue(form.HorzScrollBar->maximum());
  form.VertScrollBar->setValue(form.VertScrollBar->maximum());
  QApplication::processEvents();
  const QPoint offset(form.HorzScrollBar->value(), form.VertScrollBar->value());
  EXPECT_EQ(form.Button1->geometry(), button.translated(-offset));
  const QRect visible(0, 0, form.VertScrollBar->x(), form.HorzScrollBar->y());
  EXPECT_TRUE(visible.contains(form.Button1->geometry())) << form.Button1->geometry().x();
  // The scene moved with it: the picture is the scene's shifted by the offset.
  const QImage shown = OnScreen(form);
  TSceneGeometry shifted = form.Geometry;
  shifted.OriginX -= offset.x();
  shifted.OriginY -= offset.y();
  shifted.ClientWidth = form.width();
  shifted.ClientHeight = form.height();
  const QImage expected = RenderScene(form.Balls(), shifted);
  const QRect scene = visible.intersected(QRect(QPoint(0, 0), QPoint(visible.right(), 100)));
  EXPECT_EQ(shown.copy(scene), expected.copy(scene));
  QSignalSpy clicks(form.Button1, &QPushButton::clicked);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  // Back at the stored size: no bars, nothing scrolled.
  form.resize(StoredOuterSize);
  QApplication::processEvents();
  EXPECT_FALSE(form.HorzScrollBar->isVisible());
  EXPECT_FALSE(form.VertScrollBar->isVisible());
  EXPECT_EQ(form.Button1->geometry(), button);
}

// After a pause of the program (a suspended machine, a stopped process) or with the clock set
// back, the next tick keeps every ball in the window, and the run ends with all four on the
// floor in their order.
TEST(Pause, NoBallLeavesTheWindow) {
  for (const double pause : {100.0, 3'000.0, 8'000.0, 45'000.0, 300'000.0, -8'000.0}) {
    SCOPED_TRACE(pause);
    TDateTime time = 46371.5;
    TForm1 form(nullptr, [&] { return time; });
    form.Timer1->stop();
    for (int tick = 0; tick < 450; ++tick) {
      time += (tick == 25 ? pause : 30) / MSecsPerDay;  // paused while the balls run down
      form.Timer1Timer();
      for (const TMass& m : form.Balls().Masses()) {
        ASSERT_TRUE(form.rect().contains(DesignGeometry.Column(m.X), DesignGeometry.Row(m.Y)))
            << "tick " << tick << ": a ball at " << m.X << ", " << m.Y;
      }
    }
    const auto masses = form.Balls().Masses();
    for (std::size_t i = 0; i < masses.size(); ++i) {
      EXPECT_EQ(masses[i].Y, FloorY) << "ball " << i;
      if (i > 0) {
        EXPECT_GT(masses[i].X, masses[i - 1].X) << "ball " << i;
      }
    }
  }
}

// The window tells the platform who it is: its icon and its desktop entry.
TEST_F(WindowTest, ShowsItsIconAndNamesItsDesktopEntry) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.cycloid.cycloid");
  EXPECT_FALSE(form.windowIcon().isNull());
  EXPECT_FALSE(form.windowIcon().pixmap(48, 48).isNull());
}

// The icon's artwork stays inside its rounded square at the sizes desktops show it.
TEST(Icon, ArtworkStaysInsideItsRoundedSquare) {
  const QIcon icon(":/icons/cycloid.svg");
  for (const int size : {16, 24, 48, 256}) {
    SCOPED_TRACE(size);
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    // The square: 2 to 62 of 64 with corners of radius 11, and the smoothing's pixel around it.
    const double scale = size / 64.0;
    QPainterPath square;
    square.addRoundedRect(QRectF(2, 2, 60, 60).adjusted(-0.75, -0.75, 0.75, 0.75), 11.75, 11.75);
    int inside = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QPointF centre((x + 0.5) / scale, (y + 0.5) / scale);
        const double grace = 1 / scale;  // one pixel of smoothing, in the icon's units
        const bool near =
            square.contains(centre) ||
            square.intersects(QRectF(centre - QPointF(grace, grace), QSizeF(2 * grace, 2 * grace)));
        if (!near) {
          EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ", " << y;
        }
        inside += qAlpha(image.pixel(x, y)) == 255;
      }
    }
    EXPECT_GT(inside, size * size / 2);  // the square itself is drawn
  }
}

// An error escaping the create handler at start-up shows the same box as later ones, and the
// window goes on.
TEST(StartUp, AnErrorInFormCreateShowsTheErrorBox) {
  ErrorBoxCloser closer;
  TForm1 form(nullptr, []() -> TDateTime { throw std::runtime_error("the clock is broken"); });
  EXPECT_EQ(closer.Text, "the clock is broken");
  EXPECT_TRUE(form.Timer1->isActive());
}

// The program answers --help and --version without a display, and refuses what it does not
// know, while Qt's own options go to Qt.
TEST(ProgramArguments, HelpVersionAndTheRest) {
  QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
  bare.remove("DISPLAY");
  bare.remove("WAYLAND_DISPLAY");
  bare.remove("QT_QPA_PLATFORM");
  const auto run = [&](const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(bare);
    process.start(CYCLOID_PROGRAM, arguments);
    EXPECT_TRUE(process.waitForFinished(20'000));
    return std::tuple{process.exitCode(), process.readAllStandardOutput().toStdString(),
                      process.readAllStandardError().toStdString()};
  };
  const auto [helpStatus, help, helpErr] = run({"--help"});
  EXPECT_EQ(helpStatus, 0);
  EXPECT_EQ(help.rfind("Usage: cycloid [OPTION]...", 0), 0u) << help;
  EXPECT_EQ(std::get<1>(run({"-h"})), help);
  const auto [versionStatus, version, versionErr] = run({"--version"});
  EXPECT_EQ(versionStatus, 0);
  EXPECT_EQ(version, "cycloid 1.0.0\n");
  for (const QStringList& unknown : {QStringList{"--frobnicate"}, QStringList{"stray"},
                                     QStringList{"-platform", "offscreen", "-x"}}) {
    SCOPED_TRACE(unknown.join(' ').toStdString());
    const auto [status, out, err] = run(unknown);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cycloid: unknown argument"), std::string::npos) << err;
  }
  // Bytes that are not text, and a C1 control that would start a terminal sequence, are shown
  // escaped.
  // From bash, which passes bytes as they are and redirects.
  const auto shell = [](const QString& command) {
    QProcess process;
    process.start("bash", {"-c", command.arg(CYCLOID_PROGRAM)});
    EXPECT_TRUE(process.waitForFinished(20'000));
    return std::pair{process.exitCode(), process.readAllStandardError().toStdString()};
  };
  EXPECT_EQ(shell("'%1' $'x\\xc2\\x9b31m'"),
            std::pair(2, std::string("cycloid: unknown argument 'x\\xC2\\x9B31m' (try "
                                     "'cycloid --help')\n")));

  // Without a display: one line saying which could not be opened, and a plain failure.
  struct NoDisplay {
    QStringList arguments;
    const char* names;
  };
  for (const NoDisplay& c : {NoDisplay{{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                             NoDisplay{{"-display", ":999"}, "the display ':999'"},
                             NoDisplay{{"-platform", "bogus"}, "the platform 'bogus'"}}) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const auto [status, out, err] = run(c.arguments);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("cycloid: cannot open ", 0), 0u) << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << err;
  }
  EXPECT_EQ(shell("'%1' --help > /dev/full"),
            std::pair(1, std::string("cycloid: write error on standard output: No space left "
                                     "on device\n")));

  // Qt's own platform option still works: the window runs off-screen until it is stopped.
  QProcess offscreen;
  offscreen.setProcessEnvironment(bare);
  offscreen.start(CYCLOID_PROGRAM, {"-platform", "offscreen", "-reverse"});
  ASSERT_TRUE(offscreen.waitForStarted());
  EXPECT_FALSE(offscreen.waitForFinished(1500)) << offscreen.readAllStandardError().toStdString();
  offscreen.kill();
  offscreen.waitForFinished();
}

}  // namespace
}  // namespace cycloid
