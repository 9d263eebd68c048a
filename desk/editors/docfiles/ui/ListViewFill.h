#pragma once
// Shows a register's list model in a plain report-view tree widget.

#include <QTreeWidget>

#include "RegisterViews.h"

namespace ob {

// A report-view list: no label editing, the selection kept visible, headings
// not clickable.
void SetupReportList(QTreeWidget* list);
void SetListColumns(QTreeWidget* list, const QList<ListColumn>& columns);
// The model's rows in order, each item keyed (Qt::UserRole) by its row key.
void FillReportList(QTreeWidget* list, const ListViewModel& model);
QString ItemKey(const QTreeWidgetItem* item);

} // namespace ob
