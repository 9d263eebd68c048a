/*
 * Copies the tree, list and grid models into their widgets and reads the user's choices and values
 * back. A full mirror empties its widget and rebuilds it with painting off and signals blocked, so
 * that a refill does not look like the user's doing; the calls for one node or row look the item
 * up by key and patch it. nodes_ maps tree keys to live items that the widget owns, so whatever
 * destroys those items must drop their entries too.
 */
#include "MainViews.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "DocumentList.h"
#include "FileListRows.h"
#include "PropertyGrid.h"
#include "ToolIcons.h"
#include "basMSComctlLib.h"
#include "basScreen.h"

namespace ob {

namespace {

// A file time as the lists show it, with digits that are wide in most fonts.
QString WidestDateText()
{
    // Month, day and hour have two digits here, so a format without leading zeros gives its
    // longest text as well.
    return ListDateTimeText(QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
}

// Keeps a widget from painting while it is filled.
class UpdatesOff {
public:
    // The earlier state is kept, so a widget its caller had already frozen stays frozen
    // afterwards.
    explicit UpdatesOff(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    ~UpdatesOff() { w_->setUpdatesEnabled(was_); }

private:
    QWidget* w_;
    bool was_;
};

} // namespace

MainViews::MainViews(IRegisterHost& h)
    : host(h), meet(h), plan(h), othrs(h), facility(h), drawingS(h, 27), drawingF(h, 31), spec(h), files(h)
{
}

// The pointer is to a member: it lives as long as this object and is not the caller's to delete.
DocumentRegister* MainViews::RegisterOf(NodeCategory category)
{
    switch (category) {
    case NodeCategory::Drawings: return &drawingS;
    case NodeCategory::DrawingF: return &drawingF;
    case NodeCategory::Meet: return &meet;
    case NodeCategory::Plan: return &plan;
    case NodeCategory::Othrs: return &othrs;
    case NodeCategory::Facility: return &facility;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- tree

QIcon MainViews::NodeIcon(const QString& image, const QString& selectedImage)
{
    // Shared by all instances for the life of the process. The bar in the key keeps the two names
    // apart: "a" with "bc" is not "ab" with "c".
    static QHash<QString, QIcon> cache;
    const QString key = image + QLatin1Char('|') + selectedImage;
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QIcon icon;
    const QIcon normal = TreeIcon(image.isEmpty() ? QStringLiteral("close") : image);
    const QIcon selected = TreeIcon(selectedImage.isEmpty() ? image : selectedImage);
    // Item views ask for the Selected mode on a selected row, so the picture changes with the
    // selection without any handler.
    for (const QSize& size : {QSize(16, 16), QSize(24, 24), QSize(32, 32)}) {
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    cache.insert(key, icon);
    return icon;
}

QTreeWidgetItem* MainViews::makeNode(QTreeWidget* widget, const TreeNode& node, const QString& parentKey)
{
    // The parent must be in nodes_ already; a node whose parent is not found there lands at the
    // top level.
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : nodes_.value(parentKey, nullptr);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget);
    item->setText(0, node.text);
    SetItemKey(item, node.key);
    item->setIcon(0, NodeIcon(node.image, node.selectedImage));
    nodes_.insert(node.key, item);
    return item;
}

void MainViews::MirrorTree(QTreeWidget* widget)
{
    UpdatesOff off(widget);
    const QSignalBlocker block(widget);
    widget->clear();
    // clear() has deleted the items, so the old pointers must go with them.
    nodes_.clear();
    // Breadth by parent: every node is added as the last child of its parent.
    std::function<void(const QString&)> add = [&](const QString& parentKey) {
        // Each node is made before the call for its children, so makeNode finds their parent. The
        // empty key stands for the root.
        for (const QString& key : tree.ChildKeys(parentKey)) {
            if (const TreeNode* node = tree.Find(key)) {
                makeNode(widget, *node, parentKey);
                add(key);
            }
        }
    };
    add(QString());
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) {
        if (const TreeNode* node = tree.Find(it.key()); node && node->expanded)
            it.value()->setExpanded(true);
    }
}

// Handles one node without its children: a moved item takes its branch along. Parents must be
// mirrored first, as a node whose parent has no item yet is skipped.
void MainViews::MirrorTreeNode(QTreeWidget* widget, const QString& key)
{
    QTreeWidgetItem* item = nodes_.value(key, nullptr);
    const TreeNode* node = tree.Find(key);
    const QSignalBlocker block(widget);
    if (!node) {
        if (item) {
            // Forget the branch's keys before the items go.
            QList<QTreeWidgetItem*> stack{item};
            // Deleting the item deletes its whole branch, and any key left behind would make
            // Node() return a dangling pointer.
            while (!stack.isEmpty()) {
                QTreeWidgetItem* i = stack.takeLast();
                nodes_.remove(ItemKey(i));
                for (int c = 0; c < i->childCount(); ++c)
                    stack << i->child(c);
            }
            delete item;
        }
        return;
    }
    const QString parentKey = tree.ParentKey(key);
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : nodes_.value(parentKey, nullptr);
    if (!parentKey.isEmpty() && !parent)
        return;
    const int position = int(tree.ChildKeys(parentKey).indexOf(key));
    bool place = false;
    if (!item) {
        item = new QTreeWidgetItem;
        SetItemKey(item, key);
        nodes_.insert(key, item);
        place = true;
    } else {
        QTreeWidgetItem* oldParent = item->parent();
        const int oldIndex = oldParent ? oldParent->indexOfChild(item) : widget->indexOfTopLevelItem(item);
        // Taking an item out loses the expanded state of its branch, so it is done only when
        // parent or index differ. An item at 3 that belongs at 1 is taken from 3 and inserted at
        // 1.
        if (oldParent != parent || oldIndex != position) {
            if (oldParent)
                oldParent->takeChild(oldIndex);
            else
                widget->takeTopLevelItem(oldIndex);
            place = true;
        }
    }
    if (place) {
        // The count no longer includes a moved item. Position 4 under a parent with two children
        // is cut to 2, which appends.
        if (parent)
            parent->insertChild(std::clamp(position, 0, parent->childCount()), item);
        else
            widget->insertTopLevelItem(std::clamp(position, 0, widget->topLevelItemCount()), item);
    }
    item->setText(0, node->text);
    item->setIcon(0, NodeIcon(node->image, node->selectedImage));
    if (tree.selectedKey == key)
        widget->setCurrentItem(item);
}

// ---------------------------------------------------------------- lists

QIcon MainViews::RowIcon(const QString& imageKey)
{
    if (const auto it = rowIcons_.constFind(imageKey); it != rowIcons_.constEnd())
        return *it;
    QIcon icon;
    if (imageKey.isEmpty())
        return icon;
    // Other keys are file types: "PDF" asks for the icon of "file.pdf".
    if (imageKey == QLatin1String("DOCUMENT"))
        icon = TreeIcon(QStringLiteral("docclose"));
    else if (imageKey == QLatin1String("UNKNOWN"))
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    else
        icon = fileIcons_.GetFileIcon(QStringLiteral("file.") + imageKey.toLower());
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    rowIcons_.insert(imageKey, icon);
    return icon;
}

void MainViews::applyRow(DocumentList* widget, QTreeWidgetItem* item, const ListViewModel& model, const ListRow& row)
{
    // A row with fewer cells than columns gets blanks, so no text of an earlier state stays
    // behind. The key is left to the caller.
    for (int c = 0; c < model.columns.size(); ++c) {
        item->setText(c, c < row.cells.size() ? row.cells.at(c) : QString());
        item->setTextAlignment(c, Qt::Alignment(widget->headerItem()->textAlignment(c)));
    }
    item->setIcon(0, RowIcon(row.smallIcon));
    item->setData(0, kItemTagRole, row.tag);
}

void MainViews::MirrorList(const ListViewModel& model, DocumentList* widget)
{
    UpdatesOff off(widget);
    const QSignalBlocker block(widget);
    widget->ClearList();
    for (const ListColumn& col : model.columns)
        widget->AddColumn(col.caption, col.width, col.align == ColumnAlign::Right ? Qt::AlignRight : Qt::AlignLeft,
                          col.key == u"Date" ? WidestDateText() : QString());
    for (int c = 0; c < model.columns.size(); ++c) {
        const int position = model.columns.at(c).position;
        // Positions count from 1, and anything lower leaves the column where it is. A column at
        // visual index 2 with position 1 moves to 0 and shifts the others right, which is why
        // visualIndex is asked anew each time.
        if (position >= 1 && position - 1 != widget->header()->visualIndex(c))
            widget->header()->moveSection(widget->header()->visualIndex(c), position - 1);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(model.Rows().size());
    for (const ListRow& row : model.Rows()) {
        auto* item = new QTreeWidgetItem;
        SetItemKey(item, row.key);
        applyRow(widget, item, model, row);
        items << item;
    }
    // ClearList has reset the sort column to -1, so the rows keep the model's order.
    widget->addTopLevelItems(items);
    if (!model.selectedKey.isEmpty()) {
        if (QTreeWidgetItem* item = widget->FindRow(model.selectedKey)) {
            widget->setCurrentItem(item);
            widget->scrollToItem(item);
        }
    }
}

void MainViews::MirrorListRow(const ListViewModel& model, DocumentList* widget, const QString& key)
{
    const ListRow* row = model.Find(key);
    QTreeWidgetItem* item = widget->FindRow(key);
    if (!row || !item)
        return;
    applyRow(widget, item, model, *row);
}

void MainViews::ReadListBack(DocumentList* widget, ListViewModel& model)
{
    // With extended selection the current row can be unselected, for instance after a Ctrl+click;
    // it then does not count.
    QTreeWidgetItem* current = widget->currentItem();
    model.selectedKey = current && current->isSelected() ? ItemKey(current) : QString();
}

// ---------------------------------------------------------------- grid

void MainViews::MirrorGrid(PropertyGrid* widget)
{
    UpdatesOff off(widget);
    const QSignalBlocker block(widget);
    widget->ClearGrid();
    if (grid.rows.isEmpty() || grid.cols == 0) {
        widget->setColumnCount(grid.cols > 0 ? grid.cols : 0);
        return;
    }
    // Must come before the fill: it creates the cells and drops the row lists set further down.
    widget->SetRowCount(int(grid.rows.size()));
    for (int r = 0; r < grid.rows.size(); ++r) {
        const GridRow& row = grid.rows.at(r);
        widget->SetCellText(r, 0, row.mark);
        widget->SetCellText(r, 1, row.caption);
        widget->SetCellText(r, 2, row.value);
        widget->SetCellData(r, 0, row.helpText);
        widget->SetCellData(r, 1, row.helpContext);
        widget->SetCellData(r, 2, row.editorKind);
        widget->SetRowData(r, row.rowData);
        // A value edited in a window of its own shows the cell button.
        const auto kind = EditorKindOf(row.editorKind);
        if (kind && *kind < -1)
            widget->SetRowComboList(r, QStringLiteral("..."));
    }
    widget->SetComboList(grid.comboList);
    widget->FitFixedColumns();
    widget->AutoSizeRows();
    // The rows are not empty here, so the bounds hold: row 9 of 4 becomes 3. The column always
    // becomes 2, the value column.
    const int row = std::clamp(grid.currentRow, 0, int(grid.rows.size()) - 1);
    const int col = std::clamp(grid.currentCol, 2, 2);
    widget->setCurrentCell(row, col);
}

void MainViews::MirrorGridValues(PropertyGrid* widget)
{
    // Touches only cells whose text differs, and leaves the current cell and the row heights
    // alone.
    for (int r = 0; r < grid.rows.size() && r < widget->rowCount(); ++r) {
        if (widget->CellText(r, 2) != grid.rows.at(r).value)
            widget->SetCellText(r, 2, grid.rows.at(r).value);
    }
}

void MainViews::ReadGridBack(PropertyGrid* widget)
{
    // Without a current cell this is -1, which MirrorGrid later turns into row 0. Text in an open
    // editor is not in the cell yet, so it has to be committed first.
    grid.currentRow = widget->currentRow();
    grid.currentCol = widget->currentColumn();
    for (int r = 0; r < grid.rows.size() && r < widget->rowCount(); ++r)
        grid.rows[r].value = widget->CellText(r, 2);
}

} // namespace ob
