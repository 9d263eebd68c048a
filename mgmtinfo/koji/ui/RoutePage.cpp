/*
 * Keeps a list of routes on screen as a numbered tab strip and four detail grids, with one route
 * in the widgets at a time and the list itself in rosen_. Show copies the route at an index into
 * the owner's fields and the grids; Store copies them back into the shown route, so it has to run
 * before the index moves on. Edits come from in-place code editors, from the station pop-up, whose
 * answer goes to the current cell, and from keys caught in the event filter. Grids and tabs are
 * rebuilt under a QSignalBlocker, because their change signals lead back to Store.
 */
#include "RoutePage.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CellTyping.h"
#include "PromptService.h"
#include "basIMEMode.h"
#include "frmInputSokuten.h"
#include "InfoEditorUi.h"

namespace ob::mgmtinfo {

namespace {

// The left/right code cell: a combo showing code and name, whose text is the code.
class LRCodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model, the view and the connection's context all hang on the combo, so they go away with
    // the editor when the cell closes.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cboLRCode"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // An editable combo completes typed text by default, which would turn the first digit of a
        // code into a listed code.
        combo->setCompleter(nullptr);
        auto* model = new QStandardItemModel(0, 2, combo);
        for (const LRCodeEntry& e : LRCodeTable())
            model->appendRow({new QStandardItem(QLatin1String(e.code)), new QStandardItem(QString::fromUtf8(e.listName))});
        auto* view = new QTableView(combo);
        view->horizontalHeader()->setVisible(false);
        view->verticalHeader()->setVisible(false);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        combo->setModel(model);
        combo->setView(view);
        combo->setModelColumn(0);
        // The view has its model only after setView, so the columns are measured here and not
        // where the view is made.
        view->resizeColumnsToContents();
        // The code column is just 48 pixels wide; without a minimum the drop-down would take the
        // cell's width and cut off the names.
        view->setMinimumWidth(view->horizontalHeader()->length() + 8);
        // The name beside follows what is typed or chosen, before the commit.
        const QPersistentModelIndex name = index.sibling(index.row(), 2);
        // An index hands out its model as const, but the live name has to be written into the
        // neighbouring cell. That write raises itemChanged for column 2, which cellEdited ignores,
        // so nothing is stored until the code itself is committed.
        auto* target = const_cast<QAbstractItemModel*>(index.model());
        connect(combo, &QComboBox::editTextChanged, combo, [target, name](const QString& text) {
            if (name.isValid())
                target->setData(name, LRCodeName(text));
        });
        return combo;
    }
    // Sets the text instead of looking up a list entry, so a code missing from the table is still
    // shown as it is stored.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
    }
    // Writing column 1 raises itemChanged, and through it cellEdited converts the code, renews the
    // name and stores the route.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
    }
};

// The number column: shown, never current, never edited.
QTableWidgetItem* numberItem(int number)
{
    auto* item = new QTableWidgetItem(QStringLiteral("%1 ").arg(number));
    // Leaving out the editable and selectable flags keeps the number out of editing and selection.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Tells apart the two kinds of grid: range grids have a heading row and take values from the
// pop-up, code grids start with data at row 0 and are edited in place.
bool isRangeGrid(int g)
{
    return g == rgSokuten || g == rgKyorihyo;
}

} // namespace

