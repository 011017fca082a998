// The main window: the scene, the animation timer and the "Neustart" button.
#pragma once

#include <memory>

#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "ballset.h"
#include "geometry.h"
#include "qtcanvas.h"

class QPushButton;
class QScrollBar;

namespace Ui {
class TForm1;
}

namespace cycloid {

/// The window's stored place (its frame's top left corner on the screen) and outer size, frame
/// and caption included.
inline constexpr QPoint StoredPlace(133, 59);
inline constexpr QSize StoredOuterSize(DesignGeometry.ClientWidth, DesignGeometry.ClientHeight);
/// Milliseconds between two ticks of the animation.
inline constexpr int TimerInterval = 30;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  /// `clock` is what the ball set's ticks read: the wall clock, or a test's own.
  explicit TForm1(QWidget* parent = nullptr, TClock clock = Now);
  ~TForm1() override;

  QPushButton* Button1;  ///< "Neustart"
  /// Shown when the client area is smaller than its controls need; they scroll the client
  /// area's contents, the scene and the button together.
  QScrollBar* HorzScrollBar;
  QScrollBar* VertScrollBar;
  QTimer* Timer1;    ///< ticks every 30 ms from construction on
  TQtCanvas Canvas;  ///< what FormPaint draws on, valid during a paint
  bool DoubleBuffered = false;
  TSceneGeometry Geometry;  ///< the client area and the scene's pixel mapping, set by FormCreate

  /// The ball set the window shows and drives.
  TBallSet& Balls() { return m_balls; }

  void FormCreate();
  void FormPaint();
  void Timer1Timer();
  void Button1Click();

 signals:
  void OnCreate();
  void OnPaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FitOuterSize();
  /// Shows the scroll bars the client area needs and sets their ranges.
  void UpdateScrollBars();
  /// How far the contents are scrolled: the contents' point at the client area's top left.
  QPoint ScrollOffset() const;
  void Scrolled();
  /// Draws the scene and puts what changed on the screen at once.
  void Repaint();
  /// The part of the client area whose picture the collected paint changes.
  QRegion Damage() const;

  std::unique_ptr<Ui::TForm1> m_ui;
  TBallSet m_balls;
  bool m_outerSizeFitted = false;  ///< the window manager's frame has been taken off once
  bool m_paintCollected = false;   ///< a tick's scene is on the canvas, waiting to be painted
  /// Something besides the balls changed since the last tick's paint (the window was shown,
  /// resized, restarted, its palette or screen changed): the next tick repaints everything.
  bool m_damagedWhole = true;
};

/// The program's one main window.
extern TForm1* Form1;

}  // namespace cycloid
