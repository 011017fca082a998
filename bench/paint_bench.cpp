// Cost of painting the scene: a first paint, a steady paint that reuses the track, a bare fill.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include "qtcanvas.h"
#include "scene.h"

namespace cycloid {
namespace {

// The balls moving as in a run, so that each paint differs from the previous one.
class MovingBalls {
 public:
  MovingBalls() { m_balls.CreateBalls(); }
  const TBallSet& Next() {
    if (++m_step == 300) {
      m_balls.Restart();
      m_step = 0;
    }
    m_balls.Step(0.03);
    return m_balls;
  }

 private:
  TBallSet m_balls{[] { return 0.0; }};
  int m_step = 0;
};

void Paint(TQtCanvas& canvas, QImage& image, const TBallSet& balls) {
  QPainter painter(&image);
  canvas.BeginPaint();
  PaintScene(canvas, balls);
  canvas.EndPaint(painter, ClientSize(), ToQColor(clBtnFace));
}

void BM_FirstPaint(benchmark::State& state) {
  QImage image(ClientSize(), QImage::Format_RGB32);
  MovingBalls balls;
  for (auto _ : state) {
    TQtCanvas canvas;
    Paint(canvas, image, balls.Next());
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// A canvas some paints into a run, its track picture kept.
struct TSteadyPaints {
  TSteadyPaints() {
    for (int i = 0; i < 3; ++i)
      Paint(canvas, image, balls.Next());
  }
  QImage image{ClientSize(), QImage::Format_RGB32};
  MovingBalls balls;
  TQtCanvas canvas;
};

void BM_SteadyPaint(benchmark::State& state) {
  TSteadyPaints paints;
  for (auto _ : state)
    Paint(paints.canvas, paints.image, paints.balls.Next());
}
BENCHMARK(BM_SteadyPaint)->Unit(benchmark::kMillisecond);

// The operations of one paint, collected but not drawn: what knowing a tick's damage costs.
void BM_SceneOperations(benchmark::State& state) {
  MovingBalls balls;
  TQtCanvas canvas;
  for (auto _ : state) {
    canvas.BeginPaint();
    PaintScene(canvas, balls.Next());
    benchmark::DoNotOptimize(canvas.Ops().data());
  }
}
BENCHMARK(BM_SceneOperations)->Unit(benchmark::kMillisecond);

// A tick's paint as the window makes it: the scene collected, the damage from its operations,
// then a paint clipped to it.
void BM_DamagedPaint(benchmark::State& state) {
  TSteadyPaints paints;
  for (auto _ : state) {
    paints.canvas.BeginPaint();
    PaintScene(paints.canvas, paints.balls.Next());
    const QRegion damage = paints.canvas.ChangedRegion();
    QPainter painter(&paints.image);
    painter.setClipRegion(damage);
    paints.canvas.EndPaint(painter, ClientSize(), ToQColor(clBtnFace), damage);
  }
}
BENCHMARK(BM_DamagedPaint)->Unit(benchmark::kMillisecond);

void BM_BareFill(benchmark::State& state) {
  QImage image(ClientSize(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), ToQColor(clBtnFace));
  }
}
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cycloid

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  cycloid::SettleVectorState();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