// The widgets are made without a parent and reach the owner through the accessors and
// AddGridBlocks; putting them into a layout is what gives them one.
RoutePage::RoutePage(QWidget* owner, Items items, Hooks hooks)
    : QObject(owner), owner_(owner), items_(items), hooks_(std::move(hooks))
{
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("tabRosenInfo"));
    tabs_->setExpanding(false);
    hint_ = new QLabel(QStringLiteral("(追加ボタンをクリックしてください)"));
    hint_->setObjectName(QStringLiteral("lblSuikeiInfo"));
    add_ = new QPushButton(QStringLiteral("追加(&A)"));
    add_->setObjectName(QStringLiteral("cmdAddRosen"));
    del_ = new QPushButton(QStringLiteral("削除(&D)"));
    del_->setObjectName(QStringLiteral("cmdDelRosen"));
    // The lambda drops the button's checked flag and lets Add use its default texts, so the button
    // appends a route with empty name and code.
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(del_, &QPushButton::clicked, this, &RoutePage::DeleteShown);
    static const char* const addNames[rgCount] = {"cmdAddKasenCode", "cmdAddLRCode", "cmdAddSokuten", "cmdAddKyorihyo"};
    static const char* const delNames[rgCount] = {"cmdDelKasenCode", "cmdDelLRCode", "cmdDelSokuten", "cmdDelKyorihyo"};
    for (int g = 0; g < rgCount; ++g) {
        grids_[g] = makeGrid(g);
        grids_[g]->installEventFilter(this);
        rowAdd_[g] = new QPushButton(QStringLiteral("行追加"));
        rowAdd_[g]->setObjectName(QLatin1String(addNames[g]));
        rowDel_[g] = new QPushButton(QStringLiteral("行削除"));
        rowDel_[g]->setObjectName(QLatin1String(delNames[g]));
        connect(rowAdd_[g], &QPushButton::clicked, this, [this, g] { addRow(g); });
        connect(rowDel_[g], &QPushButton::clicked, this, [this, g] { deleteRow(g); });
    }
    // Runs for tab changes by the user. Code that changes the strip while another route's values
    // are still on screen blocks this signal, or Store would write them into the wrong route.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // What was typed belongs to the route shown while it was typed.
        Store();
        Show(index);
    });
}

// Each block spans two layout columns: grid 3, for example, lands in row firstRow + 1 at column 2,
// as 3 / 2 = 1 and (3 % 2) * 2 = 2.
void RoutePage::AddGridBlocks(QGridLayout* layout, int firstRow,
                              const std::function<QLabel*(int, QTableWidget*, const QString&)>& label) const
{
    static const char* const captions[rgCount] = {"対象河川コード(&K):", "左右岸上下線コード(&L):", "測点情報(&P):",
                                                  "距離標情報(&M):"};
    for (int g = 0; g < rgCount; ++g) {
        auto* block = new QWidget;
        auto* box = new QVBoxLayout(block);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(label(g, grids_[g], QString::fromUtf8(captions[g])));
        box->addWidget(grids_[g]);
        auto* bh = new QHBoxLayout;
        bh->addStretch();
        bh->addWidget(rowAdd_[g]);
        bh->addWidget(rowDel_[g]);
        box->addLayout(bh);
        layout->addWidget(block, firstRow + g / 2, (g % 2) * 2, 1, 2);
    }
}

// Column 0 holds the row number in each grid. The river grid adds the code, the left/right grid
// code and name, and the range grids the start and end side.
QTableWidget* RoutePage::makeGrid(int g)
{
    static const char* const names[rgCount] = {"vfaKasenCode", "vfaLRCode", "vfaPlaceSokuten", "vfaPlaceKyorihyo"};
    auto* grid = new QTableWidget(0, g == rgKasen ? 2 : 3);
    grid->setObjectName(QLatin1String(names[g]));
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFixedHeight(110);
    grid->setColumnWidth(0, 26);
    if (g == rgLR) {
        grid->setColumnWidth(1, 48);
        // The view does not take ownership of a column delegate, so the grid is made its parent.
        grid->setItemDelegateForColumn(1, new LRCodeDelegate(grid));
    } else if (isRangeGrid(g)) {
        grid->setColumnWidth(1, 90);
    }
    // The range grids open the pop-up instead of editing in place; the
    // code grids edit on a double click or a typed key (the key rules are
    // in the event filter).
    grid->setEditTriggers(isRangeGrid(g) ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    RefuseControlCharactersInCellEditors(grid);
    // Code that fills cells blocks the grid's signals to stay out of this handler; the model is a
    // separate object, so the view still repaints.
    connect(grid, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* item) { cellEdited(g, item); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, g](int, int) {
        if (isRangeGrid(g))
            ShowSokutenInput(g, {});
    });
    connect(grid, &QTableWidget::currentCellChanged, this, [grid, g](int, int) {
        if (!isRangeGrid(g))
            SetIMEMode(grid, 2);
    });
    return grid;
}

