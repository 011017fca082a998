// The words the experiment's charts, tables and movies share, wherever they are drawn.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace cycloid {

/// The balls' colours' names, in the balls' order.
inline constexpr std::array<const char*, 4> BallColourNames{"navy", "red", "green", "yellow"};

/// A ball's name wherever one is named: its number, 1 to 4, and its colour ("1 navy"), so that no
/// ball is known by its colour alone.
inline std::string BallName(std::size_t ball) {
  return std::to_string(ball + 1) + " " + BallColourNames[ball];
}

/// Axis titles.
inline constexpr const char* TimeAxisTitle = "time (s)";
inline constexpr const char* ArcLengthAxisTitle = "arc length from the lowest point (m)";
inline constexpr const char* DepthAxisTitle = "depth (m, downward)";
inline constexpr const char* DescentAxisTitle = "time to the bottom (s)";
inline constexpr const char* AmplitudeAxisTitle = "amplitude: arc length from the lowest point (m)";
inline constexpr const char* ReleaseDepthAxisTitle = "release depth (m)";
/// The sweep's lower panel: each time against the undamped cycloid's, pi sqrt(r / g).
inline constexpr const char* RelativeAxisTitle = "relative to π√(r/g) (%)";

}  // namespace cycloid
