/*
 * Writes a path as comment text and turns such text back into a path. Encoding walks the path by
 * code point and replaces those needsEscape picks with %XX per UTF-8 byte; decoding collects
 * neighbouring escaped bytes and converts each run as a whole. The percent sign is escaped as
 * well, so a path that literally contains "%41" becomes "%2541" and does not decode to "A".
 */
#include "XmlPathComment.h"

#include "Cp932.h"
#include "text/TextRules.h"

#include <QStringDecoder>

#include <vector>

namespace ob::xml {
namespace {

// True when the character comes back as itself after CP932 encoding and
// decoding (folded characters such as U+301C do not).
bool roundTrips(char32_t c)
{
    // Built once, on the first call, so later checks are a plain lookup. Code points from U+10000
    // up are outside the table and count as not round-tripping.
    static const std::vector<bool> table = [] {
        const quint16* codes = TextRules::cp932Codes();
        std::vector<bool> t(0x10000);
        for (char32_t u = 1; u < 0x10000; ++u)
            t[u] = codes[u] != 0 && Cp932::toUnicode(codes[u]) == u;
        return t;
    }();
    return c < 0x10000 && table[c];
}

bool needsEscape(char32_t c)
{
    // Each hyphen is escaped, not just doubled ones: "a--b" becomes "a%2D%2Db", and a path ending
    // in a hyphen cannot touch the comment's closing mark.
    return c == U'%' || c == U'-' || c < 0x20 || c == 0x7F || !roundTrips(c);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString EncodePathComment(const QString& path)
{
    QString out;
    out.reserve(path.size());
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = path.at(i);
        qsizetype len = 1;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && path.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, path.at(i + 1));
            len = 2;
        }
        // Surrogate pairs always need the escape, so appending the single unit c here cannot split
        // one.
        if (!needsEscape(cp)) {
            out.append(c);
            continue;
        }
        const QByteArray utf8 = path.mid(i, len).toUtf8();
        // The cast to quint8 keeps bytes from 0x80 up positive, giving two digits each.
        for (char b : utf8)
            out.append(QStringLiteral("%%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper());
        i += len - 1;
    }
    return out;
}

QString DecodePathComment(const QString& comment)
{
    if (!comment.contains(QLatin1Char('%')))
        return comment;
    QString out;
    QByteArray pending; // UTF-8 bytes of escaped characters, decoded together
    auto flush = [&] {
        if (!pending.isEmpty()) {
            // An escaped U+FEFF at the start of a path is part of the name,
            // not a byte order mark.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless
                                                             | QStringConverter::Flag::ConvertInitialBom);
            out.append(decoder.decode(pending));
            pending.clear();
        }
    };
    const qsizetype n = comment.size();
    for (qsizetype i = 0; i < n; ++i) {
        // An escape needs two characters after the sign: "%2D" passes with i = 0 and n = 3, while
        // a trailing "%2" is copied as it stands.
        if (comment.at(i) == QLatin1Char('%') && i + 2 < n) {
            const int hi = hexValue(comment.at(i + 1));
            const int lo = hexValue(comment.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                pending.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        // Escaped bytes gathered so far must go out before this literal character, or the order
        // would change.
        flush();
        out.append(comment.at(i));
    }
    flush();
    return out;
}

} // namespace ob::xml
