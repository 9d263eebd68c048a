/*
 * Turns text into numbers and dates, and values back into text, by Visual Basic's rules rather
 * than Qt's. IsNumeric and CDate first bring full-width characters to ASCII and trim, then match
 * the whole text against a pattern; Val instead reads as far as it can, and supplies the value for
 * IsNumeric, which in turn feeds CLng for texts. Format looks at the pattern before the value:
 * isDatePattern decides between formatDate, with CDate for texts, and formatNumber, with IsNumeric
 * for texts and roundDecimal for the digits. Nothing is kept between calls but the compiled
 * regular expressions.
 */
#include "VbSemantics.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ob {

namespace {

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space to their
// half-width forms, as the system's number and date parsing accepts them.
QString narrowAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The two ranges lie 0xFEE0 apart: U+FF11 less 0xFEE0 is 0x31, the digit 1. The
        // ideographic space lies outside the range and needs its own case.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

} // namespace

// Whatever follows the number is ignored, so "12abc" gives 12; blanks go first, so "1 2" gives 12
// too. Full-width digits are not converted here: IsNumeric does that before it calls.
double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.append(c);

    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base) {
            qsizetype i = 2;
            // left(base) cuts the list to the digits of the base, so octal stops at an 8: "&O18"
            // gives 1.
            while (i < s.size() && QStringLiteral("0123456789ABCDEF").left(base).contains(s[i].toUpper()))
                ++i;
            bool ok = false;
            const qint64 v = s.mid(2, i - 2).toLongLong(&ok, base);
            // Fails when no digit follows the prefix and when the digits overflow 64 bits.
            if (!ok)
                return 0;
            // &H literals are 16- or 32-bit two's-complement values in VB.
            if (v <= 0xFFFF && i - 2 <= 4)
                return double(qint16(quint16(v)));
            // Reached with more than four digits: "&HFFFF" was answered above as -1, while
            // "&H0FFFF" has five digits and gives 65535. "&HFFFFFFFF" wraps to -1.
            return double(qint32(quint32(v)));
        }
    }

    QByteArray num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        num.append(char(s[i++].unicode()));
    bool digits = false, point = false;
    // A second point ends the number like a letter does: "1.2.3" gives 1.2.
    while (i < s.size()) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            num.append(char(c.unicode()));
        } else if (c == u'.' && !point) {
            point = true;
            num.append('.');
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point is no number, and an exponent without digits before it is not looked
    // at: "E5" gives 0.
    if (!digits)
        return 0;
    // strtod does not know D, so either letter is written as e: "1D3" gives 1000. The exponent is
    // taken over only once a digit is found in it, so "2E+" is still 2.
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        QByteArray exp = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp.append(char(s[j++].unicode()));
        const qsizetype start = j;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9')
            exp.append(char(s[j++].unicode()));
        if (j > start)
            num += exp;
    }
    return std::strtod(num.constData(), nullptr);
}

qint32 CLng(double value, bool* ok)
{
    if (ok)
        *ok = true;
    // The bounds differ because halves go to even: -2147483648.5 rounds to -2147483648, which
    // fits, but 2147483647.5 would round to 2147483648, which does not. NaN would slip past both
    // comparisons, hence isfinite.
    if (!std::isfinite(value) || value < -2147483648.5 || value >= 2147483647.5) {
        if (ok)
            *ok = false;
        return 0;
    }
    const double r = std::nearbyint(value); // default rounding: halves to even
    // nearbyint follows the current rounding mode. Were it set to round upwards, 2147483647.2
    // would end one too high, and converting a double out of range to qint32 is undefined.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max())) {
        if (ok)
            *ok = false;
        return 0;
    }
    return qint32(r);
}

