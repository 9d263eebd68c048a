#include "mdlRuleCommon.h"

#include <cstdlib>

#include "VbSemantics.h"
#include "staging/RunMarks.h"


#include <limits>

namespace ob {

bool KeyStartsWith(const QString& key, const QString& prefix)
{
    return !prefix.isEmpty() && key.startsWith(prefix, Qt::CaseSensitive);
}

qint32 KeyNumber(const QString& key, const QString& prefix)
{
    if (prefix.isEmpty() || key.size() <= prefix.size())
        return 0;
    return LeadingNumber(key.mid(prefix.size()));
}

qint32 LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i + 1 < n && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
        i += 2;
        quint64 v = 0;
        int digits = 0;
        for (; i < n; ++i) {
            const int d = (text[i] >= u'0' && text[i] <= u'9') ? text[i].unicode() - u'0'
                        : (text[i] >= u'A' && text[i] <= u'F') ? text[i].unicode() - u'A' + 10
                        : (text[i] >= u'a' && text[i] <= u'f') ? text[i].unicode() - u'a' + 10
                        : -1;
            if (d < 0)
                break;
            v = v * 16 + quint64(d);
            if (++digits > 8)
                return 0;
        }
        // Hexadecimal constants are 32-bit patterns: &H80000001 is negative.
        return qint32(quint32(v));
    }
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 v = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(v);
}

QString SerialCell(const QString& value)
{
    return (QStringLiteral("    ") + value).right(4);
}

QString FileSizeKBText(qint64 bytes)
{
    // Rounded up, unlike FormatSizeKB's rounding of the file lists.
    const qint64 kb = bytes <= 0 ? 0 : (bytes - 1) / 1024 + 1;
    return Format(kb, QStringLiteral("#,##0")) + QStringLiteral(" KB");
}

void PadTexts(QStringList& texts)
{
    qsizetype width = 0;
    for (const QString& t : texts)
        width = std::max(width, t.size());
    for (QString& t : texts)
        t = QString(width, u' ').append(t).right(width);
}

QString MakeUniqueFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? path.left(slash) : QString();
    const QString name = slash >= 0 ? path.mid(slash + 1) : path;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString ext = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString stem = slash >= 0 ? folder + u'/' : QString();

    // A link takes its name too, also one that leads nowhere: a copy made
    // under that name could not be made without replacing it.
    if (!import::EntryStands(path) && (dot < 0 || !import::EntryStands(stem + base)))
        return path;
    for (int n = 1; n <= 10000; ++n) {
        const QString bare = stem + base + u'-' + QString::number(n);
        const QString candidate = dot >= 0 ? bare + u'.' + ext : bare;
        if (!import::EntryStands(candidate) && !import::EntryStands(bare))
            return candidate;
    }
    return QString();
}

// ---- Station, kilo-post and latitude/longitude texts --------------------

namespace {

QString Conv(const TextConvertFn& conv, const QString& text, int mode, bool force)
{
    return conv ? conv(text, mode, 0, force) : text;
}

// VB's Mid with 1-based start: fewer characters, or none, past the end.
QString Mid(const QString& s, qsizetype start, qsizetype length)
{
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

QString Padded(const TextConvertFn& conv, const QString& part, int width)
{
    return Conv(conv, QString(width, u'0') + part, 1, false).right(width);
}

} // namespace

QString JoinStation(const QString& number, const QString& plus)
{
    if (number.isEmpty() && plus.isEmpty())
        return QString();
    return number + QStringLiteral(" + ") + plus;
}

QString JoinKiloPost(const QString& km, const QString& m)
{
    if (km.isEmpty() && m.isEmpty())
        return QString();
    return km + QStringLiteral(" + ") + m;
}

QString JoinDMS(const QString& deg, const QString& min, const QString& sec)
{
    if (deg.isEmpty() && min.isEmpty() && sec.isEmpty())
        return QString();
    return deg + QStringLiteral(" 度 ") + min + QStringLiteral(" 分 ") + sec + QStringLiteral(" 秒");
}

void FormatStation(QString& value, QString& number, QString& plus, const TextConvertFn& conv)
{
    if (value.isEmpty()) {
        number.clear();
        plus.clear();
        return;
    }
    number = Padded(conv, Mid(value, 1, 4), 4);
    plus = Padded(conv, Mid(value, 5, 3), 3);
    value = JoinStation(number, plus);
}

void FormatKiloPost(QString& value, QString& km, QString& m, const TextConvertFn& conv)
{
    if (value.isEmpty()) {
        km.clear();
        m.clear();
        return;
    }
    km = Padded(conv, Mid(value, 1, 3), 3);
    m = Padded(conv, Mid(value, 4, 3), 3);
    value = JoinKiloPost(km, m);
}

void FormatLatLongDMS(QString& value, QString& deg, QString& min, QString& sec, const TextConvertFn& conv)
{
    if (value.isEmpty()) {
        deg.clear();
        min.clear();
        sec.clear();
        return;
    }
    qsizetype minStart;
    if (!value.startsWith(u'-')) {
        deg = Padded(conv, Mid(value, 1, 3), 3);
        minStart = 4;
    } else {
        deg = u'-' + Padded(conv, Mid(value, 2, 3), 3);
        minStart = 5;
    }
    min = Padded(conv, Mid(value, minStart, 2), 2);
    sec = Padded(conv, Mid(value, minStart + 2, 2), 2);
    value = JoinDMS(deg, min, sec);
}

QString NormalizeLatLong(const QString& text, const TextConvertFn& conv)
{
    if (text.isEmpty())
        return QString();
    // Stored coordinates must be digits whatever the automatic-conversion setting says.
    const QString s = Conv(conv, text, 16, true);
    if (s.startsWith(u'-'))
        return u'-' + (QStringLiteral("0000000") + s.mid(1)).right(7);
    return (QStringLiteral("0000000") + s).right(7);
}

QString LatLongToDMSText(const QString& text)
{
    // A south or west point under one degree keeps its minus ("-0度30分00秒").
    if (text.startsWith(u'-') && text.size() == 8)
        return u'-' + QString::number(std::abs(LeadingNumber(text.left(4)))) + QStringLiteral("度") + text.mid(4, 2)
             + QStringLiteral("分") + text.mid(6, 2) + QStringLiteral("秒");
    if (text.size() == 7)
        return QString::number(LeadingNumber(text.left(3))) + QStringLiteral("度") + text.mid(3, 2)
             + QStringLiteral("分") + text.mid(5, 2) + QStringLiteral("秒");
    return text;
}

} // namespace ob
