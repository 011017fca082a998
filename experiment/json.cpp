/*
 * Appends JSON fragments to the caller's string without clearing it, so successive calls build one
 * document.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

namespace cycloid {

void JsonNumber(std::string& out, double value) {
  if (std::isfinite(value)) {
    AppendShortest(out, value);
  } else {
    out += "null";
  }
}

void JsonText(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      // Bytes from 0x80 up, as in UTF-8, pass unchanged; the unsigned cast keeps them out of the
      // escapes.
      out += c;
    }
  }
  out += '"';
}

void JsonPair(std::string& out, double first, double second) {
  out += '[';
  JsonNumber(out, first);
  out += ',';
  JsonNumber(out, second);
  out += ']';
}

}  // namespace cycloid
