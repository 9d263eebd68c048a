#include "AddressCodeGrid.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "InfoEditorUi.h"
#include "koji/KojiGridRows.h"

namespace ob::mgmtinfo {

namespace {

// The rows from the first down to row, as the cells hold them.
QVector<TextPair> RowsDownTo(const QAbstractItemModel* model, int row)
{
    QVector<TextPair> rows;
    rows.reserve(row + 1);
    for (int r = 0; r <= row; ++r)
        rows.append({model->index(r, 0).data(Qt::EditRole).toString(), model->index(r, 1).data(Qt::EditRole).toString()});
    return rows;
}

// Only the painted text changes: what the cell holds, edits and saves stays
// the row's own code.
class RunCodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString ShownText(const QModelIndex& index)
    {
        return ShownAddressCode(RowsDownTo(index.model(), index.row()), index.row());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVector<TextPair> rows = RowsDownTo(index.model(), index.row());
        option->text = ShownAddressCode(rows, index.row());
        // The mark stands apart from any code in the colour of the captions
        // of what must be filled in; a selected cell keeps the selection's.
        if (AddressRowLacksCode(rows, index.row()) && !(option->state & QStyle::State_Selected))
            option->palette.setColor(QPalette::Text, QColor(128, 0, 0));
    }
};

} // namespace

void ShowAddressCodesOncePerRun(QTableWidget* grid)
{
    grid->setItemDelegateForColumn(0, new RunCodeDelegate(grid));
    // What a code cell shows depends on the rows above it: a change of one
    // row is painted down the whole column, not only in the changed cell.
    // The viewport is the receiver, so that nothing is painted once it is
    // gone while the grid takes down its model.
    QAbstractItemModel* model = grid->model();
    QWidget* viewport = grid->viewport();
    auto repaint = [viewport] { viewport->update(); };
    QObject::connect(model, &QAbstractItemModel::dataChanged, viewport, repaint);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, viewport, repaint);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, viewport, repaint);
}

QString ShownAddressCodeOf(const QTableWidget* grid, int row)
{
    // What the grid paints: through the delegate, else the cell as it stands.
    if (dynamic_cast<RunCodeDelegate*>(grid->itemDelegateForColumn(0)))
        return RunCodeDelegate::ShownText(grid->model()->index(row, 0));
    return GridCell(grid, row, 0);
}

} // namespace ob::mgmtinfo
