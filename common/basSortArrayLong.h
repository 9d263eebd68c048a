#pragma once

#include <QtGlobal>

#include <vector>

#include "obcommon_export.h"

namespace ob {

// Sorts values[first..last] in place (quicksort). An index outside the array is
// replaced by the first (for first) or last (for last) index, so -1, -1 sorts the
// whole array; an empty array is left alone.
OBCOMMON_EXPORT void SortArrayLong(std::vector<qint32>& values, int first, int last, bool descending = false);

} // namespace ob
