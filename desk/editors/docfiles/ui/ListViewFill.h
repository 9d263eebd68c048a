#pragma once
// Shows a register's list model in a plain report-view tree widget.

#include <QTreeWidget>

#include "RegisterViews.h"
#include "basMSComctlLib.h"

namespace ob {

// A report-view list: no label editing, the selection kept visible, headings
// not clickable.
void SetupReportList(QTreeWidget* list);
void SetListColumns(QTreeWidget* list, const QList<ListColumn>& columns);
// The model's rows in order, each item keyed by its row key (ItemKey).
void FillReportList(QTreeWidget* list, const ListViewModel& model);

} // namespace ob
