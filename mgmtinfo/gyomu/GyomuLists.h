#pragma once
// The three lists of the design-services editors that are filled from code
// tables (addresses, design-field codes, keywords) as plain rows, the way
// their grids hold them: the add, edit and delete rules of both editions and
// their messages. The forms read a grid into rows, call these and write the
// rows back; the import adds through the same routines.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "gyomu/GyomuRecord.h"

namespace ob::mgmtinfo {

enum class GyomuList { Address, FieldCode, Keyword };

// Rows a list's grid never shows fewer of: 2 addresses, 3 field codes, 5
// keywords. The older form's field-code and keyword grids hold exactly that
// many rows and never grow.
int GyomuListMinimumRows(GyomuList list);
bool GyomuListGrows(GyomuEdition edition, GyomuList list);

// The DataIDs the editor's field conversion applies to a list's values.
struct GyomuListIds {
    int addressCode;
    int address;
    int fieldCode;
    int keyword;
};
const GyomuListIds& GyomuListIdsOf(GyomuEdition edition);

// The help number a list's grid shows on focus (ShowFieldHelp), and the
// input method of a grid column (SetIMEMode: 2 off for codes, 4 hiragana for
// names and keywords; the address grid's code column is 0, its address 1).
int GyomuListHelpNumber(GyomuEdition edition, GyomuList list);
int GyomuListImeMode(GyomuList list, int column);

// The editor's field conversion (ConvertFieldText of the form at hand): the
// text and the DataID whose rule applies.
using GyomuConvert = std::function<QString(const QString& text, int dataId)>;

// Messages of an edit or delete without a selected row (warning icon,
// default title).
QString GyomuEditNoRowMessage(GyomuList list); // "編集したい行を選択してください。" / "行を選択してください。"
QString GyomuDeleteNoRowMessage();             // "削除したい行を選択してください。"

// A current row outside the list counts as no row selected.
inline bool GyomuRowSelected(int current, qsizetype count)
{
    return current >= 0 && current < count;
}

// Puts one pair into the address rows: into the first row whose two cells
// are empty, else a new last row, with its own code (the grid shows a run of
// addresses under one code once, AddAddressPair). Answers the row written
// (the form makes its code cell current).
int AddAddressRow(QVector<TextPair>& rows, const QString& code, const QString& address);

// Where the address picker starts: the pair of the last row, from the
// bottom, whose code and address are both set; empty texts when none is.
TextPair AddressStartPoint(const QVector<TextPair>& rows);

// A picked address (code as the picker gives it, address already through the
// address conversion): a code longer than 5 characters is a jurisdiction's
// list of codes, each converted with the address-code rule and added on its
// own row, the address on the first only; a shorter code is added once, as
// given. Answers the last row written.
int AddPickedAddress(QVector<TextPair>& rows, const QString& code, const QString& address, GyomuEdition edition,
                     const GyomuConvert& convert);

// Puts one design-field code (keyword) into the first empty row or, where
// the list grows, a new last row. An exact duplicate (case counts) changes
// nothing; the older form drops a value when its rows are all used. Answers
// the row written, -1 when nothing was written. Rows beyond the older form's
// shown ones are not looked at.
int AddFieldCode(QStringList& rows, const QString& code, GyomuEdition edition);
int AddKeyword(QStringList& rows, const QString& keyword, GyomuEdition edition);

// Edits replace a row as chosen, without a duplicate check; false for a row
// outside the list.
bool EditAddressRow(QVector<TextPair>& rows, int row, const QString& code, const QString& address);
bool EditListRow(QStringList& rows, int row, const QString& text);

// Removes a row and adds empty rows back up to the list's minimum; false for
// a row outside the list.
bool DeleteAddressRow(QVector<TextPair>& rows, int row);
bool DeleteListRow(QStringList& rows, int row, GyomuList list);

// Empty rows added up to the list's minimum.
void PadAddressRows(QVector<TextPair>& rows);
void PadListRows(QStringList& rows, GyomuList list);

} // namespace ob::mgmtinfo
