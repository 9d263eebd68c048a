#include "Cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>

namespace ob {
namespace {

struct Tables {
    std::array<quint16, 0x10000> fromUnicode{};   // 0 = no code
    std::array<char16_t, 0x10000> toUnicode{};    // index = CP932 code
};

bool isLeadByte(unsigned b) { return b <= 0xFF && Cp932::isLeadByte(static_cast<unsigned char>(b)); }

// Built once from iconv so that the tables are exactly glibc's CP932, then
// used without per-character iconv calls.
const Tables& tables()
{
    static std::unique_ptr<Tables> t;
    static std::once_flag once;
    std::call_once(once, [] {
        t = std::make_unique<Tables>();
        t->toUnicode.fill(0xFFFD);
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        auto decodeOne = [&](const char* in, size_t inLen) -> char32_t {
            char out[8];
            char* ip = const_cast<char*>(in);
            char* op = out;
            size_t il = inLen, ol = sizeof out;
            iconv(dec, nullptr, nullptr, nullptr, nullptr);
            if (iconv(dec, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || op - out != 2)
                return 0xFFFD;
            return char32_t(quint8(out[0]) | (quint8(out[1]) << 8));
        };
        for (unsigned b = 0; b < 0x100; ++b) {
            if (isLeadByte(b))
                continue;
            const char c = char(b);
            t->toUnicode[b] = char16_t(decodeOne(&c, 1));
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLeadByte(lead))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[2] = {char(lead), char(trail)};
                t->toUnicode[(lead << 8) | trail] = char16_t(decodeOne(pair, 2));
            }
        }
        for (unsigned u = 1; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const char in[2] = {char(u & 0xFF), char(u >> 8)};
            char out[4];
            char* ip = const_cast<char*>(in);
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
            if (iconv(enc, &ip, &il, &op, &ol) == size_t(-1))
                continue;
            const auto n = op - out;
            if (n == 1)
                t->fromUnicode[u] = quint8(out[0]);
            else if (n == 2)
                t->fromUnicode[u] = quint16((quint8(out[0]) << 8) | quint8(out[1]));
        }
        // The folded characters carry the codes of their CP932 forms, so a
        // lookup needs no fold of its own.
        for (char16_t from : {u'\u301C', u'\u2016', u'\u2212', u'\u00A2', u'\u00A3', u'\u00AC'})
            t->fromUnicode[from] = t->fromUnicode[Cp932::fold(from)];
        iconv_close(dec);
        iconv_close(enc);
    });
    return *t;
}

} // namespace

char16_t Cp932::fold(char16_t ch)
{
    switch (ch) {
    case u'\u301C': return u'\uFF5E';
    case u'\u2016': return u'\u2225';
    case u'\u2212': return u'\uFF0D';
    case u'\u00A2': return u'\uFFE0';
    case u'\u00A3': return u'\uFFE1';
    case u'\u00AC': return u'\uFFE2';
    default: return ch;
    }
}

QString Cp932::fold(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(fold(c.unicode()));
    return out;
}

quint16 Cp932::code(char32_t ch)
{
    if (ch >= 0x10000)
        return 0;
    return tables().fromUnicode[ch];
}

const quint16* Cp932::codeTable()
{
    return tables().fromUnicode.data();
}

int Cp932::signedCode(char32_t ch)
{
    const quint16 c = code(ch);
    return c > 0xFF ? int(qint16(c)) : int(c);
}

char32_t Cp932::toUnicode(quint16 cp932Code)
{
    return tables().toUnicode[cp932Code];
}

const char16_t* Cp932::toUnicodeTable()
{
    return tables().toUnicode.data();
}

QByteArray Cp932::encode(const QString& text, bool* replaced)
{
    const Tables& t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    bool any = false;
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ch = s[i];
        quint16 c = 0;
        if (ch == 0) {
            out.append('\0');
            continue;
        }
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            ++i; // no supplementary character has a CP932 code
        } else {
            c = t.fromUnicode[ch];
        }
        if (c == 0) {
            any = true;
            c = 0x81AC; // 〓
        }
        if (c > 0xFF)
            out.append(char(c >> 8));
        out.append(char(c & 0xFF));
    }
    if (replaced)
        *replaced = any;
    return out;
}

QString Cp932::decode(const char* data, qsizetype size)
{
    const Tables& t = tables();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned b = quint8(data[i]);
        if (isLeadByte(b) && i + 1 < size) {
            const unsigned trail = quint8(data[i + 1]);
            const char16_t c = t.toUnicode[(b << 8) | trail];
            out.append(QChar(c));
            // A pair that is no character: an ASCII second byte (a line
            // break, a quote) is read again on its own, as text decoders do,
            // so one broken character never takes the next one with it.
            if (c != 0xFFFD || trail >= 0x80)
                ++i;
        } else if (isLeadByte(b)) {
            out.append(QChar(0xFFFD));
        } else {
            out.append(QChar(t.toUnicode[b]));
        }
    }
    return out;
}

QString Cp932::decode(const QByteArray& bytes)
{
    return decode(bytes.constData(), bytes.size());
}

int Cp932::byteLength(const QString& text)
{
    const Tables& t = tables();
    int len = 0;
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = s[i];
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            ++i;
            len += 2;
            continue;
        }
        const quint16 c = ch == 0 ? 0 : t.fromUnicode[ch];
        len += (ch != 0 && (c == 0 || c > 0xFF)) ? 2 : 1;
    }
    return len;
}

} // namespace ob