// Maps grid rows to stored entries: range i stands in row i + 1 below the headings, code i in row
// i.
int RoutePage::firstDataRow(int g) const
{
    return isRangeGrid(g) ? 1 : 0;
}

// Rewrites column 0 and, for range grids, the headings. It is needed after clearContents, which
// drops those items too, and after rows are added or removed. With one heading row, grid row 3
// gets the number 3 - 1 + 1 = 3.
void RoutePage::renumber(int g)
{
    QTableWidget* grid = grids_[g];
    const QSignalBlocker block(grid);
    for (int r = firstDataRow(g); r < grid->rowCount(); ++r)
        grid->setItem(r, 0, numberItem(r - firstDataRow(g) + 1));
    if (isRangeGrid(g) && grid->rowCount() > 0) {
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(c == 1 ? QStringLiteral("起点側") : c == 2 ? QStringLiteral("終点側") : QString());
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(0, c, item);
        }
    }
}

// Leaves the stored routes alone and empties the grids down to one blank data row, which makes two
// rows in a range grid and one in a code grid. A caller that has a route to display must call Show
// afterwards.
void RoutePage::Reset(bool enabled)
{
    hooks_.enableFields(enabled);
    for (int g = 0; g < rgCount; ++g) {
        QTableWidget* grid = grids_[g];
        const QSignalBlocker block(grid);
        grid->clearContents();
        grid->setRowCount(firstDataRow(g) + 1);
        renumber(g);
        grid->setEnabled(enabled);
        rowAdd_[g]->setEnabled(enabled);
        rowDel_[g]->setEnabled(false);
    }
}

// Without routes the hint takes the place of the tab strip, and there is nothing to delete.
void RoutePage::showState()
{
    const bool any = rosen_.mRosenCount > 0;
    tabs_->setVisible(any);
    hint_->setVisible(!any);
    del_->setEnabled(any);
}

void RoutePage::Fill(const QVector<RosenInfo>& routes)
{
    rosen_.Load(routes);
    {
        // Taking tabs away changes the current one; unblocked, that would run Store and write the
        // old screen contents over a newly loaded route.
        const QSignalBlocker block(tabs_);
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
        for (int i = 0; i < rosen_.mRosenCount; ++i)
            tabs_->addTab(QString::number(i + 1));
    }
    showState();
    if (rosen_.mRosenCount > 0) {
        Reset(true);
        // The first tab added to an empty strip is already current, so no change signal can be
        // relied on here and Show is called directly.
        tabs_->setCurrentIndex(0);
        Show(0);
    } else {
        Reset(false);
    }
}

// Does not save what is on screen; the caller runs Store first where that matters. An index
// without a route, such as -1 from an emptied strip, leaves the widgets as they are.
void RoutePage::Show(int index)
{
    rosen_.mRosenIndex = index;
    const RosenInfo* route = rosen_.Shown();
    if (!route)
        return;
    hooks_.showFields(*route);
    auto fillCodes = [this](int g, const QStringList& codes) {
        QTableWidget* grid = grids_[g];
        const QSignalBlocker block(grid);
        grid->clearContents();
        // An empty list still gets one blank row to type into.
        grid->setRowCount(qMax(1, int(codes.size())));
        for (int i = 0; i < codes.size(); ++i) {
            SetGridCell(grid, i, 1, codes.at(i));
            if (g == rgLR)
                ShowLRCodeName(i, 1);
        }
        renumber(g);
        // A single code can be deleted if it has text: a list of one empty string, or an empty
        // list, leaves the button off, while one filled code turns it on.
        rowDel_[g]->setEnabled(codes.size() > 1 || !codes.value(0).isEmpty());
    };
    fillCodes(rgKasen, route->KasenCode);
    fillCodes(rgLR, route->LRCode);
    auto fillRanges = [this](int g, const QVector<PlaceRange>& ranges, int width) {
        QTableWidget* grid = grids_[g];
        const QSignalBlocker block(grid);
        grid->clearContents();
        // One heading row plus at least one data row: three ranges give 4 rows, none gives 2.
        grid->setRowCount(1 + qMax(1, int(ranges.size())));
        for (int i = 0; i < ranges.size(); ++i) {
            SetGridCell(grid, i + 1, 1, PlaceSideText(ranges.at(i).Sn, ranges.at(i).Sm, width));
            SetGridCell(grid, i + 1, 2, PlaceSideText(ranges.at(i).En, ranges.at(i).Em, width));
        }
        renumber(g);
        // Unlike a code, a sole range does not enable the button; its sides are emptied with the
        // Delete key, through clearRangeSide.
        rowDel_[g]->setEnabled(ranges.size() > 1);
    };
    fillRanges(rgSokuten, route->Sokuten, 4);
    // storeGrids reads the cells back with the same width, so both places have to ask the same
    // hook.
    fillRanges(rgKyorihyo, route->Kyorihyo, hooks_.kmDigits());
}

