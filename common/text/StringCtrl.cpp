#include "StringCtrl.h"

#include <algorithm>
#include <vector>

#include "Cp932.h"
#include "TextConverters.h"
#include "TextRules.h"

namespace ob {
namespace {

using TextRules::codePoints;
using TextRules::fromCodePoint;

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }

// A character that is taken out or made a blank by every class, never
// written as 〓: it shows nothing, so 〓 would stand for nothing the user saw.
bool invisible(char32_t c) { return TextRules::isRefusedCharacter(c) || TextRules::isOtherBlank(c); }

// Characters the code page cannot hold become 〓.
QString replaceNoCode(const QString& text, ConversionLog& log)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : codePoints(text)) {
        if (c != 0 && !Cp932::hasCode(c) && !invisible(c)) {
            log.addNoCode(fromCodePoint(c));
            out.append(QChar(Cp932::kGeta));
        } else {
            out.append(fromCodePoint(c));
        }
    }
    return out;
}

// Mode 0: what an exported value must not carry, and nothing more.
// A character that exportForm keeps as it is.
bool keptAsIsSlow(char16_t u)
{
    if (QChar::isSurrogate(u))
        return false;
    const CharKind kind = TextRules::kindOf(u);
    return (u == 0 || Cp932::hasCode(u)) && !TextRules::isMachineDependent(kind) && kind != CharKind::HalfKana
        && kind != CharKind::VoicedMark && kind != CharKind::SemiVoicedMark;
}

// Every value of a management file passes here, a hundred thousand of them
// for a large photo file: the answer for each UTF-16 unit is worked out once.
bool keptAsIs(char16_t u)
{
    static const std::vector<bool> kept = [] {
        std::vector<bool> table(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            table[c] = keptAsIsSlow(char16_t(c));
        return table;
    }();
    return kept[u];
}

bool keptWhole(const QString& text)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    return std::all_of(units, units + text.size(), keptAsIs);
}

QString exportForm(const QString& text, ConversionLog& log)
{
    // Nearly every value of a management file is kept as it is: it is given
    // back without being taken apart and built again.
    if (keptWhole(text))
        return text;
    std::u32string out;
    char32_t previousInput = 0;
    for (char32_t c : codePoints(text)) {
        const CharKind kind = TextRules::kindOf(c);
        if (c != 0 && !Cp932::hasCode(c)) {
            log.addNoCode(fromCodePoint(c));
            out.push_back(Cp932::kGeta);
        } else if (DroppedByExportForm(c)) {
            log.addDropped(fromCodePoint(c));
        } else if (TextRules::isMachineDependent(kind)) {
            const QString r = TextRules::replacementFor(c);
            log.addReplaced(fromCodePoint(c), r);
            for (char32_t rc : codePoints(r))
                out.push_back(rc);
        } else if (kind == CharKind::HalfKana) {
            const char32_t w = TextRules::widen(c);
            log.addWidened(fromCodePoint(c), fromCodePoint(w));
            out.push_back(w);
        } else if (kind == CharKind::VoicedMark || kind == CharKind::SemiVoicedMark) {
            const char32_t joined =
                out.empty() ? 0 : TextRules::joinMark(out.back(), kind == CharKind::SemiVoicedMark);
            if (joined) {
                out.back() = joined;
                log.addWidened(fromCodePoint(previousInput) + fromCodePoint(c), fromCodePoint(joined));
            } else {
                const char32_t w = TextRules::widen(c);
                log.addWidened(fromCodePoint(c), fromCodePoint(w));
                out.push_back(w);
            }
        } else {
            out.push_back(c);
        }
        previousInput = c;
    }
    return QString::fromUcs4(out.data(), qsizetype(out.size()));
}

} // namespace

bool DroppedByExportForm(char32_t c)
{
    return (c == 0 || Cp932::hasCode(c)) && TextRules::isMachineDependent(TextRules::kindOf(c))
        && TextRules::replacementFor(c).isEmpty();
}

void StringCtrl::ConvertString(QString& result, const QString& text, int mode, int maxLength, int /*flags*/)
{
    using namespace TextConverters;
    // The export form of a value with nothing to change (nearly every value
    // of a management file) is the value itself, with nothing to describe.
    if (mode == 0 && maxLength <= 0 && keptWhole(text)) {
        result = text;
        lastDescription_.clear();
        lastResult_ = 0;
        return;
    }
    ConversionLog log;
    const int max = maxLength > 0 ? maxLength : 0;
    auto half = [&](bool upper, const HalfWidthRule& rule, int limit) {
        return ConvertHalfWidth(text, limit, upper, rule, &log);
    };
    switch (mode) {
    case 0:
        result = CutToBytes(exportForm(text, log), max, &log);
        break;
    case 6:
    case 15: // the older design-services names: the same free-text rule
        result = ConvertText(replaceNoCode(text, log), max, {}, &log);
        break;
    case 1:
        // Class 1 is digits and "." wherever it is checked or converted
        // (a system version such as "6.0" is one of its values).
        result = ConvertNumeric(text, max, &log);
        break;
    case 7:
        result = half(false, [](char32_t c, const QString&) { return isDigit(c); }, max);
        break;
    case 3:
        // Field rules use this mode for scales ("1:100") and plane coordinates
        // ("-12345.678") too: keep every half-width printable but the reserved ones.
        result = ConvertUpperAscii(text, max, &log);
        break;
    case 8:
        result = half(true, [](char32_t c, const QString&) { return isUpper(c); }, max);
        break;
    case 10:
        result = half(true, [](char32_t c, const QString&) { return isDigit(c) || isUpper(c); }, 1);
        break;
    case 11:
        result = half(true, [](char32_t c, const QString&) { return isDigit(c) || isUpper(c) || c == '-'; }, max);
        break;
    case 16:
        result = half(false,
                      [](char32_t c, const QString& soFar) { return isDigit(c) || (c == '-' && soFar.isEmpty()); },
                      max);
        break;
    case 17:
        result = half(false,
                      [](char32_t c, const QString& soFar) {
                          return isDigit(c) || (c == '-' && soFar.isEmpty())
                              || (c == '.' && !soFar.contains(QLatin1Char('.')));
                      },
                      max);
        break;
    default:
        result = CutToBytes(text, max, &log);
        break;
    }
    lastDescription_ = log.description();
    // A kept value is the same shared text: no need to compare it.
    const bool same = result.constData() == text.constData() && result.size() == text.size();
    lastResult_ = same || result == text ? 0 : 1;
}

void StringCtrl::RegisterClass()
{
    RegisterInProcessClass(kProgId, [] { return std::make_shared<StringCtrl>(); });
}

} // namespace ob
