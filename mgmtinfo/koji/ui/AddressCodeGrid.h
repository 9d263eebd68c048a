#pragma once
// The address grids of both information editors: each row holds its own code,
// and the code column shows it only where the export starts a new group, so a
// run of names under one code reads as one, and a name without a code shows a
// mark there (ShownAddressCode). Editing a cell starts from the code the row
// holds.

#include <QString>

class QTableWidget;

namespace ob::mgmtinfo {

// Makes the grid's code column (column 0) show each code once per run and
// the mark where a name has no code.
void ShowAddressCodesOncePerRun(QTableWidget* grid);

// The text the grid's code column shows in row.
QString ShownAddressCodeOf(const QTableWidget* grid, int row);

} // namespace ob::mgmtinfo
