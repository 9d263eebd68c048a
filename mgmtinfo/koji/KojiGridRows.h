#pragma once
// The work-type and address lists as their grids hold them: additions into
// the first empty row, the address code a row shows, deletion back to the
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
// Adds an address into the first row that shows nothing (both cells empty,
// or a run's row whose name was cleared), or a new last one, and answers that
// row. Every row keeps its own code: a run of names under one code is
// shown once by ShownAddressCode, never by leaving a row's code out, so that
// removing, emptying or filling a row never puts a name under another code.
int AddAddressPair(QVector<TextPair>& rows, const QString& code, const QString& name);
// Whether a row holds a name and no code (a code of blanks is none): the
// export asks about such a name and writes it without a code, and both
// checks report it.
bool AddressRowLacksCode(const QVector<TextPair>& rows, int row);
// What the address grid's code column shows in such a row, so that the user
// who is asked about it finds it: a blank there means "the code above".
QString NoAddressCodeMark();
// The code the address grid shows in a row: the mark for a name without a
// code; nothing for a further row of the run above, as the export groups the
// rows (AddressRowContinuesRun: rows that hold nothing are passed over), so
// that a run of names under one code shows it once; else the row's code.
QString ShownAddressCode(const QVector<TextPair>& rows, int row);
// Removes row and fills the list up to minimum rows again; false for a row
// outside the list.
bool DeleteGridRow(QVector<TextPair>& rows, int row, int minimum);
// A picked address code: a list of 5-character codes separated by commas
// (a jurisdiction) gives each code; a code of 5 characters or fewer itself.
QStringList SplitAddressCodes(const QString& code);

} // namespace ob::mgmtinfo
