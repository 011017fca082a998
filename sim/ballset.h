// The ball set: four balls, the clock that drives them, and the floating-point guard of a step.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "color.h"
#include "mass.h"
#include "track.h"

namespace cycloid {

/// A point in time as a count of days since 1899-12-30, with a fraction for the time of day.
using TDateTime = double;

/// Reads the time; the window uses Now, tests and the trace tool pass their own.
using TClock = std::function<TDateTime()>;

inline constexpr double MSecsPerDay = 86'400'000;

/// Local wall-clock date and time (the machine's time zone), to the millisecond.
TDateTime Now();

/// Whole milliseconds in an elapsed time of `days`, halves rounded to even; negative when the
/// clock went back.
double ElapsedMilliseconds(TDateTime days);

/// Step length in seconds for an elapsed time: its magnitude in whole milliseconds, modulo one
/// minute, so always in [0, 59.999].
double StepLength(TDateTime elapsed);

/// Seconds between two ticks of the front ends' timers.
inline constexpr double TickInterval = 0.03;

/// The longest elapsed time a tick advances in one step, a little over three timer intervals.
/// A longer one (after the machine was suspended, the process stopped or a browser tab held
/// back) is made up in equal steps no longer than TickInterval, as if the ticks had come.
inline constexpr double MaxTickStep = 0.1;

/// The four-ball scenario: where the balls start and the physics they run under.
struct TScenario {
  std::array<double, 4> Starts{0, 3.0, 5.2, 6.5};  ///< start depths, track units, in [0, 7)
  double Gravity = cycloid::Gravity;               ///< units/s^2, put into AY by a restart
  double Damping = cycloid::Damping;               ///< velocity factor per step, in (0, 1]
  TTrack Track;                                    ///< the track the balls run on
  bool Swing = false;  ///< the track continued by its mirror image: the balls swing on the arch
};

/// The colours of balls 0 to 3, which also fix their order of stepping and drawing.
inline constexpr std::array<TColor, 4> BallColors{clNavy, clRed, clGreen, clYellow};

/// The floating-point conditions a step is guarded against, as bits.
enum TFloatingPointFault : int {
  fpInvalidOperation = 1,
  fpDivisionByZero = 2,
  fpOverflow = 4,
};

/// Thrown when a step of the balls produces an invalid operation, a division by zero or an
/// overflow, instead of letting not-a-number or infinite values into the state.
class FloatingPointError : public std::runtime_error {
 public:
  /// `faults`: the TFloatingPointFault bits of what the step raised, named in the message.
  explicit FloatingPointError(int faults);
};

/// What the values of `masses` show of a failed step where the hardware keeps no floating-point
/// flags: fpInvalidOperation for a not-a-number value, fpOverflow for an infinite one; 0 when
/// every value is finite.
int NonFiniteFaults(std::span<const TMass> masses);

/// Advances `masses` (at most four) in order by one step of dt seconds along `track`, guarded
/// against floating-point errors: throws FloatingPointError, and then the masses are as they were.
void AdvanceGuarded(std::span<TMass> masses, double dt, double damping, const TTrack& track,
                    bool swing = false);

class TBallSet {
 public:
  explicit TBallSet(TClock clock = Now, TScenario scenario = {});

  /// Makes the four balls, starts the clock and restarts the run. Called once.
  void CreateBalls();

  /// Puts the balls back at their start depths on the track, at rest, with gravity on, each
  /// with its start's energy as the most a swing may give it. OnTrack, the colours and the clock
  /// are left as they are.
  void Restart();

  /// Advances every ball by the time measured since the previous tick (StepLength): in one step,
  /// or in steps of at most TickInterval when it is longer than MaxTickStep. False, after only
  /// reading the clock, while there are no balls yet.
  bool Tick();

  /// Advances balls 0 to 3 in order by dt seconds. Throws FloatingPointError, and then the balls
  /// are as they were before the step.
  void Step(double dt);

  std::span<const TMass> Masses() const { return m_masses; }
  std::span<TMass> Masses() { return m_masses; }
  TDateTime LastTime() const { return m_lastTime; }
  const TScenario& Scenario() const { return m_scenario; }

 private:
  TClock m_clock;
  TScenario m_scenario;
  std::vector<TMass> m_masses;  ///< empty before CreateBalls, then the same four balls for good
  TDateTime m_lastTime = 0;     ///< clock reading of the previous tick
};

}  // namespace cycloid
