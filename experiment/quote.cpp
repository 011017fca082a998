// Values as messages show them, safe for any terminal.
#include "quote.h"

#include <algorithm>
#include <cstdio>

namespace cycloid {

namespace {

// Bytes in the UTF-8 sequence that starts `text`; 0 when it does not start with a valid one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (lead == 0xE0) low = 0xA0;   // overlong
  if (lead == 0xED) high = 0x9F;  // surrogates
  if (lead == 0xF0) low = 0x90;   // overlong
  if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

std::string EscapedByte(unsigned char c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default: {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      return hex;
    }
  }
}

}  // namespace

std::string Quote(std::string_view value) {
  constexpr int MaxCharacters = 60;
  std::string out = "'";
  int characters = 0;
  for (std::size_t i = 0; i < value.size(); ++characters) {
    if (characters == MaxCharacters) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(value[i]);
    const std::size_t length = Utf8Length(value.substr(i));
    // Control characters, C1 controls included, and stray bytes would break the line.
    const bool control =
        c < 0x20 || c == 0x7F ||
        (length == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0);
    if (length == 0 || control) {
      for (std::size_t j = 0; j < std::max<std::size_t>(length, 1); ++j)
        out += EscapedByte(static_cast<unsigned char>(value[i + j]));
      i += std::max<std::size_t>(length, 1);
    } else {
      out.append(value.substr(i, length));
      i += length;
    }
  }
  return out + "'";
}

}  // namespace cycloid
