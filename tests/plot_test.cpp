// Tests of the charts' layout, computed from the texts they place: every label inside the
// picture and none over another, at every size the tool draws.
#include "plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>

#include "sweep.h"

namespace cycloid {
namespace {

struct TRunChart {
  TTraceOptions Options;
  TPlotRecorder Recorder;
  TEventRecorder Events;

  explicit TRunChart(TTraceOptions options)
      : Options(options), Recorder(options.Dt, options.Steps) {
    RunSteps(Options.Scenario, Options.Dt, Options.Steps,
             [&](long long step, const TBallSet& balls) {
               Recorder.Observe(step, balls);
               Events.Observe(step, balls);
             });
  }
  TChartPicture Render(QSize size) const {
    return RenderPlot(Recorder, Events.Events(), Options, size);
  }
};

TTraceOptions Options(double dt, long long steps, double damping = Damping) {
  TTraceOptions options;
  options.Dt = dt;
  options.Steps = steps;
  options.Scenario.Damping = damping;
  return options;
}

bool Has(const TChartPicture& chart, const QString& start) {
  return std::any_of(chart.Texts.begin(), chart.Texts.end(),
                     [&](const TChartText& t) { return t.Text.startsWith(start); });
}

// The colours of the curves and marks: the balls', the tracks' and the reference lines'.
const QRgb CurveColours[] = {qRgb(0, 0, 128),   qRgb(255, 0, 0),   qRgb(0, 128, 0),
                             qRgb(255, 255, 0), qRgb(30, 80, 200), qRgb(220, 110, 0),
                             qRgb(0, 140, 70),  qRgb(170, 0, 170)};

// Every text inside the picture and over no other; over no curve or mark either, looked at on
// the drawn pixels; and from 640 x 480 on, at least 14 pixels high.
void ExpectReadable(const TChartPicture& chart) {
  const QRectF picture(chart.Image.rect());
  const bool large = chart.Image.width() >= 640 && chart.Image.height() >= 480;
  for (std::size_t i = 0; i < chart.Texts.size(); ++i) {
    const TChartText& a = chart.Texts[i];
    EXPECT_TRUE(picture.contains(a.Box)) << a.Text.toStdString();
    EXPECT_GE(a.Box.height(), large ? 14 : 9) << a.Text.toStdString();  // pixels: readable
    for (std::size_t j = i + 1; j < chart.Texts.size(); ++j) {
      EXPECT_FALSE(a.Box.intersects(chart.Texts[j].Box))
          << a.Text.toStdString() << " meets " << chart.Texts[j].Text.toStdString();
    }
    const QRect inner = a.Box.toAlignedRect().intersected(chart.Image.rect());
    int covered = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
      for (int x = inner.left(); x <= inner.right(); ++x) {
        const QRgb pixel = chart.Image.pixel(x, y) | 0xFF000000;
        covered += std::find(std::begin(CurveColours), std::end(CurveColours), pixel) !=
                   std::end(CurveColours);
      }
    }
    EXPECT_EQ(covered, 0) << a.Text.toStdString() << " lies over a curve";
  }
}

const QSize Sizes[] = {{400, 300}, {400, 8000}, {8000, 300}, {640, 480}, {1200, 800}, {3000, 2000}};

TEST(PlotLayout, RunChartsAtEverySize) {
  const TRunChart charts[] = {
      TRunChart(Options(0.03, 300)),       // the default run
      TRunChart(Options(0.001, 2500, 1)),  // undamped: the descent-time line too
      TRunChart(Options(0.03, 0)),         // no steps: the starts alone
      TRunChart(Options(1, 5000)),         // wild: ticks of five digits
  };
  for (const TRunChart& run : charts) {
    for (const QSize size : Sizes) {
      SCOPED_TRACE(QString("dt %1, %2 steps, %3x%4")
                       .arg(run.Options.Dt)
                       .arg(run.Options.Steps)
                       .arg(size.width())
                       .arg(size.height())
                       .toStdString());
      // Arc length against time, with the theory: the same rules.
      TTraceOptions arc = run.Options;
      arc.PlotKind = TPlotKind::Arc;
      const TChartPicture arcChart = RenderPlot(run.Recorder, run.Events.Events(), arc, size);
      ExpectReadable(arcChart);
      EXPECT_TRUE(Has(arcChart, "arc length") || Has(arcChart, "m"));
      EXPECT_TRUE(Has(arcChart, "1 navy from"));

      const TChartPicture chart = run.Render(size);
      ASSERT_EQ(chart.Image.size(), size);
      ExpectReadable(chart);
      // What a reader needs is there: the title, both axes' labels, the legend.
      EXPECT_TRUE(Has(chart, "Depth of the four balls") || Has(chart, "dt "));
      EXPECT_TRUE(Has(chart, "depth"));
      EXPECT_TRUE(Has(chart, "energy"));
      EXPECT_TRUE(Has(chart, "time (s)"));
      // Each ball by its number as well as its colour.
      for (const char* ball : {"1 navy from", "2 red from", "3 green from", "4 yellow from"})
        EXPECT_TRUE(Has(chart, ball)) << ball;
      // At least two tick labels on each of the four axes.
      const auto numbers =
          std::count_if(chart.Texts.begin(), chart.Texts.end(), [](const TChartText& t) {
            bool number = false;
            t.Text.toDouble(&number);
            return number;
          });
      EXPECT_GE(numbers, 8);
    }
  }
}

TEST(PlotLayout, SweepChartsAtEverySize) {
  TTraceOptions options = Options(0.001, 5000, 1);
  options.Sweep = 20;
  const std::vector<double> starts = EvenDepths(0, LowestDepth, options.Sweep);
  std::vector<TSweepResult> sweeps;
  for (const TTrackShape shape :
       {TTrackShape::Cycloid, TTrackShape::Circle, TTrackShape::Incline}) {
    const TSweep sweep{TTrack{shape}, options.Dt, options.Steps, Gravity, 1.0};
    sweeps.push_back({sweep.Track, ArrivalSteps(sweep, starts)});
  }
  for (const QSize size : Sizes) {
    SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    const TChartPicture chart = RenderSweepPlot(options, starts, sweeps, size);
    ExpectReadable(chart);
    EXPECT_TRUE(Has(chart, "amplitude"));
    EXPECT_TRUE(Has(chart, "time"));
    EXPECT_TRUE(Has(chart, "relative to"));
    for (const char* track : {"cycloid, simulated", "circle, simulated", "incline, simulated"})
      EXPECT_TRUE(Has(chart, track)) << track;
  }
}

// The chart of swings at every size: readable, its time axis from zero so that the circle's few
// per cent look as small as they are, and each track's shortest and longest time in numbers.
TEST(PlotLayout, PeriodChartsFromZero) {
  TTraceOptions options;
  options.Scenario.Swing = true;
  options.DampingRate = 0.2;
  options.Dt = 0.0005;
  options.Steps = 80'000;
  options.Tracks = {TTrack{}, TTrack{TTrackShape::Circle}, TTrack{TTrackShape::Incline}};
  options.Settle();
  const std::vector<TSwingRun> runs = SwingRuns(options);
  for (const QSize size : Sizes) {
    SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    const TChartPicture chart = RenderPeriodPlot(options, runs, size);
    ExpectReadable(chart);
    // A "0" at the foot of the time axis as well as at the start of the amplitude's.
    EXPECT_EQ(std::count_if(chart.Texts.begin(), chart.Texts.end(),
                            [](const TChartText& t) { return t.Text == "0"; }),
              2);
    if (size.width() < 1200 || size.height() < 800) continue;
    // The value axis's whole label beside tick labels finer than the axis was made for.
    EXPECT_TRUE(Has(chart, "time between passes (s)"));
    EXPECT_TRUE(Has(chart, "cycloid, simulated: 3.780 s to 3.781 s (0.0 % longer)"));
    EXPECT_TRUE(Has(chart, "circle, simulated: 3.780 s to 3.897 s (3.1 % longer)"));
    EXPECT_TRUE(Has(chart, "incline, simulated: 0.002 s to 3.425 s"));
  }
}

// Ranges of any width, down to a few rounding steps of their values or none at all: a few
// ticks, each inside the range, labels that tell them apart.
TEST(ChartTicks, AnyRangeEnds) {
  const TRange ranges[] = {
      {0, 7},      {3, 3.000000000000001}, {1, 1.0000000000000002}, {6.999999999999999, 7}, {5, 5},
      {0, 1e-300}, {-1e300, 1e300},        {1e15, 1e15 + 2}};
  for (const TRange& range : ranges) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << range.Low << " to " << range.High);
    for (const int count : {2, 6, 10}) {
      const std::vector<double> ticks = Ticks(range, count);
      ASSERT_FALSE(ticks.empty());
      EXPECT_LE(ticks.size(), static_cast<std::size_t>(count) + 1);
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i], range.Low - std::abs(range.Low) * 1e-15);
        EXPECT_LE(ticks[i], range.High + std::abs(range.High) * 1e-15);
        if (i > 0) {
          EXPECT_GT(ticks[i], ticks[i - 1]);
        }
      }
      QStringList labels = TickLabels(ticks);
      ASSERT_EQ(labels.size(), static_cast<qsizetype>(ticks.size()));
      EXPECT_EQ(labels.removeDuplicates(), 0) << labels.join(' ').toStdString();
    }
  }
  EXPECT_EQ(TickLabels(Ticks({0, 7}, 6)), (QStringList{"0", "2", "4", "6"}));
}

