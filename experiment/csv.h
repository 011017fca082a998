// The CSV files of runs and sweeps, whose format scripts read and which must not change.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ballset.h"
#include "sweep.h"

namespace cycloid {

/// The first line of a run's CSV trace.
inline constexpr const char* RunCsvHeader = "step,time,ball,y,x,vy,vx,ay,on_track\n";

/// Appends the four rows of a run's step (`step` steps of `dt` seconds after the restart):
/// step,time,ball,y,x,vy,vx,ay,on_track, numbers in their shortest form.
void AppendRunCsvRows(std::string& out, long long step, double dt, const TBallSet& balls);

/// The sweep as CSV: track,start_depth,arrival_step,arrival_time,release_angle (the circle's, in
/// degrees from its lowest point; empty on the other tracks), numbers in their shortest form
/// and an empty arrival for a ball that did not arrive; steps of `dt` seconds.
std::string FormatSweepCsv(double dt, std::span<const double> starts,
                           std::span<const TSweepResult> sweeps);

}  // namespace cycloid
