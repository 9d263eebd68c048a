#pragma once
// Where a photo or drawing file of a deliverable stands on its medium.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace ob {
class ChildFolder;
}

namespace ob::import {

// The source of relative ("/PIC/name" or "/DRA/name") in a medium's photo
// folder: the sub-folder and the name found without regard to case, and
// nothing that leads out of the sub-folder. Folders are listed once per
// object until Forget (the disc may have changed).
class PhotoSourceSearch {
public:
    // The file's path; empty when there is none.
    QString Find(const QString& folder, const QString& relative);
    // Find() of each relative, in order; the names of one sub-folder are
    // looked up together (a medium's photo folder holds thousands).
    QStringList FindAll(const QString& folder, const QStringList& relatives);
    void Forget()
    {
        folders_.clear();
        unreadFolders_.clear();
    }

    // Why Find() gave no file: nothing stands there, a link leads out of the
    // sub-folder, a folder stands under the name, what stands there is no
    // regular file (a FIFO, a device, a socket), or a folder the name is
    // looked up in without regard to case could not be listed (what it
    // holds is not known), or something stands under the name that could
    // not be looked at (a link to itself, a failing medium): no other disc
    // is asked for it.
    enum class Refusal { Missing, LinkOut, Folder, NotRegular, Unread, Unlooked };
    Refusal WhyNotFound(const QString& folder, const QString& relative);
    // The finding of a refused source (LinkOut, Folder, NotRegular, and
    // Unlooked with why, of the last WhyNotFound), worded as for every other
    // file of a deliverable; shown is the source as the user knows it.
    QString RefusalText(Refusal refusal, const QString& shown) const;
    // What the user is told of the source shown that the last WhyNotFound
    // answered Unread for: the folder that could not be listed, and why.
    QString UnreadText(const QString& shown) const;

private:
    // The sub-folder's listing object for the first part of relative; null
    // when relative is not a photo or drawing path or the sub-folder is not
    // there. name takes the file's name.
    const ChildFolder* SubFolder(const QString& folder, const QString& relative, QString* name);

    QHash<QString, std::shared_ptr<ChildFolder>> folders_; // null: no such folder
    QHash<QString, QString> unreadFolders_; // key of folders_ -> why its medium folder could not be listed
    QString unread_;                         // the last WhyNotFound's folder that could not be listed
    int unlooked_ = 0;                       // the last WhyNotFound's errno for Unlooked
};

} // namespace ob::import
