// The document list and the file list of frmMain: what a selection shows,
// the selection-dependent command states, opening files, sorting, pop-ups
// and hints.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include "DetailGrid.h"
#include "DocumentList.h"
#include "EditorWindowRegistry.h"
#include "HintTexts.h"
#include "IEditFileProperty.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "MainWindowTools.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "ToolKeys.h"
#include "basMSComctlLib.h"
#include "basRegularFile.h"
#include "basShell.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlOpenFile.h"
#include "mdlRuleCommon.h"

namespace ob {

namespace {

// Prefers the current item, but only if it is also selected, since an item can be current without
// being selected. Otherwise the first selected item counts; null means no selection.
QTreeWidgetItem* selectedRow(const DocumentList* list)
{
    QTreeWidgetItem* current = list->currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Suspends a toolbar's painting while many tools change.
class BarRedrawOff {
public:
    // A null bar, as findChild returns when there is no such toolbar, turns the guard into a
    // no-op. Guards may be nested: an inner one finds painting off and leaves it off, so only the
    // outermost brings it back.
    explicit BarRedrawOff(QWidget* bar) : bar_(bar), was_(bar && bar->updatesEnabled())
    {
        if (bar_)
            bar_->setUpdatesEnabled(false);
    }
    ~BarRedrawOff()
    {
        if (bar_)
            bar_->setUpdatesEnabled(was_);
    }

private:
    QWidget* bar_;
    bool was_;
};

} // namespace

// Gives both lists the same filters, header and menu handling, then connects what differs: a
// document selection refills the detail views, a file selection changes only command states.
void frmMain::bindListEvents()
{
    for (DocumentList* list : {lvwDocView_, lvwFileView_}) {
        list->installEventFilter(this);
        // Mouse events of an item view arrive at its viewport, so a filter on the list alone would
        // miss them.
        list->viewport()->installEventFilter(this);
        list->setSortingEnabled(false);
        // sectionClicked is sent only for clickable sections, and SortListByColumn depends on it
        // while the built-in sorting is off.
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { SortListByColumn(list, column); });
        disconnect(list, &QWidget::customContextMenuRequested, nullptr, nullptr);
        const QString popup = list == lvwDocView_ ? QStringLiteral("POPUP_LIST") : QStringLiteral("POPUP_FILE");
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list, popup](const QPoint& pos) { listMouseUp(list, pos, popup); });
    }
    auto docClick = [this] {
        ShowSelectedDocument();
        // The selection can also change from code while another control has focus, and the hint
        // must then stay with that control.
        if (lvwDocView_->hasFocus()) {
            ShowListHint();
            RefreshGridFocusLook();
        }
        UpdateReorderCommandStates();
        UpdateFileCommandStates();
    };
    // One refresh per change of the selection, by mouse or keyboard.
    connect(lvwDocView_, &QTreeWidget::itemSelectionChanged, this, docClick);
    auto fileClick = [this] {
        UpdateReorderCommandStates();
        UpdateFileCommandStates();
    };
    connect(lvwFileView_, &QTreeWidget::itemSelectionChanged, this, fileClick);
    // activeControl_ follows the focus of the whole application, so setActiveControl also hears of
    // moves to other windows and has to sort them out.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { setActiveControl(now); });
}

// Returns an empty string when no document row is selected; callers pass that on as "no row".
QString frmMain::SelectedRowKey() const
{
    const QTreeWidgetItem* row = selectedRow(lvwDocView_);
    return row ? ItemKey(row) : QString();
}

QString frmMain::SelectedFileKey() const
{
    const QTreeWidgetItem* row = selectedRow(lvwFileView_);
    return row ? ItemKey(row) : QString();
}

