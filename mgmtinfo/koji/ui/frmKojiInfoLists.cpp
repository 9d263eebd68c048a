// The editor's work-type and address grids, the orderer pick, the mail link,
// the pickers they share and the boundary coordinates' live rules.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "PromptService.h"
#include "basIMEMode.h"
#include "basShell.h"
#include "frmKojiInfo.h"
#include "frmKojiInfoUi.h"
#include "frmSelectCode.h"
#include "koji/KojiGridRows.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiStringConv.h"
#include "koji/mdlOB1DB.h"
#include "mdlAppCommon.h"

namespace ob::mgmtinfo {

namespace {

using F = KojiField;

// The conversion item of each list value, per edition (-1: not converted).
struct ListItems {
    int kosyu, koho, addrCode, addrName, orderL, orderM, orderS, orderCode, gyomuCode;
};
const ListItems& listItemsOf(KojiEdition edition)
{
    static const ListItems newer = {23, 24, 25, 26, 64, 65, 66, 67, 67};
    static const ListItems older = {26, 27, 28, 29, 58, 59, 60, 61, -1};
    return edition == KojiEdition::Newer ? newer : older;
}


} // namespace

int frmKojiInfo::AddKosyuRow(const QString& kosyu, const QString& koho)
{
    QVector<TextPair> rows = GridPairs(ui_->kosyu);
    const int row = AddKosyuPair(rows, kosyu, koho);
    if (row < 0)
        return -1;
    SetGridPairs(ui_->kosyu, rows);
    ui_->kosyu->setCurrentCell(row, 0);
    return row;
}

int frmKojiInfo::AddAddressRow(const QString& code, const QString& name)
{
    QVector<TextPair> rows = GridPairs(ui_->addr);
    const int row = AddAddressPair(rows, code, name);
    SetGridPairs(ui_->addr, rows);
    ui_->addr->setCurrentCell(row, 0);
    return row;
}

void frmKojiInfo::addKosyu()
{
    frmSelectCode* picker =
        runPicker(PickerKind::Kosyu, {{QStringLiteral("SelectKosyu1"), {}}, {QStringLiteral("SelectKosyu2"), {}}});
    if (!picker)
        return;
    const ListItems& items = listItemsOf(edition_);
    AddKosyuRow(GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectKosyu1")), items.kosyu),
                GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectKosyu2")), items.koho));
}

void frmKojiInfo::editKosyu()
{
    const int row = ui_->kosyu->currentRow();
    if (row < 0 || row >= ui_->kosyu->rowCount()) {
        MsgBox(QStringLiteral("編集したい行を選択してください。"), vbExclamation, Title());
        return;
    }
    frmSelectCode* picker = runPicker(PickerKind::Kosyu, {{QStringLiteral("SelectKosyu1"), GridCell(ui_->kosyu, row, 0)},
                                                          {QStringLiteral("SelectKosyu2"), GridCell(ui_->kosyu, row, 1)}});
    if (!picker)
        return;
    const ListItems& items = listItemsOf(edition_);
    const QSignalBlocker block(ui_->kosyu);
    SetGridCell(ui_->kosyu, row, 0, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectKosyu1")), items.kosyu));
    SetGridCell(ui_->kosyu, row, 1, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectKosyu2")), items.koho));
}

void frmKojiInfo::addAddress()
{
    QString code, name;
    for (int r = ui_->addr->rowCount() - 1; r >= 0 && code.isEmpty(); --r)
        if (!GridCell(ui_->addr, r, 0).isEmpty() && !GridCell(ui_->addr, r, 1).isEmpty()) {
            code = GridCell(ui_->addr, r, 0);
            name = GridCell(ui_->addr, r, 1);
        }
    frmSelectCode* picker =
        runPicker(PickerKind::Address, {{QStringLiteral("SelectCode"), code}, {QStringLiteral("SelectName"), name}});
    if (!picker)
        return;
    const ListItems& items = listItemsOf(edition_);
    const QString picked = GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectName")), items.addrName);
    const QStringList codes = SplitAddressCodes(picker->Get(QStringLiteral("SelectCode")));
    for (int i = 0; i < codes.size(); ++i) {
        // One code a row; the jurisdiction's name stands on the first.
        const QString each = codes.size() > 1 ? GetXMLStringKojiInfo(codes.at(i), items.addrCode) : codes.at(i);
        AddAddressRow(each, i == 0 ? picked : QString());
    }
}

void frmKojiInfo::editAddress()
{
    const int row = ui_->addr->currentRow();
    if (row < 0 || row >= ui_->addr->rowCount()) {
        MsgBox(QStringLiteral("編集したい行を選択してください。"), vbExclamation, Title());
        return;
    }
    frmSelectCode* picker = runPicker(PickerKind::Address, {{QStringLiteral("SelectCode"), GridCell(ui_->addr, row, 0)},
                                                            {QStringLiteral("SelectName"), GridCell(ui_->addr, row, 1)}});
    if (!picker)
        return;
    const ListItems& items = listItemsOf(edition_);
    const QSignalBlocker block(ui_->addr);
    SetGridCell(ui_->addr, row, 0, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectCode")), items.addrCode));
    SetGridCell(ui_->addr, row, 1, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectName")), items.addrName));
}

void frmKojiInfo::deleteListRow(QTableWidget* grid)
{
    showHeldNotice();
    const int row = grid->currentRow();
    QVector<TextPair> rows = GridPairs(grid);
    const int minimum = grid == ui_->kosyu ? kKosyuMinimumRows : kAddressMinimumRows;
    if (!DeleteGridRow(rows, row, minimum)) {
        MsgBox(QStringLiteral("削除したい行を選択してください。"), vbExclamation, Title());
        return;
    }
    SetGridPairs(grid, rows);
}

void frmKojiInfo::listCellEdited(QTableWidget* grid, QTableWidgetItem* item)
{
    const ListItems& items = listItemsOf(edition_);
    const bool kosyu = grid == ui_->kosyu;
    const int itemNo = kosyu ? (item->column() == 0 ? items.kosyu : items.koho)
                             : (item->column() == 0 ? items.addrCode : items.addrName);
    convertCell(grid, item, itemNo);
}

void frmKojiInfo::convertCell(QTableWidget* grid, QTableWidgetItem* item, int itemNo)
{
    takeConvertedCell(grid, item, GetXMLStringKojiInfo(item->text(), itemNo));
}

bool frmKojiInfo::listGridKey(QTableWidget* grid, QKeyEvent* key)
{
    if (CellEditorFocused(grid))
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    if (!mods && k == Qt::Key_Delete) {
        if (grid == ui_->kosyu) {
            deleteListRow(grid);
        } else {
            ClearSelectedCells(grid);
        }
        return true;
    }
    return grid->currentRow() >= 0 && StartEditingWithKey(grid, key);
}

void frmKojiInfo::pickOrder()
{
    // The small class narrows the code's pre-selection: it goes first.
    frmSelectCode* picker = runPicker(PickerKind::Order, {{QStringLiteral("SelectOrder3"), fieldText(F::OrderS)},
                                                          {QStringLiteral("SelectCode"), fieldText(F::OrderCode)}});
    if (!picker)
        return;
    const ListItems& items = listItemsOf(edition_);
    setFieldText(F::OrderCode, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectCode")), items.orderCode));
    if (auto* gyomu = findChild<QLineEdit*>(QStringLiteral("txtOrderCodeGyomu"))) {
        const QString code = picker->Get(QStringLiteral("SelectCodeGyomu"));
        gyomu->setText(items.gyomuCode > 0 ? GetXMLStringKojiInfo(code, items.gyomuCode) : code);
    }
    setFieldText(F::OrderL, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectOrder1")), items.orderL));
    setFieldText(F::OrderM, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectOrder2")), items.orderM));
    setFieldText(F::OrderS, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectOrder3")), items.orderS));
    setFieldText(F::OrderName, picker->Get(QStringLiteral("SelectOrderName")));
}

void frmKojiInfo::openMail()
{
    const QString address = fieldText(F::ChargeEmail);
    if (!address.isEmpty())
        OpenMailTo(address, true);
}

void frmKojiInfo::resetKyokai()
{
    ClearBoundaryBoxes(ui_->coords);
    CheckKyokaiOrder();
}

void frmKojiInfo::CheckKyokaiOrder()
{
    ShowBoundaryCaution(ui_->caution, ui_->coords);
}

namespace {
// The twelve boxes in the order the focus moves through them.
QLineEdit* coordinateAt(QLineEdit* const (&coords)[bsCount][3], int index)
{
    return coords[index / 3][index % 3];
}
int coordinateIndex(QLineEdit* const (&coords)[bsCount][3], const QLineEdit* box)
{
    for (int i = 0; i < bsCount * 3; ++i)
        if (coordinateAt(coords, i) == box)
            return i;
    return -1;
}
} // namespace

void frmKojiInfo::coordinateEdited(QLineEdit* box)
{
    const int i = coordinateIndex(ui_->coords, box);
    if (i < 0 || !isVisible() || QApplication::focusWidget() != box)
        return;
    const bool degrees = i % 3 == 0;
    if (WaitsForNines(box->text(), degrees))
        return;
    if (!BoundaryBoxFull(box, degrees ? 18 : 6))
        return;
    QWidget* next = i + 1 < bsCount * 3 ? coordinateAt(ui_->coords, i + 1) : fields_.value(F::Shisetsu);
    if (next)
        next->setFocus(Qt::TabFocusReason);
}

bool frmKojiInfo::coordinateBackspace(QLineEdit* box)
{
    const int i = coordinateIndex(ui_->coords, box);
    if (i < 0 || !isVisible() || !box->text().isEmpty())
        return false;
    QWidget* previous = i > 0 ? coordinateAt(ui_->coords, i - 1)
                        : edition_ == KojiEdition::Newer ? fields_.value(F::Land)
                                                         : fields_.value(F::PlaceMEm);
    if (previous)
        backInto(previous);
    return true;
}

} // namespace ob::mgmtinfo
