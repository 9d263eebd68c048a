#pragma once
// The folders a run writes its copies, templates and databases into: made
// and opened from the run's own folder down, as its run holds it, never
// through a link, each opened once and held for the rest of the run. A path
// below the run folder only names where a file goes; the file itself is
// made in the held folder, so that the run folder, or a folder of it,
// swapped for a link or renamed meanwhile never carries a copy elsewhere,
// and nothing standing there is written over.

#include <QString>

#include <map>
#include <memory>

#include "staging/RunFolderHandle.h"

namespace ob::import {

class RunTargets {
public:
    // staging: the run's folder; the one this process's run holds, else the
    // one standing there, not followed.
    explicit RunTargets(const QString& staging);

    const QString& Root() const { return root_; }
    const FolderHandle& Run() const { return *run_; }
    bool IsOpen() const { return run_->IsOpen(); }

    // Makes the folder at path (the run folder or below it) and every one
    // missing above it, each below the one above; false when one of them
    // cannot be made or opened as a folder of its own (a link or a file
    // stands there, the process is out of descriptors) or path is not below
    // the run folder.
    bool MakeFolder(const QString& path);
    // The held folder at path, made first as MakeFolder makes it; null when
    // it cannot be had (error, when asked, gets the errno of the folder that
    // could not be made or opened: ENOTDIR for a link or a file standing
    // there; 0 when none failed).
    std::shared_ptr<const FolderHandle> Folder(const QString& path, int* error = nullptr);
    // The held folder a file at path is made in, the same way.
    std::shared_ptr<const FolderHandle> FolderOf(const QString& path, int* error = nullptr);
    // What stands at path below the run folder, no link followed; Missing
    // also where its folder was never made.
    EntryKind KindOf(const QString& path);

    // Where the engine opens the run's database name: the held run folder
    // where it stands now, no link in the path (to be opened refusing
    // links); empty when that cannot be told.
    QString DatabasePath(const QString& name) const;

    // The first folder this run made or opened below its folder that no
    // longer stands in its place there (renamed away, a link put in its
    // stead), by its path; empty while each does. A run checks it before
    // its commit: rows must not name copies its moves would not find.
    QString Displaced() const;

private:
    // The part of path below the root ("PHOTO/PIC"), empty for the root;
    // false when path is not the root or below it.
    bool Relative(const QString& path, QString& relative) const;

    QString root_;
    std::shared_ptr<const FolderHandle> run_;
    std::map<QString, std::shared_ptr<const FolderHandle>> folders_; // by relative path
};

// What a run that found one of its folders displaced tells the user.
QString FolderDisplacedText(const QString& path);

} // namespace ob::import