void frmMain::setActiveControl(QWidget* now)
{
    // A child counts as its control, so a cell editor opened inside the grid keeps the grid
    // active.
    auto within = [now](QWidget* control) { return now && (now == control || control->isAncestorOf(now)); };
    // Starts from the present control. If focus goes to another window or leaves the application,
    // that control stays active and commands still act on it. Only another widget of this window
    // gives None.
    ActiveControl next = activeControl_;
    if (within(tvwFolderView_))
        next = ActiveControl::Tree;
    else if (within(lvwDocView_))
        next = ActiveControl::DocumentList;
    else if (within(lvwFileView_))
        next = ActiveControl::FileList;
    else if (within(vfaDetailView_))
        next = ActiveControl::Grid;
    else if (now && now->window() == this)
        next = ActiveControl::None;
    if (next == activeControl_)
        return;
    const ActiveControl previous = activeControl_;
    // Set before the updates below, since they read activeControl_ to choose their states and
    // colours.
    activeControl_ = next;
    // Without a project the control is still remembered, but hints and command states are left
    // alone.
    if (!projectOpen_)
        return;
    switch (next) {
    case ActiveControl::Tree:
        setShortcutsForMenus(false);
        UpdateDeleteCommandState();
        UpdateReorderCommandStates();
        UpdateFileCommandStates();
        ShowFolderHint();
        break;
    case ActiveControl::DocumentList:
        setShortcutsForMenus(false);
        UpdateDeleteCommandState();
        UpdateReorderCommandStates();
        UpdateFileCommandStates();
        ShowListHint();
        break;
    case ActiveControl::FileList:
        // No direct state updates are needed here: RefreshGridFocusLook ends in
        // gridCurrentCellChanged, which updates the clipboard, delete, reorder and file commands.
        RefreshGridFocusLook();
        ShowFileListHint();
        break;
    case ActiveControl::Grid:
        setShortcutsForMenus(false);
        RefreshGridFocusLook();
        break;
    case ActiveControl::None:
        break;
    }
    // The grid and its frame are coloured by the active control, so leaving the grid or the file
    // list needs a repaint too. Going from grid to tree, the marked row changes from highlight to
    // button colours.
    if (previous == ActiveControl::FileList || previous == ActiveControl::Grid)
        RefreshGridFocusLook();
}

// ---------------------------------------------------------------- selection

void frmMain::ShowSelectedDocument()
{
    PointerHourglass wait;
    // The grid is filled anew: an open edit belongs to the record it shows now.
    CommitOpenEdit();
    // The keys are read after the commit, because storing a value can refresh the list row and the
    // tree node.
    const QString nodeKey = SelectedNodeKey();
    const QString rowKey = SelectedRowKey();
    if (nodeKey.isEmpty())
        return;
    MainViews& v = *views_;
    const NodeInfo node = ClassifyNode(nodeKey);
    const qint32 id = SelectedRecordId(nodeKey, rowKey);
    v.grid.currentRow = vfaDetailView_->currentRow();
    v.grid.currentCol = vfaDetailView_->currentColumn();
    // Drawings have no file list to fill, so their cases clear this flag and the file list widget
    // is not mirrored.
    bool files = true;
    switch (node.category) {
    case NodeCategory::Drawings:
    case NodeCategory::DrawingF:
        v.RegisterOf(node.category)->FillDetailGrid(&v.grid, id);
        files = false;
        break;
    case NodeCategory::Meet:
        // Runs before the grid and the files are filled, so that both show the state after the
        // renumbering.
        v.meet.ApplyPhotoRenumberLog();
        v.meet.FillDetailGrid(&v.grid, id);
        v.files.FillFileList(18, id, &v.fileList);
        break;
    case NodeCategory::Plan:
    case NodeCategory::Othrs:
    case NodeCategory::Facility:
        v.RegisterOf(node.category)->FillDetailGrid(&v.grid, id);
        v.files.FillFileList(OrgFilesCode(node.category), id, &v.fileList);
        break;
    default:
        // A node of another category has no details. Emptying both models lets the mirroring below
        // clear the widgets, so nothing of the last record stays on show.
        ClearDetailGrid(&v.grid);
        ClearListView(&v.fileList);
        break;
    }
    // Up to here only the models have changed; the widgets are brought in line in one go.
    v.MirrorGrid(vfaDetailView_);
    if (files)
        v.MirrorList(v.fileList, lvwFileView_);
}

