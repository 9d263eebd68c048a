// The editor's grids as they load and save, take edits and keys, the older
// form's route grid, the orderer pick and the mail link.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "PromptService.h"
#include "basShell.h"
#include "frmGyomuInfo.h"
#include "frmGyomuInfoUi.h"
#include "frmSelectCode.h"
#include "gyomu/GyomuLists.h"
#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

namespace {

using F = GyomuField;

const int kAddressRows = GyomuListMinimumRows(GyomuList::Address);
// This count and the next do two jobs on the older form: fillLists cuts the shown lists at them
// and collectLists takes up the stored rows from the same point, so both must use the same value.
const int kFieldCodeRows = GyomuListMinimumRows(GyomuList::FieldCode);
const int kKeywordRows = GyomuListMinimumRows(GyomuList::Keyword);
// A floor, not a limit: deleteListRow pads back up to it, while AddRosenRow goes past it once the
// rows are full.
constexpr int kOlderRouteRows = 5;

} // namespace

void frmGyomuInfo::fillLists(const GyomuRecord& r)
{
    const bool newer = edition_ == GyomuEdition::Newer;
    SetGridPairs(ui_->addr, r.Addr, kAddressRows);
    // The older form shows 3 field codes and 5 keywords; the rest stay stored.
    SetGridColumn(ui_->bunya, newer ? r.BunyaCode : r.BunyaCode.mid(0, kFieldCodeRows), kFieldCodeRows);
    SetGridColumn(ui_->keyword, newer ? r.Keyword : r.Keyword.mid(0, kKeywordRows), kKeywordRows);
    if (!newer) {
        QVector<TextPair> routes;
        for (const RosenInfo& route : r.Routes)
            routes << TextPair(route.RosenCode, route.Rosen);
        SetGridPairs(ui_->rosenGrid, routes, kOlderRouteRows);
    }
}

// Reverses fillLists. The newer edition returns early: its routes live on the route page and
// rosenGrid is null there, so the route part must not run.
void frmGyomuInfo::collectLists(GyomuRecord& r) const
{
    r.Addr = GridPairs(ui_->addr);
    if (edition_ == GyomuEdition::Newer) {
        r.BunyaCode = GridColumn(ui_->bunya);
        r.Keyword = GridColumn(ui_->keyword);
        return;
    }
    // The grid holds just the first rows, so saving it alone would drop the rest. With five field
    // codes stored, three come from the grid and the fourth and fifth from loadedRecord_.
    r.BunyaCode = KeepRowsBeyond(GridColumn(ui_->bunya), loadedRecord_.BunyaCode, kFieldCodeRows);
    r.Keyword = KeepRowsBeyond(GridColumn(ui_->keyword), loadedRecord_.Keyword, kKeywordRows);
    r.Routes.clear();
    for (const TextPair& p : GridPairs(ui_->rosenGrid)) {
        RosenInfo route;
        route.RosenCode = p.first;
        route.Rosen = p.second;
        r.Routes << route;
    }
}

// watched is tested for null first because rosenGrid is null on the newer form, and two null
// pointers would compare equal.
bool frmGyomuInfo::isListGrid(const QObject* watched) const
{
    return watched && (watched == ui_->addr || watched == ui_->bunya || watched == ui_->keyword
                       || (ui_->rosenGrid && watched == ui_->rosenGrid));
}

void frmGyomuInfo::convertCell(QTableWidget* grid, QTableWidgetItem* item, int dataId)
{
    takeConvertedCell(grid, item, ConvertFieldText(edition_, item->text(), dataId));
}

// Picks the conversion item from the grid and, where there are two columns, the column. Route
// cells use 19 and 20, as addRosenOlder and editRosenOlder do, so typed and picked text convert
// alike. An unmatched grid leaves id at -1 and the text as typed.
void frmGyomuInfo::listCellEdited(QTableWidget* grid, QTableWidgetItem* item)
{
    const GyomuListIds& ids = GyomuListIdsOf(edition_);
    int id = -1;
    if (grid == ui_->addr)
        id = item->column() == 0 ? ids.addressCode : ids.address;
    else if (grid == ui_->bunya)
        id = ids.fieldCode;
    else if (grid == ui_->keyword)
        id = ids.keyword;
    else if (grid == ui_->rosenGrid)
        id = item->column() == 0 ? 19 : 20;
    if (id > 0)
        convertCell(grid, item, id);
}

