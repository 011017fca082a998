// Numbers as the CSV files write them: the shortest text that reads back as the same double.
#include "shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace cycloid {

namespace {

// Appends a finite non-zero `value` whose shortest significant digits are the `count` of
// `digits` (no trailing zero but a lone one), the first of them worth 10^exponent: fixed or
// scientific, whichever is shorter, fixed on a tie.
void AppendDigits(std::string& out, double value, const char* digits, int count, int exponent) {
  const int scientific = count + (count > 1 ? 1 : 0) + (std::abs(exponent) >= 100 ? 5 : 4);
  const int fixed = exponent < 0            ? 2 + (-exponent - 1) + count
                    : exponent + 1 >= count ? exponent + 1
                                            : count + 1;
  if (std::signbit(value)) out += '-';
  if (scientific < fixed) {
    out += digits[0];
    if (count > 1) out.append(1, '.').append(digits + 1, static_cast<std::size_t>(count - 1));
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
  } else if (exponent < 0) {
    out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
  } else if (exponent + 1 >= count) {
    // A whole number is written with all its digits, as %.0f gives them: as long as the
    // shortest digits padded with zeros, and exact.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", std::abs(value));
    out += whole;
  } else {
    const auto point = static_cast<std::size_t>(exponent + 1);
    out.append(digits, point).append(1, '.');
    out.append(digits + point, static_cast<std::size_t>(count) - point);
  }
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
  int count = static_cast<int>(
      std::to_chars(digits, digits + sizeof digits, decimal.significand).ptr - digits);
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

}  // namespace cycloid
