// cycloid in a browser: the page's form with its ball set, its 30 ms timer, the scene on an HTML
// canvas and the "Neustart" button.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <exception>

#include "ballset.h"
#include "scene.h"
#include "webcanvas.h"

// The page's side (page.js).
extern "C" {
double PageNow();
void PageNotePaint(double milliseconds);
void PageShowException(const char* text);
void PageStart(int clientWidth, int clientHeight, int scale, int originX, int originY,
               int buttonLeft, int buttonTop, int buttonWidth, int buttonHeight);
}

namespace cycloid {
namespace {

// Milliseconds between two ticks of the animation.
constexpr int TimerInterval = 30;

// The page's one form: its handlers are the window's.
class TForm1 {
 public:
  void FormCreate() {
    Geometry = DesignGeometry;
    m_balls.CreateBalls();
  }

  void FormPaint() {
    const double start = PageNow();
    m_canvas.BeginPaint(Geometry.ClientWidth, Geometry.ClientHeight, clBtnFace);
    PaintScene(m_canvas, m_balls, Geometry);
    m_canvas.EndPaint();
    PageNotePaint(PageNow() - start);
  }

  void Timer1Timer() {
    // An error escaping the handler is shown, and the timer goes on.
    try {
      if (m_balls.Tick()) FormPaint();
    } catch (const std::exception& error) {
      PageShowException(error.what());
    }
  }

  void Button1Click() { m_balls.Restart(); }

  TSceneGeometry Geometry;  ///< the client area and the scene's pixel mapping, set by FormCreate

 private:
  TBallSet m_balls{Now};
  TWebCanvas m_canvas;
};

TForm1 Form1;

}  // namespace
}  // namespace cycloid

extern "C" EMSCRIPTEN_KEEPALIVE void Button1Click() { cycloid::Form1.Button1Click(); }

int main() {
  using cycloid::Form1;
  Form1.FormCreate();
  emscripten_set_interval([](void*) { Form1.Timer1Timer(); }, cycloid::TimerInterval, nullptr);
  const cycloid::TSceneGeometry& g = Form1.Geometry;
  const cycloid::TRect& button = cycloid::Button1Place;
  PageStart(g.ClientWidth, g.ClientHeight, g.Scale, g.OriginX, g.OriginY, button.Left, button.Top,
            button.Right - button.Left, button.Bottom - button.Top);
  Form1.FormPaint();
  return 0;
}
