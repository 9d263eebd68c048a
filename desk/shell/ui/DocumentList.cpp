#include "DocumentList.h"

#include <QHeaderView>
#include <QStyle>

#include "basMSComctlLib.h"
#include "basScreen.h"

namespace ob {

DocumentList::DocumentList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::NoFrame);
    setSortingEnabled(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionsMovable(false);
    ClearList();
}

void DocumentList::ClearList()
{
    clear();
    setColumnCount(0);
    setHeaderLabels({});
    // No sort until the user picks a column: rows stay in the registers' order.
    sortByColumn(-1, Qt::AscendingOrder);
}

void DocumentList::AddColumn(const QString& caption, double widthTwips, Qt::Alignment alignment,
                             const QString& widestValue)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, caption);
    head->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // A column is never narrower than its heading: the registers give widths
    // in twips, which a larger font or the sort mark would cut short.
    int width = std::max(1, TwipsToPixelsX(widthTwips));
    if (widthTwips > 0)
        width = std::max(width, header()->sectionSizeHint(column));
    // Nor narrower than a value all of whose rows have the same shape: a cut
    // date ("2026/12/17 16…") tells nothing.
    if (!widestValue.isEmpty()) {
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        width = std::max(width, fontMetrics().horizontalAdvance(widestValue) + 2 * margin + 2);
    }
    setColumnWidth(column, width);
}

QTreeWidgetItem* DocumentList::AddRow(const QString& key, const QStringList& texts, const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(this, texts);
    SetItemKey(item, key);
    if (!icon.isNull())
        item->setIcon(0, icon);
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    return item;
}

QTreeWidgetItem* DocumentList::FindRow(const QString& key) const
{
    return FindListItem(this, key);
}

QStringList DocumentList::SelectedKeys() const
{
    QStringList keys;
    for (const QTreeWidgetItem* item : selectedItems())
        keys << ItemKey(item);
    return keys;
}

} // namespace ob
