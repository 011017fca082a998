// Tests of what the scene asks the canvas to draw, and in which order.
#include "scene.h"

#include <gtest/gtest.h>

#include "recordingcanvas.h"

namespace cycloid {
namespace {

using TKind = TRecordingCanvas::TKind;

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// GoogleTest finds this overload through argument-dependent lookup, so a failed comparison prints
// the coordinates instead of the struct's raw bytes.
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

// The scene right after a restart, split into its two track passes and its balls.
class SceneTest : public testing::Test {
 protected:
  // Each track pass is one MoveTo followed by LineTos. The first op of a pass is taken
  // unconditionally, because a MoveTo would fail the loop's own test; the MoveTo that ends the
  // shadow then opens the groove.
  void SetUp() override {
    balls.CreateBalls();
    PaintScene(canvas, balls);
    auto it = canvas.Ops.begin();
    for (auto* pass : {&shadow, &groove}) {
      do
        pass->push_back(*it++);
      while (it != canvas.Ops.end() && it->Kind == TKind::LineTo);
    }
    // Whatever follows the two passes lands here, so a stray op after the groove breaks the count
    // in BallsAfterARestart.
    discs.assign(it, canvas.Ops.end());
  }

  static Point At(const TRecordingCanvas::TOp& op) { return {op.X1, op.Y1}; }

  // The callable gives 0.0 at each call, so nothing drawn from it varies between runs.
  TBallSet balls{[] { return 0.0; }};
  TRecordingCanvas canvas;
  std::vector<TRecordingCanvas::TOp> shadow, groove, discs;
};

TEST_F(SceneTest, ShadowPass) {
  // Fatal on purpose: the fixed indices below, up to 709, need this many ops.
  ASSERT_EQ(shadow.size(), 710u);
  EXPECT_EQ(shadow[0].Kind, TKind::MoveTo);
  EXPECT_EQ(At(shadow[0]), (Point{76, 79}));
  EXPECT_EQ(At(shadow[1]), (Point{76, 79}));
  EXPECT_EQ(At(shadow[2]), (Point{76, 80}));
  // Ten ops cover the 4 pixels from 79 to 83, or 0.4 each, so 82.6, 83 and 83.4 share a pixel.
  for (int i = 9; i <= 11; ++i)
    EXPECT_EQ(At(shadow[i]), (Point{76, 83})) << i;
  // The shadow is the groove moved 4 left and 4 down, starting 20 ops later: groove[728] at (490,
  // 358) becomes (486, 362) here.
  EXPECT_EQ(At(shadow[708]), (Point{486, 362}));
  EXPECT_EQ(At(shadow[709]), (Point{495, 363}));
  for (const auto& op : shadow) {
    ASSERT_EQ(op.Pen.Color, clBlack);
    ASSERT_EQ(op.Pen.Width, 24);
  }
}

TEST_F(SceneTest, GroovePass) {
  ASSERT_EQ(groove.size(), 730u);
  EXPECT_EQ(groove[0].Kind, TKind::MoveTo);
  EXPECT_EQ(At(groove[0]), (Point{80, 67}));
  EXPECT_EQ(At(groove[1]), (Point{80, 67}));
  EXPECT_EQ(At(groove[2]), (Point{80, 68}));
  EXPECT_EQ(At(groove[30]), (Point{80, 79}));  // depth 0, the cusp
  EXPECT_EQ(At(groove[728]), (Point{490, 358}));
  EXPECT_EQ(At(groove[729]), (Point{499, 359}));
  for (const auto& op : groove) {
    ASSERT_EQ(op.Pen.Color, clBtnFace);
    ASSERT_EQ(op.Pen.Width, 24);
  }
}

TEST_F(SceneTest, BallsAfterARestart) {
  // Each box is 24 pixels across, centred on its ball: the second is centred on (141, 200), which
  // at 40 pixels a unit from 80 is depth 3.
  const int rects[4][4] = {
      {68, 68, 92, 92}, {129, 188, 153, 212}, {237, 276, 261, 300}, {360, 328, 384, 352}};
  const TColor colors[] = {clNavy, clRed, clGreen, clYellow};
  ASSERT_EQ(discs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& op = discs[i];
    EXPECT_EQ(op.Kind, TKind::Ellipse);
    EXPECT_EQ((std::array{op.X1, op.Y1, op.X2, op.Y2}),
              (std::array{rects[i][0], rects[i][1], rects[i][2], rects[i][3]}));
    EXPECT_EQ(op.Pen.Color, colors[i]);
    EXPECT_EQ(op.Pen.Width, 1);
    EXPECT_EQ(op.Brush.Color, colors[i]);
    EXPECT_EQ(op.Brush.Style, TBrushStyle::bsSolid);
  }
}

TEST(BallDrawing, PixelPositions) {
  struct Case {
    const char* name;
    // The mass's vertical coordinate comes first here, while the expected centre is horizontal
    // first.
    double y, x;
    int cx, cy;
  };
  // A pixel is 80 plus 40 times the coordinate, so 12.5 gives 580. Positions outside the floor and
  // wall are not clamped. The sixteenths are exact in binary, which makes 2.5 and 7.5 true ties.
  const Case cases[] = {
      {"resting on the floor", 12.5, 5, 280, 580},
      {"at the wall", 10, 17, 760, 480},
      {"below the floor and right of the wall", 12.6, 17.1, 764, 584},
      {"halves round to even", 0.0625, 0.1875, 88, 82},  // 2.5 -> 2, 7.5 -> 8
      {"negative halves too", -0.0625, -0.1875, 72, 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMass mass;
    mass.Y = c.y;
    mass.X = c.x;
    mass.Color = clGreen;
    TRecordingCanvas canvas;
    Draw(mass, canvas);
    ASSERT_EQ(canvas.Ops.size(), 1u);
    const auto& op = canvas.Ops[0];
    EXPECT_EQ((std::array{op.X1, op.Y1, op.X2, op.Y2}),
              (std::array{c.cx - 12, c.cy - 12, c.cx + 12, c.cy + 12}));
  }
}

}  // namespace
}  // namespace cycloid
