#pragma once
// The photo program's print fonts, read (never written) from its own settings,
// and the rich-text form of a text in one of them, as the merge stores the
// folder names of a photo.

#include <QString>

#include <optional>

namespace ob::photo {

// One print font: "name,size,bold,italic,underline,colour" (0 is False, any
// other number True; the colour a 32-bit 0x00BBGGRR value).
struct PrintFont {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qint32 color = 0;
};

inline const QString kPrintFontDefault = QStringLiteral("ＭＳ ゴシック,10,0,0,0,0");

// A setting's text as a font; nothing when it has fewer than six fields or a
// field that is not a number where one is needed.
std::optional<PrintFont> ParsePrintFont(const QString& text);

// Kind 0 reads "PrtFontA" + number, kind 1 "PrtFontB" + number, from the
// section "Print" of the photo program's product "Lumetra\4.0" (default
// kPrintFontDefault); nothing for another kind or a value that cannot be split.
std::optional<PrintFont> GetRegFontSetting(int number, int kind);

// text as a small RTF document in font: a font table with the Japanese
// character set (128), size, bold, italic, underline and colour; characters
// outside ASCII written as their CP932 bytes (\'hh).
QString RichTextOf(const PrintFont& font, const QString& text);

// The rich-text form of text in the print font (number, kind); when that font
// cannot be read, in the default font.
QString ChangeRichProperty(int number, int kind, const QString& text);

} // namespace ob::photo