// The name is derived from the code and is not stored, so its item is replaced with signals
// blocked and without the editable flag.
void RoutePage::ShowLRCodeName(int row, int col)
{
    if (col != 1)
        return;
    QTableWidget* grid = grids_[rgLR];
    const QSignalBlocker block(grid);
    auto* item = new QTableWidgetItem(LRCodeName(GridCell(grid, row, 1)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, 2, item);
}

int RoutePage::Add(const QString& rosen, const QString& code)
{
    // Saves the values of the route still on screen before the list and the index move to the new
    // one.
    Store();
    const int index = rosen_.Add(rosen);
    rosen_.mRosenInfo[index].RosenCode = code;
    {
        // Blocked because the widgets still hold the previous route's values, which the tab
        // handler would store a second time.
        const QSignalBlocker block(tabs_);
        tabs_->addTab(QString::number(rosen_.mRosenCount));
        tabs_->setCurrentIndex(index);
    }
    Show(index);
    showState();
    // Enables the detail; the new route's values are shown again after it.
    Reset(true);
    Show(index);
    return index;
}

// Relies on tab positions being the same as route positions. Any answer but yes leaves the list
// untouched.
void RoutePage::DeleteShown()
{
    const int index = tabs_->currentIndex();
    if (index < 0 || index >= rosen_.mRosenCount)
        return;
    const QString question = QStringLiteral("水系-路線情報 「") + tabs_->tabText(index)
                             + QStringLiteral("」 番のデータを削除します。\r\n"
                                              "（その情報に含まれる対象水系路線名、現道-旧道区分、対象河川コードなどのデータも削除されます）\r\n"
                                              "よろしいですか？");
    if (MsgBox(question, vbYesNo | vbExclamation, QStringLiteral("水系-路線情報の削除")) != vbYes)
        return;
    Store();
    rosen_.Delete(index);
    {
        const QSignalBlocker block(tabs_);
        // The last tab goes, whichever route was deleted, because the labels are positions:
        // deleting route 2 of 3 must leave tabs 1 and 2, not 1 and 3.
        tabs_->removeTab(tabs_->count() - 1);
    }
    if (rosen_.mRosenCount > 0) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    // With the strip's signals blocked nothing has refreshed the page yet; the first remaining
    // route is shown, or the page is emptied and disabled.
    if (rosen_.mRosenCount > 0)
        Show(0);
    else
        Reset(false);
    showState();
    // showState has just disabled the delete button, so the focus moves to the one action left on
    // the list.
    if (rosen_.mRosenCount == 0)
        add_->setFocus(Qt::OtherFocusReason);
}

// Does nothing when no route is shown, so handlers can call it without checking. It may run
// repeatedly for one edit, on commit and again on loss of focus.
void RoutePage::Store()
{
    RosenInfo* route = rosen_.Shown();
    if (!route)
        return;
    hooks_.storeFields(*route);
    storeGrids(*route);
}

void RoutePage::storeGrids(RosenInfo& route) const
{
    // Keeps blank rows as empty strings, so that list positions go on matching grid rows. The
    // names in column 2 are not read.
    auto readCodes = [this](int g) {
        QStringList out;
        const QTableWidget* grid = grids_[g];
        for (int r = 0; r < grid->rowCount(); ++r)
            out << GridCell(grid, r, 1).trimmed();
        return out;
    };
    route.KasenCode = readCodes(rgKasen);
    route.LRCode = readCodes(rgLR);
    auto readRanges = [this](int g, QVector<PlaceRange>& ranges, int width) {
        const QTableWidget* grid = grids_[g];
        // Resizes the ranges instead of rebuilding them, so TakePlaceCell receives the parts
        // already stored. Row r must therefore still stand for range r - 1, which is why deleteRow
        // removes the range itself before it stores.
        ranges.resize(qMax(1, grid->rowCount() - 1));
        for (int r = 1; r < grid->rowCount(); ++r) {
            PlaceRange& range = ranges[r - 1];
            TakePlaceCell(GridCell(grid, r, 1), width, range.Sn, range.Sm);
            TakePlaceCell(GridCell(grid, r, 2), width, range.En, range.Em);
        }
    };
    readRanges(rgSokuten, route.Sokuten, 4);
    readRanges(rgKyorihyo, route.Kyorihyo, hooks_.kmDigits());
}

void RoutePage::cellEdited(int g, QTableWidgetItem* item)
{
    if (isRangeGrid(g) || item->column() != 1)
        return;
    // Conversion comes first, so that the name and the stored code both follow the converted text.
    hooks_.convertCell(grids_[g], item, g == rgKasen ? items_.kasen : items_.lr);
    if (g == rgLR)
        ShowLRCodeName(item->row(), 1);
    Store();
}

void RoutePage::addRow(int g)
{
    RosenInfo* route = rosen_.Shown();
    if (!route)
        return;
    Store();
    QTableWidget* grid = grids_[g];
    {
        const QSignalBlocker block(grid);
        grid->setRowCount(grid->rowCount() + 1);
    }
    renumber(g);
    // The second Store gives the route an empty entry for the new row; the first one saved the
    // values entered before it.
    Store();
    const int row = grid->rowCount() - 1;
    // Two data rows are needed: a range grid of 3 rows counts 3 - 1 = 2 and enables the button.
    rowDel_[g]->setEnabled(grid->rowCount() - firstDataRow(g) >= 2);
    grid->setFocus(Qt::OtherFocusReason);
    // The pop-up works on the current cell, so the cell has to be set before it opens.
    grid->setCurrentCell(row, 1);
    if (isRangeGrid(g))
        ShowSokutenInput(g, {});
    else
        grid->editItem(grid->item(row, 1) ? grid->item(row, 1) : (SetGridCell(grid, row, 1, {}), grid->item(row, 1)));
}

// Removes the current row, but a sole data row is only emptied, so a grid keeps a place to type.
// Codes follow from the grid on the final Store; ranges are also changed in the route, where grid
// row 3 is range 3 - 1 = 2.
void RoutePage::deleteRow(int g)
{
    RosenInfo* route = rosen_.Shown();
    QTableWidget* grid = grids_[g];
    const int first = firstDataRow(g);
    if (!route || grid->rowCount() <= first)
        return;
    Store();
    const int dataRows = grid->rowCount() - first;
    int row = grid->currentRow();
    // Covers both no current cell (-1) and the heading row of a range grid: the first data row is
    // taken instead.
    if (row < first)
        row = first;
    {
        const QSignalBlocker block(grid);
        if (dataRows == 1) {
            // Starts at column 1 so that the row number stays.
            for (int c = 1; c < grid->columnCount(); ++c)
                SetGridCell(grid, first, c, {});
        } else {
            grid->removeRow(row);
        }
    }
    // The route is changed before the closing Store, which would otherwise meet the old parts of
    // the range.
    if (dataRows == 1) {
        // Emptied cells clear their stored values on the way back.
        if (g == rgKasen)
            route->KasenCode = QStringList{QString()};
        else if (g == rgLR)
            route->LRCode = QStringList{QString()};
        else
            (g == rgSokuten ? route->Sokuten : route->Kyorihyo) = {PlaceRange{}};
        rowDel_[g]->setEnabled(false);
    } else {
        // The ranges after the removed one move up with their rows.
        if (isRangeGrid(g))
            (g == rgSokuten ? route->Sokuten : route->Kyorihyo).remove(row - first);
        renumber(g);
    }
    Store();
}

void RoutePage::ShowSokutenInput(int g, const QString& key)
{
    QTableWidget* grid = grids_[g];
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    // Outside a start or end cell the pop-up still opens, but its boxes are not filled from the
    // grid.
    const bool valueCell = row >= 1 && (col == 1 || col == 2);
    // Made on first use and shared by both range grids, so the widths and InfoNo are set again at
    // each opening.
    if (!sokuten_) {
        sokuten_ = new frmInputSokuten(owner_);
        sokuten_->Click = [this](int infoNo, const QString& p1, const QString& p2) { sokutenClicked(infoNo, p1, p2); };
    }
    frmInputSokuten* popup = sokuten_;
    const bool stations = g == rgSokuten;
    const int width = stations ? 4 : hooks_.kmDigits();
    // sokutenClicked uses the same numbering to find the grid for an answer: 0 for stations, 1 for
    // distance posts.
    popup->InfoNo = stations ? 0 : 1;
    popup->SetPalam1Len(width);
    popup->SetPalam2Len(3);
    if (valueCell) {
        const PlaceSide side = SplitPlaceCell(GridCell(grid, row, col));
        // Column 1 takes the start side's item and column 2 the end side's; that item converts the
        // number and the following one the plus part.
        const int base = (stations ? items_.sokuten : items_.kyorihyo)[col - 1];
        auto convert = [this](int item) { return [this, item](const QString& t) { return hooks_.convert(t, item); }; };
        popup->SetPalam1(PopupPartText(side.number, convert(base)).left(width));
        popup->SetPalam2(PopupPartText(side.plus, convert(base + 1)).left(3));
    }
    // The current row and column are -1 when no cell is current, so they are raised to 0 before
    // the index is made.
    QRect cell = grid->visualRect(grid->model()->index(qMax(row, 0), qMax(col, 0)));
    // visualRect answers in viewport coordinates, while the pop-up is placed on the screen.
    cell.moveTopLeft(grid->viewport()->mapToGlobal(cell.topLeft()));
    QScreen* screen = grid->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 16, 1 << 16));
    // Has to come before size() is read, so that the placement reckons with the pop-up's laid-out
    // size.
    popup->adjustSize();
    popup->ShowWithKey(frmInputSokuten::PlaceBelow(cell, popup->size(), available), key);
}

