#pragma once
// Findings of an export run. The run and its writers record only custom
// findings (type 99) with tag, sub-tag and item 0; the wizard lists them and
// the check wrapper drops them.

#include "rules/CErrorLogs.h"

namespace ob {

constexpr int kCustomFinding = CErrorLog::kCustomType;

// Records one finding of the run or of a writer.
inline void AddFinding(CErrorLogs& logs, const QString& text)
{
    logs.Add(0, 0, 0, kCustomFinding, text);
}

} // namespace ob
