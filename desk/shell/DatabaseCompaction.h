#pragma once
// Compaction ("最適化/修復") of a project database or a photo-program data file.
// The compacted copy is written to the folder's first free "~obN.bak" (taken
// exclusively), checked and flushed, and only then renamed over the original:
// whatever fails on the way, the original stays as it was and the copy goes.

#include <QString>

#include <functional>

namespace ob {

// "…dt" (any case) is taken; "…gxd" only when the file is an SQLite database.
bool RecognisedDatabaseFile(const QString& path);

// The folder's first "~obN.bak" (N = 1, 2, …) that no file or folder holds.
QString FirstFreeCompactName(const QString& folder);

enum class CompactStep { Take, Compact, Check, Flush, Replace };

struct CompactResult {
    bool ok = false;
    QString error;      // the engine's or the system's words, for the log and the box
};

// failAt lets tests make one step fail.
CompactResult CompactDatabaseFile(const QString& path,
                                  const std::function<bool(CompactStep)>& failAt = {});

} // namespace ob
