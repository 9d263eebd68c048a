/*
 * Sorts characters by their CP932 code and supplies the forms they can be turned into. kindOf
 * reads a table that is built once by passing the code of each character through kindOfCode.
 * narrow, widen and joinMark share two kana strings matched by position, and replacementFor goes
 * from a character through its code to a replacement text. The rest decides which characters are
 * refused or count as blanks, and gives invisible ones a name that a message can show.
 */
#include "TextRules.h"
#include "ValueIntake.h"

#include "Cp932.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace ob::TextRules {
namespace {

// U+FF61..U+FF9F and their full-width forms, position for position.
constexpr std::u16string_view kHalfKana =
    u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
constexpr std::u16string_view kFullKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// narrow and widen use a position found in one string as an index into the other. This checks the
// lengths only; the order has to be kept by hand, or every pair after a slip is wrong.
static_assert(kHalfKana.size() == kFullKana.size());

struct Narrowable {
    quint16 code;
    char half;
};

// The 26 full-width symbols the free-text classes narrow, by CP932 code.
constexpr std::array<Narrowable, 26> kNarrowSymbols{{
    {0x8143, ','}, {0x8144, '.'}, {0x8146, ':'}, {0x8147, ';'}, {0x8148, '?'}, {0x8149, '!'},
    {0x814D, '`'}, {0x814F, '^'}, {0x8150, '~'}, {0x8151, '_'}, {0x815E, '/'}, {0x8162, '|'},
    {0x8169, '('}, {0x816A, ')'}, {0x816D, '['}, {0x816E, ']'}, {0x816F, '{'}, {0x8170, '}'},
    {0x817B, '+'}, {0x8181, '='}, {0x818F, '\\'}, {0x8190, '$'}, {0x8193, '%'}, {0x8194, '#'},
    {0x8196, '*'}, {0x8197, '@'},
}};

// Full-width “ ” ＜ ＞ ＆: half-width is required, but their half-width forms
// are XML reserved characters, so they are reported and dropped instead.
constexpr std::array<quint16, 5> kQuotedSymbols{{0x8167, 0x8168, 0x8183, 0x8184, 0x8195}};

// Gives 0 for a code outside the table. No entry has 0 as its half-width form, so callers can use
// the result as a yes or no.
char narrowSymbol(quint16 code)
{
    for (const auto& n : kNarrowSymbols)
        if (n.code == code)
            return n.half;
    return 0;
}

// necReplacement indexes these arrays by the distance from the first code of a range, without a
// bounds check, so an array and its range must change together: 0x8754 to 0x875D are 10 codes for
// 10 numerals.
const char16_t* const kNecRoman[] = {u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX", u"X"};
const char16_t* const kNecUnitWords[] = {
    u"ミリ", u"キロ", u"センチ", u"メートル", u"グラム", u"トン", u"アール", u"ヘクタール",
    u"リットル", u"ワット", u"カロリー", u"ドル", u"セント", u"パーセント", u"ミリバール", u"ページ"};
const char16_t* const kNecUnits[] = {u"mm", u"cm", u"km", u"mg", u"kg", u"cc", u"m2"};
const char16_t* const kNecMisc[] = {
    u"No.", u"KK", u"TEL", u"(上)", u"(中)", u"(下)", u"(左)", u"(右)",
    u"(株)", u"(有)", u"(代)", u"明治", u"大正", u"昭和"}; // 0x8782-0x878F

QString necReplacement(quint16 code)
{
    // The number is computed from the code: 0x8740 gives "(1)", and 0x8753 gives 0x13 + 1 = 20, so
    // "(20)".
    if (code >= 0x8740 && code <= 0x8753)
        return QStringLiteral("(%1)").arg(code - 0x8740 + 1);
    if (code >= 0x8754 && code <= 0x875D)
        return QString::fromUtf16(kNecRoman[code - 0x8754]);
    if (code >= 0x875F && code <= 0x876E)
        return QString::fromUtf16(kNecUnitWords[code - 0x875F]);
    if (code >= 0x876F && code <= 0x8775)
        return QString::fromUtf16(kNecUnits[code - 0x876F]);
    if (code == 0x877E)
        return QStringLiteral("平成");
    if (code == 0x8780)
        return QStringLiteral("“");
    if (code == 0x8781)
        return QStringLiteral("”");
    if (code >= 0x8782 && code <= 0x878F)
        return QString::fromUtf16(kNecMisc[code - 0x8782]);
    // Codes in the gaps, such as 0x875E and 0x877F, and those after 0x878F have no replacement
    // text.
    return {};
}

} // namespace

// The first match wins. Codes below 0x100 are single bytes and are all settled in the first block,
// so the tests after it see double-byte codes only.
CharKind kindOfCode(quint16 code)
{
    if (code < 0x100) {
        switch (code) {
        case 0x09: return CharKind::Tab;
        case 0x0D: return CharKind::CarriageReturn;
        case 0x0A: return CharKind::LineFeed;
        // Has to precede the general tests, which would make these five HalfPrintable.
        case 0x22: case 0x26: case 0x27: case 0x3C: case 0x3E: return CharKind::XmlReserved;
        default: break;
        }
        if (code < 0x20)
            return CharKind::Control;
        if (code >= '0' && code <= '9')
            return CharKind::HalfDigit;
        if (code >= 'a' && code <= 'z')
            return CharKind::HalfLower;
        if (code >= 'A' && code <= 'Z')
            return CharKind::HalfUpper;
        if (code <= 0x7F)
            return CharKind::HalfPrintable;
        // The range also holds the punctuation ｡｢｣､･. The two marks that follow it have kinds of
        // their own because they can join the kana before them.
        if (code >= 0xA1 && code <= 0xDD)
            return CharKind::HalfKana;
        if (code == 0xDE)
            return CharKind::VoicedMark;
        if (code == 0xDF)
            return CharKind::SemiVoicedMark;
        return CharKind::HalfOther;
    }
    if (code >= 0x824F && code <= 0x8258)
        return CharKind::FullDigit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
        return CharKind::FullLetter;
    // Symbols are looked up singly because those that narrow lie among others that stay
    // full-width: 、 (0x8141) is in neither table and ends as FullOther.
    if (narrowSymbol(code))
        return CharKind::FullSymbol;
    for (quint16 q : kQuotedSymbols)
        if (q == code)
            return CharKind::FullSymbolQuoted;
    if (code >= 0x8540 && code <= 0x889E)
        return CharKind::NecSpecial;
    if (code >= 0xED40 && code <= 0xEEFC)
        return CharKind::NecSelectedIbm;
    if (code >= 0xFA40 && code <= 0xFC4B)
        return CharKind::IbmExtended;
    if (code >= 0xF040 && code <= 0xF9FC)
        return CharKind::UserDefined;
    return CharKind::FullOther;
}

const quint16* cp932Codes()
{
    return Cp932::codeTable();
}

namespace {

const quint8* kindTable()
{
    // Built on first use and only read afterwards; C++ runs the initialisation of a static local
    // once, even when several threads arrive together.
    static const std::vector<quint8> table = [] {
        const quint16* codes = cp932Codes();
        std::vector<quint8> t(0x10000);
        // Set by hand, with the loop starting at 1, because a code of 0 means "no code" and would
        // make U+0000 UserDefined.
        t[0] = quint8(CharKind::Control);
        for (char32_t c = 1; c < 0x10000; ++c)
            // A character the code page cannot hold is as unusable as a 外字.
            t[c] = quint8(codes[c] == 0 ? CharKind::UserDefined : kindOfCode(codes[c]));
        return t;
    }();
    return table.data();
}

} // namespace

CharKind kindOf(char32_t ch)
{
    // Keeps the index inside the table, and fits the code page, which has no characters beyond
    // U+FFFF.
    if (ch >= 0x10000)
        return CharKind::UserDefined;
    return CharKind(kindTable()[ch]);
}

bool isFileNameForbidden(char32_t ch)
{
    switch (ch) {
    case U'\\': case U'/': case U':': case U',': case U';': case U'*': case U'?': case U'"':
    case U'<': case U'>': case U'|':
        return true;
    default:
        return false;
    }
}

QString narrow(char32_t ch)
{
    // This block lies at a fixed distance from ASCII: Ａ (U+FF21) less 0xFEE0 is A (U+0041).
    if (ch >= 0xFF01 && ch <= 0xFF5E)
        return QString(QChar(char16_t(ch - 0xFEE0)));
    // The same five pairs as in widen, the other way round. Change both together, or a widened
    // character no longer narrows back.
    switch (ch) {
    case 0x3000: return QStringLiteral(" ");
    case 0xFFE5: return QStringLiteral("\\");
    case 0xFFE3: return QStringLiteral("~");
    case 0x2019: return QStringLiteral("'");
    case 0x201D: return QStringLiteral("\"");
    default: break;
    }
    if (ch < 0x10000) {
        const auto pos = kFullKana.find(char16_t(ch));
        if (pos != std::u16string_view::npos)
            return QString(QChar(kHalfKana[pos]));
        // Voiced and semi-voiced kana decompose into the kana and its mark.
        for (int delta : {1, 2}) {
            // Looks for a plain kana one or two places before ch and lets joinMark confirm it: ガ
            // (U+30AC) finds カ at distance 1 and gives ｶﾞ, パ (U+30D1) finds ハ at distance 2 and
            // gives ﾊﾟ. joinMark calls narrow again, but with a half-width kana, which comes back
            // unchanged, so the recursion ends there.
            const auto base = kFullKana.find(char16_t(ch - delta));
            if (base != std::u16string_view::npos && joinMark(kHalfKana[base], delta == 2) == ch)
                return QString(QChar(kHalfKana[base])) + QChar(delta == 2 ? u'ﾟ' : u'ﾞ');
        }
    }
    return fromCodePoint(ch);
}

char32_t widen(char32_t ch)
{
    // Comes before the general offset, which would turn an apostrophe into U+FF07 and a tilde into
    // U+FF5E.
    switch (ch) {
    case U' ': return 0x3000;
    case U'\'': return 0x2019;
    case U'"': return 0x201D;
    case U'\\': return 0xFFE5;
    case U'~': return 0xFFE3;
    default: break;
    }
    if (ch >= 0x21 && ch <= 0x7E)
        return ch + 0xFEE0;
    if (ch >= 0xFF61 && ch <= 0xFF9F)
        return kFullKana[ch - 0xFF61];
    return ch;
}

char32_t joinMark(char32_t previous, bool semi)
{
    // Narrowing first accepts the kana in either width. It also sorts out kana that already carry
    // a mark: ガ gives two characters, so a second mark is not joined.
    const QString n = narrow(previous);
    if (n.size() != 1)
        return 0;
    const char16_t h = n.at(0).unicode();
    // Compared in half-width order, where ｶ to ﾄ holds no small kana; among the full-width code
    // points ッ sits between チ and ツ.
    const bool kaToTo = h >= u'ｶ' && h <= u'ﾄ';
    const bool haToHo = h >= u'ﾊ' && h <= u'ﾎ';
    if (semi ? !haToHo : !(kaToTo || haToHo))
        return 0;
    // In Unicode the voiced form follows its plain kana and the semi-voiced form comes next: ハ
    // U+30CF, バ U+30D0, パ U+30D1.
    return widen(h) + (semi ? 2 : 1);
}

QString GetReplacementText(int signedCode)
{
    // A double-byte code can arrive as a negative 16-bit number. The mask restores it: -30912
    // becomes 0x8740, which gives "(1)".
    const quint16 code = quint16(signedCode & 0xFFFF);
    if (code < 0x100)
        return {}; // the reserved characters and everything else half-width
    if (code >= 0x8540 && code <= 0x889E)
        return necReplacement(code);
    if (const char half = narrowSymbol(code))
        return QString(QChar(half));
    return {};
}

QString replacementFor(char32_t ch)
{
    // A character without a code gives the same empty result as one without a replacement, so a
    // caller cannot tell the two apart.
    const int code = Cp932::signedCode(ch);
    return code == 0 ? QString() : GetReplacementText(code);
}

std::u32string codePoints(const QString& text)
{
    std::u32string out;
    out.reserve(std::size_t(text.size()));
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Only a complete pair is joined. A lone surrogate is passed on as its own value, and the
        // bounds test keeps i + 1 inside the text.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

QString fromCodePoint(char32_t ch)
{
    return QString::fromUcs4(&ch, 1);
}

int byteLength(char32_t ch)
{
    // Settled first, because a table value of 0 means "no code" below.
    if (ch == 0)
        return 1;
    if (ch >= 0x10000)
        return 2;
    const quint16 code = cp932Codes()[ch];
    // A character without a code counts as 2, the size of a 〓 written in its place.
    return (code == 0 || code > 0xFF) ? 2 : 1;
}

int byteLength(const QString& text)
{
    return Cp932::byteLength(text);
}

bool isRefusedCharacter(char32_t ch)
{
    if (isControlCharacter(ch) || (ch >= 0x80 && ch <= 0x9F))
        return true;
    switch (ch) {
    case 0x00AD: case 0x034F: case 0x061C: case 0x180E: case 0xFEFF:
    case 0xFFF9: case 0xFFFA: case 0xFFFB: case 0xFFFD: case 0xFFFE: case 0xFFFF:
        return true;
    default:
        break;
    }
    // The ranges leave out U+200A, U+202F and U+205F, which isOtherBlank takes. Keep the two sets
    // apart: ConvertHalfWidth tests for refusal first and would drop a blank that is in both.
    return (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x2064)
        || (ch >= 0x2066 && ch <= 0x206F);
}

bool isOtherBlank(char32_t ch)
{
    return ch == 0x00A0 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x202F || ch == 0x205F;
}

QString codePointText(char32_t ch)
{
    // Pads to at least four digits: 0xA0 gives "U+00A0", while 0x1F600 keeps its five.
    return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
}

namespace {

const char16_t* invisibleName(char32_t ch)
{
    // Single characters come before the groups, so U+00A0 gets its own name while U+2003 falls
    // through to the one for special blanks.
    switch (ch) {
    case 0x09: return u"タブ";
    case 0x0A: case 0x0D: return u"改行";
    case 0x20: return u"空白";
    case 0x00A0: return u"ノーブレークスペース";
    case 0x00AD: return u"ソフトハイフン";
    case 0x200B: return u"ゼロ幅スペース";
    case 0x200C: case 0x200D: return u"ゼロ幅接合子";
    case 0x202F: return u"狭いノーブレークスペース";
    case 0x2028: return u"行区切り";
    case 0x2029: return u"段落区切り";
    case 0x2060: return u"単語結合子";
    case 0x3000: return u"全角空白";
    case 0xFEFF: return u"バイト順マーク";
    case 0xFFFD: return u"置換文字";
    case 0xFFFE: case 0xFFFF: return u"非文字";
    default: break;
    }
    if (isControlCharacter(ch) || (ch >= 0x80 && ch <= 0x9F))
        return u"制御文字";
    if (ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069))
        return u"書字方向の制御文字";
    if (isOtherBlank(ch))
        return u"特殊な空白";
    if (isRefusedCharacter(ch))
        return u"書式制御文字";
    return nullptr;
}

} // namespace

QString characterName(char32_t ch)
{
    if (const char16_t* name = invisibleName(ch))
        return QString::fromUtf16(name) + QStringLiteral(" (") + codePointText(ch) + QLatin1Char(')');
    // Whatever else shows nothing on the screen is named by its code alone.
    const QChar::Category category = QChar::category(ch);
    // Catches by Unicode category what the names above leave out, such as U+1680 or a lone
    // surrogate.
    if (category == QChar::Other_Format || category == QChar::Other_Control || category == QChar::Other_NotAssigned
        || category == QChar::Other_Surrogate || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || category == QChar::Separator_Space)
        return QStringLiteral("見えない文字 (") + codePointText(ch) + QLatin1Char(')');
    return fromCodePoint(ch);
}

bool isPrintableText(const QString& text)
{
    // Empty text does not count as printable. Testing single UTF-16 units is enough, as the
    // characters refused lie below U+10000 and surrogates are not among them.
    return !text.isEmpty()
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isRefusedCharacter(c.unicode()); });
}

// The one rule where values are taken in, for the boxes and cells that ask
// by these names.
QString withoutControlCharacters(const QString& text)
{
    // Differs from linesWithoutControlCharacters only in the line-break choice it hands over.
    return WithoutRefusedCharacters(text, LineBreaks::Refused);
}

QString linesWithoutControlCharacters(const QString& text)
{
    return WithoutRefusedCharacters(text, LineBreaks::AsCrLf);
}

} // namespace ob::TextRules
