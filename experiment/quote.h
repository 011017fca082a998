// Values as messages show them, safe for any terminal.
#pragma once

#include <string>
#include <string_view>

namespace cycloid {

/// A value as a message shows it: in single quotes, control characters (C1 ones too) and bytes
/// that are not UTF-8 escaped, cut after 60 characters with an ellipsis.
std::string Quote(std::string_view value);

}  // namespace cycloid
