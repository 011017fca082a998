// The isochrony experiment: lone balls timed to the bottom, on a small pool of threads.
#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace cycloid {

namespace {

std::string DepthText(double depth) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", depth);
  return text;
}

}  // namespace

SweepError::SweepError(double startDepth, long long step, const FloatingPointError& error)
    : std::runtime_error(std::string(error.what()) + " in step " + std::to_string(step) +
                         " of the run from depth " + DepthText(startDepth)) {}

long long ArrivalStep(const TSweep& sweep, double startDepth) {
  // Released at rest on the track, as a restart puts a ball.
  TMass mass;
  mass.Y = startDepth;
  mass.X = sweep.Track.X(startDepth);
  mass.AY = sweep.Gravity;
  for (long long step = 1; step <= sweep.MaxSteps; ++step) {
    const TMass before = mass;
    try {
      AdvanceGuarded(std::span(&mass, 1), sweep.Dt, sweep.Damping, sweep.Track);
    } catch (const FloatingPointError& error) {
      throw SweepError(startDepth, step, error);
    }
    if (mass.Y >= LowestDepth) return step;
    // A step depends on nothing but the ball: one that left it as it was (no gravity, or no
    // time passing) leaves it so for good.
    if (mass.Y == before.Y && mass.X == before.X && mass.VY == before.VY && mass.VX == before.VX &&
        mass.AY == before.AY && mass.OnTrack == before.OnTrack)
      return -1;
  }
  return -1;
}

std::vector<long long> ArrivalSteps(const TSweep& sweep, std::span<const double> startDepths,
                                    unsigned threads,
                                    const std::function<void(std::size_t done)>& onProgress) {
  std::vector<long long> steps(startDepths.size(), -1);
  std::vector<std::exception_ptr> errors(startDepths.size());
  std::atomic<std::size_t> next = 0, done = 0;
  std::atomic<bool> failed = false;
  // Each worker takes the next start depth until none is left; every result has its own slot,
  // so the order of the results is the order of the depths however the work was shared.
  const auto work = [&](bool reports) {
    for (std::size_t i = next++; i < startDepths.size() && !failed; i = next++) {
      try {
        steps[i] = ArrivalStep(sweep, startDepths[i]);
      } catch (const SweepError&) {
        errors[i] = std::current_exception();
        failed = true;
      }
      ++done;
      if (reports && onProgress) onProgress(done);
    }
  };
#ifdef __EMSCRIPTEN__
  (void)threads;
  work(true);
#else
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, startDepths.size()));
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t)
      pool.emplace_back(work, false);
    work(true);
  }
#endif
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
  return steps;
}

std::vector<double> EvenDepths(double from, double to, int count) {
  std::vector<double> depths;
  depths.reserve(static_cast<std::size_t>(count));
  // Rounding may carry the last depths of a range a few ulps wide onto its open end.
  const double below = std::nextafter(to, from);
  for (int i = 0; i < count; ++i)
    depths.push_back(std::min(from + (to - from) * static_cast<double>(i) / count, below));
  return depths;
}

}  // namespace cycloid