// Repaints the grid's mark and frame after a change of focus without moving the current cell. The
// row comes from the tag: "3" repaints row 3, while an empty tag gives -1, which resets all
// captions and falls back to row 0.
void frmMain::RefreshGridFocusLook()
{
    bool ok = false;
    const int row = GridTag().toInt(&ok);
    const int r = ok ? row : -1;
    gridRowHighlight(r, r);
    gridCurrentCellChanged();
}

// ---------------------------------------------------------------- states

void frmMain::setToolState(const QString& key, bool on)
{
    QAction* action = actions_.value(key, nullptr);
    const ToolKeyInfo* info = FindToolKey(key);
    // A key without an action or without an entry in the tool table is skipped, so callers need
    // not check that the tool exists.
    if (!action || !info)
        return;
    // The caller's on is only a request. The tool must also be built, a project must be open and
    // the tool's window available, so no update method has to test these itself.
    action->setEnabled(on && info->built && projectOpen_ != 0 && ToolWindowAvailable(key));
}

void frmMain::UpdateAddCommandStates()
{
    BarRedrawOff off(findChild<QToolBar*>(QStringLiteral("atbMain")));
    const AddStates s = AddCommandStates(SelectedNodeKey(), database_->StandardTypeIndexC());
    setToolState(QStringLiteral("DATA_DOCADD"), s.addDocument);
    // Both commands add a file to the record, so they share one state.
    for (const char* key : {"DATA_FILEADD", "DATA_TEMPLATE"})
        setToolState(QString::fromLatin1(key), s.addFile);
}

void frmMain::UpdateFileCommandStates()
{
    BarRedrawOff off(findChild<QToolBar*>(QStringLiteral("atbMain")));
    // The states come from the document row, the file row and whether the file list is visible, so
    // this must run again after a change to any of them.
    const FileStates s = FileCommandStates(database_->IsOpen(), SelectedNodeKey(), SelectedRowKey(),
                                           lvwFileView_->isVisible(), selectedRow(lvwFileView_) != nullptr);
    setToolState(QStringLiteral("DATA_FILEINFO"), s.open && s.canInfo);
    setToolState(QStringLiteral("SHELL_OPEN"), s.open && s.canOpen);
    setToolState(QStringLiteral("SHELL_PROPERTIES"), s.open && s.canOpen);
}

void frmMain::UpdateClipboardCommandStates()
{
    BarRedrawOff off(findChild<QToolBar*>(QStringLiteral("atbMain")));
    const int row = vfaDetailView_->currentRow();
    const int col = vfaDetailView_->currentColumn();
    // The current cell can lie outside the grid, for example when it has no rows. The flag tells
    // the rule whether the text and data passed with it belong to a real cell.
    const bool inside = row >= 0 && row < vfaDetailView_->rowCount() && col >= 0 && col < vfaDetailView_->columnCount();
    const ClipboardStates s = ClipboardCommandStates(
        activeControl_ == ActiveControl::Grid, inside, vfaDetailView_->CellData(row, col).toString(),
        vfaDetailView_->CellText(row, col), !QApplication::clipboard()->text().isEmpty());
    setToolState(QStringLiteral("EDIT_CUT"), s.cut);
    setToolState(QStringLiteral("EDIT_COPY"), s.copy);
    setToolState(QStringLiteral("EDIT_PASTE"), s.paste);
}

// What the delete command would act on depends on the active control, so the keys of the tree and
// both lists and the current cell are all handed over, and DeleteCommandState chooses.
void frmMain::UpdateDeleteCommandState()
{
    DeleteInput in;
    in.active = activeControl_;
    in.nodeKey = SelectedNodeKey();
    in.docRowKey = SelectedRowKey();
    in.fileRowKey = SelectedFileKey();
    const int row = vfaDetailView_->currentRow();
    const int col = vfaDetailView_->currentColumn();
    in.cellInside = row >= 0 && row < vfaDetailView_->rowCount() && col >= 0 && col < vfaDetailView_->columnCount();
    in.cellText = vfaDetailView_->CellText(row, col);
    in.cellData = vfaDetailView_->CellData(row, col).toString();
    setToolState(QStringLiteral("EDIT_DELETE"), DeleteCommandState(in));
}