// *value is written only when the answer is true; on a refusal it keeps what the caller had in it.
bool IsNumeric(const QString& text, double* value)
{
    const QString s = narrowAscii(text).trimmed();
    // Commas must part groups of three: "1,234" fits, "12,34" does not. Both halves of the
    // mantissa are optional, so this pattern alone would also accept "." and "E5"; the two tests
    // after the match turn those away.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?\s*(?:\d{1,3}(?:,\d{3})+|\d+)?(?:\.\d*)?(?:[eEdD][+-]?\d+)?$)"));
    static const QRegularExpression hex(QStringLiteral(R"(^&[hH][0-9A-Fa-f]+$|^&[oO][0-7]+$)"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    static const QRegularExpression exponentFirst(QStringLiteral("^[+-]?\\.?[eEdD]"));
    if (s.isEmpty())
        return false;
    if (hex.match(s).hasMatch()) {
        if (value)
            *value = Val(s);
        return true;
    }
    if (!number.match(s).hasMatch() || !s.contains(digit))
        return false;
    // A digit must stand before the exponent.
    QString plain = s;
    // Val stops at a comma and would read "1,234" as 1, so the separators have to go first.
    plain.remove(u',').remove(u' ');
    // "E5" passes the digit test through its exponent and is caught here, as are "-E5" and ".E5".
    if (plain.contains(exponentFirst))
        return false;
    if (value)
        *value = Val(plain);
    return true;
}

qint32 CLng(const QString& text, bool* ok)
{
    double v = 0;
    if (!IsNumeric(text, &v)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return CLng(v, ok);
}

QDateTime CDate(const QString& text)
{
    const QString s = narrowAscii(text).trimmed();
    // Groups 1 to 4 are year, separator, month and day of the signed forms, 5 and 6 month and day
    // of the 年月日 form, 7 to 9 the time. \2 demands the same separator twice, so "2024/1-5" fails.
    // The time must open the text or follow a blank.
    static const QRegularExpression dateTime(QStringLiteral(
        R"(^(?:(\d{4})\s*(?:([/.-])\s*(\d{1,2})\s*\2\s*(\d{1,2})|年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日))?)"
        R"((?:(?:^|\s+)(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    const QRegularExpressionMatch m = dateTime.match(s);
    if (s.isEmpty() || !m.hasMatch())
        return {};
    const bool hasDate = !m.captured(1).isEmpty();
    const bool hasTime = !m.captured(7).isEmpty();
    if (!hasDate && !hasTime)
        return {};
    // Day zero of VB dates, kept when the text is a time alone.
    QDate date(1899, 12, 30);
    if (hasDate) {
        const int year = m.captured(1).toInt();
        const int month = (m.captured(3).isEmpty() ? m.captured(5) : m.captured(3)).toInt();
        const int day = (m.captured(4).isEmpty() ? m.captured(6) : m.captured(4)).toInt();
        // The pattern checks digits, not the calendar: 2023/2/29 matches and is refused here, as
        // is a year such as 0099.
        if (year < 100 || !QDate::isValid(year, month, day))
            return {};
        date = QDate(year, month, day);
    }
    QTime time(0, 0);
    if (hasTime) {
        // Without seconds group 9 is empty and toInt gives 0. "24:00" is refused by the validity
        // test.
        const int h = m.captured(7).toInt(), n = m.captured(8).toInt(), sec = m.captured(9).toInt();
        if (!QTime::isValid(h, n, sec))
            return {};
        time = QTime(h, n, sec);
    }
    return QDateTime(date, time);
}

bool IsDate(const QString& text)
{
    return CDate(text).isValid();
}

namespace {

// One "0" or "#" makes it a number pattern, whatever letters stand beside it. Quoted text is not
// set apart here, so letters inside quotes count too.
bool isDatePattern(const QString& pattern)
{
    bool letters = false;
    for (QChar c : pattern) {
        const QChar l = c.toLower();
        if (l == u'0' || l == u'#')
            return false;
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's')
            letters = true;
    }
    return letters;
}

QString formatDate(const QDateTime& t, const QString& pattern)
{
    QString out;
    // Set by an hour and cleared by the next "m": in "hh:mm mm" the first "mm" is the minute, the
    // second the month.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        if (c == u'y') {
            // Three or more letters give the four-digit year; "yy" gives 24 for 2024.
            out += run >= 3 ? QString::number(t.date().year()).rightJustified(4, u'0')
                            : two(t.date().year() % 100);
        } else if (c == u'm') {
            const int v = afterHour ? t.time().minute() : t.date().month();
            out += run >= 2 ? two(v) : QString::number(v);
            afterHour = false;
        } else if (c == u'd') {
            out += run >= 2 ? two(t.date().day()) : QString::number(t.date().day());
        } else if (c == u'h') {
            out += run >= 2 ? two(t.time().hour()) : QString::number(t.time().hour());
            afterHour = true;
        } else if (c == u'n') {
            out += run >= 2 ? two(t.time().minute()) : QString::number(t.time().minute());
        } else if (c == u's') {
            out += run >= 2 ? two(t.time().second()) : QString::number(t.time().second());
        } else if (c == u'"') {
            // Quoted text goes out without its quotes; when the closing one is missing it runs to
            // the end of the pattern.
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            // The escaped character is copied as it stands. A backslash at the very end has
            // nothing to escape and falls through to the plain copy below.
            out += pattern[i + 1];
            i += 2;
            continue;
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

// |v| rounded half away from zero at `decimals` decimals, on its 15-digit decimal
// form (as VB rounds what it would print, not the binary fraction): the integer
// digits and the decimal digits.
std::pair<QString, QString> roundDecimal(double v, int decimals)
{
    // Fifteen digits hide the binary error: 1.005 at two decimals has exp 0 and keep 3, digits[3]
    // is 5, and the result is 1.01, though the double lies just under 1.005.
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±XX
    QString digits = e.left(1) + e.mid(2, 14);
    const int exp = e.mid(e.indexOf(u'e') + 1).toInt();
    // digits[k] has the weight 10^(exp - k).
    const int keep = exp + 1 + decimals; // digits that stay
    // The first digit stands at least two places past the last decimal, so nothing can round up:
    // 0.004 at one decimal has keep -1. With keep 0 the first digit still decides: 0.05 gives 0.1.
    if (keep < 0)
        return {QStringLiteral("0"), QString(decimals, u'0')};
    if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int k = keep - 1;
            for (; k >= 0; --k) {
                if (digits[k] == u'9') {
                    digits[k] = u'0';
                } else {
                    digits[k] = QChar(char16_t(digits[k].unicode() + 1));
                    break;
                }
            }
            if (k < 0) {
                digits.prepend(u'1');
                // All kept digits were 9, or none was kept, so the result is the next power of
                // ten: 9.99 at one decimal becomes 10.0. A power of ten does not round up again,
                // so this recurses once.
                return roundDecimal(std::pow(10.0, exp + 1), decimals);
            }
        }
    } else {
        digits = digits.leftJustified(keep, u'0');
    }
    // Place the point: integer digits are the first exp+1.
    QString intPart, fracPart;
    // 123.45 has exp 2 and three integer digits; 0.00123 has exp -3 and gets two zeros before its
    // digits.
    if (exp + 1 > 0) {
        intPart = digits.left(exp + 1);
        fracPart = digits.mid(exp + 1);
    } else {
        intPart = QStringLiteral("0");
        fracPart = QString(-(exp + 1), u'0') + digits;
    }
    fracPart = fracPart.leftJustified(decimals, u'0').left(decimals);
    while (intPart.size() > 1 && intPart.front() == u'0')
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    return {intPart, fracPart};
}

QString formatNumber(double v, const QString& pattern)
{
    // Literal text before the first and after the last placeholder stays as it is.
    static const QRegularExpression placeholder(QStringLiteral("[0#.,]"));
    const qsizetype first = pattern.indexOf(placeholder);
    const qsizetype last = pattern.lastIndexOf(placeholder);
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(u'.');
    const QString intSpec = point < 0 ? body : body.left(point);
    const QString fracSpec = point < 0 ? QString() : body.mid(point + 1);

    // Each "0" in the pattern is a digit that must appear, while "#" only permits one; a comma
    // anywhere before the point turns on grouping.
    const int minInt = int(intSpec.count(u'0'));
    const bool grouping = intSpec.contains(u',');
    const int minFrac = int(fracSpec.count(u'0'));
    const int maxFrac = minFrac + int(fracSpec.count(u'#'));

    auto [intPart, fracPart] = roundDecimal(v, maxFrac);
    while (fracPart.size() > minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // Without a "0" before the point a zero integer part vanishes: "#,###" makes an empty text of
    // 0.
    if (intPart == u"0" && minInt == 0)
        intPart.clear();
    else if (intPart.size() < minInt)
        intPart = intPart.rightJustified(minInt, u'0');
    if (grouping)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');

    QString text = intPart;
    if (point >= 0)
        text += u'.' + fracPart;
    // Judged on the rounded text, so -0.001 in "0.00" gives "0.00" without a minus. roundDecimal
    // works on the absolute value, so the sign has to be put back here, before any literal prefix.
    const bool zero = !std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const QString sign = (v < 0 && !zero) ? QStringLiteral("-") : QString();
    return sign + prefix + text + suffix;
}

bool isNumberValue(const QVariant& v)
{
    return IsWholeNumberValue(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace

// A null value gives an empty text. The pattern settles the kind of output first, and a value that
// does not suit it, such as a number under "yyyy", comes back as its own text.
QString Format(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (pattern.isEmpty())
        return value.toString();
    if (isDatePattern(pattern)) {
        QDateTime t;
        if (value.typeId() == QMetaType::QDateTime)
            t = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            t = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QString)
            t = CDate(value.toString());
        return t.isValid() ? formatDate(t, pattern) : value.toString();
    }
    double number = 0;
    if (isNumberValue(value))
        number = value.toDouble();
    else if (value.typeId() != QMetaType::QString || !IsNumeric(value.toString(), &number))
        return value.toString();
    return formatNumber(number, pattern);
}

} // namespace ob

namespace ob {

// A bool is not in the list, so Format and the size texts treat it as plain text, not as 0 or 1.
bool IsWholeNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

} // namespace ob
