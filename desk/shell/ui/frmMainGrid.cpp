// The property grid of frmMain: the edit cycle of a value cell, storing a
// value through the selected category's register, the grid's keys, the
// clipboard commands, the row highlight and the current-cell hint.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "MainViews.h"
#include "PointerGuards.h"
#include "PropertyGrid.h"
#include "CellTyping.h"
#include "basIMEMode.h"
#include "basMSComctlLib.h"
#include "frmMain.h"
#include "SearchWalk.h"
#include "mdlDBAccess.h"
#include "text/TextRules.h"
#include "text/mdlStringConv.h"

namespace ob {

// Connects the grid's signals to the edit cycle. The order within one edit matters: beforeEdit
// clears editConfirmed_, validateEdit sets it, and afterEdit stores the text only if it is set.
void frmMain::bindGridEvents()
{
    PropertyGrid* grid = vfaDetailView_;
    grid->installEventFilter(this);
    connect(grid, &PropertyGrid::beforeEdit, this, &frmMain::gridBeforeEdit);
    connect(grid, &PropertyGrid::validateEdit, this, [this](int, int, bool*) { editConfirmed_ = true; });
    connect(grid, &PropertyGrid::afterEdit, this, &frmMain::gridAfterEdit);
    connect(grid, &PropertyGrid::cellButtonClick, this, &frmMain::GridCellButtonClick);
    connect(grid, &PropertyGrid::beforeRowColChange, this,
            [this](int oldRow, int, int newRow, int) { gridRowHighlight(oldRow, newRow); });
    // gridCurrentCellChanged takes no arguments and reads the current cell from the grid itself,
    // so it hangs on rowColChange. The highlight needs both the old and the new row and gets them
    // from beforeRowColChange.
    connect(grid, &PropertyGrid::rowColChange, this, &frmMain::gridCurrentCellChanged);
    // The null receiver and slot drop every earlier handler of this signal, so one right click
    // does not open two menus.
    disconnect(grid, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (!isEnabled() || !vfaDetailView_->isEnabled() || !projectOpen_)
            return;
        if (!vfaDetailView_->hasFocus())
            vfaDetailView_->setFocus();
        // Focus is tested again because setFocus can fail. The clipboard commands do nothing
        // unless activeControl_ is the grid, and that follows the focus.
        if (vfaDetailView_->hasFocus())
            showPopup(QStringLiteral("POPUP_GRID"), vfaDetailView_->viewport(), pos);
    });
    tmrShowStrConvMessage_.callOnTimeout(this, [this] {
        // Stopped before the notice is shown, so the timer cannot fire again while the notice is
        // up. gridAfterEdit starts it anew when needed.
        tmrShowStrConvMessage_.stop();
        mdlStringConv::ShowConversionNotice();
    });
}

// gridRowHighlight writes the highlighted row here as text, and RefreshGridFocusLook turns it back
// into a number.
QString frmMain::GridTag() const
{
    return views_->grid.tag;
}

// ---------------------------------------------------------------- edit cycle

void frmMain::gridBeforeEdit(int row, int col, bool* cancel)
{
    PointerHourglass wait;
    textBeforeEdit_ = vfaDetailView_->CellText(row, col);
    editConfirmed_ = false;
    // The selection may have moved by the time the edit ends. gridAfterEdit stores under these
    // keys, so the value reaches the record the edit began on.
    editNodeKey_ = SelectedNodeKey();
    editRowKey_ = SelectedRowKey();
    mdlStringConv::SetStrConvMessagePending(false);
    const std::optional<qint32> kind = EditorKindOf(vfaDetailView_->CellData(row, col).toString());
    // A cell whose data names no editor kind, or kind -1, is read-only: the edit is cancelled
    // before the input mode or the combo list is touched.
    if (!kind || *kind == -1) {
        *cancel = true;
        return;
    }
    // A kind above 0 is passed on as the input mode itself; the rest fall back to 2. Kind 3 gives
    // mode 3, kind 0 gives mode 2.
    SetIMEMode(vfaDetailView_, *kind > 0 ? *kind : 2);
    SetGridComboListForSelection();
}

