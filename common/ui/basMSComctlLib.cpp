/*
 * Finds, walks and swaps the items of tree widgets, which serve both as trees and as flat lists.
 * An item's key is stored in the data of its column 0, and lookups by key read it from there.
 * ItemKeyMap is a separate index: SetItemKey does not touch it, so a changed key has to be removed
 * and inserted again by hand. The walking functions share siblingAt and go by the tree's
 * structure, so collapsed items are visited too.
 */
#include "basMSComctlLib.h"

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

#include "basScreen.h"

namespace ob {

QString ItemKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kItemKeyRole).toString() : QString();
}

void SetItemKey(QTreeWidgetItem* item, const QString& key)
{
    if (item)
        item->setData(0, kItemKeyRole, key);
}

QTreeWidgetItem* FindNode(const QTreeWidget* tree, const QString& key)
{
    if (!tree)
        return nullptr;
    // The iterator takes only a non-const tree; nothing is changed through it. The search is
    // linear, and the first match in tree order wins.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        if (ItemKey(*it) == key)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* FindListItem(const QTreeWidget* list, const QString& key)
{
    return FindNode(list, key);
}

void ItemKeyMap::insert(const QString& key, QTreeWidgetItem* item)
{
    // The first item stored under a key keeps it; a later one with the same key is ignored until
    // the key is removed.
    if (!key.isEmpty() && item && !items_.contains(key))
        items_.insert(key, item);
}

void ItemKeyMap::remove(const QString& key)
{
    items_.remove(key);
}

// Counts the node itself, so a top-level item is level 1 and null is level 0.
int NodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (; node; node = node->parent())
        ++level;
    return level;
}

QTreeWidgetItem* LastDescendant(QTreeWidgetItem* node)
{
    while (node && node->childCount() > 0)
        node = node->child(node->childCount() - 1);
    return node;
}

namespace {

// Top-level items have no parent item, so their position comes from the tree. Stepping past either
// end gives null, as does a parentless item outside any tree.
QTreeWidgetItem* siblingAt(QTreeWidgetItem* node, int offset)
{
    QTreeWidgetItem* parent = node->parent();
    QTreeWidget* tree = node->treeWidget();
    if (parent) {
        const int i = parent->indexOfChild(node) + offset;
        return (i >= 0 && i < parent->childCount()) ? parent->child(i) : nullptr;
    }
    if (!tree)
        return nullptr;
    const int i = tree->indexOfTopLevelItem(node) + offset;
    return (i >= 0 && i < tree->topLevelItemCount()) ? tree->topLevelItem(i) : nullptr;
}

QTreeWidgetItem* itemAtGlobal(const QTreeWidget* view, const QPoint& global)
{
    if (!view)
        return nullptr;
    // itemAt expects viewport coordinates, which start below the header and inside the frame.
    return view->itemAt(view->viewport()->mapFromGlobal(global));
}

} // namespace

QTreeWidgetItem* NextNodeInOrder(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    if (node->childCount() > 0)
        return node->child(0);
    // Climbs until some ancestor has a following sibling. With A holding B, and E after A, the
    // step from B finds no sibling, moves up to A and returns E.
    for (; node; node = node->parent()) {
        if (QTreeWidgetItem* next = siblingAt(node, 1))
            return next;
    }
    return nullptr;
}

QTreeWidgetItem* PreviousNodeInOrder(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    // The mirror of the forward walk: the item before a node is the deepest last item under its
    // previous sibling, or the parent when it is the first child.
    if (QTreeWidgetItem* previous = siblingAt(node, -1))
        return LastDescendant(previous);
    return node->parent();
}

bool SetFlatHeader(QTreeWidget* list)
{
    if (!list)
        return false;
    // Read before it is overwritten, so the caller gets the earlier state and can restore it.
    const bool was = list->header()->sectionsClickable();
    list->header()->setSectionsClickable(false);
    return was;
}

float GetListViewInnerWidth(const QTreeWidget* list)
{
    if (!list)
        return 0.0f;
    int width = list->width() - 2 * list->frameWidth();
    // A scroll bar set to be always on is counted even while the list is hidden and the bar
    // reports itself invisible.
    if (list->verticalScrollBar()->isVisible() || list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return width > 0 ? PixelsToTwipsX(width) : 0.0f;
}

QTreeWidgetItem* GetListItemAtCursor(const QTreeWidget* list)
{
    return itemAtGlobal(list, QCursor::pos());
}

QTreeWidgetItem* GetNodeAtCursor(const QTreeWidget* tree)
{
    return itemAtGlobal(tree, QCursor::pos());
}

// Exchanges the contents while both items stay where they are, so pointers, child items and
// positions are unaffected.
bool SwapListItems(QTreeWidget* list, QTreeWidgetItem* item1, QTreeWidgetItem* item2)
{
    if (!item1 || !item2)
        return false;
    const int columns = list ? list->columnCount() : std::max(item1->columnCount(), item2->columnCount());
    for (int c = 0; c < columns; ++c) {
        const QString t = item1->text(c);
        item1->setText(c, item2->text(c));
        item2->setText(c, t);
    }
    const QIcon icon = item1->icon(0);
    item1->setIcon(0, item2->icon(0));
    item2->setIcon(0, icon);
    // Moved as raw data because an item without a check box holds an invalid value; going through
    // checkState would turn that into unchecked and give it a box.
    const QVariant check1 = item1->data(0, Qt::CheckStateRole);
    item1->setData(0, Qt::CheckStateRole, item2->data(0, Qt::CheckStateRole));
    item2->setData(0, Qt::CheckStateRole, check1);
    for (int c = 0; c < columns; ++c) {
        const QFont f = item1->font(c);
        item1->setFont(c, item2->font(c));
        item2->setFont(c, f);
        const QBrush b = item1->foreground(c);
        item1->setForeground(c, item2->foreground(c));
        item2->setForeground(c, b);
    }
    const bool disabled1 = item1->isDisabled();
    item1->setDisabled(item2->isDisabled());
    item2->setDisabled(disabled1);
    const QString tip = item1->toolTip(0);
    item1->setToolTip(0, item2->toolTip(0));
    item2->setToolTip(0, tip);
    const QVariant tag = item1->data(0, kItemTagRole);
    item1->setData(0, kItemTagRole, item2->data(0, kItemTagRole));
    item2->setData(0, kItemTagRole, tag);
    // Keys are plain data here, so no moment of two equal keys can fail; the
    // order still mirrors the control that refused duplicates.
    const QString key1 = ItemKey(item1);
    const QString key2 = ItemKey(item2);
    SetItemKey(item1, QString());
    SetItemKey(item2, key1);
    SetItemKey(item1, key2);
    return true;
}

} // namespace ob
