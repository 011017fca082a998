// Numbers as the CSV files write them: the shortest text that reads back as the same double.
#include "shortest.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace cycloid {

namespace {

// The largest whole numbers whose every digit a double holds: below 2^53, the shortest digits
// padded with zeros are the number itself.
constexpr double ExactWholes = 9007199254740992.0;

// Writes `count` digits, at most three, of `value` at `out`; returns the end.
char* WriteSmall(char* out, int value, int count) {
  for (int i = count - 1; i >= 0; --i, value /= 10)
    out[i] = static_cast<char>('0' + value % 10);
  return out + count;
}

// Appends a finite non-zero `value` whose shortest significant digits are the `count` of
// `digits` (no trailing zero but a lone one), the first of them worth 10^exponent: fixed or
// scientific, whichever is shorter, fixed on a tie. Made in a buffer and appended at once, for
// the millions of numbers of a long trace.
void AppendDigits(std::string& out, double value, const char* digits, int count, int exponent) {
  const int scientific = count + (count > 1 ? 1 : 0) + (std::abs(exponent) >= 100 ? 5 : 4);
  const int fixed = exponent < 0            ? 2 + (-exponent - 1) + count
                    : exponent + 1 >= count ? exponent + 1
                                            : count + 1;
  const bool whole = scientific >= fixed && exponent + 1 >= count;
  if (whole && std::abs(value) >= ExactWholes) {
    // Beyond 2^53 a whole number's digits are written in full, as %.0f gives them.
    char text[320];
    const int length = std::snprintf(text, sizeof text, "%.0f", value);
    out.append(text, static_cast<std::size_t>(length));
    return;
  }
  // Either form is at most 17 digits, a sign, a point and five more characters long.
  char text[32];
  char* end = text;
  if (std::signbit(value)) *end++ = '-';
  const auto copy = [&](const char* from, int length) {
    std::memcpy(end, from, static_cast<std::size_t>(length));
    end += length;
  };
  if (scientific < fixed) {
    *end++ = digits[0];
    if (count > 1) {
      *end++ = '.';
      copy(digits + 1, count - 1);
    }
    *end++ = 'e';
    *end++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    end = WriteSmall(end, magnitude, magnitude >= 100 ? 3 : 2);
  } else if (exponent < 0) {
    *end++ = '0';
    *end++ = '.';
    for (int i = 0; i < -exponent - 1; ++i)
      *end++ = '0';
    copy(digits, count);
  } else if (whole) {
    copy(digits, count);
    for (int i = count; i <= exponent; ++i)
      *end++ = '0';
  } else {
    copy(digits, exponent + 1);
    *end++ = '.';
    copy(digits + exponent + 1, count - exponent - 1);
  }
  out.append(text, static_cast<std::size_t>(end - text));
}

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324"
    "25262728293031323334353637383940414243444546474849"
    "50515253545556575859606162636465666768697071727374"
    "75767778798081828384858687888990919293949596979899";

// How many digits `value` has.
int DigitCount(std::uint32_t value) {
  int count = 1;
  for (std::uint32_t limit = 10; count < 10 && value >= limit; limit *= 10)
    ++count;
  return count;
}

// Writes the digits of `value` to end at `end`, two at a time, at least `count` of them (with
// leading zeros).
void WriteBackward(char* end, std::uint32_t value, int count) {
  char* const start = end - count;
  while (end - start >= 2) {
    end -= 2;
    std::memcpy(end, DigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (end > start) *--end = static_cast<char>('0' + value % 10);
}

// Writes the digits of a significand of at most 17 digits at `out`; returns how many. In
// halves of at most nine digits, 32 bits each, and digit pairs, which WebAssembly works out
// quicker than 64-bit division digit by digit.
int WriteSignificand(char* out, std::uint64_t significand) {
  const auto high = static_cast<std::uint32_t>(significand / 100'000'000);
  const auto low = static_cast<std::uint32_t>(significand % 100'000'000);
  if (high == 0) {
    const int count = DigitCount(low);
    WriteBackward(out + count, low, count);
    return count;
  }
  const int count = DigitCount(high);
  WriteBackward(out + count, high, count);
  WriteBackward(out + count + 8, low, 8);
  return count + 8;
}

// NaN, the infinities and the zeros, as std::to_chars writes them; none for other values.
const char* SpecialText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return nullptr;
}

}  // namespace

std::string ShortestByPrintf(double value) {
  if (const char* special = SpecialText(value)) return special;
  // The fewest significant digits that read back exactly, from printf's correctly rounded %e.
  char text[40];
  int precision = 0;
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // Split "-d.ddde+XX" into digits and the decimal exponent of the first digit.
  const std::string_view scientific(text);
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e))
    if (c != '.' && c != '-') digits += c;
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  std::string out;
  AppendDigits(out, value, digits.data(), static_cast<int>(digits.size()), std::atoi(text + e + 1));
  return out;
}

void AppendByDragonbox(std::string& out, double value) {
  if (const char* special = SpecialText(value)) {
    out += special;
    return;
  }
  // The shortest digits that read back exactly, and of those the nearest, by fmt's Dragonbox;
  // written without a string of their own, for the millions of numbers of a long trace.
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::abs(value));
  char digits[24];
  int count = WriteSignificand(digits, decimal.significand);
  const int exponent = decimal.exponent + count - 1;  // of the first digit
  while (count > 1 && digits[count - 1] == '0')
    --count;
  AppendDigits(out, value, digits, count, exponent);
}

std::string ShortestByDragonbox(double value) {
  std::string text;
  AppendByDragonbox(text, value);
  return text;
}

void AppendShortest(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
#else
  AppendByDragonbox(out, value);
#endif
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

std::string ShortestAsG(double value) {
  const std::string shortest = ShortestText(value);
  // Its significant digits, without the zeros that only place the point.
  std::string digits;
  for (const char c : shortest.substr(0, shortest.find_first_of("eE")))
    if (c >= '0' && c <= '9') digits += c;
  const std::size_t first = digits.find_first_not_of('0');
  const int count =
      first == std::string::npos ? 1 : static_cast<int>(digits.find_last_not_of('0') - first + 1);
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // %g turns to an exponent where the number has more digits before the point than its
  // precision: give it those digits, up to what a double holds.
  const int precision = exponent >= count && exponent < 17 ? exponent + 1 : count;
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  return text;
}

}  // namespace cycloid
