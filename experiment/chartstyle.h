// The charts' palette and marks, the same for every front end that draws them: each ball's and
// each track's colour, the theory's, the reference lines', the outline that shows yellow on white,
// the marks' shapes and where along a curve they go.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ballset.h"
#include "marks.h"
#include "sweepfigures.h"
#include "track.h"

namespace cycloid {

/// A colour of a chart, each channel 0 to 255.
struct TChartColour {
  std::uint8_t R, G, B;
  bool operator==(const TChartColour&) const = default;
};

/// A plain colour of the scene's as a chart's.
constexpr TChartColour ChartColour(TColor color) {
  return {static_cast<std::uint8_t>(RedOf(color)), static_cast<std::uint8_t>(GreenOf(color)),
          static_cast<std::uint8_t>(BlueOf(color))};
}

/// The colour as CSS writes it: "rgb(r,g,b)".
std::string CssColour(TChartColour colour);

/// Each ball's measured curve: its colour in the scene.
inline constexpr std::array<TChartColour, 4> ChartBallColours{
    ChartColour(BallColors[0]), ChartColour(BallColors[1]), ChartColour(BallColors[2]),
    ChartColour(BallColors[3])};
/// The yellow ball's curve and key, on a white chart, are drawn over a line this colour and a
/// little wider, which shows where the yellow alone would not.
inline constexpr TChartColour YellowEdge{150, 140, 0};
/// The outline a ball's curve is drawn over, where its colour needs one on white.
constexpr std::optional<TChartColour> ChartEdge(TChartColour colour) {
  return colour == ChartColour(clYellow) ? std::optional(YellowEdge) : std::nullopt;
}
/// Each ball's theory: its colour darkened (Qt's darker(160)), so that the dashes show over the
/// measured curve they follow.
inline constexpr std::array<TChartColour, 4> ChartTheoryColours{
    {{0, 0, 80}, {159, 0, 0}, {0, 80, 0}, {159, 159, 0}}};
/// Each track's colour, in the order of the tracks' shapes (cycloid, circle, incline), and its
/// theory's in a chart of swings (darker(130)).
inline constexpr std::array<TChartColour, 3> ChartTrackColours{
    {{30, 80, 200}, {220, 110, 0}, {0, 140, 70}}};
inline constexpr std::array<TChartColour, 3> ChartTrackTheoryColours{
    {{23, 62, 154}, {169, 85, 0}, {0, 108, 54}}};
constexpr TChartColour TrackColour(const TTrack& track) {
  return ChartTrackColours[static_cast<std::size_t>(track.Shape)];
}
/// The lowest point's line and the theory's time to the bottom, dashed.
inline constexpr TChartColour ReferenceColour{170, 0, 170};
/// A legend's row that stands for every theory curve at once.
inline constexpr TChartColour TheoryKeyColour{128, 128, 128};

/// A dashed line's dashes and gaps, in the line's widths.
inline constexpr std::array<double, 2> ChartDash{4, 2};

/// How many marks go along each ball's curve, evenly across the time axis.
inline constexpr int ChartMarkCount = 8;
/// Ball `ball`'s marks are moved on by this share of their spacing, each ball's a fifth more than
/// the one before, so that several curves' marks do not sit on one another.
constexpr double MarkPhase(std::size_t ball) { return 0.2 * static_cast<double>(ball + 1); }
/// Where ball `ball`'s marks go on an axis spanning `across`.
std::vector<double> MarkPlaces(TFigureRange across, std::size_t ball);
/// The same for `count` marks moved on by `phase` (0 to 1) of their spacing.
std::vector<double> MarkPlaces(TFigureRange across, int count, double phase);

/// A mark's outline, its corners in halves of its size from its centre (y downward); none for the
/// circle, which is drawn as one of that radius.
std::span<const TFigurePoint> MarkCorners(TBallMark mark);
/// A mark's name: "circle", "square", "triangle", "diamond".
const char* MarkName(TBallMark mark);

}  // namespace cycloid
