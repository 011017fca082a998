// The marks a chart puts along each ball's curve, so that no curve is known by its colour alone.
#pragma once

#include <array>
#include <string_view>

namespace cycloid {

/// The shapes of a chart's marks.
enum class TBallMark { Circle, Square, Triangle, Diamond };
/// The shapes' names, in TBallMark's order, as the lab's script draws them.
inline constexpr std::array<std::string_view, 4> BallMarkNames{"circle", "square", "triangle",
                                                               "diamond"};

/// Balls 0 to 3's marks, in the balls' order (BallColors').
inline constexpr std::array<TBallMark, 4> BallMarks{TBallMark::Circle, TBallMark::Square,
                                                    TBallMark::Triangle, TBallMark::Diamond};

}  // namespace cycloid
