// Colours as 32-bit values: $00BBGGRR for plain colours, a flagged index for system colours.
#pragma once

#include <cstdint>

namespace cycloid {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0x00FFFF;

/// System colours carry this flag in the top byte; the low byte is the colour's index.
inline constexpr TColor clSystemColor = 0xFF000000;
/// The window system's button-face colour, resolved only when drawn.
inline constexpr TColor clBtnFace = clSystemColor | 15;

inline constexpr bool IsSystemColor(TColor color) { return (color & clSystemColor) != 0; }

/// Channels of a plain colour, each 0 to 255.
inline constexpr int RedOf(TColor color) { return static_cast<int>(color & 0xFF); }
inline constexpr int GreenOf(TColor color) { return static_cast<int>((color >> 8) & 0xFF); }
inline constexpr int BlueOf(TColor color) { return static_cast<int>((color >> 16) & 0xFF); }

}  // namespace cycloid
