// Numbers as the CSV files write them: the shortest text that reads back as the same double.
#include "shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace cycloid {

std::string ShortestByPrintf(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back exactly, from printf's correctly rounded %e.
  char text[40];
  int precision = 0;
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // Split "-d.ddde+XX" into sign, digits and the decimal exponent of the first digit.
  const std::string_view scientific(text);
  const bool negative = scientific.front() == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  const int exponent = std::atoi(text + e + 1);
  const int count = static_cast<int>(digits.size());

  std::string sci = digits.substr(0, 1);
  if (count > 1) sci += '.' + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  sci += tail;

  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number is written with all its digits, as %.0f gives them: as long as the
    // shortest digits padded with zeros, and exact.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", std::abs(value));
    fixed = whole;
  } else {
    const auto point = static_cast<std::size_t>(exponent + 1);
    fixed = digits.substr(0, point) + '.' + digits.substr(point);
  }
  const std::string& shorter = sci.size() < fixed.size() ? sci : fixed;
  return negative ? '-' + shorter : shorter;
}

void AppendShortest(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
#else
  out += ShortestByPrintf(value);
#endif
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortest(text, value);
  return text;
}

}  // namespace cycloid