void frmMain::gridAfterEdit(int row, int col)
{
    // Without a validateEdit since the edit began, nothing is stored and the current cell stays
    // where it is.
    if (!editConfirmed_)
        return;
    // Cleared before storing, so a second afterEdit for the same edit returns at once.
    editConfirmed_ = false;
    const QString typed = vfaDetailView_->EditText();
    // The store takes value by reference and may rewrite it. typed keeps what was entered, so the
    // two can be compared afterwards.
    QString value = typed;
    if (value != textBeforeEdit_) {
        int cancel = 0;
        saveGridCellOf(editNodeKey_, editRowKey_, row, value, cancel);
        // A cancel of -1 means the value was refused. The old text goes back into the cell,
        // editRefused_ reports it to CommitOpenEdit, and the early return keeps the cell current.
        if (cancel == -1) {
            editRefused_ = true;
            vfaDetailView_->SetCellText(row, col, textBeforeEdit_);
            return;
        }
        // The value was stored in another form than typed, so the cell must show the stored one.
        // The conversion notice is left to the timer and not raised inside the edit handler.
        if (value != typed) {
            vfaDetailView_->SetCellText(row, col, value);
            if (mdlStringConv::GetStrConvMessagePending())
                tmrShowStrConvMessage_.start();
        }
    }
    // An edit ended by navigation or by a commit from code must not also step down, or the current
    // cell would move a second time or without the user asking.
    if (!vfaDetailView_->EditEndedByNavigation() && !vfaDetailView_->EditEndedByCommit())
        moveGridDown();
    if (vfaDetailView_->columnCount() - 1 >= 2)
        vfaDetailView_->AutoSizeRows();
}

// Keeps the column but never lands left of the value column 2: from row 4, column 1 it goes to row
// 5, column 2. On the last row it does nothing.
void frmMain::moveGridDown()
{
    const int next = vfaDetailView_->currentRow() + 1;
    if (next < vfaDetailView_->rowCount())
        vfaDetailView_->setCurrentCell(next, std::max(vfaDetailView_->currentColumn(), 2));
}

void frmMain::SetGridComboListForSelection()
{
    PointerHourglass wait;
    const QString key = SelectedNodeKey();
    if (key.isEmpty())
        return;
    MainViews& v = *views_;
    DocumentRegister* reg = v.RegisterOf(ClassifyNode(key).category);
    if (!reg)
        return;
    // The register works on the view's model, not on the widget. The grid is read into the model
    // first, and the list the register leaves there is then handed to the widget.
    v.ReadGridBack(vfaDetailView_);
    reg->SetGridComboList(&v.grid);
    vfaDetailView_->SetComboList(v.grid.comboList);
}

// ---------------------------------------------------------------- storing

bool frmMain::CommitOpenEdit()
{
    // Cleared before the commit because gridAfterEdit sets it while CommitOpenEditor runs. The
    // result is false only if the value was refused; callers may then still have unsaved text to
    // think of.
    editRefused_ = false;
    vfaDetailView_->CommitOpenEditor();
    return !editRefused_;
}

// Stores into the record selected now, for callers without an edit cycle such as PasteGridCell. A
// finished edit uses saveGridCellOf with its remembered keys instead.
void frmMain::SaveGridCell(int row, QString& value, int& cancel)
{
    saveGridCellOf(SelectedNodeKey(), SelectedRowKey(), row, value, cancel);
}

