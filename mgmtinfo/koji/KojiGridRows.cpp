#include "KojiGridRows.h"

#include "project/AddressRuns.h"

namespace ob::mgmtinfo {

namespace {
int firstEmptyRow(const QVector<TextPair>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).first.isEmpty() && rows.at(i).second.isEmpty())
            return i;
    return -1;
}
} // namespace

int AddKosyuPair(QVector<TextPair>& rows, const QString& kosyu, const QString& koho)
{
    for (const TextPair& row : rows)
        if (row.first == kosyu && row.second == koho)
            return -1;
    int target = firstEmptyRow(rows);
    if (target < 0) {
        target = int(rows.size());
        rows.append(TextPair());
    }
    rows[target] = {kosyu, koho};
    return target;
}

int AddAddressPair(QVector<TextPair>& rows, const QString& code, const QString& name)
{
    // The first row that shows nothing: a row of a run whose name was
    // cleared shows no code either, and holds nothing a run lacks.
    int target = -1;
    for (int i = 0; i < rows.size() && target < 0; ++i)
        if (rows.at(i).second.isEmpty() && ShownAddressCode(rows, i).isEmpty())
            target = i;
    if (target < 0) {
        target = int(rows.size());
        rows.append(TextPair());
    }
    rows[target] = {code, name};
    return target;
}

bool AddressRowLacksCode(const QVector<TextPair>& rows, int row)
{
    return row >= 0 && row < rows.size() && AddressTextBlank(rows.at(row).first)
           && !AddressTextBlank(rows.at(row).second);
}

QString NoAddressCodeMark()
{
    return QStringLiteral("未登録");
}

QString ShownAddressCode(const QVector<TextPair>& rows, int row)
{
    if (row < 0 || row >= rows.size())
        return {};
    if (AddressRowLacksCode(rows, row))
        return NoAddressCodeMark();
    return AddressRowContinuesRun(rows, row) ? QString() : rows.at(row).first;
}

bool DeleteGridRow(QVector<TextPair>& rows, int row, int minimum)
{
    if (row < 0 || row >= rows.size())
        return false;
    rows.remove(row);
    while (rows.size() < minimum)
        rows.append(TextPair());
    return true;
}

QStringList SplitAddressCodes(const QString& code)
{
    if (code.size() <= 5)
        return {code};
    QStringList out;
    int start = 0;
    while (start < code.size()) {
        out << code.mid(start, 5);
        const int comma = int(code.indexOf(QLatin1Char(','), start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return out;
}

} // namespace ob::mgmtinfo
