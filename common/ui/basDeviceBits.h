#pragma once

#include "obcommon_ui_export.h"

namespace ob {

// Bits per pixel of the screen, read once; a read below 1 is tried again.
OBCOMMON_UI_EXPORT int GetColorDepth();

namespace detail {
// Number of times the screen was actually asked (tests watch the cache).
OBCOMMON_UI_EXPORT int ColorDepthReads();
} // namespace detail

} // namespace ob
