// Numbers as the CSV files write them: the shortest text that reads back as the same double.
#pragma once

#include <string>

namespace cycloid {

/// Appends `value` as std::to_chars writes it without a format: the fewest significant digits
/// that read back to the same double, in fixed or scientific notation, whichever is shorter
/// (fixed on a tie), the exponent signed and at least two digits ("1e-07", "0.03", "1234.5").
void AppendShortest(std::string& out, double value);

/// AppendShortest's text on its own.
std::string ShortestText(double value);

/// The same digits as printf's %g writes them, as a person types a setting: fixed notation
/// unless the exponent is below -4 or the number has more than 17 digits before the point
/// ("0.0005", "0.335011", "100", "1e-05"), read back as the same double.
std::string ShortestAsG(double value);

/// The same text found with printf and strtod alone, trying each number of digits in turn.
std::string ShortestByPrintf(double value);

/// The same text from fmt's Dragonbox digits, as fast as std::to_chars, for libraries without a
/// floating-point std::to_chars (the web pages'); AppendShortest uses it there.
std::string ShortestByDragonbox(double value);

}  // namespace cycloid
