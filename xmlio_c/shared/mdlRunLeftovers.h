#pragma once
// What a killed export leaves behind: its folder of temporary files, and in
// the save folder the hidden partial copies of the media without unnamed
// files. The next run clears both before it writes anything.

#include <QString>
#include <QStringList>

#include "staging/StagingFolders.h" // the imports' staging folders

namespace ob {

namespace import {
class FolderHandle;
}

// The template of a run's temporary folder in tempFolder: "~tm" with the
// process id, so that a later run can tell a live run's folder from a dead one's.
QString RunFolderTemplate(const QString& tempFolder);
// Removes the run folders in tempFolder whose process is gone.
void ClearStaleRunFolders(const QString& tempFolder);
// True for the name of a hidden partial copy (".~tmcp-…", as written): what a
// killed run leaves at a medium's root, and what the next run clears there.
bool IsPartialCopyName(const QString& name);
// Removes the hidden partial copies, regular files only, at saveFolder's root
// through the folder held open (a link is neither followed nor removed); the
// folders below are left alone. Gives the path of each one that stays (it
// would be delivered, listed by nothing). A save folder that cannot be
// listed removes nothing: unread, when given, gets what the user is told.
QStringList ClearStaleCopies(const QString& saveFolder, QString* unread = nullptr);
// The same at the root of save, held open, whose listing entries already is.
QStringList ClearStaleCopies(const import::FolderHandle& save, const QStringList& entries);

} // namespace ob
