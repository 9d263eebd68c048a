#pragma once
// Value rules shared by the index and photo writers: the date form, the
// pairing of two value lists, the MIME fallback, the two-digit left/right
// codes and the single-name test for file names read from a
// project database.

#include <QList>
#include <QString>
#include <QStringList>

namespace ob::writers {

// An eight-character value that is a real calendar date in yyyymmdd (ASCII
// digits) becomes yyyy-mm-dd; every other value is written unchanged. A day or
// month that does not exist is never rolled into the next month.
QString FormatXmlDate(const QString& value);

// One group of a pairing: the values of the first list, then those of the
// second (one of each when the lists were paired).
struct PairGroup {
    QStringList first;
    QStringList second;
};

// Lists of equal length n give n groups of one pair each; lists of different
// lengths give one group holding both lists. An empty list counts as a list of
// one empty value, so two empty lists give one group of two empty values.
QList<PairGroup> PairLists(QStringList first, QStringList second);

// Address code/name rows in their stored order, each with its own code
// (ReadAddressTable), grouped as the construction editor shows them: rows
// of one code with nothing between them but rows that hold neither a code
// nor a name are one run (AddressRowContinuesRun), written as one group with
// the code and every name the run's rows hold, or one empty name when none
// holds one. A name without a code is a group of its own with an empty code:
// it never joins the code above it. A text of only blanks holds nothing and
// is written empty; a row that holds neither is left out, and no such row
// gives one group of two empty texts.
QList<PairGroup> AddressRows(const QList<PairGroup>& rows);

// The groups of AddressRows as the older index edition lists them, every
// code before every name: the group's code once for each of its names, so
// each name keeps its place under its own code (a repeated code is a valid
// value where an empty one asks for a code), and the names in order.
PairGroup AddressColumns(const QList<PairGroup>& groups);

// The MIME type written for a photo or reference drawing: the stored type, or
// when it is blank "image/tiff" for a name ending in ".tif" (any case) and
// "image/jpeg" for any other name (".tiff" included).
QString PhotoMime(const QString& stored, const QString& fileName);

// A left/right code in its two-digit form: the number the text begins with
// (blanks skipped, 0 when there is none) with at least two digits; "1" gives
// "01", "12" and "123" stay, an empty text gives "00".
QString TwoDigitCode(const QString& stored);

} // namespace ob::writers
