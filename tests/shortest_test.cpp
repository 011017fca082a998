// The portable shortest-number text against the standard library's.
#include "shortest.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

namespace cycloid {
namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same double. That
// is at most 24 characters, so the buffer suffices and the error code is not consulted. No
// terminator is written, hence the string is built from a begin and end pointer.
std::string ByToChars(double value) {
  char digits[32];
  return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

TEST(ShortestTest, PrintfAndDragonboxFormsMatchToCharsOnTheEdges) {
  // The list holds both zeros, the smallest subnormal and normal doubles, the largest finite one,
  // and integers around 2^53, where 9007199254740993 itself rounds to an even neighbour. Others
  // sit where to_chars switches notation: it takes the shorter form and prefers fixed on a tie, so
  // 0.001 stays fixed but 0.0001 becomes 1e-04.
  const double cases[] = {0.0,
                          -0.0,
                          0.03,
                          9.81,
                          1e-7,
                          1.5e-7,
                          100,
                          1e21,
                          1e22,
                          123456789012345680.0,
                          0.1 + 0.2,
                          5e-324,
                          2.2250738585072014e-308,
                          std::numeric_limits<double>::max(),
                          -7.0,
                          6.999999999999999,
                          1e-5,
                          0.0001,
                          0.001,
                          12345.678,
                          1e16,
                          9007199254740993.0,
                          9007199254740990.0,
                          -4503599627370497.0,
                          123456789012345.0,
                          1e15,
                          1.5e-100,
                          -2.5e300,
                          0.3};
  for (const double value : cases) {
    SCOPED_TRACE(ByToChars(value));
    // Comparing text rather than values tells -0 from 0, which are equal as doubles.
    EXPECT_EQ(ShortestByPrintf(value), ByToChars(value));
    EXPECT_EQ(ShortestByDragonbox(value), ByToChars(value));
  }
}

TEST(ShortestTest, PrintfAndDragonboxFormsMatchToCharsOnRandomDoubles) {
  // Random bit patterns cover every exponent; random values near a run's cover its numbers.
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> near(-40, 40);
  for (int i = 0; i < 40'000; ++i) {
    double value = std::bit_cast<double>(random());
    // About one pattern in 2048 has all exponent bits set, which means an infinity or a NaN; that
    // round is skipped whole.
    if (!std::isfinite(value)) continue;
    // An assertion stops at the first mismatch instead of reporting thousands, and hexfloat shows
    // the exact double that failed.
    ASSERT_EQ(ShortestByPrintf(value), ByToChars(value)) << std::hexfloat << value;
    ASSERT_EQ(ShortestByDragonbox(value), ByToChars(value)) << std::hexfloat << value;
    value = near(random);
    ASSERT_EQ(ShortestByPrintf(value), ByToChars(value)) << std::hexfloat << value;
    ASSERT_EQ(ShortestByDragonbox(value), ByToChars(value)) << std::hexfloat << value;
  }
}

// The shortest digits as %g writes them: the same double read back, in the notation a person
// types a setting in.
TEST(ShortestTest, AsGKeepsTheDigitsInPrintfsNotation) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{0, "0"},
               {0.0005, "0.0005"},
               {0.0001, "0.0001"},
               {1e-05, "1e-05"},
               {0.335, "0.335"},
               {0.33500837520869506, "0.3350083752086951"},
               {100, "100"},
               {120, "120"},
               {10'000'000, "10000000"},
               {5.2, "5.2"},
               {6.999999999999999, "6.999999999999999"},
               {1e300, "1e+300"},
               {-0.03, "-0.03"}};
  // As with %g, fixed notation reaches down to 0.0001 and 1e-05 turns scientific. At the other end
  // 10000000 stays plain, where %g's default six digits would give 1e+07.
  for (const auto& [value, text] : cases)
    EXPECT_EQ(ShortestAsG(value), text) << value;
  std::mt19937_64 random(7);
  // Drawing the exponent evenly gives each decade the same share, with values on both sides of the
  // 1e-4 switch.
  std::uniform_real_distribution<double> exponent(-12, 12);
  for (int i = 0; i < 20'000; ++i) {
    const double value = std::pow(10.0, exponent(random));
    // The equality is exact, with no tolerance: one lost digit that changes the double fails.
    // Shortness and notation are left to the table above.
    EXPECT_EQ(std::strtod(ShortestAsG(value).c_str(), nullptr), value) << ShortestText(value);
  }
}

}  // namespace
}  // namespace cycloid
