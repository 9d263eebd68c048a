#pragma once
// The folders of one medium are made and checked from the medium's folder
// down without following a link: a link already standing in the save folder
// (an old "MEET" pointing elsewhere) would otherwise carry the deliverable's
// files out of it.

#include <QSet>
#include <QString>

namespace ob {

class TargetFolders {
public:
    enum class Result { Ready, Link, Failed };

    // root: the medium's folder, which the user chose (it may itself be a link).
    explicit TargetFolders(const QString& root);

    // Makes folder (root or below it) and every missing folder above it;
    // Link when any of them is a link, Failed when one cannot be made or is
    // not a folder.
    Result MakeFolder(const QString& folder);
    // The folder of target made, and target itself neither a link nor a
    // folder: a file may then be created or replaced there. In a folder this
    // object made, only what the run itself put there can stand, so the
    // target is not looked at again.
    Result PrepareFile(const QString& target);

private:
    QString root_;
    QSet<QString> ready_; // folders checked or made
    QSet<QString> made_;  // folders made here, empty when made
};

} // namespace ob
