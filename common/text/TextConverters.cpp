/*
 * Turns input into text that a character class accepts and notes each kind of change for a
 * Japanese notice. The public converters choose a rule or a class; the work is done by two
 * engines, ConvertHalfWidth for the half-width classes and convertFree for those that also take
 * full-width text. Both walk the input by code point, ask TextRules what a character is and what
 * it turns into, and stop once the limit is reached. The log is optional and has no effect on the
 * text returned. CutToBytes stands apart and shortens text without converting it.
 */
#include "TextConverters.h"

#include "TextRules.h"

#include <functional>

namespace ob {
namespace {

// Keeps an entry once, in order of first appearance, so a text with a hundred ① gives a single
// "①→(1)" in the notice.
void addUnique(QStringList& list, const QString& entry)
{
    if (!list.contains(entry))
        list.append(entry);
}

// A character as a notice shows it: one that shows nothing on the screen
// by its name and code point, never as itself.
QString shown(const QString& ch)
{
    if (ch == QLatin1String("\t"))
        return QStringLiteral("[タブ]");
    if (ch == QLatin1String("\r") || ch == QLatin1String("\n"))
        return QStringLiteral("[改行]");
    if (ch == QLatin1String(" "))
        return QStringLiteral("[空白]");
    // Several code points are a written-out form such as "(1)" or "ｶﾞ" and go into the notice as
    // they are.
    const std::u32string cps = TextRules::codePoints(ch);
    if (cps.size() != 1)
        return ch;
    return TextRules::characterName(cps.front());
}

// Both sides go through shown, so a full-width blank that was narrowed reads "全角空白 (U+3000)→[空白]".
QString pair(const QString& from, const QString& to)
{
    return shown(from) + QStringLiteral("→") + shown(to);
}

} // namespace

bool ConversionLog::empty() const
{
    // A cut counts as a change too. A new list has to be added both here and in description, or
    // its changes go untold.
    return replaced.isEmpty() && widened.isEmpty() && narrowed.isEmpty() && upcased.isEmpty()
        && dropped.isEmpty() && noCode.isEmpty() && spaced.isEmpty() && truncatedAt == 0;
}

void ConversionLog::addReplaced(const QString& from, const QString& to) { addUnique(replaced, pair(from, to)); }
void ConversionLog::addWidened(const QString& from, const QString& to) { addUnique(widened, pair(from, to)); }
void ConversionLog::addNarrowed(const QString& from, const QString& to) { addUnique(narrowed, pair(from, to)); }
void ConversionLog::addUpcased(const QString& from, const QString& to) { addUnique(upcased, pair(from, to)); }
void ConversionLog::addDropped(const QString& ch) { addUnique(dropped, shown(ch)); }
void ConversionLog::addNoCode(const QString& ch) { addUnique(noCode, shown(ch)); }
void ConversionLog::addSpaced(const QString& ch) { addUnique(spaced, shown(ch)); }

QString ConversionLog::description() const
{
    // The lines follow this fixed order, not the order of the changes in the text.
    QStringList lines;
    const QString sep = QStringLiteral("、");
    if (!noCode.isEmpty())
        lines << QStringLiteral("Shift_JIS で表せない文字を「〓」に置き換えました: ") + noCode.join(sep);
    if (!spaced.isEmpty())
        lines << QStringLiteral("特殊な空白を半角の空白に変換しました: ") + spaced.join(sep);
    if (!replaced.isEmpty())
        lines << QStringLiteral("機種依存文字などを置き換えました: ") + replaced.join(sep);
    if (!widened.isEmpty())
        lines << QStringLiteral("半角文字を全角に変換しました: ") + widened.join(sep);
    if (!narrowed.isEmpty())
        lines << QStringLiteral("全角の英数字・記号を半角に変換しました: ") + narrowed.join(sep);
    if (!upcased.isEmpty())
        lines << QStringLiteral("英小文字を大文字に変換しました: ") + upcased.join(sep);
    if (!dropped.isEmpty())
        lines << QStringLiteral("使用できない文字を削除しました: ") + dropped.join(sep);
    if (truncatedAt > 0)
        lines << QStringLiteral("最大の長さ (%1 バイト) を超えた部分を削除しました。").arg(truncatedAt);
    return lines.join(QLatin1Char('\n'));
}

namespace TextConverters {

using TextRules::codePoints;
using TextRules::fromCodePoint;

// Classes 1, 2, 3 and 8: narrow (and upper-case), keep what the class allows.

QString ConvertHalfWidth(const QString& value, int maxLength, bool upper, const HalfWidthRule& allowed,
                         ConversionLog* log)
{
    // out is also what the rule sees as soFar, so a rule can depend on position, for example
    // accept "-" only while soFar is empty. kept counts characters written, not characters read.
    QString out;
    int kept = 0;
    const std::u32string input = codePoints(value);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char32_t ch = input[i];
        const QString original = fromCodePoint(ch);
        // Tested before the rule is asked, so no rule can let such a character in.
        if (TextRules::isRefusedCharacter(ch)) {
            if (log)
                log->addDropped(original);
            continue;
        }
        const bool blank = TextRules::isOtherBlank(ch);
        // narrow can give two characters for one, as ガ gives ｶﾞ; that is why the rule is put to
        // the characters of u one at a time.
        QString n = blank ? QStringLiteral(" ") : TextRules::narrow(ch);
        const bool wasNarrowed = !blank && n != original;
        QString u = n;
        if (upper)
            for (QChar& c : u)
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    c = QChar(c.unicode() - 0x20);
        bool allKept = true;
        QString taken;
        for (QChar c : u) {
            // taken is added so that the rule sees the text as it would stand just before c.
            if (allowed(c.unicode(), out + taken))
                taken.append(c);
            else
                allKept = false;
        }
        if (taken.isEmpty()) {
            if (log)
                log->addDropped(original);
            continue;
        }
        // One input character makes one entry, and narrowing wins over upper-casing: with upper
        // set, "ａ" is logged as "ａ→A" under narrowed, while "a" is logged as "a→A" under upcased.
        if (log && allKept) {
            if (blank)
                log->addSpaced(original);
            else if (wasNarrowed)
                log->addNarrowed(original, u);
            else if (u != n)
                log->addUpcased(original, u);
        } else if (log) {
            log->addDropped(original);
        }
        for (QChar c : taken) {
            out.append(c);
            ++kept;
            // Input left over at the limit is not examined, only reported as a cut: digits "12345"
            // with a limit of 3 return "123" and set truncatedAt to 3, while "123" sets nothing.
            if (maxLength > 0 && kept >= maxLength) {
                if (log && i + 1 < input.size())
                    log->truncatedAt = maxLength;
                return out;
            }
        }
    }
    return out;
}

namespace {

// Characters with a meaning in XML markup. The ASCII rules below refuse them, and convertFree
// settles them before it looks at the kind.
bool isReserved(char32_t c) { return c == '"' || c == '&' || c == '\'' || c == '<' || c == '>'; }

// Text and TextUpper are the free-text classes, which may replace machine-dependent characters and
// line ends; they differ only in lower-case letters. FullWidthName is the one class limited by
// characters instead of bytes.
enum class FreeClass { FullWidth, TextUpper, Text, FullWidthName };

QString convertFree(const QString& value, int maxLength, FreeClass cls, const LineEndReplacement& lineEnds,
                    ConversionLog* log)
{
    const bool freeText = cls == FreeClass::Text || cls == FreeClass::TextUpper;
    std::u32string out;
    // bytes is the CP932 size of out. Code that changes out without append has to correct it by
    // hand, as the voiced-mark join and the trimming at the end do.
    int bytes = 0;
    int appended = 0;
    auto append = [&](char32_t c) {
        out.push_back(c);
        bytes += TextRules::byteLength(c);
        ++appended;
    };
    auto appendText = [&](const QString& text) {
        for (char32_t c : codePoints(text))
            append(c);
    };
    auto drop = [&](char32_t c) {
        if (log)
            log->addDropped(fromCodePoint(c));
    };
    // An empty replacement means there is nothing to write for c, so it is logged as dropped and
    // not as replaced.
    auto replaceOrDrop = [&](char32_t c) {
        const QString r = TextRules::replacementFor(c);
        if (r.isEmpty()) {
            drop(c);
            return;
        }
        if (log)
            log->addReplaced(fromCodePoint(c), r);
        appendText(r);
    };
    auto narrowed = [&](char32_t c) {
        const QString n = TextRules::narrow(c);
        if (log)
            log->addNarrowed(fromCodePoint(c), n);
        appendText(n);
    };
    auto widened = [&](char32_t c) {
        const char32_t w = TextRules::widen(c);
        if (log)
            log->addWidened(fromCodePoint(c), fromCodePoint(w));
        append(w);
    };

    const std::u32string input = codePoints(value);
    // Kept for the log alone: when a voiced mark arrives, out already holds the widened kana, but
    // the notice should show the input, as in "ｶﾞ→ガ".
    char32_t previousInput = 0;
    bool stopped = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        char32_t c = input[i];
        // A blank without a code of its own is a blank where the class takes
        // half-width blanks; the full-width class drops it as it drops " ".
        if (TextRules::isOtherBlank(c) && cls != FreeClass::FullWidth) {
            if (log)
                log->addSpaced(fromCodePoint(c));
            c = ' ';
        }
        const CharKind kind = TextRules::kindOf(c);
        // These three bypass the refusal so that the switch can treat them, since a line end may
        // have a replacement.
        const bool lineOrTab = c == '\t' || c == '\r' || c == '\n';
        if (TextRules::isRefusedCharacter(c) && !lineOrTab) {
            drop(c);
        } else if (c == '\'') {
            // Comes before isReserved, which lists the apostrophe too. Every class keeps it in its
            // full-width form ’ (U+2019) instead of losing it.
            widened(c);
        } else if (isReserved(c)) {
            if (freeText)
                replaceOrDrop(c);
            else
                drop(c);
        } else {
            switch (kind) {
            case CharKind::Tab:
                drop(c);
                break;
            case CharKind::LineFeed:
            case CharKind::CarriageReturn: {
                // CR and LF are replaced separately, so a CR LF pair gives the cr text followed by
                // the lf text. A caller that wants one replacement per line fills only one of
                // them; the other character is then dropped and logged.
                const QString& r = kind == CharKind::LineFeed ? lineEnds.lf : lineEnds.cr;
                if (freeText && !r.isEmpty())
                    appendText(r);
                else
                    drop(c);
                break;
            }
            case CharKind::HalfLower:
                if (cls == FreeClass::FullWidth) {
                    drop(c);
                } else if (cls == FreeClass::TextUpper) {
                    if (log)
                        log->addUpcased(fromCodePoint(c), fromCodePoint(c - 0x20));
                    append(c - 0x20);
                } else {
                    append(c);
                }
                break;
            case CharKind::HalfDigit:
            case CharKind::HalfUpper:
            case CharKind::HalfPrintable:
                if (cls == FreeClass::FullWidth)
                    drop(c);
                else if (cls == FreeClass::FullWidthName && TextRules::isFileNameForbidden(c))
                    drop(c);
                else
                    append(c);
                break;
            case CharKind::HalfKana:
                widened(c);
                break;
            case CharKind::VoicedMark:
            case CharKind::SemiVoicedMark: {
                const bool semi = kind == CharKind::SemiVoicedMark;
                // joinMark gives 0 when the last kept character cannot carry the mark, which then
                // stays as a separate ゛ or ゜. Otherwise that character is exchanged in place: ｶ
                // was written as カ, ﾞ makes it ガ, and bytes stays the same (2 − 2). appended does
                // not grow, as no character is added.
                const char32_t joined = out.empty() ? 0 : TextRules::joinMark(out.back(), semi);
                if (joined) {
                    bytes += TextRules::byteLength(joined) - TextRules::byteLength(out.back());
                    out.back() = joined;
                    if (log)
                        log->addWidened(fromCodePoint(previousInput) + fromCodePoint(c), fromCodePoint(joined));
                } else {
                    widened(c);
                }
                break;
            }
            case CharKind::FullDigit:
            case CharKind::FullLetter:
            case CharKind::FullSymbol:
                if (cls == FreeClass::FullWidth)
                    drop(c);
                else
                    narrowed(c);
                break;
            case CharKind::FullSymbolQuoted:
            case CharKind::UserDefined:
                // UserDefined also covers whatever CP932 has no code for, such as emoji, so those
                // never reach the default branch.
                drop(c);
                break;
            case CharKind::NecSpecial:
            case CharKind::NecSelectedIbm:
            case CharKind::IbmExtended:
                // In free text ① becomes "(1)", while 髙 has no replacement and is dropped. The
                // other classes drop both.
                if (freeText)
                    replaceOrDrop(c);
                else
                    drop(c);
                break;
            default:
                append(c);
                break;
            }
        }
        previousInput = c;
        if (maxLength > 0) {
            // Checked after the whole input character is written, so a double-byte character or a
            // longer replacement can carry bytes past the limit for a moment.
            const bool full = cls == FreeClass::FullWidthName ? appended >= maxLength : bytes >= maxLength;
            if (full) {
                // Reaching the limit with the last input character cuts nothing off, so it is not
                // reported.
                stopped = i + 1 < input.size();
                break;
            }
        }
    }
    if (cls != FreeClass::FullWidthName && maxLength > 0) {
        // Takes whole characters off until the text fits, so a double-byte character is not split,
        // though a replacement can be. With a limit of 4, "あ①" counts 2, then 5 as "あ(1)";
        // removing ")" leaves "あ(1" with 4 bytes and a reported cut.
        while (bytes > maxLength && !out.empty()) {
            bytes -= TextRules::byteLength(out.back());
            out.pop_back();
            stopped = true;
        }
    }
    if (stopped && log)
        log->truncatedAt = maxLength;
    QString result = QString::fromUcs4(out.data(), qsizetype(out.size()));
    if (cls == FreeClass::FullWidthName) {
        // Trimming follows the limit, so leading blanks use up part of it: " abc" with a limit of
        // 3 stops at " ab" and returns "ab". Only U+0020 is trimmed; a full-width blank stays.
        qsizetype b = 0, e = result.size();
        while (b < e && result.at(b) == QLatin1Char(' '))
            ++b;
        while (e > b && result.at(e - 1) == QLatin1Char(' '))
            --e;
        result = result.mid(b, e - b);
    }
    return result;
}

} // namespace

