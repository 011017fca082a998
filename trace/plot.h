// A chart of a run: each ball's depth and energy over time.
#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QSize>

#include "ballset.h"
#include "chart.h"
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
  /// Points of ball `ball`'s depth (`energy` false) or energy per unit mass, in time order.
  std::vector<TPoint> Series(std::size_t ball, bool energy) const;

 private:
  struct TBucket {
    TPoint First{}, Low{}, High{}, Last{};
    bool Used = false;
    void Add(TPoint p);
  };
  double m_dt;
  long long m_stepsPerBucket;
  std::array<std::array<std::vector<TBucket>, 2>, 4> m_buckets;  ///< [ball][depth, energy]
};

/// A chart, and the texts on it with their boxes.
struct TChartPicture {
  QImage Image;
  std::vector<TChartText> Texts;
};

/// Draws the chart: depths above, energies below, with axes, reference lines, markers where
/// the balls leave the track, a legend and a title.
TChartPicture RenderPlot(const TPlotRecorder& recorder, const std::array<TBallEvents, 4>& events,
                         const TTraceOptions& options, QSize size);

/// Draws the sweep's chart: time to the bottom against release depth, one curve per track, each
/// with its theory dashed in the same colour, axes with units and a legend.
TChartPicture RenderSweepPlot(const TTraceOptions& options, const std::vector<double>& starts,
                              const std::vector<TSweepResult>& sweeps, QSize size);

}  // namespace cycloid
