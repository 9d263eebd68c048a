#include "WriterXml.h"

#include <QHash>
#include <QList>
#include <QSet>

#include "Cp932.h"
#include "ProductInfo.h"
#include "text/TextRules.h"
#include "text/mdlStringConv.h"

namespace ob::writers {

namespace {

// The converted values that got a 〓 for a character of their own, with
// the names of those characters, on this thread.
struct Unwritable {
    int scopes = 0;
    QHash<QString, QStringList> byConverted;
};

Unwritable& unwritable()
{
    thread_local Unwritable u;
    return u;
}

QString shownName(char32_t c)
{
    const QString name = TextRules::characterName(c);
    // An invisible character is named with its code point already.
    return name.contains(QStringLiteral("(U+")) ? name : name + QStringLiteral(" (") + TextRules::codePointText(c) + QLatin1Char(')');
}

void addNames(QStringList& names, const QStringList& more)
{
    for (const QString& name : more)
        if (!names.contains(name))
            names.append(name);
}

// Whether the serialiser writes 〓 for c: a character outside the BMP, or
// one its table has no code for (below 0x80 every character is written or
// dropped).
bool encodedAsGeta(char32_t c)
{
    return c >= 0x80 && (c > 0xFFFF || TextRules::cp932Codes()[c] == 0);
}

// The characters of text that the conversion (byConversion) or the
// serialiser writes as 〓, each once.
QStringList withoutCode(const QString& text, bool byConversion)
{
    QStringList names;
    for (const char32_t c : TextRules::codePoints(text))
        if (byConversion ? !Cp932::hasCode(c) : encodedAsGeta(c)) {
            const QString name = shownName(c);
            if (!names.contains(name))
                names.append(name);
        }
    return names;
}

// Quick look for a text that may hold a character without a code: a
// surrogate or a unit that has no code in the table.
bool mayLackCode(const QString& text)
{
    const quint16* codes = TextRules::cp932Codes();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x80 && (QChar::isSurrogate(u) || codes[u] == 0))
            return true;
    }
    return false;
}

} // namespace

QString Conv(const QString& value)
{
    // Most optional columns are empty, and an empty text converts to itself.
    if (value.isEmpty())
        return value;
    QString converted = mdlStringConv::ConvertXMLText(value);
    Unwritable& u = unwritable();
    if (u.scopes > 0 && converted.contains(QChar(Cp932::kGeta))) {
        const QStringList names = withoutCode(value, true);
        if (!names.isEmpty())
            addNames(u.byConverted[converted], names);
    }
    return converted;
}

UnwritableCharacters::UnwritableCharacters()
{
    if (unwritable().scopes++ == 0)
        unwritable().byConverted.clear();
}

UnwritableCharacters::~UnwritableCharacters()
{
    if (--unwritable().scopes == 0)
        unwritable().byConverted.clear();
}

namespace {

// Calls f(element, text) for every text of node and below, in document order.
template <class F>
void ForEachText(const xml::Node& node, F& f)
{
    for (const auto& child : node.childNodes()) {
        if (child->nodeType() == xml::NodeType::Element)
            ForEachText(*child, f);
        else if (child->nodeType() == xml::NodeType::Text && node.nodeType() == xml::NodeType::Element)
            f(node, child->nodeValue());
    }
}

} // namespace

void TellUnwritableCharacters(const xml::Node& document, const QString& fileName, CErrorLogs& logs)
{
    const QHash<QString, QStringList>& noted = unwritable().byConverted;
    QStringList elements;
    QList<QStringList> names;
    const auto tell = [&](const QString& element, const QStringList& more) {
        qsizetype at = elements.indexOf(element);
        if (at < 0) {
            elements.append(element);
            names.append(QStringList());
            at = elements.size() - 1;
        }
        addNames(names[at], more);
    };
    QSet<QString> matched;
    auto whole = [&](const xml::Node& element, const QString& text) {
        // A character the serialiser meets without a code.
        if (mayLackCode(text))
            if (const QStringList left = withoutCode(text, false); !left.isEmpty())
                tell(element.nodeName(), left);
        if (noted.isEmpty() || !text.contains(QChar(Cp932::kGeta)))
            return;
        if (const auto it = noted.constFind(text); it != noted.cend()) {
            tell(element.nodeName(), it.value());
            matched.insert(it.key());
        }
    };
    ForEachText(document, whole);
    // A converted value that the writer put into a longer text (a date
    // written with its separators, a MIME text made of a name).
    if (matched.size() < noted.size()) {
        auto within = [&](const xml::Node& element, const QString& text) {
            if (!text.contains(QChar(Cp932::kGeta)))
                return;
            for (auto it = noted.cbegin(); it != noted.cend(); ++it)
                if (!matched.contains(it.key()) && text.contains(it.key()))
                    tell(element.nodeName(), it.value());
        };
        ForEachText(document, within);
    }
    for (qsizetype i = 0; i < elements.size(); ++i)
        AddFinding(logs, QStringLiteral("管理ファイル (%1) の%2に Shift_JIS で書けない文字があるため、〓 に置き換えて書き出しました: %3")
                             .arg(fileName, elements.at(i), names.at(i).join(QStringLiteral("、"))));
}

Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty)
{
    const auto add = empty == EmptyValues::Written ? AddText : AddOptional;
    auto group = NewElement(QStringLiteral("ソフトウェア情報"));
    add(group.get(), QStringLiteral("ソフトウェア名"), ProductInfo::kSoftwareName);
    add(group.get(), QStringLiteral("バージョン情報"), version);
    add(group.get(), QStringLiteral("メーカ名"), ProductInfo::kMakerName);
    add(group.get(), QStringLiteral("メーカ連絡先"), ProductInfo::kMakerContact);
    add(group.get(), QStringLiteral("ソフトメーカ用TAG"), ProductInfo::kComponentRevision);
    return empty == EmptyValues::Written ? Append(parent, std::move(group))
                                         : AppendIfHasChild(parent, std::move(group));
}

} // namespace ob::writers