// Stores value in the record named by node key t and row key l, then brings the model, list and
// tree up to date. value and cancel are in-out: the register may rewrite the first and refuse
// through the second. With an empty t, or a category without a register, both stay as they were.
void frmMain::saveGridCellOf(const QString& t, const QString& l, int row, QString& value, int& cancel)
{
    PointerHourglass wait;
    if (t.isEmpty())
        return;
    MainViews& v = *views_;
    // A stored value can change what the search found.
    Search().SetStale();
    const SavePlan plan = PlanSaveGridCell(t, l, row, database_->StandardTypeIndexC());
    DocumentRegister* reg = v.RegisterOf(plan.category);
    if (!reg)
        return;
    // From here to the end of the method there must be no early return: the database update has to
    // be closed and the watch restored.
    const bool watch = DBWatchEnabled();
    SetDBWatchEnabled(false);
    mdlDBAccess::BeginDatabaseUpdate();

    v.ReadGridBack(vfaDetailView_);
    // The keys passed in replace the model's selection, since the edited record need not be the
    // one selected now.
    v.tree.selectedKey = t;
    v.docs.selectedKey = l;
    reg->SaveDetailCell(&v.grid, plan.id, row, value, cancel);
    // A refused value never enters the model. The range check covers a row the model does not
    // hold.
    if (cancel != -1 && row >= 0 && row < v.grid.rows.size())
        v.grid.rows[row].value = value;
    // A stored value can change other rows (a drawing number renames the file).
    for (int r = 0; r < v.grid.rows.size() && r < vfaDetailView_->rowCount(); ++r) {
        // The edited row is skipped because the caller sets its text. Other rows are written only
        // where the text differs from the model.
        if (r != row && vfaDetailView_->CellText(r, 2) != v.grid.rows.at(r).value)
            vfaDetailView_->SetCellText(r, 2, v.grid.rows.at(r).value);
    }
    if (plan.refreshListRow) {
        reg->RefreshListItem(plan.id, &v.docs);
        v.MirrorListRow(v.docs, lvwDocView_, DocumentRowPrefix(plan.category) + QString::number(plan.id));
    }
    if (plan.refreshNode) {
        // Stays empty for categories without a refresh of their own, and the tree widget is then
        // left alone. For a plan with id 12 the key becomes dirplan12.
        QString nodeKey;
        switch (plan.category) {
        case NodeCategory::Meet:
            v.meet.RefreshTreeNode(plan.id, &v.tree, plan.selectNode);
            nodeKey = QStringLiteral("dirmeet");
            break;
        case NodeCategory::Othrs:
            v.othrs.RefreshTreeNode(plan.id, &v.tree, plan.selectNode);
            nodeKey = QStringLiteral("dirothrs");
            break;
        case NodeCategory::Plan:
            v.plan.RefreshTreeNode(plan.id, &v.tree);
            nodeKey = QStringLiteral("dirplan");
            break;
        case NodeCategory::Facility:
            v.facility.RefreshTreeNode(plan.id, &v.tree);
            nodeKey = QStringLiteral("dirfacility");
            break;
        default:
            break;
        }
        if (!nodeKey.isEmpty())
            v.MirrorTreeNode(tvwFolderView_, nodeKey + QString::number(plan.id));
    }
    if (plan.refreshMeetCounts)
        RefreshMeetCounts();
    if (plan.refreshOthrsCounts)
        RefreshOthrsCounts();

    mdlDBAccess::EndDatabaseUpdate();
    // The watch comes back on if it was on before or if a project is open.
    SetDBWatchEnabled(watch || projectOpen_ != 0);
}

// ---------------------------------------------------------------- keys and clipboard