// A sweep over a range a few rounding steps wide is charted like any other.
TEST(PlotLayout, ANarrowSweep) {
  TTraceOptions options = Options(0.03, 300);
  options.Sweep = 2;
  options.SweepFrom = 3;
  options.SweepTo = 3.000000000000001;
  options.SweepAxis = TSweepAxis::Depth;
  const std::vector<double> starts = EvenDepths(options.SweepFrom, options.SweepTo, 2);
  const TSweep sweep{TTrack{}, options.Dt, options.Steps, Gravity, Damping};
  const std::vector<TSweepResult> sweeps = {{sweep.Track, ArrivalSteps(sweep, starts)}};
  const TChartPicture chart = RenderSweepPlot(options, starts, sweeps, QSize(640, 480));
  ExpectReadable(chart);
  // Labels along the depth axis with the digits it takes to tell them apart.
  EXPECT_TRUE(Has(chart, "3.00000000000000")) << [&] {
    QStringList texts;
    for (const TChartText& t : chart.Texts)
      texts << t.Text;
    return texts.join(" | ").toStdString();
  }();
}

// A run of no steps shows where the balls start: a dot of each colour in each panel.
TEST(PlotLayout, NoStepsShowsTheStarts) {
  const TChartPicture chart = TRunChart(Options(0.03, 0)).Render(QSize(640, 480));
  for (const QRgb colour : {qRgb(0, 0, 128), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0)}) {
    int count = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        count += chart.Image.pixel(x, y) == colour;
    EXPECT_GT(count, 20) << QColor(colour).name().toStdString();
  }
}

