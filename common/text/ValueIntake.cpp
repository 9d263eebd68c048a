#include "ValueIntake.h"

#include "TextRules.h"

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
        add(item, removed);
    return kept;
}

void ValueIntake::add(const QString& item, const QStringList& removed)
{
    const qsizetype at = items_.indexOf(item);
    if (at < 0) {
        items_.append(item);
        removed_.append(removed);
        return;
    }
    for (const QString& name : removed)
        if (!removed_[at].contains(name))
            removed_[at].append(name);
}

void ValueIntake::merge(const ValueIntake& other)
{
    for (qsizetype i = 0; i < other.items_.size(); ++i)
        add(other.items_.at(i), other.removed_.at(i));
}

QStringList ValueIntake::lines() const
{
    QStringList out;
    for (qsizetype i = 0; i < items_.size(); ++i)
        out << items_.at(i) + QStringLiteral(": ") + removed_.at(i).join(QStringLiteral("、"));
    return out;
}

QString ValueIntake::notice(const QString& source) const
{
    if (empty())
        return {};
    return source + QStringLiteral("から使用できない文字を削除しました。\r\n") + lines().join(QStringLiteral("\r\n"));
}

} // namespace ob
