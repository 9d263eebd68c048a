#pragma once
// Character kinds of the electronic-delivery guidelines, decided on the code
// page 932 code of a character so that every rule classifies exactly the
// characters the guidelines name by their Shift_JIS ranges.

#include <QString>

#include "obcommon_export.h"

namespace ob {

enum class CharKind {
    Control,          // below 0x20 except tab and line ends
    Tab,
    CarriageReturn,
    LineFeed,
    XmlReserved,      // " & ' < >
    HalfDigit,
    HalfLower,
    HalfUpper,
    HalfPrintable,    // any other 0x20-0x7F
    HalfKana,         // 0xA1-0xDD
    VoicedMark,       // 0xDE ﾞ
    SemiVoicedMark,   // 0xDF ﾟ
    HalfOther,        // 0x80-0xA0, 0xE0-0xFF
    FullDigit,
    FullLetter,
    FullSymbol,       // the 26 full-width symbols that have a half-width form to narrow to
    FullSymbolQuoted, // “ ” ＜ ＞ ＆: must be half-width but are dropped, not narrowed
    NecSpecial,       // 0x8540-0x889E
    NecSelectedIbm,   // 0xED40-0xEEFC
    IbmExtended,      // 0xFA40-0xFC4B
    UserDefined,      // 0xF040-0xF9FC, and every character that has no CP932 code
    FullOther,
};

namespace TextRules {

// CP932 code of every BMP character after folding (0 = none), built once, for
// the loops that look up every character of large texts.
OBCOMMON_EXPORT const quint16* cp932Codes();

// Kind of one character (a code point; surrogate pairs are one character).
OBCOMMON_EXPORT CharKind kindOf(char32_t ch);
// Kind of a CP932 code (0..0xFF single byte, else the two-byte code).
OBCOMMON_EXPORT CharKind kindOfCode(quint16 code);

// True for the machine-dependent characters (機種依存文字).
inline bool isMachineDependent(CharKind k)
{
    return k == CharKind::NecSpecial || k == CharKind::NecSelectedIbm
        || k == CharKind::IbmExtended || k == CharKind::UserDefined;
}

// Windows file-name forbidden half-width characters: \ / : , ; * ? " < > |
OBCOMMON_EXPORT bool isFileNameForbidden(char32_t ch);

// Half-width form of a full-width digit, letter, symbol, space or katakana
// (voiced katakana give two characters); the character itself when it has none.
OBCOMMON_EXPORT QString narrow(char32_t ch);
// Full-width form of a half-width printable or katakana character; the
// character itself when it has none. The apostrophe widens to ’ (0x8166).
OBCOMMON_EXPORT char32_t widen(char32_t ch);

// The full-width kana that ﾞ (semi = false) or ﾟ (semi = true) makes of the
// character before it, or 0 when it does not join.
OBCOMMON_EXPORT char32_t joinMark(char32_t previous, bool semi);

// Replacement text of a machine-dependent or reserved character, by its code
// as the value rules read it (a two-byte code as a signed 16-bit number).
OBCOMMON_EXPORT QString GetReplacementText(int signedCode);
// The same for a character.
OBCOMMON_EXPORT QString replacementFor(char32_t ch);

// Code points of a text; a surrogate pair is one element.
OBCOMMON_EXPORT std::u32string codePoints(const QString& text);
OBCOMMON_EXPORT QString fromCodePoint(char32_t ch);
// Byte length of one character in CP932 (2 for a character without a code).
OBCOMMON_EXPORT int byteLength(char32_t ch);
// The same for a text (as Cp932::byteLength).
OBCOMMON_EXPORT int byteLength(const QString& text);

// A control character: below U+0020, or U+007F. No key types one and no
// stored value holds one; a key held with Ctrl gives one as its text.
inline bool isControlCharacter(char32_t ch) { return ch < 0x20 || ch == 0x7F; }
// A character no stored value takes, however it comes (typed, pasted,
// dropped, read from a CORINS or TECRIS file, an imported deliverable or the
// photo program's data): a control character (C0, DEL and the C1 range with
// U+0085), U+FEFF (the byte-order mark a text copied from a file carries
// unseen), the zero-width and writing-direction marks (U+200B, U+202E...)
// that change what a value reads as without being seen, U+FFFD (a byte the
// text's code page did not know) and the noncharacters U+FFFE and U+FFFF.
// None of them can be written to the Shift_JIS management files as itself.
OBCOMMON_EXPORT bool isRefusedCharacter(char32_t ch);
// A box refuses exactly what a stored value refuses.
inline bool isRefusedInTextBox(char32_t ch) { return isRefusedCharacter(ch); }
// A blank that is not U+0020 and has no Shift_JIS code of its own (U+00A0,
// U+2002, U+202F...): where a value takes blanks it stands for U+0020.
OBCOMMON_EXPORT bool isOtherBlank(char32_t ch);
// How a notice names a character: an invisible or non-printing one by a name
// and its code point ("ノーブレークスペース (U+00A0)", "制御文字 (U+0003)"),
// any other as itself.
OBCOMMON_EXPORT QString characterName(char32_t ch);
// The code point as "U+0003" (at least four hex digits).
OBCOMMON_EXPORT QString codePointText(char32_t ch);
// True when text is not empty and holds no refused character.
OBCOMMON_EXPORT bool isPrintableText(const QString& text);
// The text without its refused characters (isRefusedCharacter), control
// characters among them.
OBCOMMON_EXPORT QString withoutControlCharacters(const QString& text);
// The same for a text of lines: each line break (CR LF, a lone CR or LF)
// becomes CR LF, every other refused character goes.
OBCOMMON_EXPORT QString linesWithoutControlCharacters(const QString& text);

} // namespace TextRules
} // namespace ob