// A ball's marks go evenly along its curve, each ball's moved on from the others', and only
// where the curve is.
TEST(PlotMarks, AlongTheCurveOnly) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  const TPanel panel{QRectF(0, 0, 400, 200), {0, 8}, {0, 1}, false};
  // A curve over the first half of the time.
  std::vector<TChartPoint> points;
  for (int i = 0; i <= 400; ++i)
    points.push_back({i / 100.0, 0.5});
  {
    QPainter painter(&image);
    DrawMarks(painter, panel, points, TBallMark::Square, Qt::red, 10, 8, 0.5);
  }
  // Columns 25 + 50 k hold a mark for k = 0 to 3; none from 4 s on.
  const auto redIn = [&](int x0, int x1) {
    int count = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = x0; x < x1; ++x)
        count += image.pixel(x, y) == qRgb(255, 0, 0);
    return count;
  };
  for (int k = 0; k < 4; ++k)
    EXPECT_GT(redIn(50 * k + 20, 50 * k + 30), 20) << k;
  EXPECT_EQ(redIn(206, 400), 0);
  EXPECT_EQ(redIn(31, 69), 0);
}

// A curve thinned for a panel keeps no more than its bound of points however many come: in
// their order, the first and the last, and in each slice of the span the lowest and highest;
// fewer points than slices it keeps whole. Drawn, it looks as the curve of every point does.
TEST(ChartThinnedCurve, KeepsWhatAColumnShows) {
  constexpr int Columns = 300;
  constexpr double Span = 100;
  // A swing dying down while it quickens, sampled far more finely than the pixels: a thousand
  // points and more in a column where it sweeps up and down, a few where it passes.
  std::vector<TChartPoint> all;
  for (int i = 0; i <= 1'000'000; ++i) {
    const double t = Span * i / 1e6;
    all.push_back({t, 10 * std::exp(-t / 40) * std::cos(t * t / 20)});
  }
  TThinnedCurve thinned(Span, Columns);
  for (const TChartPoint& p : all)
    thinned.Add(p);
  const std::vector<TChartPoint>& kept = thinned.Points();
  EXPECT_EQ(thinned.MostPoints(), 4u * (16 * Columns + 1));
  EXPECT_LE(kept.size(), thinned.MostPoints());
  EXPECT_GT(kept.size(), 2u * Columns);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                             [](const TChartPoint& a, const TChartPoint& b) { return a.X < b.X; }));
  EXPECT_EQ(kept.front().X, all.front().X);
  EXPECT_EQ(kept.back().X, all.back().X);
  EXPECT_EQ(kept.back().Y, all.back().Y);
  // Each slice's lowest and highest, as every point's.
  const auto extremes = [](const std::vector<TChartPoint>& points) {
    std::map<int, std::pair<double, double>> slices;
    for (const TChartPoint& p : points) {
      const auto [at, fresh] =
          slices.try_emplace(static_cast<int>(p.X / Span * 16 * Columns), p.Y, p.Y);
      at->second = {std::min(at->second.first, p.Y), std::max(at->second.second, p.Y)};
    }
    return slices;
  };
  EXPECT_EQ(extremes(kept), extremes(all));

  // A curve of fewer points than slices is kept as it came.
  TThinnedCurve few(Span, Columns);
  for (int i = 0; i < 1000; ++i)
    few.Add({i * 0.1, std::sin(i * 0.1)});
  ASSERT_EQ(few.Points().size(), 1000u);
  for (int i = 0; i < 1000; ++i)
    EXPECT_EQ(few.Points()[static_cast<std::size_t>(i)].Y, std::sin(i * 0.1)) << i;

  // Drawn on a panel as wide as the columns (less its edges), the same to the eye: wherever
  // either curve inks a pixel (more than half its colour), the other inks one within a pixel;
  // only the smoothing of the edges may differ.
  const auto draw = [](const std::vector<TChartPoint>& points) {
    QImage image(Columns, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawSeries(painter, TPanel{QRectF(10, 0, Columns - 20, 200), {0, Span}, {-11, 11}, false},
               points, Qt::blue, 2);
    return image;
  };
  const QImage whole = draw(all), thinnedPicture = draw(kept);
  const auto inked = [](const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qRed(image.pixel(x, y)) < 128;
  };
  int ink = 0, astray = 0;
  for (const auto& [one, other] : {std::pair{&whole, &thinnedPicture}, {&thinnedPicture, &whole}}) {
    for (int y = 0; y < one->height(); ++y) {
      for (int x = 0; x < one->width(); ++x) {
        if (!inked(*one, x, y)) continue;
        ++ink;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            near = near || inked(*other, x + dx, y + dy);
        astray += !near;
      }
    }
  }
  EXPECT_GT(ink, 5000);
  EXPECT_EQ(astray, 0);
}

}  // namespace
}  // namespace cycloid
