// A chart of a run: each ball's depth and energy over time.
#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QSize>

#include "ballset.h"
#include "chart.h"
#include "experiment.h"
#include "options.h"
#include "report.h"
#include "run.h"

namespace cycloid {

/// Collects what the chart shows while a run goes on. A long run is thinned to the first,
/// lowest, highest and last value in each of a fixed number of time buckets, so memory stays
/// bounded and no peak is lost.
class TPlotRecorder {
 public:
  TPlotRecorder(double dt, long long steps);
  void Observe(long long step, const TBallSet& balls);

  using TPoint = TChartPoint;  ///< time in seconds, and a value
  /// What is recorded of each ball: its depth (m), its energy per unit mass (J/kg), and its arc
  /// length from the track's lowest point (m) until it first gets there.
  enum TSeries { Depth, Energy, Arc };
  /// Points of one of ball `ball`'s series, in time order.
  std::vector<TPoint> Series(std::size_t ball, TSeries series) const;

 private:
  struct TBucket {
    TPoint First{}, Low{}, High{}, Last{};
    bool Used = false;
    void Add(TPoint p);
  };
  double m_dt;
  long long m_stepsPerBucket;
  std::array<std::array<std::vector<TBucket>, 3>, 4> m_buckets;  ///< [ball][series]
  std::array<bool, 4> m_arrived{};  ///< the ball has reached the lowest point: no more arc
};

/// A chart, and the texts on it with their boxes.
struct TChartPicture {
  QImage Image;
  std::vector<TChartText> Texts;
};

/// Draws the chart of a run: with --plot-kind depth, depths above and energies below; with arc,
/// each ball's arc length from the lowest point beside the theory's; with axes, reference lines,
/// markers where the balls reach the lowest point, a legend outside the panels and a title.
TChartPicture RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                         const TTraceOptions& options, QSize size);

/// Draws the sweep's chart: time to the bottom against the amplitude (or the release depth), and
/// below it the same relative to pi sqrt(r / g) in per cent; one band per track, each with its
/// theory dashed in the same colour, axes with units and a legend outside the panels.
TChartPicture RenderSweepPlot(const TTraceOptions& options, const std::vector<double>& starts,
                              const std::vector<TSweepResult>& sweeps, QSize size);

/// The chart of swings on each track's arch: each time between two passes through the lowest
/// point against the swing's amplitude then, every ball's, beside the pendulum's theory dashed
/// (HalfPeriod): the cycloid's flat, the circle's growing with the amplitude. Its time axis
/// starts at zero, and the legend gives each track's shortest and longest time measured.
TChartPicture RenderPeriodPlot(const TTraceOptions& options, const std::vector<TSwingRun>& runs,
                               QSize size);

}  // namespace cycloid
