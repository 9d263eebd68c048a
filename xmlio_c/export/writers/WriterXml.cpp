#include "WriterXml.h"

#include <QHash>
#include <QList>
#include <QSet>

#include "Cp932.h"
#include "ProductInfo.h"
#include "text/StringCtrl.h"
#include "text/TextRules.h"
#include "text/mdlStringConv.h"

namespace ob::writers {

namespace {

// The converted values that got a 〓 for a character of their own, with
// the names of those characters, on this thread.
struct Unwritable {
    int scopes = 0;
    QHash<QString, QStringList> byConverted;
    // The converted values that lost characters the conversion takes out
    // (DroppedByExportForm), with the names of those characters.
    QHash<QString, QStringList> droppedByConverted;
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

// The characters of value that the conversion took out, each once: those
// the export form drops that converted no longer holds.
QStringList droppedFrom(const QString& value, const QString& converted)
{
    QStringList names;
    for (const char32_t c : TextRules::codePoints(value))
        if (DroppedByExportForm(c) && !converted.contains(TextRules::fromCodePoint(c))) {
            const QString name = shownName(c);
            if (!names.contains(name))
                names.append(name);
        }
    return names;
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
    // A value kept as it is (nearly every one) is the same shared text.
    if (u.scopes > 0 && converted.constData() != value.constData()) {
        const QStringList names = droppedFrom(value, converted);
        if (!names.isEmpty())
            addNames(u.droppedByConverted[converted], names);
    }
    return converted;
}

UnwritableCharacters::UnwritableCharacters()
{
    if (unwritable().scopes++ == 0) {
        unwritable().byConverted.clear();
        unwritable().droppedByConverted.clear();
    }
}

UnwritableCharacters::~UnwritableCharacters()
{
    if (--unwritable().scopes == 0) {
        unwritable().byConverted.clear();
        unwritable().droppedByConverted.clear();
    }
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
    const QHash<QString, QStringList>& dropped = unwritable().droppedByConverted;
    // By element, in the order first met: the characters written as 〓 and
    // those taken out.
    QStringList elements;
    QList<QStringList> geta, gone;
    const auto tell = [&](QList<QStringList>& names, const QString& element, const QStringList& more) {
        qsizetype at = elements.indexOf(element);
        if (at < 0) {
            elements.append(element);
            geta.append(QStringList());
            gone.append(QStringList());
            at = elements.size() - 1;
        }
        addNames(names[at], more);
    };
    QSet<QString> matched, matchedDropped;
    auto whole = [&](const xml::Node& element, const QString& text) {
        // A character the serialiser meets without a code.
        if (mayLackCode(text))
            if (const QStringList left = withoutCode(text, false); !left.isEmpty())
                tell(geta, element.nodeName(), left);
        if (!noted.isEmpty() && text.contains(QChar(Cp932::kGeta)))
            if (const auto it = noted.constFind(text); it != noted.cend()) {
                tell(geta, element.nodeName(), it.value());
                matched.insert(it.key());
            }
        // A value that lost all its characters names no element by its text.
        if (!dropped.isEmpty() && !text.isEmpty())
            if (const auto it = dropped.constFind(text); it != dropped.cend()) {
                tell(gone, element.nodeName(), it.value());
                matchedDropped.insert(it.key());
            }
    };
    ForEachText(document, whole);
    // A converted value that the writer put into a longer text (a date
    // written with its separators, a MIME text made of a name).
    if (matched.size() < noted.size() || matchedDropped.size() < dropped.size()) {
        auto within = [&](const xml::Node& element, const QString& text) {
            if (text.contains(QChar(Cp932::kGeta)))
                for (auto it = noted.cbegin(); it != noted.cend(); ++it)
                    if (!matched.contains(it.key()) && text.contains(it.key()))
                        tell(geta, element.nodeName(), it.value());
            for (auto it = dropped.cbegin(); it != dropped.cend(); ++it)
                if (!it.key().isEmpty() && !matchedDropped.contains(it.key()) && text.contains(it.key()))
                    tell(gone, element.nodeName(), it.value());
        };
        ForEachText(document, within);
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!geta.at(i).isEmpty())
            AddCharacterFinding(logs, QStringLiteral("管理ファイル (%1) の%2に Shift_JIS で書けない文字があるため、〓 に置き換えて書き出しました: %3")
                                 .arg(fileName, elements.at(i), geta.at(i).join(QStringLiteral("、"))));
        if (!gone.at(i).isEmpty())
            AddCharacterFinding(logs, QStringLiteral("管理ファイル (%1) の%2に提出データで使えない文字があるため、削除して書き出しました: %3")
                                 .arg(fileName, elements.at(i), gone.at(i).join(QStringLiteral("、"))));
    }
    // A value taken out whole: its element cannot be told by its text.
    QStringList unplaced;
    if (const auto it = dropped.constFind(QString()); it != dropped.cend())
        addNames(unplaced, it.value());
    if (!unplaced.isEmpty())
        AddCharacterFinding(logs, QStringLiteral("管理ファイル (%1) の値に提出データで使えない文字があるため、削除して書き出しました: %2")
                             .arg(fileName, unplaced.join(QStringLiteral("、"))));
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
