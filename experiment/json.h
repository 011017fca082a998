// The figures' JSON, written the one way every writer of it shares: numbers as the shortest text
// that reads back exactly (null for none that is finite), texts escaped, lists and points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shortest.h"

namespace cycloid {

/// A number; null where it is not finite.
void JsonNumber(std::string& out, double value);
/// A text as a JSON string.
void JsonText(std::string& out, std::string_view text);
/// A point or a range as a pair: [x, y].
void JsonPair(std::string& out, double first, double second);

/// A list of `items`, each written by `write(item)`.
template <typename List, typename Write>
void JsonList(std::string& out, const List& items, Write&& write) {
  out += '[';
  std::size_t i = 0;
  for (const auto& item : items) {
    if (i++ > 0) out += ',';
    write(item);
  }
  out += ']';
}

}  // namespace cycloid