void frmMain::UpdateReorderCommandStates()
{
    BarRedrawOff off(findChild<QToolBar*>(QStringLiteral("atbMain")));
    int count = 0;
    // Counted from 1, with 0 for no selected row: the third of five rows gives count 5 and index
    // 3. While neither list is active both numbers stay 0.
    int index = 0;
    DocumentList* list = activeControl_ == ActiveControl::DocumentList ? lvwDocView_
                         : activeControl_ == ActiveControl::FileList   ? lvwFileView_
                                                                        : nullptr;
    if (list) {
        count = list->topLevelItemCount();
        if (QTreeWidgetItem* row = selectedRow(list))
            index = list->indexOfTopLevelItem(row) + 1;
    }
    const ReorderStates s = ReorderCommandStates(count, index);
    setToolState(QStringLiteral("MOVE_UP"), s.up);
    setToolState(QStringLiteral("MOVE_DOWN"), s.down);
    // This state comes from CommitSortOrder itself, called with true, and not from the row
    // numbers.
    setToolState(QStringLiteral("COMMIT_SORT_ORDER"), CommitSortOrder(true));
    setToolState(QStringLiteral("EDIT_SELALL"), s.selectAll);
}

void frmMain::UpdateSendMailCommandState()
{
    setToolState(QStringLiteral("FILE_SENDMAIL"), SendMailCommandState(SelectedNodeKey()));
}

// ---------------------------------------------------------------- opening

void frmMain::OpenSelectedFile(int mode, bool fromDoubleClick)
{
    // Mode 0 opens the selected file; other modes show the property editor for it. The list to
    // take the file from depends on the active control, and if none fits nothing happens.
    DocumentList* list = nullptr;
    const QString nodeKey = SelectedNodeKey();
    switch (activeControl_) {
    case ActiveControl::DocumentList:
    case ActiveControl::Grid: {
        list = lvwDocView_;
        const QTreeWidgetItem* row = selectedRow(lvwDocView_);
        // A document row without a path has no file of its own, so the selection of the file list
        // is used if that list is visible.
        if ((!row || row->data(0, kItemTagRole).toString().isEmpty()) && lvwFileView_->isVisible())
            list = lvwFileView_;
        break;
    }
    case ActiveControl::FileList:
        list = lvwFileView_;
        break;
    case ActiveControl::Tree:
        // Under these three nodes the file is taken from the document list, under others from the
        // file list. A hidden list is not used, so nothing opens from a selection the user cannot
        // see.
        if (nodeKey == QLatin1String("spec") || nodeKey == QLatin1String("drawings") ||
            nodeKey == QLatin1String("drawingf"))
            list = lvwDocView_->isVisible() ? lvwDocView_ : nullptr;
        else
            list = lvwFileView_->isVisible() ? lvwFileView_ : nullptr;
        break;
    case ActiveControl::None:
        break;
    }
    if (!list)
        return;
    QTreeWidgetItem* row = selectedRow(list);
    if (!row)
        return;
    // A double click counts only if the row remembered for it is the selected one; otherwise it
    // would open a file that was not clicked.
    if (fromDoubleClick && lastDoubleClickRow_ != row)
        return;
    const QString path = row->data(0, kItemTagRole).toString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // Cuts at the last separator of either kind: in C:\a\b.txt it is at index 4, so the name
        // starts at 5. With no separator both searches give -1 and the whole text is the name.
        const QString name = path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
        // A name that could not be looked at is told as such, not as missing.
        MsgBox(path.isEmpty() ? QStringLiteral("ファイルが見つかりません。")
                              : NotThereText(QStringLiteral("ファイル '") + name + QStringLiteral("' "), path),
               vbOKOnly | vbExclamation, Title());
        return;
    }
    if (mode == 0) {
        mdlOpenFile::OpenFile(path);
        return;
    }
    std::unique_ptr<IEditFileProperty> dialog = CreateEditor<IEditFileProperty>(this);
    if (!dialog)
        return;
    dialog->SetFileName(path);
    dialog->ShowModal(this);
    // Read before the reset, which destroys the dialog.
    const bool edited = dialog->Edit();
    dialog.reset();
    update();
    if (edited) {
        // The model must be the one behind the list the file came from, or the refreshed row would
        // be mirrored into the wrong widget.
        ListViewModel& model = list == lvwDocView_ ? views_->docs : views_->fileList;
        MainViews::ReadListBack(list, model);
        views_->files.RefreshListItemByKey(nodeKey, &model);
        views_->MirrorListRow(model, list, ItemKey(row));
    }
}

