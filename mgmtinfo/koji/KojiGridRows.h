#pragma once
// The work-type and address lists as their grids hold them: additions into
// the first empty row, the same-code rule of addresses, deletion back to the
// minimum rows, and a jurisdiction's code list.

#include <QStringList>
#include <QVector>

#include "koji/KojiRecord.h"

namespace ob::mgmtinfo {

// Rows the grids always show.
constexpr int kKosyuMinimumRows = 5;
constexpr int kAddressMinimumRows = 2;

// Adds a work type and its method into the first empty row (or a new last
// one) and answers that row; -1 when the exact pair is listed already.
int AddKosyuPair(QVector<TextPair>& rows, const QString& kosyu, const QString& koho);
// Adds an address into the first empty row (or a new last one) and answers
// that row; the code is left empty when it equals the bottom-most code
// present, so a run of names under one code shows it once, but only where
// the nearest code above the row is that code too.
int AddAddressPair(QVector<TextPair>& rows, const QString& code, const QString& name);
// Removes row and fills the list up to minimum rows again; false for a row
// outside the list.
bool DeleteGridRow(QVector<TextPair>& rows, int row, int minimum);
// A picked address code: a list of 5-character codes separated by commas
// (a jurisdiction) gives each code; a code of 5 characters or fewer itself.
QStringList SplitAddressCodes(const QString& code);

} // namespace ob::mgmtinfo
