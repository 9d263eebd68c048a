// The merge walks the data file's folders as a plain tree, so that each folder
// is looked up in the project once, below its parent's answer.
#include "PhotoSourceTree.h"

#include <QHash>

namespace ob::photo {

namespace {

bool HasTable(sql::Database& db, const char* table)
{
    return db.tableExists(QString::fromLatin1(table));
}

QString RootText(sql::Database& source)
{
    QString name;
    if (HasTable(source, "tManageInfo")) {
        // Selecting all columns and looking KojiName up by name lets a table without it fall back
        // to the default text; naming it in the query would raise an error.
        sql::Statement st = source.prepare(QStringLiteral("SELECT * FROM tManageInfo ORDER BY rowid LIMIT 1"));
        const int column = st.columnIndex(QStringLiteral("KojiName"));
        if (column >= 0 && st.step())
            name = st.text(column);
    }
    return name.isEmpty() ? QStringLiteral("(工事名称無し)") : name;
}

} // namespace

QList<int> SourceFolderTree::TreeOrder() const
{
    QList<int> order;
    if (nodes.isEmpty())
        return order;
    QList<int> stack{0};
    while (!stack.isEmpty()) {
        const int node = stack.takeLast();
        order << node;
        const QList<int>& children = nodes.at(node).children;
        // Children go on the stack last first, so the first is taken next and its subtree finished
        // before its sibling. With root 0 holding 1 and 3, and 1 holding 2, the order is 0, 1, 2,
        // 3.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack << *it;
    }
    return order;
}

int SourceFolderTree::Depth(int node) const
{
    int depth = 1;
    for (int n = nodes.at(node).parent; n >= 0; n = nodes.at(n).parent)
        ++depth;
    return depth;
}

QStringList SourceFolderTree::Names(int node) const
{
    QStringList names;
    // Stops before index 0, so the root adds no name and its own list is empty.
    for (int n = node; n > 0; n = nodes.at(n).parent)
        names.prepend(nodes.at(n).tag);
    return names;
}

SourceFolderTree LoadSourceFolderTree(sql::Database& source)
{
    SourceFolderTree tree;
    SourceFolderNode root;
    root.key = QStringLiteral("koji");
    root.text = RootText(source);
    tree.nodes << root;
    if (!HasTable(source, "tPicInfoFolder"))
        return tree;

    QHash<qint32, int> photoCounts;
    if (HasTable(source, "tPicInfo")) {
        sql::Statement counts =
            source.prepare(QStringLiteral("SELECT FolderID, COUNT(*) FROM tPicInfo GROUP BY FolderID"));
        while (counts.step())
            photoCounts.insert(counts.int32(0), counts.int32(1));
    }

    QHash<qint32, int> nodeOfFolder;
    // Each row looks for its parent among the nodes made so far, so a parent must be read before
    // its children; sorting by Level first serves this.
    sql::Statement st = source.prepare(
        QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY Level, ViewNo"));
    while (st.step()) {
        const qint32 folderId = st.int32(0);
        const qint32 parentId = st.int32(1);
        int parent = 0;
        if (parentId != 0) {
            const auto it = nodeOfFolder.constFind(parentId);
            // A row is left out when its parent has no node yet or its FolderID is already taken.
            // Folders below one left out for its parent find no node either and drop out too.
            if (it == nodeOfFolder.cend() || nodeOfFolder.contains(folderId)) {
                tree.leftOut << st.text(2);
                tree.leftOutIds << folderId;
                continue;
            }
            parent = *it;
        } else if (nodeOfFolder.contains(folderId)) {
            tree.leftOut << st.text(2);
            tree.leftOutIds << folderId;
            continue;
        }
        SourceFolderNode node;
        node.key = QStringLiteral("K") + QString::number(folderId);
        node.folderId = folderId;
        node.tag = st.text(2);
        node.photoCount = photoCounts.value(folderId);
        // Only the literal goes through arg, so a %1 inside a folder name stays as it is.
        node.text = node.photoCount > 0 ? node.tag + QStringLiteral("  (%1)").arg(node.photoCount) : node.tag;
        node.parent = parent;
        tree.nodes << node;
        // Links are list indexes, which stay valid when nodes grows and moves its elements.
        const int index = int(tree.nodes.size()) - 1;
        tree.nodes[parent].children << index;
        nodeOfFolder.insert(folderId, index);
    }
    return tree;
}

} // namespace ob::photo
