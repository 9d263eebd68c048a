#include "XmlReasonText.h"

#include "XmlHead.h"

#include <QRegularExpression>

#include <vector>

namespace ob::xml {

namespace {

struct Wording {
    const char* pattern; // anchored at the reason's start; captures fill %1, %2
    const char* text;
};

// The parser's reasons that files met in practice give, first match wins.
const Wording kWordings[] = {
    {R"(Premature end of data in tag (\S+))", "タグ <%1> が閉じられないまま、ファイルが終わっています。"},
    {R"(Opening and ending tag mismatch: (\S+) line \d+ and (\S+))", "開始タグ <%1> と終了タグ </%2> が対応していません。"},
    {R"(Extra content at the end of the document)", "ルート要素の後に余分な内容があります。"},
    {R"(Document is empty)", "ファイルが空です。"},
    {R"(Start tag expected, '<' not found)", "XML の要素がありません。"},
    {R"(Couldn't find end of Start Tag (\S+))", "開始タグ <%1> の終わりが見つかりません。"},
    {R"(StartTag: invalid element name)", "要素名が正しくありません。"},
    {R"(EndTag: '</' not found)", "終了タグが見つかりません。"},
    {R"(expected '>')", "タグの終わりの '>' がありません。"},
    {R"(AttValue: " or ' expected)", "属性の値が引用符で囲まれていません。"},
    {R"(Specification mandates value for attribute (\S+))", "属性 %1 に値がありません。"},
    {R"(Attribute (\S+) redefined)", "属性 %1 が重複しています。"},
    {R"(attributes construct error)", "属性の書き方が正しくありません。"},
    {R"(Unescaped '<' not allowed in attributes values)", "属性の値に '<' があります。"},
    {R"(Entity '([^']+)' not defined)", "実体参照 '&%1;' は定義されていません。"},
    {R"((?:xmlParseEntityRef: no name|EntityRef: expecting ';'))", "'&' の使い方が正しくありません。"},
    {R"(Comment not terminated)", "コメントが閉じられていません。"},
    {R"(Double hyphen within comment)", "コメントの中に '--' があります。"},
    {R"(CData section not finished)", "CDATA セクションが閉じられていません。"},
    {R"((?:PCDATA invalid Char value|Char 0x[0-9A-Fa-f]+ out of allowed range|invalid character in attribute value|xmlParseCharRef: invalid xmlChar value))",
     "XML で使えない文字があります。"},
    {R"(Input is not proper UTF-8)", "文字コード UTF-8 として読めないバイトがあります。"},
    {R"(Unsupported encoding (\S+))", "文字コード %1 には対応していません。"},
    {R"(XML declaration allowed only at the start of the document)", "XML 宣言がファイルの先頭にありません。"},
    {R"((?:parsing XML declaration|Blank needed here|String not started expecting|String not closed expecting|Malformed declaration expecting version|Unsupported version))",
     "XML 宣言が正しくありません。"},
    {R"((?:DOCTYPE improperly terminated|Content error in the internal subset))",
     "文書型宣言が正しくありません。"},
};

const QString kUnknown = QStringLiteral("XML の書き方が正しくありません。");

// The system's own reasons. Most are Japanese from their first character;
// a few begin with a Latin word ("DOCTYPE", "XML") and are known whole, so
// that one is never taken for the parser's English, nor a sentence of the
// table worded a second time.
bool isOwnReason(const QString& reason)
{
    if (reason.at(0).unicode() >= 0x80)
        return true;
    if (reason == kUnknown || reason == EntityDeclarationRefusal())
        return true;
    for (const Wording& w : kWordings)
        if (reason == QString::fromUtf8(w.text))
            return true;
    return false;
}

} // namespace

QString XmlReasonText(const QString& reason)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return kUnknown;
    if (isOwnReason(trimmed))
        return trimmed;
    // Compiled once per thread: a pattern object is not shared between threads.
    static thread_local const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        for (const Wording& w : kWordings)
            out.emplace_back(QStringLiteral("^") + QString::fromUtf8(w.pattern));
        return out;
    }();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpressionMatch m = patterns[i].match(trimmed);
        if (!m.hasMatch())
            continue;
        const QString text = QString::fromUtf8(kWordings[i].text);
        switch (m.lastCapturedIndex()) {
        case 0: return text;
        case 1: return text.arg(m.captured(1));
        default: return text.arg(m.captured(1), m.captured(2));
        }
    }
    return kUnknown;
}

} // namespace ob::xml

namespace ob {

QString UnreadableXmlText(int line, const QString& reason, const QString& path)
{
    const QString worded = xml::XmlReasonText(reason);
    const QString head = path.isEmpty() ? QStringLiteral("XML ファイルを読み込めませんでした。")
                                        : QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n").arg(path);
    if (line <= 0)
        return head + worded;
    return head + QStringLiteral("(%1 行目) %2").arg(line).arg(worded);
}

} // namespace ob
