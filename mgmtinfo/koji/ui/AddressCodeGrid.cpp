#include "AddressCodeGrid.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "InfoEditorUi.h"

namespace ob::mgmtinfo {

namespace {

// Only the painted text changes: what the cell holds, edits and saves stays
// the row's own code.
class RunCodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The code the cell shows: none where the row above holds the same.
    static QString ShownText(const QModelIndex& index)
    {
        const QString code = index.data(Qt::EditRole).toString();
        if (index.row() > 0 && index.sibling(index.row() - 1, index.column()).data(Qt::EditRole).toString() == code)
            return {};
        return code;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = ShownText(index);
    }
};

} // namespace

void ShowAddressCodesOncePerRun(QTableWidget* grid)
{
    grid->setItemDelegateForColumn(0, new RunCodeDelegate(grid));
}

QString ShownAddressCodeOf(const QTableWidget* grid, int row)
{
    // What the grid paints: through the delegate, else the cell as it stands.
    if (dynamic_cast<RunCodeDelegate*>(grid->itemDelegateForColumn(0)))
        return RunCodeDelegate::ShownText(grid->model()->index(row, 0));
    return GridCell(grid, row, 0);
}

} // namespace ob::mgmtinfo
