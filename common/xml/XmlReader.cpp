#include "XmlReader.h"

#include "XmlLibxml.h"
#include "XmlStream.h"


#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace ob::xml {
namespace {

// External entities and DTDs are never fetched, from the network or from disk.
xmlParserInputPtr refusingLoader(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

// The document built node by node as the stream gives them: the file is never
// held whole, and libxml2 keeps only the node at hand, so the document below
// is the one copy in memory. The children of an open element wait in a list
// of their own and go into the element at its end, so that its child list
// has their number exactly (grown one by one, a list leaves its earlier
// sizes behind in the node memory).
ParseResult build(XmlStream& stream)
{
    ParseResult r;
    auto document = std::make_unique<Document>();
    struct Open {
        Node* node;
        std::vector<Node::Ptr> children;
    };
    std::vector<Open> open;
    open.push_back({document.get(), {}});
    std::size_t depth = 0; // open.size() - 1; the lists beyond it are kept for reuse
    const auto append = [&](Node::Ptr child) { return open[depth].children.emplace_back(std::move(child)).get(); };
    // Values repeat from record to record (a category, a date, a medium
    // number): a text equal to the last text of an element of the same name
    // shares that one's string. Names are one string each, so the name's
    // characters identify it.
    std::unordered_map<const QChar*, QString> lastText;
    const auto close = [&] {
        Open& o = open[depth];
        o.node->reserveChildren(o.children.size());
        for (Node::Ptr& c : o.children)
            o.node->appendChild(std::move(c));
        o.children.clear();
    };
    for (;;) {
        switch (stream.next()) {
        case XmlStream::Token::Element: {
            Node* e = append(Document::createElement(stream.name()));
            e->setLine(stream.line());
            for (int i = 0, n = stream.attributeCount(); i < n; ++i)
                e->setAttribute(stream.attributeName(i), stream.attributeValue(i));
            if (!stream.isEmptyElement()) {
                if (++depth == open.size())
                    open.push_back({e, {}});
                else
                    open[depth].node = e;
            }
            break;
        }
        case XmlStream::Token::EndElement:
            if (depth > 0) {
                close();
                --depth;
            }
            break;
        case XmlStream::Token::Text:
            if (!stream.isBlank()) {
                QString text = stream.value();
                QString& last = lastText[open[depth].node->nodeName().constData()];
                if (last == text)
                    text = last;
                else
                    last = text;
                append(Document::createTextNode(text));
            }
            break;
        case XmlStream::Token::Comment:
            append(Document::createComment(stream.value()))->setLine(stream.line());
            break;
        case XmlStream::Token::ProcessingInstruction:
            append(Document::createProcessingInstruction(stream.name(), stream.value()));
            break;
        case XmlStream::Token::DocumentType:
            append(Document::createDocumentType(stream.name(), stream.publicId(), stream.systemId()));
            break;
        case XmlStream::Token::End:
            while (depth > 0) {
                close();
                --depth;
            }
            close();
            r.document = std::move(document);
            return r;
        case XmlStream::Token::Error:
            r.reason = stream.reason();
            r.line = stream.errorLine();
            r.column = stream.errorColumn();
            return r;
        }
    }
}

} // namespace

void RegisterXmlEncodings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        for (const char* alias : {"shift_jis", "Shift_JIS", "SHIFT_JIS", "shift-jis", "SJIS", "MS_Kanji",
                                  "x-sjis", "Windows-31J", "CP932"})
            xmlAddEncodingAlias("CP932", alias);
        xmlSetExternalEntityLoader(refusingLoader);
    });
}

int SafeParseOptions()
{
    return XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
}

xmlDocPtr ParseLibxml(const QByteArray& bytes, const QString& url, QString* reason, int* line, int* column)
{
    RegisterXmlEncodings();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        if (reason)
            *reason = QStringLiteral("out of memory");
        return nullptr;
    }
    const QByteArray u = url.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), u.isEmpty() ? nullptr : u.constData(),
                                      nullptr, SafeParseOptions());
    if (!doc || !ctxt->wellFormed) {
        const xmlError* err = xmlCtxtGetLastError(ctxt);
        if (reason)
            *reason = err && err->message ? QString::fromUtf8(err->message).trimmed()
                                          : QStringLiteral("the document is not well formed");
        if (line)
            *line = err ? err->line : 0;
        if (column)
            *column = err ? err->int2 : 0;
        if (doc)
            xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

ParseResult LoadXmlBytes(const QByteArray& bytes, const QString& urlForMessages)
{
    XmlStream stream(bytes, urlForMessages);
    return build(stream);
}

ParseResult LoadXmlFile(const QString& path)
{
    XmlStream stream(path);
    return build(stream);
}

} // namespace ob::xml
