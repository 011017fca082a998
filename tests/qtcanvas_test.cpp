// Tests of the Qt canvas on rendered pictures: where things land, and that reuse changes nothing.
#include "qtcanvas.h"

#include <gtest/gtest.h>

#include "scene.h"

namespace cycloid {
namespace {

QRgb Rgb(TColor color) { return ToQColor(color).rgb(); }

class RenderedScene : public testing::Test {
 protected:
  void SetUp() override { balls.CreateBalls(); }

  TBallSet balls{[] { return 0.0; }};
};

// A disc of diameter 24 centred between pixels: it covers cx - 12 to cx + 11.
void ExpectDisc(const QImage& image, int cx, int cy, TColor color) {
  const QRgb rgb = Rgb(color);
  EXPECT_EQ(image.pixel(cx, cy), rgb);
  EXPECT_EQ(image.pixel(cx - 1, cy - 1), rgb);
  EXPECT_EQ(image.pixel(cx - 11, cy), rgb);
  EXPECT_EQ(image.pixel(cx + 10, cy - 1), rgb);
  EXPECT_EQ(image.pixel(cx, cy + 10), rgb);
  EXPECT_NE(image.pixel(cx - 14, cy), rgb);
  EXPECT_NE(image.pixel(cx + 13, cy), rgb);
  EXPECT_NE(image.pixel(cx, cy + 13), rgb);
}

TEST_F(RenderedScene, BallsAfterARestart) {
  const QImage image = RenderScene(balls);
  ASSERT_EQ(image.size(), ClientSize());
  ExpectDisc(image, 80, 80, clNavy);
  ExpectDisc(image, 141, 200, clRed);
  ExpectDisc(image, 249, 288, clGreen);
  ExpectDisc(image, 372, 340, clYellow);
  // Nothing but the window colour far from the track.
  EXPECT_EQ(image.pixel(700, 100), Rgb(clBtnFace));
  EXPECT_EQ(image.pixel(0, 625), Rgb(clBtnFace));
}

TEST_F(RenderedScene, BallsAtRestOnTheFloor) {
  for (int i = 0; i < 300; ++i)
    balls.Step(0.03);
  const QImage image = RenderScene(balls);
  for (const TMass& m : balls.Masses()) {
    SCOPED_TRACE(m.Color);
    ASSERT_EQ(m.Y, 12.5);
    ExpectDisc(image, DesignGeometry.Column(m.X), 580, m.Color);
  }
}

TEST_F(RenderedScene, GrooveWithADarkRimOnItsLowerLeft) {
  const QImage image = RenderScene(balls);
  const QRgb black = Rgb(clBlack), face = Rgb(clBtnFace);
  // Where the track runs at 45 degrees (depth 3.5) its centre is at column 160, row 219.
  EXPECT_EQ(image.pixel(160, 219), face);
  EXPECT_EQ(image.pixel(160 - 10, 219 + 11), black);  // 15 pixels out to the lower left
  EXPECT_EQ(image.pixel(160 + 10, 219 - 10), face);   // the same distance to the upper right
  // Where it runs nearly vertically, below the cusp: a 4-pixel rim on the left.
  EXPECT_EQ(image.pixel(82, 100), face);
  EXPECT_EQ(image.pixel(67, 100), black);
  EXPECT_EQ(image.pixel(63, 100), face);
  // The dark cap below and left of the lower end.
  EXPECT_EQ(image.pixel(499, 359 + 14), black);
  EXPECT_EQ(image.pixel(499, 359), face);
}

TEST_F(RenderedScene, LaterBallsCoverEarlierOnes) {
  auto masses = balls.Masses();
  for (std::size_t i = 0; i < 4; ++i) {
    masses[i].Y = 10;
    masses[i].X = 10 + 0.2 * static_cast<double>(i);  // 8 pixels apart
  }
  const QImage image = RenderScene(balls);
  // Each ball's right edge shows the next ball's colour where they overlap.
  EXPECT_EQ(image.pixel(480 + 2, 480), Rgb(clRed));
  EXPECT_EQ(image.pixel(488 + 2, 480), Rgb(clGreen));
  EXPECT_EQ(image.pixel(496 + 2, 480), Rgb(clYellow));
  EXPECT_EQ(image.pixel(496 + 11, 480), Rgb(clYellow));
  EXPECT_EQ(image.pixel(480 - 11, 480), Rgb(clNavy));
}

// Paints a sequence of frames with one canvas that keeps its picture and with a fresh canvas
// each time, and compares every pixel.
TEST_F(RenderedScene, ReuseIsPixelIdenticalToAFreshPaint) {
  for (const qreal ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    TBallSet run([] { return 0.0; });
    run.CreateBalls();
    TQtCanvas kept;
    std::size_t reused = 0;
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 12) run.Restart();
      // The track itself changes for a few frames.
      const TSceneGeometry geometry =
          frame >= 20 && frame < 23 ? TSceneGeometry::WithScale(30) : DesignGeometry;
      QImage image(ClientSize() * ratio, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      QPainter painter(&image);
      kept.BeginPaint();
      PaintScene(kept, run, geometry);
      kept.EndPaint(painter, ClientSize(), ToQColor(clBtnFace));
      painter.end();
      ASSERT_EQ(image, RenderScene(run, geometry, ratio)) << "frame " << frame;
      reused = std::max(reused, kept.ReusedOperations());
      for (int step = 0; step < 5; ++step)
        run.Step(0.03);
    }
    EXPECT_EQ(reused, 1438u);  // both track passes, each less its MoveTo
  }
}

// The kept picture follows the track, not the window: a huge window keeps no huge picture.
TEST_F(RenderedScene, TheKeptPictureCoversOnlyTheTrack) {
  const QSize huge(4000, 3000);
  QImage image(huge, QImage::Format_RGB32);
  TQtCanvas kept;
  for (int frame = 0; frame < 2; ++frame) {
    QPainter painter(&image);
    kept.BeginPaint();
    PaintScene(kept, balls);
    kept.EndPaint(painter, huge, ToQColor(clBtnFace));
    balls.Step(0.03);
  }
  ASSERT_GE(kept.ReusedOperations(), 1438u);  // the track, and a ball that has not moved yet
  // The groove spans columns 56 to 523 and rows 43 to 387, its wide pen included.
  EXPECT_LE(kept.KeptPictureSize().width(), 480);
  EXPECT_LE(kept.KeptPictureSize().height(), 360);
}

}  // namespace
}  // namespace cycloid
