// The charts' palette and marks.
#include "chartstyle.h"

namespace cycloid {

std::string CssColour(TChartColour colour) {
  return "rgb(" + std::to_string(colour.R) + "," + std::to_string(colour.G) + "," +
         std::to_string(colour.B) + ")";
}

// With phase from 0 up to but not including 1, every place falls at or after Low and before High.
// Low 0, High 8, count 8 and phase 0.2 give 0.2, 1.2 and so on to 7.2. A count of 0 skips the loop
// and gives an empty list.
std::vector<double> MarkPlaces(TFigureRange across, int count, double phase) {
  std::vector<double> places;
  const double spacing = (across.High - across.Low) / count;
  for (int j = 0; j < count; ++j)
    places.push_back(across.Low + (j + phase) * spacing);
  return places;
}

std::vector<double> MarkPlaces(TFigureRange across, std::size_t ball) {
  return MarkPlaces(across, ChartMarkCount, MarkPhase(ball));
}

namespace {

// These arrays have static storage, so the spans MarkCorners returns into them stay valid after
// the call.
constexpr std::array<TFigurePoint, 4> SquareCorners{
    {{-0.85, -0.85}, {0.85, -0.85}, {0.85, 0.85}, {-0.85, 0.85}}};
constexpr std::array<TFigurePoint, 3> TriangleCorners{{{0, -1.1}, {1.1, 0.8}, {-1.1, 0.8}}};
constexpr std::array<TFigurePoint, 4> DiamondCorners{
    {{0, -1.15}, {1.15, 0}, {0, 1.15}, {-1.15, 0}}};

}  // namespace

std::span<const TFigurePoint> MarkCorners(TBallMark mark) {
  switch (mark) {
    case TBallMark::Square:
      return SquareCorners;
    case TBallMark::Triangle:
      return TriangleCorners;
    case TBallMark::Diamond:
      return DiamondCorners;
    case TBallMark::Circle:
      // The circle has no corners and falls through to the empty span, which tells the caller to
      // draw a round mark.
      break;
  }
  return {};
}

const char* MarkName(TBallMark mark) {
  switch (mark) {
    case TBallMark::Square:
      return "square";
    case TBallMark::Triangle:
      return "triangle";
    case TBallMark::Diamond:
      return "diamond";
    case TBallMark::Circle:
      break;
  }
  return "circle";
}

}  // namespace cycloid
