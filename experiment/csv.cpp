// The CSV files of runs and sweeps.
#include "csv.h"

#include <charconv>

#include "shortest.h"
#include "theory.h"

namespace cycloid {

void AppendRunCsvRows(std::string& out, long long step, double dt, const TBallSet& balls) {
  // The step and its time lead every ball's row: written once.
  std::string prefix(24, '\0');
  // to_chars writes no terminator, so the string is cut back to the digits written; 24 characters
  // hold any 64-bit step with its sign.
  prefix.resize(static_cast<std::size_t>(
      std::to_chars(prefix.data(), prefix.data() + prefix.size(), step).ptr - prefix.data()));
  prefix += ',';
  // Multiplying, rather than adding dt at each step, keeps rounding errors from building up over a
  // long run.
  AppendShortest(prefix, static_cast<double>(step) * dt);
  prefix += ',';
  const auto masses = balls.Masses();
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const TMass& m = masses[i];
    out += prefix;
    char ball[24];
    out.append(ball, std::to_chars(ball, ball + sizeof ball, i).ptr);
    // The order must match RunCsvHeader, which puts y before x and vy before vx.
    for (const double value : {m.Y, m.X, m.VY, m.VX, m.AY}) {
      out += ',';
      AppendShortest(out, value);
    }
    out += m.OnTrack ? ",1\n" : ",0\n";
  }
}

std::string FormatSweepCsv(double dt, std::span<const double> starts,
                           std::span<const TSweepResult> sweeps) {
  std::string out = "track,start_depth,arrival_step,arrival_time,release_angle\n";
  for (const TSweepResult& sweep : sweeps) {
    // Steps is read by the start's index, so each sweep needs a result for every entry of starts,
    // in the same order.
    for (std::size_t i = 0; i < starts.size(); ++i) {
      out += sweep.Track.Name();
      out += ',';
      AppendShortest(out, starts[i]);
      out += ',';
      // Step 0 counts as an arrival; only a negative step means none. The other branch then writes
      // one comma, leaving both arrival fields empty while the row keeps its five columns.
      if (const long long step = sweep.Steps[i]; step >= 0) {
        out += std::to_string(step) + ',';
        AppendShortest(out, static_cast<double>(step) * dt);
      } else {
        out += ',';
      }
      out += ',';
      if (const std::optional<double> angle = ReleaseAngle(sweep.Track, starts[i]))
        AppendShortest(out, *angle);
      out += '\n';
    }
  }
  return out;
}

}  // namespace cycloid
