#include "ValueIntake.h"

#include "TextRules.h"

#include <algorithm>

namespace ob {

namespace {

void note(QStringList* removed, char32_t ch)
{
    if (!removed)
        return;
    const QString name = TextRules::characterName(ch);
    if (!removed->contains(name))
        removed->append(name);
}

bool isLineBreak(char32_t ch) { return ch == '\r' || ch == '\n' || ch == 0x2028 || ch == 0x2029; }

} // namespace

QString WithoutRefusedCharacters(const QString& value, LineBreaks lines, QStringList* removed)
{
    const std::u32string in = TextRules::codePoints(value);
    std::u32string out;
    out.reserve(in.size());
    bool changed = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (isLineBreak(c)) {
            if (lines == LineBreaks::Refused) {
                note(removed, c);
                changed = true;
                continue;
            }
            if (lines == LineBreaks::AsTheyCame) {
                out.push_back(c);
                continue;
            }
            out += U"\r\n";
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            else
                changed = true;
        } else if (TextRules::isRefusedCharacter(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            // A lone surrogate half is no character at all.
            note(removed, c);
            changed = true;
        } else {
            out.push_back(c);
        }
    }
    // Nearly every value is kept whole: it is given back as it came.
    if (!changed)
        return value;
    return QString::fromUcs4(out.data(), qsizetype(out.size()));
}

QString ValueIntake::take(const QString& item, const QString& value, LineBreaks lines)
{
    QStringList removed;
    const QString kept = WithoutRefusedCharacters(value, lines, &removed);
    if (!removed.isEmpty())
        add(items_, removed_, item, removed);
    return kept;
}

namespace {

// A UTF-16 unit that a value read from a file keeps as it is, with nothing
// to note: nearly every unit of every value.
bool keptFromFile(char16_t u)
{
    if (QChar::isSurrogate(u))
        return false;
    return !TextRules::isRefusedCharacter(u) && !TextRules::isOtherBlank(u) && u != 0x2028 && u != 0x2029
        && u != '\r' && u != '\n';
}

} // namespace

QString ValueIntake::takeFromFile(const QString& item, const QString& value, FileLines lines, const QString& where)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(value.constData());
    if (std::all_of(units, units + value.size(), keptFromFile))
        return value;
    QStringList removed, blanks;
    bool lineBreak = false;
    const std::u32string in = TextRules::codePoints(value);
    std::u32string out;
    out.reserve(in.size());
    for (const char32_t c : in) {
        if (c == '\r' || c == '\n') {
            lineBreak = true;
            out.push_back(c);
        } else if (c == 0x2028 || c == 0x2029 || TextRules::isRefusedCharacter(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            note(&removed, c);
        } else if (TextRules::isOtherBlank(c)) {
            note(&blanks, c);
            out.push_back(U' ');
        } else {
            out.push_back(c);
        }
    }
    if (!removed.isEmpty())
        add(items_, removed_, item, removed);
    if (!blanks.isEmpty())
        add(blankItems_, blanks_, item, blanks);
    if (lineBreak && lines == FileLines::OneLine) {
        const QString at = where.isEmpty() ? item : item + QStringLiteral(" (") + where + QLatin1Char(')');
        if (!breaks_.contains(at))
            breaks_.append(at);
    }
    if (removed.isEmpty() && blanks.isEmpty())
        return value;
    return QString::fromUcs4(out.data(), qsizetype(out.size()));
}

namespace {

void addOnce(QStringList& lines, const QString& line)
{
    if (!lines.contains(line))
        lines.append(line);
}

QString placed(const QString& item, const QString& where)
{
    return where.isEmpty() ? item : item + QStringLiteral(" (") + where + QLatin1Char(')');
}

} // namespace

void ValueIntake::noteMarkupInside(const QString& item, const QString& where)
{
    addOnce(markups_, placed(item, where));
}

void ValueIntake::add(QStringList& items, QList<QStringList>& names, const QString& item, const QStringList& added)
{
    const qsizetype at = items.indexOf(item);
    if (at < 0) {
        items.append(item);
        names.append(added);
        return;
    }
    for (const QString& name : added)
        if (!names[at].contains(name))
            names[at].append(name);
}

void ValueIntake::merge(const ValueIntake& other)
{
    for (qsizetype i = 0; i < other.items_.size(); ++i)
        add(items_, removed_, other.items_.at(i), other.removed_.at(i));
    for (qsizetype i = 0; i < other.blankItems_.size(); ++i)
        add(blankItems_, blanks_, other.blankItems_.at(i), other.blanks_.at(i));
    for (const QString& at : other.breaks_)
        addOnce(breaks_, at);
    for (const QString& at : other.markups_)
        addOnce(markups_, at);
}

namespace {

QStringList itemLines(const QStringList& items, const QList<QStringList>& names)
{
    QStringList out;
    for (qsizetype i = 0; i < items.size(); ++i)
        out << items.at(i) + QStringLiteral(": ") + names.at(i).join(QStringLiteral("、"));
    return out;
}

} // namespace

QStringList ValueIntake::lines() const
{
    return itemLines(items_, removed_);
}

QString ValueIntake::notice(const QString& source) const
{
    const QString br = QStringLiteral("\r\n");
    QStringList parts;
    if (!items_.isEmpty())
        parts << source + QStringLiteral("から使用できない文字を削除しました。") + br + lines().join(br);
    if (!blankItems_.isEmpty())
        parts << source + QStringLiteral("の特殊な空白を半角の空白に変換しました。") + br
                + itemLines(blankItems_, blanks_).join(br);
    if (!breaks_.isEmpty())
        parts << source + QStringLiteral("の次の 1 行の項目に改行があります。値はそのまま読み込みました。") + br
                + breaks_.join(br);
    if (!markups_.isEmpty())
        parts << source
                + QStringLiteral("の次の項目にコメントまたは処理命令があります。その前後の文字をつないで読み込みました。") + br
                + markups_.join(br);
    return parts.join(br);
}

} // namespace ob
