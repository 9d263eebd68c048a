/*
 * Checks what is typed into the fields of a date and time row, words the range messages and turns
 * file sizes into text. One table holds the limits, and checks and messages both read it through
 * LimitsOfField. Only the day's upper end depends on other fields, so the maximum is worked out by
 * FieldMaximum and passed to CheckFieldText as an argument. Writing the times is a separate path
 * that ends in SetFileTimes.
 */
#include "FileTimeFields.h"

#include <QDate>
#include <QFileInfo>

#include "basFileIO.h"
#include "basFileTime.h"

namespace ob {

namespace {
// Indexed by FileTimeField, so the entries must keep the order of that enum.
const FileTimeLimits kLimits[] = {
    {100, 9999, 4, "西暦は "}, {1, 12, 2, "月は "}, {1, 31, 2, "日は "},
    {0, 23, 2, "時は "},       {0, 59, 2, "分は "}, {0, 59, 2, "秒は "},
};

bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString GroupThousands(qint64 n)
{
    if (n == 0)
        return {}; // the "#,###" format shows nothing for 0
    QString digits = QString::number(n);
    // Going from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and then
    // 1,234,567.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}
} // namespace

const FileTimeLimits& LimitsOfField(int field)
{
    return kLimits[qBound(0, field, 5)];
}

int DaysInMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

int FieldMaximum(int field, int year, int month)
{
    if (field == ftDay)
        return DaysInMonth(year, month);
    return LimitsOfField(field).maximum;
}

QString RangeMessage(int field, int maximum)
{
    const FileTimeLimits& l = LimitsOfField(field);
    return QString::fromUtf8(l.word) + QString::number(l.minimum) + QStringLiteral(" ～ ") + QString::number(maximum)
        + QStringLiteral(" の範囲にしてください。");
}

FieldCheck CheckFieldText(int field, const QString& text, int lastValid, int maximum)
{
    FieldCheck check;
    check.value = lastValid;
    const QString t = text.trimmed();
    // Empty or non-digit text quietly returns to lastValid, without a message.
    if (!AllDigits(t))
        return check;
    bool ok = false;
    // Ten or more digits are not converted; ok stays false and the range message follows.
    const qint64 n = t.size() > 9 ? -1 : t.toLongLong(&ok);
    if (ok && n >= LimitsOfField(field).minimum && n <= maximum)
        check.value = int(n);
    else
        check.message = RangeMessage(field, maximum);
    return check;
}

QString FileSizeText(qint64 bytes)
{
    return FormatSizeKB(bytes) + QStringLiteral(" (") + GroupThousands(bytes) + QStringLiteral(" バイト)");
}

qint64 SizeOnDisk(const QString& path, qint64 bytes)
{
    int sector = GetSectorSize(path);
    if (sector <= 0)
        sector = 512;
    return RoundUpToUnit(bytes, sector);
}

bool SaveFileTimes(const QString& path, const std::array<bool, 3>& change,
                   const std::array<QDateTime, 3>& edited, const std::array<QDateTime, 3>& read)
{
    if (!QFileInfo(path).isFile())
        return false;
    auto pick = [&](int row) { return change[row] ? edited[row] : read[row]; };
    if ((change[ftWritten] && !edited[ftWritten].isValid()) || (change[ftAccessed] && !edited[ftAccessed].isValid()))
        return false;
    return SetFileTimes(path, QDateTime(), pick(ftAccessed), pick(ftWritten));
}

} // namespace ob
