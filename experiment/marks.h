// The marks a chart puts along each ball's curve, so that no curve is known by its colour alone.
#pragma once

#include <array>

namespace cycloid {

/// The shapes of a chart's marks.
enum class TBallMark { Circle, Square, Triangle, Diamond };

/// Balls 0 to 3's marks, in the balls' order (BallColors').
inline constexpr std::array<TBallMark, 4> BallMarks{TBallMark::Circle, TBallMark::Square,
                                                    TBallMark::Triangle, TBallMark::Diamond};

}  // namespace cycloid
