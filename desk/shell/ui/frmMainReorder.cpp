// Reordering the document and file lists of frmMain, committing the shown
// order, and files dropped on the folder tree.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include "DocumentCommands.h"
#include "DocumentList.h"
#include "MainViews.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "frmMain.h"
#include "mdlDBAccess.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

// Moves rows in the document and file lists, commits the shown order to the registers and takes
// files dropped on the folder tree. MoveSelectedRow changes the widget alone; CommitSortOrder
// later reads the row keys in widget order and, once the user agrees, has the register renumber
// and mirrors the model back. In a drag, FolderTreeDragEvent highlights the folder under the
// pointer and starts a timer, whose tick selects that folder. A drop adds its files to the
// selected folder, so its target depends on that tick.
QTreeWidgetItem* markedRow(const DocumentList* list)
{
    QTreeWidgetItem* current = list->currentItem();
    return current && current->isSelected() ? current : nullptr;
}

// Puts the model's rows into the order the widget shows, so that a register
// renumbering the shown rows re-keys them where they stand.
void takeWidgetOrder(const DocumentList* widget, ListViewModel& model)
{
    // The rows are copied by value first: Find points into the model, and ClearRows below would
    // leave such pointers dangling.
    QList<ListRow> rows;
    rows.reserve(widget->topLevelItemCount());
    for (int i = 0; i < widget->topLevelItemCount(); ++i) {
        if (const ListRow* row = model.Find(ItemKey(widget->topLevelItem(i))))
            rows << *row;
    }
    // A shown key the model does not know leaves the copy short, say 4 rows found for 5, and the
    // model then keeps its old order rather than lose a row.
    if (rows.size() != model.Rows().size())
        return;
    model.ClearRows();
    for (const ListRow& row : rows) {
        ListRow& added = model.Add(row.key, row.smallIcon);
        added.cells = row.cells;
        added.tag = row.tag;
    }
}

const QColor kDropHighlight(0xC0, 0xD8, 0xF0);

} // namespace

// ---------------------------------------------------------------- moving rows

void frmMain::MoveSelectedRow(bool up)
{
    DocumentList* list = activeControl_ == ActiveControl::DocumentList ? lvwDocView_
                         : activeControl_ == ActiveControl::FileList   ? lvwFileView_
                                                                        : nullptr;
    if (list) {
        QTreeWidgetItem* row = markedRow(list);
        const int count = list->topLevelItemCount();
        // Without a marked row i is -1, and moving down gives j = 0, a valid index; the test below
        // therefore asks for row itself. Moving row 0 up gives j = -1 and is refused.
        const int i = row ? list->indexOfTopLevelItem(row) : -1;
        const int j = up ? i - 1 : i + 1;
        if (row && count >= 2 && j >= 0 && j < count) {
            QTreeWidgetItem* other = list->topLevelItem(j);
            // The record stays shown: the grid and file list follow the row.
            const QSignalBlocker block(list);
            SwapListItems(list, row, other);
            row->setSelected(false);
            list->setCurrentItem(other);
            other->setSelected(true);
            list->scrollToItem(other);
        }
    }
    UpdateReorderCommandStates();
}

// ---------------------------------------------------------------- committing

bool frmMain::CommitSortOrder(bool queryOnly)
{
    // Both keys are read before the lists are rebuilt; rowKey names the record whose files are
    // renumbered when the selected node is not itself a document.
    const QString nodeKey = SelectedNodeKey();
    const QString rowKey = SelectedRowKey();
    if (nodeKey.isEmpty())
        return false;
    DocumentList* list = nullptr;
    if (activeControl_ == ActiveControl::DocumentList && lvwDocView_->topLevelItemCount() > 1)
        list = lvwDocView_;
    else if (activeControl_ == ActiveControl::FileList && lvwFileView_->topLevelItemCount() > 1)
        list = lvwFileView_;
    if (!list)
        return false;
    const bool fileList = list == lvwFileView_;
    const QString prefix = ReorderRowPrefix(nodeKey, fileList);
    if (prefix.isEmpty())
        return false;
    QList<qint32> ids;
    ids.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids << KeyNumber(ItemKey(list->topLevelItem(i)), prefix);
    const NewOrder order = ComputeNewOrder(ids);
    // A query answers whether the order has changed and touches nothing. A commit returns false in
    // every case, even after renumbering, so its result tells nothing about success.
    if (queryOnly || !order.changed)
        return queryOnly && order.changed;
    if (MsgBox(QStringLiteral("現在の順番で番号を振り直します。"), vbOKCancel | vbQuestion,
               QStringLiteral("並べ替えの確認"))
        != vbOK)
        return false;

    PointerHourglass wait;
    MainViews& v = *views_;
    readViewsBack();
    const NodeInfo node = ClassifyNode(nodeKey);
    // The watch state is kept and switched off before the update begins, and set again only after
    // EndDatabaseUpdate. Every branch between must reach that end, so none of them may return
    // early.
    const bool watch = DBWatchEnabled();
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginDatabaseUpdate();
    if (!fileList) {
        takeWidgetOrder(lvwDocView_, v.docs);
        // Drawings, DrawingF and Spec are renumbered without the tree model. The other registers
        // also get v.tree, which is why only they have the tree mirrored and the document shown
        // again below.
        switch (node.category) {
        case NodeCategory::Drawings: v.drawingS.ReorderDocuments(order.order, &v.docs, nullptr); break;
        case NodeCategory::DrawingF: v.drawingF.ReorderDocuments(order.order, &v.docs, nullptr); break;
        case NodeCategory::Spec: v.spec.ReorderDocuments(order.order, &v.docs); break;
        default:
            if (DocumentRegister* reg = v.RegisterOf(node.category))
                reg->ReorderDocuments(order.order, &v.docs, &v.tree);
            break;
        }
        v.MirrorList(v.docs, lvwDocView_);
        if (node.category != NodeCategory::Drawings && node.category != NodeCategory::DrawingF &&
            node.category != NodeCategory::Spec) {
            mirrorTreeKeepingSelection();
            ShowSelectedDocument();
        }
    } else {
        takeWidgetOrder(lvwFileView_, v.fileList);
        // On a document node the node's own id is the record; otherwise it is the number in the
        // selected row's key.
        const qint32 record =
            node.documentNode ? node.id : KeyNumber(rowKey, DocumentRowPrefix(node.category));
        v.files.ReorderFiles(OrgFilesCode(node.category), record, order.order, &v.fileList);
        v.MirrorList(v.fileList, lvwFileView_);
    }
    mdlDBAccess::EndDatabaseUpdate();
    SetDBWatchEnabled(watch || projectOpen_ != 0);
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
    return false;
}

