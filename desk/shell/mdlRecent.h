#pragma once
// The recent lists of the settings section Recentc: File1..File9 hold the
// recently opened project folders, Folder1..Folder9 their parent folders,
// newest first. Reading skips paths that no longer exist and repeats of a
// path; adding moves an existing entry to the front.

#include <QStringList>

namespace ob {

QStringList GetRecentFiles();
QStringList GetRecentFolders();
void AddRecentFile(const QString& path);
void AddRecentFolder(const QString& path);

// The identity of a path in the lists: its canonical form (symbolic links
// resolved), or the cleaned absolute path when it does not exist.
QString RecentPathKey(const QString& path);

} // namespace ob
