#pragma once
// Lookups, traversals, hit tests and swaps on the list views and tree views.
// Both are QTreeWidgets (a list is one in report view without root
// decoration); an item's key and tag live in column 0 under the roles below.

#include <QHash>
#include <QString>
#include <Qt>

#include "obcommon_ui_export.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

inline constexpr int kItemKeyRole = Qt::UserRole + 1;
inline constexpr int kItemTagRole = Qt::UserRole + 2;

OBCOMMON_UI_EXPORT QString ItemKey(const QTreeWidgetItem* item);
OBCOMMON_UI_EXPORT void SetItemKey(QTreeWidgetItem* item, const QString& key);

// First item (pre-order) whose key equals key exactly; nullptr when none.
OBCOMMON_UI_EXPORT QTreeWidgetItem* FindListItem(const QTreeWidget* list, const QString& key);
OBCOMMON_UI_EXPORT QTreeWidgetItem* FindNode(const QTreeWidget* tree, const QString& key);

// Key -> item map for controls whose owner keeps it in step with the items
// it adds and removes; the first item under a key wins.
class OBCOMMON_UI_EXPORT ItemKeyMap {
public:
    void insert(const QString& key, QTreeWidgetItem* item);
    void remove(const QString& key);
    void clear() { items_.clear(); }
    QTreeWidgetItem* find(const QString& key) const { return items_.value(key, nullptr); }
    bool contains(const QString& key) const { return items_.contains(key); }
    int size() const { return int(items_.size()); }

private:
    QHash<QString, QTreeWidgetItem*> items_;
};

// 0 for nothing; a root node has level 1.
OBCOMMON_UI_EXPORT int NodeLevel(const QTreeWidgetItem* node);
OBCOMMON_UI_EXPORT QTreeWidgetItem* LastDescendant(QTreeWidgetItem* node);
// Pre-order neighbours; nullptr past either end.
OBCOMMON_UI_EXPORT QTreeWidgetItem* NextNodeInOrder(QTreeWidgetItem* node);
OBCOMMON_UI_EXPORT QTreeWidgetItem* PreviousNodeInOrder(QTreeWidgetItem* node);

// Headings stop acting as buttons; true when they did before.
OBCOMMON_UI_EXPORT bool SetFlatHeader(QTreeWidget* list);
// The width the rows can use, in twips; 0 without a list.
OBCOMMON_UI_EXPORT float GetListViewInnerWidth(const QTreeWidget* list);
// The item under the mouse pointer, or nullptr.
OBCOMMON_UI_EXPORT QTreeWidgetItem* GetListItemAtCursor(const QTreeWidget* list);
OBCOMMON_UI_EXPORT QTreeWidgetItem* GetNodeAtCursor(const QTreeWidget* tree);

// Exchanges the contents of two items: every column's text, the icon, check
// state, bold, text colour, the disabled state, the tooltip, the tag and the
// keys. False when either is missing.
OBCOMMON_UI_EXPORT bool SwapListItems(QTreeWidget* list, QTreeWidgetItem* item1, QTreeWidgetItem* item2);

} // namespace ob
