#pragma once
// The other documents' sub-folders (tOTHRS_SUBFOLDER) as the sub-folder
// editor reads and saves them, with the copies of their names in tOTHRS.

#include <QList>
#include <QStringList>
#include <QString>

namespace ob {

class IRegisterHost;

struct SubFolderItem {
    QString nameJP;
    QString folderName; // as read; a new item has none until saved
    qint32 folderId = 0; // the number when the list was read, 0 for a new one
};

// "ORG" and the number in at least three digits.
QString SubFolderName(qint32 number);

QList<SubFolderItem> LoadSubFolders(IRegisterHost& host);
// Documents filed in the sub-folder; 0 when they cannot be counted.
int CountSubFolderDocuments(IRegisterHost& host, qint32 folderId);
// Numbers the items 1..n in their order and carries the new numbers and both
// names into every document of a remaining sub-folder, in one savepoint. A
// failure rolls everything back, is reported, and gives false.
bool SaveSubFolders(IRegisterHost& host, const QList<SubFolderItem>& items);

} // namespace ob

namespace ob {

// The names offered for a sub-folder (the master's list, in its order).
QStringList SubFolderNameCandidates();

} // namespace ob
