#pragma once
// Findings of an export run. The run and its writers record only custom
// findings (type 99) with tag, sub-tag and item 0; the wizard lists them and
// the check wrapper drops them.

#include "CErrorLogs.h"

namespace ob {

constexpr int kCustomFinding = CErrorLog::kCustomType;

} // namespace ob
