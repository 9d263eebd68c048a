#include "KojiGridRows.h"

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
    QString lastCode;
    for (int i = int(rows.size()) - 1; i >= 0 && lastCode.isEmpty(); --i)
        lastCode = rows.at(i).first;
    int target = firstEmptyRow(rows);
    if (target < 0) {
        target = int(rows.size());
        rows.append(TextPair());
    }
    // A row without a code is a further name of the nearest code above it,
    // as the list shows it and the export writes it. An empty row in the
    // middle (cells cleared) may lie under another code than the last one:
    // there the code stays, or the name would go under that other code.
    QString codeAbove;
    for (int i = target - 1; i >= 0 && codeAbove.isEmpty(); --i)
        codeAbove = rows.at(i).first;
    const bool sameCode = code == lastCode && code == codeAbove;
    rows[target] = {sameCode ? QString() : code, name};
    return target;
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
