// Cost of painting the scene: a first paint, a steady paint that reuses the track, a bare fill.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "qtcanvas.h"
#include "scene.h"

namespace cycloid {
namespace {

const QSize ClientSize(781, 626);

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
  canvas.BeginPaint(painter, ClientSize, ToQColor(clBtnFace));
  PaintScene(canvas, balls);
  canvas.EndPaint();
}

void BM_FirstPaint(benchmark::State& state) {
  QImage image(ClientSize, QImage::Format_RGB32);
  MovingBalls balls;
  for (auto _ : state) {
    TQtCanvas canvas;
    Paint(canvas, image, balls.Next());
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

void BM_SteadyPaint(benchmark::State& state) {
  QImage image(ClientSize, QImage::Format_RGB32);
  MovingBalls balls;
  TQtCanvas canvas;
  for (int i = 0; i < 3; ++i)
    Paint(canvas, image, balls.Next());
  for (auto _ : state)
    Paint(canvas, image, balls.Next());
}
BENCHMARK(BM_SteadyPaint)->Unit(benchmark::kMillisecond);

void BM_BareFill(benchmark::State& state) {
  QImage image(ClientSize, QImage::Format_RGB32);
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