// Writes to the cell that is current when the answer arrives, so the position is checked again
// here; the heading row and the number column are refused.
void RoutePage::sokutenClicked(int infoNo, const QString& p1, const QString& p2)
{
    const int g = infoNo == 0 ? rgSokuten : rgKyorihyo;
    QTableWidget* grid = grids_[g];
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    if (row < 1 || (col != 1 && col != 2))
        return;
    const int width = g == rgSokuten ? 4 : hooks_.kmDigits();
    const QString value = AnswerSideText(p1, p2, width);
    {
        // cellEdited ignores range grids anyway, so the value reaches the route through the
        // explicit Store below.
        const QSignalBlocker block(grid);
        SetGridCell(grid, row, col, value);
    }
    Store();
    // On to the next cell: the end side of this row or the next row's start.
    if (col == 1)
        grid->setCurrentCell(row, 2);
    else if (row + 1 < grid->rowCount())
        grid->setCurrentCell(row + 1, 1);
}

// Clears the number and plus parts in the route as well as the cell text: row 2, column 1 empties
// Sn and Sm of range 1. The other side of the range stays.
void RoutePage::clearRangeSide(int g)
{
    RosenInfo* route = rosen_.Shown();
    QTableWidget* grid = grids_[g];
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    if (!route || row < 1 || (col != 1 && col != 2))
        return;
    QVector<PlaceRange>& ranges = g == rgSokuten ? route->Sokuten : route->Kyorihyo;
    // The grid can show a blank row for which the route holds no range yet.
    if (row - 1 < ranges.size()) {
        PlaceRange& r = ranges[row - 1];
        if (col == 1)
            r.Sn.clear(), r.Sm.clear();
        else
            r.En.clear(), r.Em.clear();
    }
    const QSignalBlocker block(grid);
    SetGridCell(grid, row, col, {});
}

