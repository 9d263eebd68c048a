// The settings belong to the photo program, so they are only read here.
#include "PrintFonts.h"

#include <QStringList>


#include "Cp932.h"
#include "basRegCtrl2.h"

namespace ob::photo {

namespace {

const QString kPhotoProgramProduct = QStringLiteral("Lumetra/4.0");

void AppendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\r') {
            // Dropped so that a CR LF pair gives one paragraph break, made by the LF.
            continue;
        } else if (u == u'\n') {
            out += "\\par ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            // Each byte needs exactly two hex digits: あ is 82 A0 in CP932 and becomes \'82\'a0.
            // The cast to quint8 keeps bytes above 7F from turning negative where char is signed.
            for (const char byte : Cp932::encode(QString(ch)))
                out += QByteArrayLiteral("\\'") + QByteArray::number(quint8(byte), 16).rightJustified(2, '0');
        }
    }
}

} // namespace

std::optional<PrintFont> ParsePrintFont(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 6)
        return std::nullopt;
    PrintFont font;
    bool ok[5] = {};
    font.name = fields[0];
    font.size = fields[1].trimmed().toDouble(&ok[0]);
    font.bold = fields[2].trimmed().toLongLong(&ok[1]) != 0;
    font.italic = fields[3].trimmed().toLongLong(&ok[2]) != 0;
    font.underline = fields[4].trimmed().toLongLong(&ok[3]) != 0;
    // Read as 64 bits and then narrowed, so a colour written as an unsigned 32-bit number still
    // parses.
    font.color = qint32(fields[5].trimmed().toLongLong(&ok[4]));
    // One bad number rejects the whole setting, not just its field.
    for (const bool b : ok) {
        if (!b)
            return std::nullopt;
    }
    return font;
}

std::optional<PrintFont> GetRegFontSetting(int number, int kind)
{
    QString name;
    if (kind == 0)
        name = QStringLiteral("PrtFontA");
    else if (kind == 1)
        name = QStringLiteral("PrtFontB");
    else
        return std::nullopt;
    const QString value = ReadSetting(kPhotoProgramProduct, QStringLiteral("Print"), name + QString::number(number),
                                      kPrintFontDefault)
                              .toString();
    return ParsePrintFont(value);
}

QString RichTextOf(const PrintFont& font, const QString& text)
{
    // Red is the lowest byte: 255 gives pure red, 16711680 (0xFF0000) pure blue.
    const int red = font.color & 0xFF;
    const int green = (font.color >> 8) & 0xFF;
    const int blue = (font.color >> 16) & 0xFF;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ";
    AppendEscaped(out, font.name);
    // The empty entry before the first semicolon is colour 0, the default, so the font's own
    // colour is \cf1. \fs counts half points: size 10.5 gives \fs21.
    out += ";}}{\\colortbl ;\\red" + QByteArray::number(red) + "\\green" + QByteArray::number(green) + "\\blue"
        + QByteArray::number(blue) + ";}\\pard\\f0\\fs" + QByteArray::number(qRound(font.size * 2)) + "\\cf1";
    if (font.bold)
        out += "\\b";
    if (font.italic)
        out += "\\i";
    if (font.underline)
        out += "\\ul";
    // This space ends the last control word; without it, a text starting with a letter or digit
    // would be read as part of that word.
    out += ' ';
    AppendEscaped(out, text);
    out += "\\par}";
    return QString::fromLatin1(out);
}

QString ChangeRichProperty(int number, int kind, const QString& text)
{
    const std::optional<PrintFont> font = GetRegFontSetting(number, kind);
    // kPrintFontDefault must keep six fields that parse, since its result is used without a test.
    return RichTextOf(font ? *font : *ParsePrintFont(kPrintFontDefault), text);
}

} // namespace ob::photo
