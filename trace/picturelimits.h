// The sizes of the tool's pictures and movies against their formats' limits and a memory budget.
#pragma once

#include <string>

#include "options.h"

namespace cycloid {

/// Why a picture or a movie would not fit its format (a GIF's 65,535 pixels a side) or the
/// memory its pictures may take (512 MiB); nothing when they do. Checked before any work.
std::string CheckPictureSizes(const TTraceOptions& options);

}  // namespace cycloid