// A key press goes no further than gridKey, whose true keeps it from the grid. A loss of focus is
// stored and then still passed on.
bool RoutePage::eventFilter(QObject* watched, QEvent* event)
{
    for (int g = 0; g < rgCount; ++g) {
        if (watched != grids_[g])
            continue;
        if (event->type() == QEvent::KeyPress)
            return gridKey(g, static_cast<QKeyEvent*>(event));
        // A grid's values reach the route shown while they were entered.
        if (event->type() == QEvent::FocusOut)
            Store();
    }
    return QObject::eventFilter(watched, event);
}
bool RoutePage::gridKey(int g, QKeyEvent* key)
{
    QTableWidget* grid = grids_[g];
    // Keys an open cell editor passed on (Enter committing it) are not the grid's.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != grid && grid->isAncestorOf(focus))
        return false;
    // Other modifiers are masked out, so Delete on the numeric keypad counts as a plain Delete.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    if (isRangeGrid(g)) {
        if (!mods && (k == Qt::Key_Delete || k == Qt::Key_Backspace)) {
            clearRangeSide(g);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space || k == Qt::Key_Minus
            || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
            // Only a typed digit or minus lands in the pop-up: Ctrl+3 gives ESC as its text.
            const bool lands = (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Minus;
            ShowSokutenInput(g, lands ? CellTypedText(key) : QString());
            return true;
        }
        // From an end side, Right and Down go to the start side of the next row, the same way the
        // pop-up's answers advance.
        if ((k == Qt::Key_Right || k == Qt::Key_Down) && grid->currentColumn() == 2
            && grid->currentRow() + 1 < grid->rowCount()) {
            grid->setCurrentCell(grid->currentRow() + 1, 1);
            return true;
        }
        // Arrow keys go on to the grid for its own movement; what is left, Tab and letters
        // included, is swallowed.
        return !arrow;
    }
    // In a code grid Delete takes the whole row, whereas in a range grid it empties one side.
    if (!mods && k == Qt::Key_Delete) {
        deleteRow(g);
        return true;
    }
    if (arrow || k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt)
        return false;
    if (g == rgLR) {
        const bool starts = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space || k == Qt::Key_F2
                            || (k >= Qt::Key_0 && k <= Qt::Key_9);
        if (starts) {
            // Enter, Space and F2 open the editor on the code as it stands; a digit is also passed
            // into it, since the key press itself went to the grid.
            QWidget* editor = editCodeCell(grid);
            if (editor && k >= Qt::Key_0 && k <= Qt::Key_9)
                EnterKeyIntoCellEditor(editor, key);
        }
        return true;
    }
    // River codes: a character key starts editing, typed with itself, held
    // with Ctrl or Alt on the code as it stands. Control, page, cursor and
    // function keys stay the grid's.
    if (k < 48 || k >= Qt::Key_Escape || key->text().isEmpty())
        return false;
    // What gets here is a key from 48, the digit 0, up to below Key_Escape, with text: A (65)
    // starts an edit, while the minus sign (45) was left to the grid.
    if (QWidget* editor = editCodeCell(grid))
        EnterKeyIntoCellEditor(editor, key);
    return true;
}

// editItem returns no editor, so it is found as the widget that has taken the focus inside the
// grid. If the focus is elsewhere or still on the grid, the answer is nullptr and callers must not
// type into it.
QWidget* RoutePage::editCodeCell(QTableWidget* grid)
{
    const int row = qMax(0, grid->currentRow());
    grid->setCurrentCell(row, 1);
    if (!grid->item(row, 1))
        SetGridCell(grid, row, 1, {});
    // editItem needs an existing item, which a blank cell may lack; the step above creates it.
    grid->editItem(grid->item(row, 1));
    QWidget* editor = QApplication::focusWidget();
    return editor && editor != grid && grid->isAncestorOf(editor) ? editor : nullptr;
}

} // namespace ob::mgmtinfo
