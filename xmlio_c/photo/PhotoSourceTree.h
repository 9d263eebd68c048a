#pragma once
// The folder tree of the photo program's data file as the merge walks it: a
// root and one node per tPicInfoFolder row under its parent, in the order of
// Level, then ViewNo.

#include <QList>
#include <QString>
#include <QStringList>

#include "sql/Sqlite.h"

namespace ob::photo {

struct SourceFolderNode {
    QString key;          // "koji" for the root, else "K" + FolderID
    qint32 folderId = 0;
    QString tag;          // the folder name (Namae)
    QString text;         // as shown: the name, and "  (n)" when it holds n photos
    int parent = -1;      // index of the parent node; -1 for the root
    QList<int> children;
    int photoCount = 0;
    bool checked = true;
};

struct SourceFolderTree {
    QList<SourceFolderNode> nodes;  // nodes[0] is the root once loaded
    QStringList leftOut;            // folders whose parent is missing, by name
    QList<qint32> leftOutIds;       // and their FolderIDs

    // Node indexes in tree order (a node, then its children's subtrees).
    QList<int> TreeOrder() const;
    // Depth of a node, the root counting 1.
    int Depth(int node) const;
    // The tags from the top folder down to the node.
    QStringList Names(int node) const;
};

// The tree of the open data file (empty tree when it has no tPicInfoFolder).
// The root's text is the first KojiName of tManageInfo, or "(工事名称無し)".
// Throws sql::SqlError when the engine refuses a query.
SourceFolderTree LoadSourceFolderTree(sql::Database& source);

} // namespace ob::photo
