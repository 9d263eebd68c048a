/*
 * Builds fixed-length deliverable names from a prefix, numbers and the registered file's
 * extension, without any shared state. An out-of-range number turns into an empty part, and the
 * name builders pass that on as an empty name, so a caller has one result to test for failure.
 * LeadingNumber goes the other way and reads a number out of stored text.
 */
#include "mdlOrgFileName.h"

namespace ob::records {

namespace {

// Callers keep rest from 0 to 26 * span - 1, so the letter stays within A to Z: 123 arrives as 23
// with span 10 and gives C3, 35999 arrives as 25999 with span 1000 and gives Z999.
QString letterAndDigits(qint64 rest, qint64 span, int digits)
{
    const QChar letter(u'A' + char16_t(rest / span));
    return letter + QString::number(rest % span).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString TwoCharPart(qint64 n)
{
    if (n >= 0 && n <= 99)
        return QString::number(n).rightJustified(2, QLatin1Char('0'));
    if (n >= 100 && n <= 359)
        return letterAndDigits(n - 100, 10, 1);
    return {};
}

QString FourCharPart(qint64 n)
{
    if (n >= 0 && n <= 9999)
        return QString::number(n).rightJustified(4, QLatin1Char('0'));
    if (n >= 10000 && n <= 35999)
        return letterAndDigits(n - 10000, 1000, 3);
    return {};
}

QString OutputExtension(const QString& fileName)
{
    // Only the last dot counts: a.tar.gz gives GZ.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return fileName.mid(dot + 1).toUpper();
}

namespace {

QString withExtension(const QString& stem, const QString& fileName)
{
    const QString ext = OutputExtension(fileName);
    return ext.isEmpty() ? stem : stem + QLatin1Char('.') + ext;
}

} // namespace

QString MakeOrgFileOutputName(const QString& prefix, qint64 number, int width, qint64 index,
                              const QString& fileName)
{
    if (prefix.isEmpty() || index < 1)
        return {};
    // Any width other than 4 falls back to the two-character form.
    const QString numberPart = width == 4 ? FourCharPart(number) : TwoCharPart(number);
    const QString indexPart = TwoCharPart(index);
    if (numberPart.isEmpty() || indexPart.isEmpty())
        return {};
    return withExtension(prefix + numberPart + QLatin1Char('_') + indexPart, fileName);
}

QString MakeSpecFileName(qint64 n, const QString& fileName)
{
    if (n < 1)
        return {};
    const QString part = TwoCharPart(n);
    if (part.isEmpty())
        return {};
    return withExtension(QStringLiteral("SPEC") + part, fileName);
}

// A text "12-3" gives 12 and " -5a" gives -5; full-width digits are not taken and end the number.
qint64 LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The check in the loop keeps value below 10^13, so neither the multiplication nor the sign
    // change can overflow.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Far beyond every range a name can take; stop growing rather than overflow.
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

} // namespace ob::records
