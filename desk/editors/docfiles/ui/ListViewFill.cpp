/*
 * Turns a tree widget into a flat report list and fills it from a list model. The set-up and the
 * columns are independent of the rows, so a list can be refilled without repeating them.
 */
#include "ListViewFill.h"

#include <QHeaderView>

namespace ob {

void SetupReportList(QTreeWidget* list)
{
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->setAllColumnsShowFocus(true);
}

void SetListColumns(QTreeWidget* list, const QList<ListColumn>& columns)
{
    QStringList captions;
    for (const ListColumn& c : columns)
        captions << c.caption;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(captions);
    // At 96 dpi a pixel is 15 twips: 1500 become 100 pixels, while 300 would be 20 and are raised
    // to 40.
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, qMax(40, columns[i].width / 15)); // twips at 96 dpi
}

void FillReportList(QTreeWidget* list, const ListViewModel& model)
{
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(model.Rows().size());
    for (const ListRow& row : model.Rows()) {
        auto* item = new QTreeWidgetItem(row.cells);
        SetItemKey(item, row.key);
        // Stops at the shorter of the two, as a row may have fewer cells than there are columns.
        for (int i = 0; i < model.columns.size() && i < row.cells.size(); ++i)
            if (model.columns[i].align == ColumnAlign::Right)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
}


} // namespace ob