QString ConvertNumeric(const QString& value, int maxLength, ConversionLog* log)
{
    // The rule judges single characters, not the number as a whole: "-1.5" gives "1.5", with "-"
    // logged as dropped.
    return ConvertHalfWidth(value, maxLength, false, [](char32_t c, const QString&) { return c == '.' || (c >= '0' && c <= '9'); },
                       log);
}

QString ConvertAscii(const QString& value, int maxLength, ConversionLog* log)
{
    // Blanks pass, and lower-case letters stay as they are because upper is false.
    return ConvertHalfWidth(value, maxLength, false, [](char32_t c, const QString&) { return c >= 0x20 && c <= 0x7F && !isReserved(c); },
                       log);
}

QString ConvertUpperAscii(const QString& value, int maxLength, ConversionLog* log)
{
    // The rule sees a letter after upper-casing, so "a" arrives as "A" and passes.
    return ConvertHalfWidth(
        value, maxLength, true,
        [](char32_t c, const QString&) { return c >= 0x20 && c <= 0x7F && !isReserved(c) && !(c >= 'a' && c <= 'z'); }, log);
}

QString ConvertFileName(const QString& value, int maxLength, ConversionLog* log)
{
    // Blanks and hyphens are not in the rule: "my-file 1.txt" gives "MYFILE1.TXT".
    return ConvertHalfWidth(
        value, maxLength, true,
        [](char32_t c, const QString&) { return c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }, log);
}

