#include "RegisterViews.h"

namespace ob {

void ListViewModel::SetColumns(QList<ListColumn> cols)
{
    columns = std::move(cols);
    for (ListRow& r : rows)
        r.cells.resize(columns.size());
}

int ListViewModel::ColumnIndex(const QString& columnKey) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].key == columnKey)
            return i;
    return -1;
}

ListRow* ListViewModel::Find(const QString& key)
{
    for (ListRow& r : rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

const ListRow* ListViewModel::Find(const QString& key) const
{
    return const_cast<ListViewModel*>(this)->Find(key);
}

ListRow& ListViewModel::Add(const QString& key, const QString& smallIcon)
{
    ListRow row;
    row.key = key;
    row.smallIcon = smallIcon;
    row.cells.resize(columns.size());
    rows.append(row);
    return rows.last();
}

bool ListViewModel::Remove(const QString& key)
{
    const qsizetype n = rows.removeIf([&](const ListRow& r) { return r.key == key; });
    if (selectedKey == key)
        selectedKey.clear();
    return n > 0;
}

bool ListViewModel::Rekey(const QString& oldKey, const QString& newKey)
{
    ListRow* row = Find(oldKey);
    if (!row || (oldKey != newKey && Find(newKey)))
        return false;
    row->key = newKey;
    if (selectedKey == oldKey)
        selectedKey = newKey;
    return true;
}

void ListViewModel::SetCell(ListRow& row, const QString& columnKey, const QString& text)
{
    const int i = ColumnIndex(columnKey);
    if (i < 0)
        return;
    if (row.cells.size() <= i)
        row.cells.resize(columns.size());
    row.cells[i] = text;
}

QString ListViewModel::Cell(const QString& rowKey, const QString& columnKey) const
{
    const ListRow* row = Find(rowKey);
    const int i = ColumnIndex(columnKey);
    if (!row || i < 0 || i >= row->cells.size())
        return QString();
    return row->cells[i];
}

TreeNode* TreeViewModel::Find(const QString& key)
{
    for (TreeNode& n : nodes)
        if (n.key == key)
            return &n;
    return nullptr;
}

const TreeNode* TreeViewModel::Find(const QString& key) const
{
    return const_cast<TreeViewModel*>(this)->Find(key);
}

bool TreeViewModel::Add(const QString& parentKey, const QString& key, const QString& text,
                        const QString& image, const QString& selectedImage)
{
    if (Find(key) || (!parentKey.isEmpty() && !Find(parentKey)))
        return false;
    nodes.append(TreeNode{key, parentKey, text, image, selectedImage, false});
    return true;
}

bool TreeViewModel::Remove(const QString& key)
{
    if (!Find(key))
        return false;
    for (const QString& child : ChildKeys(key))
        Remove(child);
    nodes.removeIf([&](const TreeNode& n) { return n.key == key; });
    if (selectedKey == key)
        selectedKey.clear();
    return true;
}

bool TreeViewModel::Rekey(const QString& oldKey, const QString& newKey)
{
    TreeNode* node = Find(oldKey);
    if (!node || (oldKey != newKey && Find(newKey)))
        return false;
    node->key = newKey;
    for (TreeNode& n : nodes)
        if (n.parentKey == oldKey)
            n.parentKey = newKey;
    if (selectedKey == oldKey)
        selectedKey = newKey;
    return true;
}

QStringList TreeViewModel::ChildKeys(const QString& parentKey) const
{
    QStringList keys;
    for (const TreeNode& n : nodes)
        if (n.parentKey == parentKey)
            keys.append(n.key);
    return keys;
}

void DetailGridModel::Clear()
{
    rows.clear();
    cols = 0;
    fixedCols = 0;
    comboList.clear();
    tag = QString::number(currentRow);
}

} // namespace ob
