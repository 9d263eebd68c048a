#pragma once
// What a killed export leaves behind: its folder of temporary files, and in
// the save folder the hidden partial copies of the media without unnamed
// files. Each is locked by its run while it lives (RunLock); the next run
// clears those whose lock it can take before it writes anything, and leaves
// a live run's.

#include <QString>
#include <QStringList>

#include "staging/RunLock.h"
#include "staging/StagingFolders.h" // the imports' staging folders

namespace ob {

namespace import {
class FolderHandle;
}

// A run's folder of temporary files in tempFolder, "~tmxml-<run id>"
// (RunFolderName), made new and locked before anything is written there;
// it goes with the object.
class RunTempFolder {
public:
    explicit RunTempFolder(const QString& tempFolder);
    ~RunTempFolder();
    RunTempFolder(const RunTempFolder&) = delete;
    RunTempFolder& operator=(const RunTempFolder&) = delete;
    bool isValid() const { return lock_.IsHeld(); }
    const QString& path() const { return path_; }

private:
    QString path_;
    import::RunLock lock_;
};
// Removes the run folders in tempFolder whose run is over (RunLock).
void ClearStaleRunFolders(const QString& tempFolder);
// True for the name of a hidden partial copy (".~tmcp-…", as written): what a
// killed run leaves at a medium's root, and what the next run clears there.
bool IsPartialCopyName(const QString& name);
// A new name for a partial copy (".~tmcp-<run id>", RunFolderName).
QString NewPartialCopyName();
// Removes the hidden partial copies, regular files only, at saveFolder's root
// through the folder held open (a link is neither followed nor removed),
// each once its lock could be taken: a live run's stays; the folders below
// are left alone. Gives the path of each one that stays (it would be
// delivered, listed by nothing). A save folder that cannot be listed
// removes nothing: unread, when given, gets what the user is told.
QStringList ClearStaleCopies(const QString& saveFolder, QString* unread = nullptr);
// The same at the root of save, held open, whose listing entries already is.
QStringList ClearStaleCopies(const import::FolderHandle& save, const QStringList& entries);

} // namespace ob
