// cycloid-trace's --help, laid out from the options' own words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings.h"

namespace cycloid {

/// The help text: usage, what the tool does, then each of `options` (in their order) with its
/// help, placeholders filled in ({client}: the scene's client area in pixels; {frames}: the most
/// frames a movie may have), and the notes on picture formats (`suffixes`, as "a, b or c") and
/// exit statuses, wrapped to 79 columns.
std::string FormatHelp(const std::vector<const TSetting*>& options, std::string_view suffixes);

}  // namespace cycloid
