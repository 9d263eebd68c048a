#pragma once
// Code page 932 (Windows Shift_JIS) both ways, through glibc's CP932 tables.
// Plain SHIFT_JIS is never used: it rejects the NEC and IBM characters that the
// value rules must be able to read and then report.

#include <QByteArray>
#include <QString>

#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT Cp932 {
public:
    // Replacement written for characters that have no CP932 code (〓, 0x81AC).
    static constexpr char16_t kGeta = u'\u3013';

    // Folds the six characters whose Unicode form differs from the one CP932
    // decodes to (WAVE DASH, DOUBLE VERTICAL LINE, MINUS SIGN, ¢, £, ¬).
    static char16_t fold(char16_t ch);
    static QString fold(const QString& text);

    // Text to CP932 bytes. Characters without a code are written as 〓;
    // *replaced (when given) tells whether that happened.
    static QByteArray encode(const QString& text, bool* replaced = nullptr);
    // CP932 bytes to text. Undefined bytes decode to U+FFFD.
    static QString decode(const QByteArray& bytes);
    static QString decode(const char* data, qsizetype size);

    // Byte length in CP932; a character without a code counts 2 bytes.
    static int byteLength(const QString& text);

    // CP932 code of one character: 0..255 for single-byte characters, the
    // two-byte code (e.g. 0x8740) otherwise, 0 when the character has no code.
    // A surrogate pair is one character and has no code.
    static quint16 code(char32_t ch);
    // The code as the value rules read it: a two-byte code as a signed
    // 16-bit number (0x8740 → -30912), single-byte codes as they stand.
    static int signedCode(char32_t ch);
    static bool hasCode(char32_t ch) { return code(ch) != 0 || ch == 0; }
    // The codes of every BMP unit as code() gives them (index = UTF-16 unit,
    // folds applied, 0 for none and for surrogates), for loops over large texts.
    static const quint16* codeTable();

    // One character for a code (two-byte codes as 0xHHLL); U+FFFD when undefined.
    static char32_t toUnicode(quint16 cp932Code);
    // The characters of every code as toUnicode() gives them (index = code),
    // for loops over large texts.
    static const char16_t* toUnicodeTable();
    // Whether a byte starts a two-byte code.
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

} // namespace ob
