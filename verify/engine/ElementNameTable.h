#pragma once
// The checking program's own numbering of element names: a block per file and
// edition, a group's members from base + 20 × k + 1 in the order of the file's
// DTD. Callers ask by identifier, usually a block's base plus a position. The
// numbers differ from the data check's report (core/report/ElementNames).

#include <QHash>
#include <QString>

#include <initializer_list>

namespace ob::verify {

// A run of names from the identifier first on.
struct NameRun {
    int first;
    std::initializer_list<const char16_t*> names;
};
// A block's identifiers and texts.
QHash<int, QString> NameBlock(std::initializer_list<NameRun> runs);

// The text of an identifier; empty for one no block holds.
QString ElementNameTable(int id);

// The blocks, one file each.
QString ElementNamesINDEX_C03(int id); // 31001–31262, INDEX_C.XML and INDEX_EC.XML of 2004
QString ElementNamesINDEX_C02(int id); // 21001–21201, the older index file
QString ElementNamesDRAWING02(int id); // 24001–24094, the older drawing file
QString ElementNamesPhotoValues(int id); // 10001–10108, the photo classes of every edition
QString ElementNamesPHOTO01(int id);     // 20501–20595, PHOTO.XML of the first edition
QString ElementNamesPHOTO02(int id);     // 20001–20302, PHOTO.XML of edition 02
QString ElementNamesPHOTO03(int id);     // 36001–36122, PHOTO.XML of 2004
// 22001–25063, the meeting, plan and others files of edition 02 (no drawing run:
// those are ElementNamesDRAWING02's).
QString ElementNamesRecords02(int id);
// The result window's captions and the top-level names of the other files,
// asked after the file blocks.
QString ElementNamesReport(int id);

} // namespace ob::verify
