/*
 * Adds, edits, deletes and pads rows in lists the caller owns; nothing is kept between calls but
 * the constant DataID tables. Field codes and keywords share one add routine, which asks
 * GyomuListGrows and GyomuListMinimumRows how far it may look and write, while address pairs go
 * through AddAddressPair and DeleteGridRow. Edits and list deletes test the row with
 * GyomuRowSelected first, so a grid's current row can be passed in as it is. A row index answered
 * by an add holds until a delete shifts the rows.
 */
#include "gyomu/GyomuLists.h"

#include "koji/KojiGridRows.h"

namespace ob::mgmtinfo {

namespace {

// The older form's fixed grids: the rows a value may go into.
int usableRows(GyomuEdition edition, GyomuList list, const QStringList& rows)
{
    return GyomuListGrows(edition, list) ? int(rows.size())
                                         : int(qMin(rows.size(), qsizetype(GyomuListMinimumRows(list))));
}

// The search goes on after an empty row is found, so a duplicate further down still counts: with
// "A", "", "B", adding "B" answers -1 and adding "C" fills row 1. An empty value equals the first
// empty row and is refused the same way.
int addUnique(QStringList& rows, const QString& value, GyomuEdition edition, GyomuList list)
{
    const int usable = usableRows(edition, list, rows);
    int target = -1;
    for (int i = 0; i < usable; ++i) {
        if (rows.at(i) == value)
            return -1;
        if (target < 0 && rows.at(i).isEmpty())
            target = i;
    }
    // No empty row was found. Five filled keywords in the older edition end here with -1; two
    // filled field codes leave usable at 2, below the minimum of 3, so the value is appended as
    // row 2.
    if (target < 0) {
        if (!GyomuListGrows(edition, list) && usable >= GyomuListMinimumRows(list))
            return -1;
        // A list shorter than its grid grows into the rows the grid shows.
        rows.append(value);
        return int(rows.size()) - 1;
    }
    rows[target] = value;
    return target;
}

} // namespace

int GyomuListMinimumRows(GyomuList list)
{
    switch (list) {
    case GyomuList::Address:
        return kAddressMinimumRows;
    case GyomuList::FieldCode:
        return 3;
    case GyomuList::Keyword:
        break;
    }
    return 5;
}

bool GyomuListGrows(GyomuEdition edition, GyomuList list)
{
    return edition == GyomuEdition::Newer || list == GyomuList::Address;
}

const GyomuListIds& GyomuListIdsOf(GyomuEdition edition)
{
    static const GyomuListIds newer{14, 15, 60, 61};
    static const GyomuListIds older{17, 18, 55, 56};
    return edition == GyomuEdition::Newer ? newer : older;
}

int GyomuListHelpNumber(GyomuEdition edition, GyomuList list)
{
    const int newer = list == GyomuList::Address ? 5 : list == GyomuList::FieldCode ? 37 : 38;
    // The older numbers lie one below the newer ones: 4, 36 and 37.
    return edition == GyomuEdition::Newer ? newer : newer - 1;
}

int GyomuListImeMode(GyomuList list, int column)
{
    const bool text = list == GyomuList::Keyword || (list == GyomuList::Address && column == 1);
    return text ? 4 : 2;
}

QString GyomuEditNoRowMessage(GyomuList list)
{
    return list == GyomuList::Address ? QStringLiteral("編集したい行を選択してください。")
                                      : QStringLiteral("行を選択してください。");
}

QString GyomuDeleteNoRowMessage()
{
    return QStringLiteral("削除したい行を選択してください。");
}

int AddAddressRow(QVector<TextPair>& rows, const QString& code, const QString& address)
{
    return AddAddressPair(rows, code, address);
}

TextPair AddressStartPoint(const QVector<TextPair>& rows)
{
    // Rows with a code but no address are passed over, so in the rows AddPickedAddress made from a
    // list of codes the search stops at the first, which carries the address.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (!rows.at(i).first.isEmpty() && !rows.at(i).second.isEmpty())
            return rows.at(i);
    return {};
}

int AddPickedAddress(QVector<TextPair>& rows, const QString& code, const QString& address, GyomuEdition edition,
                     const GyomuConvert& convert)
{
    if (code.size() <= 5)
        return AddAddressRow(rows, code, address);
    const int codeId = GyomuListIdsOf(edition).addressCode;
    // Stays -1 when the split yields no part.
    int last = -1;
    bool first = true;
    for (const QString& part : SplitAddressCodes(code)) {
        last = AddAddressRow(rows, convert(part, codeId), first ? address : QString());
        first = false;
    }
    return last;
}

int AddFieldCode(QStringList& rows, const QString& code, GyomuEdition edition)
{
    return addUnique(rows, code, edition, GyomuList::FieldCode);
}

int AddKeyword(QStringList& rows, const QString& keyword, GyomuEdition edition)
{
    return addUnique(rows, keyword, edition, GyomuList::Keyword);
}

bool EditAddressRow(QVector<TextPair>& rows, int row, const QString& code, const QString& address)
{
    if (!GyomuRowSelected(row, rows.size()))
        return false;
    rows[row] = {code, address};
    return true;
}

bool EditListRow(QStringList& rows, int row, const QString& text)
{
    if (!GyomuRowSelected(row, rows.size()))
        return false;
    rows[row] = text;
    return true;
}

bool DeleteAddressRow(QVector<TextPair>& rows, int row)
{
    return DeleteGridRow(rows, row, GyomuListMinimumRows(GyomuList::Address));
}

bool DeleteListRow(QStringList& rows, int row, GyomuList list)
{
    if (!GyomuRowSelected(row, rows.size()))
        return false;
    // Later rows move up before the padding: "A", "B", "C" as field codes without row 0 become
    // "B", "C", "".
    rows.removeAt(row);
    PadListRows(rows, list);
    return true;
}

void PadAddressRows(QVector<TextPair>& rows)
{
    while (rows.size() < GyomuListMinimumRows(GyomuList::Address))
        rows.append(TextPair());
}

void PadListRows(QStringList& rows, GyomuList list)
{
    while (rows.size() < GyomuListMinimumRows(list))
        rows.append(QString());
}

} // namespace ob::mgmtinfo
