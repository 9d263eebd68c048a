#pragma once
// Findings of an export run. The run and its writers record only custom
// findings (type 99) with tag and sub-tag 0; the wizard lists them. The
// check wrapper shows only those about the characters of the values (a 〓
// written, a character taken out), which are item kCharacterFinding: the
// check of its own export cannot see them, every other finding it reports
// itself from the files.

#include "rules/CErrorLogs.h"

namespace ob {

constexpr int kCustomFinding = CErrorLog::kCustomType;

constexpr int kCharacterFinding = 1;

// Records one finding of the run or of a writer.
inline void AddFinding(CErrorLogs& logs, const QString& text)
{
    logs.Add(0, 0, 0, kCustomFinding, text);
}

// Records that a value of a management file was written with 〓 or without
// characters its conversion takes out.
inline void AddCharacterFinding(CErrorLogs& logs, const QString& text)
{
    logs.Add(0, 0, kCharacterFinding, kCustomFinding, text);
}

} // namespace ob
