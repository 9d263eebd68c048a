#pragma once
// The property grid as every register builds it from its field rule block:
// column 0 the requirement mark (data: help text), column 1 the caption (data:
// help context number), column 2 the value (data: editor kind); the row data
// is the field's entry number X + 10n.

#include "RegisterViews.h"

#include <QStringList>

namespace ob {

// Empties the grid: no columns or rows, Tag the current row number.
void ClearDetailGrid(DetailGridModel* grid);

// Fills the grid with the fields of block base and their values (values[n-1]
// for field n; missing values are empty). When the row count changes, the
// current cell moves to the first value and Tag becomes "-1".
void FillDetailGridRows(DetailGridModel& grid, int base, const QStringList& values);

// The field's entry number stored with a grid row, 0 when out of range.
int GridRowEntry(const DetailGridModel& grid, int row);

// Empties a list: no columns and no rows, visibility as it was.
void ClearListView(ListViewModel* list);

} // namespace ob