// ---------------------------------------------------------------- dropped files

void frmMain::bindDropEvents()
{
    tvwFolderView_->setAcceptDrops(true);
    tvwFolderView_->viewport()->setAcceptDrops(true);
    tvwFolderView_->setDragDropMode(QAbstractItemView::DropOnly);
    // Qt delivers the drag events of an item view to its viewport, so the filter sits there. Call
    // this method once only: a second call would connect the tick twice.
    tvwFolderView_->viewport()->installEventFilter(this);
    tmrDragOver_.callOnTimeout(this, &frmMain::dragOverTick);
}

// Passing nullptr clears the highlight. The old item may have gone with a rebuilt tree, so it is
// only compared as a pointer with the node found by key, and repainted just when both agree.
void frmMain::setDropHighlight(QTreeWidgetItem* node)
{
    if (dropHighlight_ == node)
        return;
    if (dropHighlight_ && views_->Node(dropHighlightKey_) == dropHighlight_)
        dropHighlight_->setBackground(0, QBrush());
    dropHighlight_ = node;
    dropHighlightKey_ = node ? ItemKey(node) : QString();
    if (node)
        node->setBackground(0, kDropHighlight);
}

// The result tells the caller whether the event is dealt with: true for every drag and drop case,
// refused ones included, and false for other event types.
bool frmMain::FolderTreeDragEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QMimeData* data = drag->mimeData();
        const QStringList files = data && data->hasUrls() ? ExistingDroppedFiles(data->urls()) : QStringList();
        if (files.isEmpty() || !projectOpen_) {
            setDropHighlight(nullptr);
            drag->ignore();
            return true;
        }
        QTreeWidgetItem* node = tvwFolderView_->itemAt(drag->position().toPoint());
        if (!node) {
            tmrDragOver_.stop();
            setDropHighlight(nullptr);
            drag->ignore();
            return true;
        }
        // A running timer keeps counting from the first hover.
        if (!tmrDragOver_.isActive())
            tmrDragOver_.start();
        const QString key = ItemKey(node);
        // These two nodes take no files themselves; they open at once so that the pointer can go
        // on to their children.
        if (key == QLatin1String("root") || key == QLatin1String("photo")) {
            if (!node->isExpanded())
                node->setExpanded(true);
            setDropHighlight(nullptr);
            drag->ignore();
            return true;
        }
        setDropHighlight(node);
        drag->setDropAction((drag->modifiers() & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        setDropHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        tmrDragOver_.stop();
        setDropHighlight(nullptr);
        const Qt::DropAction action = drop->dropAction();
        const QMimeData* data = drop->mimeData();
        if ((action != Qt::CopyAction && action != Qt::MoveAction) || !data || !data->hasUrls()) {
            drop->ignore();
            return true;
        }
        // Both effects copy: the dropped files stay where they are.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const QStringList files = ExistingDroppedFiles(data->urls());
        if (!files.isEmpty() && CanAddFilesTo(SelectedNodeKey()))
            AddFilesCommand(false, 0, &files);
        return true;
    }
    default:
        return false;
    }
}

void frmMain::dragOverTick()
{
    // Stopping makes this a single shot; the next drag move over a node starts the time anew.
    tmrDragOver_.stop();
    // The tree may have been rebuilt since the highlight was set: the node is
    // found again by its key, never through the item kept.
    QTreeWidgetItem* highlighted = dropHighlight_ ? views_->Node(dropHighlightKey_) : nullptr;
    if (highlighted && highlighted != tvwFolderView_->currentItem()) {
        tvwFolderView_->setCurrentItem(highlighted);
        runTreeClickNow();
    }
    // The current item is read again here, because the click just run may have changed it.
    if (QTreeWidgetItem* current = tvwFolderView_->currentItem(); current && !current->isExpanded())
        current->setExpanded(true);
}

} // namespace ob