QString ConvertFullWidth(const QString& value, int maxLength, ConversionLog* log)
{
    // The line-end texts are left empty; outside the free-text classes convertFree drops line ends
    // in any case.
    return convertFree(value, maxLength, FreeClass::FullWidth, {}, log);
}

QString ConvertTextUpper(const QString& value, int maxLength, const LineEndReplacement& lineEnds, ConversionLog* log)
{
    return convertFree(value, maxLength, FreeClass::TextUpper, lineEnds, log);
}

QString ConvertText(const QString& value, int maxLength, const LineEndReplacement& lineEnds, ConversionLog* log)
{
    return convertFree(value, maxLength, FreeClass::Text, lineEnds, log);
}

QString ConvertFullWidthName(const QString& value, int maxLength, ConversionLog* log)
{
    return convertFree(value, maxLength, FreeClass::FullWidthName, {}, log);
}

QString CutToBytes(const QString& text, int maxBytes, ConversionLog* log)
{
    if (maxBytes <= 0)
        return text;
    // bytes counts CP932 size, while pos counts UTF-16 units, by which left() cuts. With a limit
    // of 4, "aあい" counts 1, 3, then 5, so the cut is at pos 2 and "aあ" is returned with 3 bytes.
    int bytes = 0;
    qsizetype pos = 0;
    const std::u32string cps = codePoints(text);
    for (char32_t c : cps) {
        const int b = TextRules::byteLength(c);
        if (bytes + b > maxBytes) {
            if (log)
                log->truncatedAt = maxBytes;
            return text.left(pos);
        }
        bytes += b;
        // A character beyond U+FFFF takes two units; counting one would let left() cut through a
        // surrogate pair.
        pos += c >= 0x10000 ? 2 : 1;
    }
    return text;
}

} // namespace TextConverters
} // namespace ob
