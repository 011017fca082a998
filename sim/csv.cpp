// The CSV files of runs and sweeps.
#include "csv.h"

#include "shortest.h"

namespace cycloid {

// Appends one row per ball and no header; before CreateBalls there are no balls, so nothing is
// added.
void AppendRunCsvRows(std::string& out, long long step, double dt, const TBallSet& balls) {
  const std::string prefix = std::to_string(step);
  const auto masses = balls.Masses();
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const TMass& m = masses[i];
    out += prefix;
    out += ',';
    // The time is a product, not a running sum, so rounding errors don't build up over a long run.
    AppendShortest(out, static_cast<double>(step) * dt);
    out += ',';
    out += std::to_string(i);
    for (const double value : {m.Y, m.X, m.VY, m.VX, m.AY}) {
      out += ',';
      AppendShortest(out, value);
    }
    out += m.OnTrack ? ",1\n" : ",0\n";
  }
}

// Each sweep's Steps runs parallel to `starts` and needs at least as many entries, since it is
// indexed without a check.
std::string FormatSweepCsv(double dt, std::span<const double> starts,
                           std::span<const TSweepResult> sweeps) {
  std::string out = "track,start_depth,arrival_step,arrival_time\n";
  for (const TSweepResult& sweep : sweeps) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      out += sweep.Track.Name();
      out += ',';
      AppendShortest(out, starts[i]);
      out += ',';
      // A negative step means no arrival: both fields stay empty but keep their commas, so start 3
      // ends in "3,,"; step 3 at dt 0.5 gives "3,1.5".
      if (const long long step = sweep.Steps[i]; step >= 0) {
        out += std::to_string(step) + ',';
        AppendShortest(out, static_cast<double>(step) * dt);
      } else {
        out += ',';
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace cycloid
