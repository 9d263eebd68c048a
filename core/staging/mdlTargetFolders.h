#pragma once
// The folders of one medium are made and checked from the medium's folder
// down without following a link: a link already standing in the save folder
// (an old "MEET" pointing elsewhere) would otherwise carry the deliverable's
// files out of it. The medium's folder is held open from the start and every
// folder below it is made and opened relative to the one above: a medium
// pulled while the run goes leaves its mount point as a plain folder of the
// computer's own disk, and a path would then carry the rest of the
// deliverable there.

#include <QSet>
#include <QString>

#include <map>
#include <memory>

#include "staging/RunFolderHandle.h"

namespace ob {

class TargetFolders {
public:
    enum class Result { Ready, Link, Failed };

    // root: the medium's folder, which the user chose (it may itself be a
    // link); held the folder the run opened there before (its look at the
    // medium), else opened here, once.
    explicit TargetFolders(const QString& root, std::shared_ptr<import::FolderHandle> held = nullptr);

    // Makes folder (root or below it) and every missing folder above it;
    // Link when any of them is a link, Failed when one cannot be made or is
    // not a folder.
    Result MakeFolder(const QString& folder);
    // The folder of target made, and target itself neither a link nor a
    // folder: a file may then be created there. In a folder this object
    // made, only what the run itself put there can stand, so the target is
    // not looked at again.
    Result PrepareFile(const QString& target);
    // The folder held for target's folder, once PrepareFile gave Ready;
    // nullptr else.
    std::shared_ptr<const import::FolderHandle> FolderOf(const QString& target) const;

    // Whether what stands at the root's path now is still the folder held
    // (device and inode): false once the medium went away, or the folder
    // was moved or replaced.
    bool RootStillStands() const;
    // Whether what stands at path (a link to it followed) is the folder
    // held (device and inode).
    static bool HeldStandsAt(const import::FolderHandle& held, const QString& path);

private:
    const import::FolderHandle* Held(const QString& folder) const;

    QString root_;
    std::shared_ptr<import::FolderHandle> rootFolder_;
    std::map<QString, std::shared_ptr<import::FolderHandle>> held_; // folders below the root, checked or made
    QSet<QString> made_; // folders made here, empty when made
};

} // namespace ob