bool frmMain::gridKey(QKeyEvent* event)
{
    // A result of true means the key was dealt with here; false leaves it to the grid.
    switch (GridKeyAction(event->key(), event->modifiers())) {
    case KeyAction::Cut:
        CutGridCell();
        return true;
    case KeyAction::Copy:
        CopyGridCell();
        return true;
    case KeyAction::Paste:
        PasteGridCell();
        return true;
    case KeyAction::Delete:
        dispatcher_.ToolClick(QStringLiteral("EDIT_DELETE"));
        return true;
    case KeyAction::StartEdit:
        // A typed key: the grid opens its editor with the key. One held with
        // Ctrl or Alt types nothing (the window system gives Ctrl+Z as U+001A):
        // it opens the value as it stands, which the grid would not do.
        if (!CellTypedText(event).isEmpty()
            || !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        vfaDetailView_->StartEditingWithKey(event);
        return true;
    default:
        // Keys that never start an edit with their text: the grid may move,
        // and a function key (F2) does what it does in the grid.
        return !GridTakesPassedKey(event->key());
    }
}

void frmMain::CopyGridCell()
{
    if (activeControl_ != ActiveControl::Grid)
        return;
    const QString text = vfaDetailView_->CellText(vfaDetailView_->currentRow(), vfaDetailView_->currentColumn());
    // An empty cell leaves the clipboard as it is, so an earlier copy is not lost.
    if (text.isEmpty())
        return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(text);
    // The paste state depends on the clipboard's text, which has just changed.
    UpdateClipboardCommandStates();
}

void frmMain::CutGridCell()
{
    if (activeControl_ != ActiveControl::Grid)
        return;
    const int row = vfaDetailView_->currentRow();
    const int col = vfaDetailView_->currentColumn();
    if (!ClipboardEditable(EditorKindOf(vfaDetailView_->CellData(row, col).toString())))
        return;
    // Cut is copy and delete; without the delete command it does nothing.
    if (!dispatcher_.HasAction(QStringLiteral("EDIT_DELETE")))
        return;
    // The copy comes first because the delete command would take away the text it reads.
    CopyGridCell();
    dispatcher_.ToolClick(QStringLiteral("EDIT_DELETE"));
}

void frmMain::PasteGridCell()
{
    if (activeControl_ != ActiveControl::Grid)
        return;
    const int row = vfaDetailView_->currentRow();
    const int col = vfaDetailView_->currentColumn();
    // Line breaks of any system become the CR LF a value of lines is split
    // at; no other control character is pasted (a tab between two cells of
    // a copied table goes). A clipboard of nothing else pastes nothing.
    const QString clip = TextRules::linesWithoutControlCharacters(QApplication::clipboard()->text());
    if (!ClipboardEditable(EditorKindOf(vfaDetailView_->CellData(row, col).toString()))
        || TextRules::withoutControlCharacters(clip).isEmpty())
        return;
    QString value = clip;
    int cancel = 0;
    // No editor is opened, so the value goes straight to the store. The cell is written only
    // afterwards: a refused paste leaves the old text, and an accepted one shows the value as the
    // store returned it.
    SaveGridCell(row, value, cancel);
    if (cancel != -1)
        vfaDetailView_->SetCellText(row, col, value);
}

// ---------------------------------------------------------------- look

void frmMain::gridRowHighlight(int oldRow, int newRow)
{
    PropertyGrid* grid = vfaDetailView_;
    // The earlier state is put back on both ways out, so a caller that has already switched
    // painting off keeps it off.
    const bool was = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    const int last = 1; // the caption cells: columns 0 and 1
    if (grid->rowCount() <= 0 || grid->columnCount() <= 0) {
        grid->setUpdatesEnabled(was);
        return;
    }
    const QPalette pal = palette();
    // A negative old row means the marked row is unknown. All caption cells are reset and both
    // rows become 0, so a call with -1 and -1 marks row 0 if the grid is active.
    if (oldRow < 0) {
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c <= last; ++c)
                grid->SetCellColors(r, c, pal.color(QPalette::Base), pal.color(QPalette::Text));
        oldRow = newRow = 0;
    }
    const bool focused = activeControl_ == ActiveControl::Grid;
    if (focused) {
        // The old row is cleared before the new one is marked. RefreshGridFocusLook passes the
        // same row twice, and the reverse order would wipe out its highlight.
        if (oldRow >= 0 && oldRow < grid->rowCount())
            for (int c = 0; c <= last; ++c)
                grid->SetCellColors(oldRow, c, pal.color(QPalette::Base), pal.color(QPalette::Text));
        if (newRow >= 0 && newRow < grid->rowCount())
            for (int c = 0; c <= last; ++c)
                grid->SetCellColors(newRow, c, pal.color(QPalette::Highlight), pal.color(QPalette::HighlightedText));
        // Written only while the grid is active, so the tag keeps the row after focus has left and
        // the row can be found again.
        views_->grid.tag = QString::number(newRow);
    } else if (oldRow >= 0 && oldRow < grid->rowCount()) {
        // Without focus the old row takes button colours: it can still be seen, but does not look
        // active.
        for (int c = 0; c <= last; ++c)
            grid->SetCellColors(oldRow, c, pal.color(QPalette::Button), pal.color(QPalette::ButtonText));
    }
    grid->setUpdatesEnabled(was);
}

void frmMain::gridCurrentCellChanged()
{
    PropertyGrid* grid = vfaDetailView_;
    const int row = grid->currentRow();
    // The data of column 0 holds the row's hint. It is shown only while the grid is active, so
    // another control's hint is not overwritten.
    if (activeControl_ == ActiveControl::Grid && row >= 0 && grid->currentColumn() >= 0 && row < grid->rowCount())
        ShowHint(grid->CellData(row, 0).toString());
    // The file list counts as active here too, so the frame stays sunken and highlighted while
    // focus moves between the grid and the files.
    const bool active = activeControl_ == ActiveControl::Grid || activeControl_ == ActiveControl::FileList;
    QPalette pal = fraDetailView_->palette();
    pal.setColor(QPalette::Window, palette().color(active ? QPalette::Highlight : QPalette::Button));
    fraDetailView_->setPalette(pal);
    fraDetailView_->setFrameShadow(active ? QFrame::Sunken : QFrame::Raised);
    QWidget* bar = findChild<QToolBar*>(QStringLiteral("atbMain"));
    // The update methods below suspend the bar themselves and restore the state they found. With
    // it already off here, the bar repaints once, at the end.
    const bool redraw = bar && bar->updatesEnabled();
    if (bar)
        bar->setUpdatesEnabled(false);
    UpdateClipboardCommandStates();
    UpdateDeleteCommandState();
    UpdateReorderCommandStates();
    UpdateFileCommandStates();
    if (bar)
        bar->setUpdatesEnabled(redraw);
}

} // namespace ob
