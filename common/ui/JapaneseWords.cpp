#include "JapaneseWords.h"

namespace ob {

namespace {

constexpr QChar kWordJoiner(0x2060);

enum class Script { Hiragana, Katakana, Kanji, Other };

Script scriptOf(char16_t c)
{
    if (c >= 0x3041 && c <= 0x309F)
        return Script::Hiragana;
    // The middle dot separates words; it is no part of one.
    if ((c >= 0x30A0 && c <= 0x30FF && c != 0x30FB) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 || c == 0x3006)
        return Script::Kanji;
    return Script::Other;
}

// Whether a line must not break between a and b.
bool oneWord(char16_t a, char16_t b)
{
    const Script first = scriptOf(a);
    const Script second = scriptOf(b);
    // A number and the counter after it ("1枚目", "１６年") stay together;
    // full-width digits would break between themselves too.
    const auto isDigit = [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); };
    if (isDigit(a) && (second == Script::Kanji || isDigit(b)))
        return true;
    if (first == Script::Other || second == Script::Other)
        return false;
    // A phrase ends with its kana: the next one starts with a kanji or katakana.
    if (first == Script::Hiragana && second != Script::Hiragana)
        return false;
    // A compound of kanji and katakana ("写真ファイル") may break between them.
    if ((first == Script::Kanji && second == Script::Katakana) || (first == Script::Katakana && second == Script::Kanji))
        return false;
    return true;
}

} // namespace

QString KeepJapaneseWordsWhole(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && oneWord(text.at(i - 1).unicode(), text.at(i).unicode()))
            out += kWordJoiner;
        out += text.at(i);
    }
    return out;
}

} // namespace ob