void frmMain::SortListByColumn(DocumentList* list, int column)
{
    QTreeWidgetItem* head = list->headerItem();
    const QVariant tag = head->data(column, kItemTagRole);
    bool ok = false;
    const int last = tag.toString().toInt(&ok);
    // Each column keeps its last direction in its header tag: 0 for ascending, 1 for descending.
    // The first click finds no number and sorts ascending, the second finds 0 and sorts
    // descending, the third finds 1 and sorts ascending again.
    const bool ascending = !ok || last != 0;
    head->setData(column, kItemTagRole, ascending ? 0 : 1);
    // Sorted once: rows added later stay where they are added.
    list->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    list->setSortingEnabled(false);
    // The selected row may now stand elsewhere, which changes whether it can move up or down.
    UpdateReorderCommandStates();
}

// ---------------------------------------------------------------- events

bool frmMain::listKey(DocumentList* list, QKeyEvent* event)
{
    // As in gridKey, true means the key is used up and false leaves it to the list. Swallow uses
    // up a key without doing anything.
    switch (ListKeyAction(event->key(), event->modifiers(), true)) {
    case KeyAction::Open:
        if (list == lvwFileView_ || list == lvwDocView_)
            OpenSelectedFile(0, false);
        return true;
    case KeyAction::Swallow:
        return true;
    case KeyAction::Delete:
        dispatcher_.ToolClick(QStringLiteral("EDIT_DELETE"));
        return true;
    default:
        return false;
    }
}

void frmMain::listMouseUp(DocumentList* list, const QPoint& pos, const QString& popupKey)
{
    if (!isEnabled() || !list->isEnabled() || !projectOpen_)
        return;
    // Focus moves first, so that setActiveControl makes this list the active control and the
    // menu's commands act on it. If the focus is refused, no menu opens.
    if (!list->hasFocus())
        list->setFocus();
    if (!list->hasFocus())
        return;
    QTreeWidgetItem* row = selectedRow(list);
    QTreeWidgetItem* under = list->itemAt(pos);
    // The selected row under the mouse is marked while its menu is open.
    const bool mark = row && row == under;
    if (mark)
        for (int c = 0; c < list->columnCount(); ++c)
            row->setBackground(c, palette().brush(QPalette::Highlight).color().lighter(170));
    QMenu* menu = menus_.value(popupKey);
    if (!menu)
        return;
    if (mark)
        connect(menu, &QMenu::aboutToHide, row->treeWidget(), [list, key = ItemKey(row)] {
            // The row is looked up by key because a menu command may have removed it by now, and a
            // kept pointer would dangle. The menu is shared between openings, so the connection
            // must be used once only or handlers would pile up.
            if (QTreeWidgetItem* r = list->FindRow(key))
                for (int c = 0; c < list->columnCount(); ++c)
                    r->setBackground(c, QBrush());
        }, Qt::SingleShotConnection);
    // The position is in viewport coordinates, as itemAt expects above. popup returns at once,
    // which is why the mark is cleared on aboutToHide and not after this line.
    menu->popup(list->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- hints

void frmMain::ShowListHint()
{
    const int id = ListHintId(SelectedNodeKey(), database_->StandardTypeIndexC());
    // An id of 0 means there is no hint for this node. The empty text then clears the hint of the
    // control that was active before.
    ShowHint(id ? HintText(id) : QString());
}

void frmMain::ShowFileListHint()
{
    ShowHint(HintText(FileListHintId(SelectedNodeKey(), database_->StandardTypeIndexC())));
}

} // namespace ob
