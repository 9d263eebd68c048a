#include "rules/basXMLString.h"



namespace ob::basXMLString {
namespace {

LineEndReplacement& lineEnds()
{
    static LineEndReplacement r; // this deliverable's own module state
    return r;
}

int lengthBits(int bytes, int maxLength, bool fixedLength)
{
    int mask = 0;
    if (bytes > maxLength)
        mask |= xseTooLong;
    if (fixedLength && bytes != maxLength)
        mask |= xseWrongLength;
    return mask;
}

// Classes 1, 2, 3, 8 and 9: the first character the class refuses adds bit 8.
template <class Allowed>
int checkHalf(const QString& value, int maxLength, bool fixedLength, Allowed allowed)
{
    int mask = lengthBits(TextRules::byteLength(value), maxLength, fixedLength);
    for (QChar qc : value) {
        const char16_t c = qc.unicode();
        // Anything beyond 0x7F is refused, whatever its code, and DEL is a
        // control character like those below 0x20.
        if (c >= 0x7F || !allowed(c)) {
            mask |= xseForbiddenChar;
            break;
        }
    }
    return mask;
}

bool isReserved(char32_t c) { return c == '"' || c == '&' || c == '\'' || c == '<' || c == '>'; }

enum class FreeClass { FullWidth = 4, TextUpper = 5, Text = 6, FullWidthName = 7 };

int checkFree(const QString& value, int maxLength, bool fixedLength, FreeClass cls, bool checkSymbols)
{
    const int bytes = TextRules::byteLength(value);
    int mask = lengthBits(bytes, maxLength, fixedLength);
    const char16_t* s = reinterpret_cast<const char16_t*>(value.constData());
    const qsizetype n = value.size();
    int characters = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        ++characters;
        int bits = 0;
        const CharKind kind = TextRules::kindOf(c);
        // DEL is no character of any class: a paste or another program's
        // writer may leave it in a value, and no management file may hold it.
        if (c == 0x7F) {
            mask |= xseForbiddenChar;
            continue;
        }
        switch (kind) {
        case CharKind::XmlReserved: bits = xseXMLReserved; break;
        case CharKind::Tab: bits = xseTab; break;
        case CharKind::CarriageReturn:
        case CharKind::LineFeed: bits = xseNewLine; break;
        case CharKind::HalfDigit:
            if (cls == FreeClass::FullWidth)
                bits = xseHalfDigit;
            break;
        case CharKind::HalfLower:
            if (cls == FreeClass::FullWidth)
                bits = xseHalfAlpha;
            else if (cls == FreeClass::TextUpper)
                bits = xseHalfLower;
            break;
        case CharKind::HalfUpper:
        case CharKind::HalfPrintable:
            if (cls == FreeClass::FullWidth)
                bits = xseHalfAlpha;
            break;
        case CharKind::HalfKana:
        case CharKind::VoicedMark:
        case CharKind::SemiVoicedMark: bits = xseHalfKana; break;
        case CharKind::FullDigit: bits = xseFullDigit; break;
        case CharKind::FullLetter: bits = xseFullAlpha; break;
        case CharKind::FullSymbol:
        case CharKind::FullSymbolQuoted:
            if (checkSymbols)
                bits = xseFullSymbol;
            break;
        case CharKind::NecSpecial: bits = xseNECSpecial; break;
        case CharKind::NecSelectedIbm: bits = xseNECSelectedIBM; break;
        case CharKind::IbmExtended: bits = xseIBMExtended; break;
        case CharKind::UserDefined: bits = xseUserDefined; break;
        default: break;
        }
        // Reserved characters were reported above; the rest of the forbidden
        // file-name characters only in class 7.
        if (bits == 0 && cls == FreeClass::FullWidthName && c < 0x80 && TextRules::isFileNameForbidden(c)
            && !isReserved(c))
            bits = xseFileNameChar;
        if (bits)
            mask |= bits | xseForbiddenChar;
    }
    if ((cls == FreeClass::FullWidth || cls == FreeClass::FullWidthName) && bytes != 2 * characters)
        mask |= xseNotFullWidth;
    return mask;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

} // namespace

int CheckNumeric(const QString& v, int max, bool fixed)
{
    return checkHalf(v, max, fixed, [](char32_t c) { return c == '.' || isDigit(c); });
}

int CheckUpperAscii(const QString& v, int max, bool fixed)
{
    return checkHalf(v, max, fixed, [](char32_t c) { return c >= 0x20 && !isReserved(c) && !(c >= 'a' && c <= 'z'); });
}

int CheckAscii(const QString& v, int max, bool fixed)
{
    return checkHalf(v, max, fixed, [](char32_t c) { return c >= 0x20 && !isReserved(c); });
}

int CheckFileName(const QString& v, int max, bool fixed)
{
    return checkHalf(v, max, fixed,
                     [](char32_t c) { return c == '.' || c == '_' || isDigit(c) || (c >= 'A' && c <= 'Z'); });
}

int CheckNumericHyphen(const QString& v, int max, bool fixed)
{
    return checkHalf(v, max, fixed, [](char32_t c) { return c == '-' || isDigit(c); });
}

int CheckFullWidth(const QString& v, int max, bool fixed, bool symbols)
{
    return checkFree(v, max, fixed, FreeClass::FullWidth, symbols);
}
int CheckTextUpper(const QString& v, int max, bool fixed, bool symbols)
{
    return checkFree(v, max, fixed, FreeClass::TextUpper, symbols);
}
int CheckText(const QString& v, int max, bool fixed, bool symbols)
{
    return checkFree(v, max, fixed, FreeClass::Text, symbols);
}
int CheckFullWidthName(const QString& v, int max, bool fixed, bool symbols)
{
    return checkFree(v, max, fixed, FreeClass::FullWidthName, symbols);
}

int CheckValue(const QString& value, int charType, int maxLength, bool fixedLength, bool checkSymbols)
{
    if (value.isEmpty())
        return xseEmpty;
    switch (charType) {
    case xctNumeric: return CheckNumeric(value, maxLength, fixedLength);
    case xctUpperAscii: return CheckUpperAscii(value, maxLength, fixedLength);
    case xctAscii: return CheckAscii(value, maxLength, fixedLength);
    case xctFullWidth: return CheckFullWidth(value, maxLength, fixedLength, checkSymbols);
    case xctTextUpper: return CheckTextUpper(value, maxLength, fixedLength, checkSymbols);
    case xctText: return CheckText(value, maxLength, fixedLength, checkSymbols);
    case xctFullWidthName: return CheckFullWidthName(value, maxLength, fixedLength, checkSymbols);
    case xctFileName: return CheckFileName(value, maxLength, fixedLength);
    case xctNumericHyphen: return CheckNumericHyphen(value, maxLength, fixedLength);
    default: return xseBadParameter;
    }
}

QString GetErrorMessage(int flag)
{
    switch (flag) {
    case xseNone: return QStringLiteral("エラーはありません。");
    case xseEmpty: return QStringLiteral("入力されていません。");
    case xseTooLong: return QStringLiteral("入力文字数が最大値を超えています。");
    case xseWrongLength: return QStringLiteral("文字数が正しくありません。");
    case xseForbiddenChar: return QStringLiteral("使ってはいけない文字が使用されています。");
    case xseBadParameter: return QStringLiteral("無効なパラメータが渡されました。");
    case xseMustBeEmpty: return QStringLiteral("誤って文字が入力されています。空白にしてください。");
    case xseBadData: return QStringLiteral("誤ったデータが設定されています。");
    case xseDateOrder: return QStringLiteral("日付の順番が正しくありません。");
    case xseNotFullWidth: return QStringLiteral("全角(2 バイト)文字になっていません。");
    case xseXMLReserved: return QStringLiteral("XML 予約文字([\"] [&] ['] [<] [>])が使用されています。");
    case xseTab: return QStringLiteral("タブコードが使用されています。");
    case xseNewLine: return QStringLiteral("改行コードが使用されています。");
    case xseHalfDigit: return QStringLiteral("半角数字が使用されています。");
    case xseHalfLower: return QStringLiteral("半角英小文字が使用されています。");
    case xseHalfAlpha: return QStringLiteral("半角英字(半角記号含む)が使用されています。");
    case xseHalfKana: return QStringLiteral("半角カタカナが使用されています。");
    case xseFullDigit: return QStringLiteral("全角数字が使用されています。");
    case xseFullAlpha: return QStringLiteral("全角英字が使用されています。");
    case xseFullSymbol:
        return QStringLiteral("半角で使用しなければいけないのに全角で使用している文字があります。");
    case xseNECSpecial:
        return QStringLiteral("Microsoft 標準キャラクタセットで規定された NEC 特殊文字 が使用されています。");
    case xseNECSelectedIBM:
        return QStringLiteral(
            "Microsoft 標準キャラクタセットで規定された NEC 選定の IBM 拡張文字 が使用されています。");
    case xseIBMExtended:
        return QStringLiteral("Microsoft 標準キャラクタセットで規定された IBM 拡張文字 が使用されています。");
    case xseUserDefined: return QStringLiteral("外字が使用されています。");
    case xseFileNameChar:
        return QStringLiteral(
            "Windows ファイル名の禁止文字([\\] [/] [:] [,] [;] [*] [?] [\"] [<] [>] [|]))が使用されています。");
    default: return {};
    }
}

QString ConvertNumeric(const QString& v, int max) { return TextConverters::ConvertNumeric(v, max); }
QString ConvertUpperAscii(const QString& v, int max) { return TextConverters::ConvertUpperAscii(v, max); }
QString ConvertAscii(const QString& v, int max) { return TextConverters::ConvertAscii(v, max); }
QString ConvertFullWidth(const QString& v, int max) { return TextConverters::ConvertFullWidth(v, max); }
QString ConvertTextUpper(const QString& v, int max) { return TextConverters::ConvertTextUpper(v, max, lineEnds()); }
QString ConvertText(const QString& v, int max) { return TextConverters::ConvertText(v, max, lineEnds()); }
QString ConvertFullWidthName(const QString& v, int max) { return TextConverters::ConvertFullWidthName(v, max); }
QString ConvertFileName(const QString& v, int max) { return TextConverters::ConvertFileName(v, max); }

QString ConvertValue(const QString& value, int charType, int maxLength)
{
    switch (charType) {
    case xctNumeric: return ConvertNumeric(value, maxLength);
    case xctUpperAscii: return ConvertUpperAscii(value, maxLength);
    case xctAscii: return ConvertAscii(value, maxLength);
    case xctFullWidth: return ConvertFullWidth(value, maxLength);
    case xctTextUpper: return ConvertTextUpper(value, maxLength);
    case xctText: return ConvertText(value, maxLength);
    case xctFullWidthName: return ConvertFullWidthName(value, maxLength);
    case xctFileName: return ConvertFileName(value, maxLength);
    default: return {};
    }
}

QString CRReplacement() { return lineEnds().cr; }
void SetCRReplacement(const QString& text) { lineEnds().cr = text; }
QString LFReplacement() { return lineEnds().lf; }
void SetLFReplacement(const QString& text) { lineEnds().lf = text; }

QString ChangeDateFormat(const QString& value)
{
    if (value.size() != 8)
        return value;
    return value.left(4) + QLatin1Char('-') + value.mid(4, 2) + QLatin1Char('-') + value.mid(6, 2);
}

} // namespace ob::basXMLString