bool frmGyomuInfo::listGridKey(QTableWidget* grid, QKeyEvent* key)
{
    // Keys an open cell editor passed on (Enter committing it) are not the grid's.
    if (CellEditorFocused(grid))
        return false;
    // Masking drops the keypad flag, so Delete on the numeric keypad counts as plain Delete.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    if (!mods && k == Qt::Key_Delete) {
        if (grid == ui_->rosenGrid) {
            deleteListRow(grid);
        } else if (grid == ui_->addr) {
            ClearSelectedCells(grid);
        } else if (grid->currentRow() >= 0) {
            // Blocked so that blanking the cell is not reported as an edit. A current column of -1
            // falls back to column 0.
            const QSignalBlocker block(grid);
            SetGridCell(grid, grid->currentRow(), qMax(0, grid->currentColumn()), QString());
        }
        return true;
    }
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    if (arrow)
        return false;
    // Held with Shift a key types; with Ctrl or Alt it opens the cell on its text.
    return StartEditingWithKey(grid, key);
}

void frmGyomuInfo::deleteListRow(QTableWidget* grid)
{
    const int row = grid->currentRow();
    if (!GyomuRowSelected(row, grid->rowCount())) {
        MsgBox(GyomuDeleteNoRowMessage(), vbExclamation);
        return;
    }
    // The blocker silences the widget's own signals; the model still tells the view about the
    // removed row. Five rows drop to four and get an empty fifth at the end, six drop to five and
    // stay.
    const QSignalBlocker block(grid);
    grid->setUpdatesEnabled(false);
    grid->removeRow(row);
    if (grid->rowCount() < kOlderRouteRows)
        grid->setRowCount(kOlderRouteRows);
    grid->setUpdatesEnabled(true);
}

// Returns the row written, or -1 when there is no route grid or the pair is already listed. The
// scan remembers the first empty row but runs on to the end, so a duplicate below a gap is still
// found: with A, empty, B, adding B gives -1 and adding C fills row 1.
int frmGyomuInfo::AddRosenRow(const QString& code, const QString& name)
{
    QTableWidget* grid = ui_->rosenGrid;
    if (!grid)
        return -1;
    int target = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (GridCell(grid, r, 0) == code && GridCell(grid, r, 1) == name)
            return -1;
        if (target < 0 && GridCell(grid, r, 0).isEmpty() && GridCell(grid, r, 1).isEmpty())
            target = r;
    }
    if (target < 0)
        target = grid->rowCount();
    {
        // The block ends before setCurrentCell, so the move to the new row is still signalled.
        const QSignalBlocker block(grid);
        SetGridCell(grid, target, 0, code);
        SetGridCell(grid, target, 1, name);
    }
    grid->setCurrentCell(target, 0);
    grid->scrollToItem(grid->item(target, 0));
    return target;
}

void frmGyomuInfo::addRosenOlder()
{
    frmSelectCode* picker =
        runPicker(PickerKind::Rosen, {{QStringLiteral("SelectRosenCode"), QString()}, {QStringLiteral("SelectRosen"), QString()}});
    if (!picker)
        return;
    // Converted before the call, because AddRosenRow compares with grid text that was converted
    // when it was typed or picked.
    AddRosenRow(ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosenCode")), 19),
                ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosen")), 20));
    armNotice();
}

void frmGyomuInfo::editRosenOlder()
{
    showHeldNotice();
    QTableWidget* grid = ui_->rosenGrid;
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) {
        MsgBox(QStringLiteral("編集したい行を選択してください。"), vbExclamation);
        return;
    }
    frmSelectCode* picker = runPicker(PickerKind::Rosen, {{QStringLiteral("SelectRosenCode"), GridCell(grid, row, 0)},
                                                          {QStringLiteral("SelectRosen"), GridCell(grid, row, 1)}});
    if (!picker)
        return;
    // Both texts are converted already, so the writes must not be taken for edits and converted
    // again.
    const QSignalBlocker block(grid);
    SetGridCell(grid, row, 0, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosenCode")), 19));
    SetGridCell(grid, row, 1, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosen")), 20));
    armNotice();
}

// Replaces the orderer's code and name together; without a picker result both stay as they were.
void frmGyomuInfo::pickOrder()
{
    frmSelectCode* picker = runPicker(PickerKind::Order, {{QStringLiteral("SelectCodeGyomu"), fieldText(F::OrderCode)},
                                                          {QStringLiteral("SelectOrderName"), fieldText(F::OrderName)}});
    if (!picker)
        return;
    setFieldText(F::OrderCode, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectCodeGyomu")),
                                                ConversionIdOf(edition_, F::OrderCode)));
    setFieldText(F::OrderName, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectOrderName")),
                                                ConversionIdOf(edition_, F::OrderName)));
    armNotice();
}

void frmGyomuInfo::openMail()
{
    const QString address = fieldText(F::ChargeEmail).trimmed();
    if (!address.isEmpty())
        OpenMailTo(address, false);
}

} // namespace ob::mgmtinfo
