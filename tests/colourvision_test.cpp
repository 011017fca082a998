// The balls told apart by every student: their colours as people with each of the three kinds of
// dichromacy see them (Machado, Oliveira and Fernandes 2009, full severity, on linear sRGB), and
// the marks their curves carry where two colours come close.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ballset.h"
#include "marks.h"
#include "wording.h"

namespace cycloid {
namespace {

using TRgb = std::array<double, 3>;  // 0 to 255
using TMatrix = std::array<TRgb, 3>;

const TMatrix Normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const TMatrix Protanopia{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
const TMatrix Deuteranopia{{{0.367322, 0.860646, -0.227968},
                            {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}}};
const TMatrix Tritanopia{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

double Linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A colour as CIELAB (D65) sees it after the vision's matrix.
TRgb Lab(TColor color, const TMatrix& vision) {
  const TRgb linear{Linear(RedOf(color)), Linear(GreenOf(color)), Linear(BlueOf(color))};
  TRgb seen{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      seen[i] += vision[i][j] * linear[j];
  for (double& c : seen)
    c = std::clamp(c, 0.0, 1.0);
  const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76's difference between two balls' colours as the vision sees them.
double Difference(std::size_t a, std::size_t b, const TMatrix& vision) {
  const TRgb p = Lab(BallColors[a], vision), q = Lab(BallColors[b], vision);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Below this two thin curves' colours are hard to tell apart.
constexpr double Close = 30;

// The simulation gives the published figures for the red and the green ball: 133 apart for
// normal vision, 24 under deuteranopia and 10 under protanopia.
TEST(ColourVision, RedAndGreenAsPublished) {
  EXPECT_NEAR(Difference(1, 2, Normal), 133, 1);
  EXPECT_NEAR(Difference(1, 2, Deuteranopia), 24, 1);
  EXPECT_NEAR(Difference(1, 2, Protanopia), 10, 1);
}

// Under every vision each pair of balls differs in its number and its curves' mark; colour alone
// tells all four apart only where no two come close, which the red and the green do not under
// protanopia and deuteranopia (and nothing else does).
TEST(ColourVision, EveryPairToldApart) {
  const std::array<std::pair<const char*, const TMatrix*>, 4> visions{
      {{"normal", &Normal},
       {"protanopia", &Protanopia},
       {"deuteranopia", &Deuteranopia},
       {"tritanopia", &Tritanopia}}};
  for (const auto& [name, vision] : visions) {
    for (std::size_t a = 0; a < 4; ++a) {
      for (std::size_t b = a + 1; b < 4; ++b) {
        const std::string pair = std::string(name) + ": " + BallName(a) + ", " + BallName(b);
        EXPECT_NE(BallMarks[a], BallMarks[b]) << pair;
        EXPECT_NE(BallName(a).front(), BallName(b).front()) << pair;
        const bool redGreen = a == 1 && b == 2;
        const bool redGreenBlind = vision == &Protanopia || vision == &Deuteranopia;
        EXPECT_EQ(Difference(a, b, *vision) < Close, redGreen && redGreenBlind)
            << pair << ": " << Difference(a, b, *vision);
      }
    }
  }
}

}  // namespace
}  // namespace cycloid
