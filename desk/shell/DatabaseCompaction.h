#pragma once
// Compaction ("最適化/修復") of a project database or a photo-program data file.
// The file is rebuilt in place by the engine (VACUUM) under the engine's own
// locks: it stays the same file (its owner, mode and every connection another
// program holds on it), and a commit of another program lands either before
// the rebuild, and is in it, or after it. The rebuild is one transaction of
// the engine: whatever fails on the way, the file stays as it was. Another
// program in the middle of a transaction that does not end within the
// engine's busy timeout keeps the file as it is (inUse).

#include <QString>

#include <functional>

namespace ob {

// "…dt" (any case) is taken; "…gxd" only when the file is an SQLite database.
bool RecognisedDatabaseFile(const QString& path);

enum class CompactStep { Compact, Check };

struct CompactResult {
    bool ok = false;
    // Another program held the file in a transaction: nothing was done.
    bool inUse = false;
    // Rebuilt, but the engine's check of the result found a fault.
    bool checkFailed = false;
    QString error;      // the engine's or the system's words, for the log
};

// failAt lets tests make one step fail (Compact: before the rebuild; Check:
// the check after it).
CompactResult CompactDatabaseFile(const QString& path,
                                  const std::function<bool(CompactStep)>& failAt = {});

// What the user is told when another program holds the file.
QString CompactInUseText(const QString& path);
// What the user is told when the rebuilt file failed its check.
QString CompactCheckFailedText(const QString& detail);

} // namespace ob
