/*
 * Turns stored project values into the form the management files need: dates, list pairings,
 * address groups, photo MIME types and two-digit codes. The functions keep no state and report no
 * error; a value that does not fit comes back unchanged or as a default. For addresses,
 * AddressRows forms the groups and AddressColumns then spreads them into two lists of equal
 * length, which works because AddressRows gives each group at least one name, if only an empty
 * one.
 */
#include "mdlWriterRules.h"

#include "AddressParts.h"
#include "project/AddressRuns.h"

#include <QStringBuilder>

#include <QDate>

namespace ob::writers {

namespace {

bool allAsciiDigits(QStringView text)
{
    for (QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

QString FormatXmlDate(const QString& value)
{
    if (value.size() != 8 || !allAsciiDigits(value))
        return value;
    const int year = QStringView(value).mid(0, 4).toInt();
    const int month = QStringView(value).mid(4, 2).toInt();
    const int day = QStringView(value).mid(6, 2).toInt();
    if (year < 1 || !QDate::isValid(year, month, day))
        return value;
    const QStringView v(value);
    return v.mid(0, 4) % u'-' % v.mid(4, 2) % u'-' % v.mid(6, 2);
}

QList<PairGroup> PairLists(QStringList first, QStringList second)
{
    // The padding comes before the sizes are compared: an empty list beside {A} pairs as ("", A),
    // while beside {A, B} it makes one group of {""} and {A, B}.
    if (first.isEmpty())
        first.append(QString());
    if (second.isEmpty())
        second.append(QString());
    QList<PairGroup> groups;
    if (first.size() == second.size()) {
        for (qsizetype i = 0; i < first.size(); ++i)
            groups.append(PairGroup{QStringList{first[i]}, QStringList{second[i]}});
    } else {
        groups.append(PairGroup{first, second});
    }
    return groups;
}

QList<PairGroup> AddressRows(const QList<PairGroup>& rows)
{
    // The one rule by which the editors' grids show a run's code once
    // decides which rows join the group above.
    QList<QPair<QString, QString>> pairs;
    // One pair for each row, empty rows included, so that index i means the same row here as in
    // the run test.
    pairs.reserve(rows.size());
    for (const PairGroup& row : rows)
        pairs.append({row.first.value(0), row.second.value(0)});
    QList<PairGroup> groups;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QString code = AddressPart(pairs.at(i).first);
        const QString name = AddressPart(pairs.at(i).second);
        if (code.isEmpty() && name.isEmpty())
            continue;
        if (!AddressRowContinuesRun(pairs, i)) {
            groups.append(PairGroup{QStringList{code}, QStringList{name}});
            continue;
        }
        // A row of the run without a name adds none; the run's first empty
        // name (a code listed before its names) gives way to the first name.
        if (name.isEmpty())
            continue;
        // A row continues only a run whose first row has opened a group, so there is a last one.
        // Rows (01, ""), (01, A), (01, B) open 01 with an empty name, replace it by A and append
        // B.
        QStringList& names = groups.last().second;
        if (names.size() == 1 && names.first().isEmpty())
            names.first() = name;
        else
            names.append(name);
    }
    if (groups.isEmpty())
        groups.append(PairGroup{QStringList{QString()}, QStringList{QString()}});
    return groups;
}

PairGroup AddressColumns(const QList<PairGroup>& groups)
{
    PairGroup columns;
    for (const PairGroup& group : groups) {
        for (const QString& name : group.second) {
            // Groups 01 {A, B} and 02 {C} give the codes 01, 01, 02 beside the names A, B, C.
            columns.first.append(group.first.value(0));
            columns.second.append(name);
        }
    }
    return columns;
}

QString PhotoMime(const QString& stored, const QString& fileName)
{
    if (!stored.trimmed().isEmpty())
        return stored;
    // ".TIF" in any case, read without making the upper-case copy.
    const QStringView tail = QStringView(fileName).right(4);
    const bool tiff = tail.size() == 4 && tail[0] == u'.' && QChar::toUpper(tail[1].unicode()) == u'T'
        && QChar::toUpper(tail[2].unicode()) == u'I' && QChar::toUpper(tail[3].unicode()) == u'F';
    return tiff ? QStringLiteral("image/tiff") : QStringLiteral("image/jpeg");
}

QString TwoDigitCode(const QString& stored)
{
    qsizetype i = 0;
    while (i < stored.size() && (stored[i] == QLatin1Char(' ') || stored[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < stored.size() && (stored[i] == QLatin1Char('-') || stored[i] == QLatin1Char('+'))) {
        negative = stored[i] == QLatin1Char('-');
        ++i;
    }
    QString digits;
    for (; i < stored.size() && stored[i] >= QLatin1Char('0') && stored[i] <= QLatin1Char('9'); ++i)
        digits.append(stored[i]);
    // Worked on the digit text, so a long code cannot overflow.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    // A minus before zero or before no digits is dropped, so "-0" and "-" both give "00".
    if (digits == QLatin1String("0"))
        negative = false;
    while (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    // The sign goes on after the padding and does not count as a digit: "-5" becomes "-05".
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace ob::writers
