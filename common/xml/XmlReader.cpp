#include "XmlReader.h"

#include "XmlLibxml.h"
#include "XmlStream.h"

#include <QFile>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <mutex>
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
// is the one copy in memory.
ParseResult build(XmlStream& stream)
{
    ParseResult r;
    auto document = std::make_unique<Document>();
    std::vector<Node*> open{document.get()};
    for (;;) {
        switch (stream.next()) {
        case XmlStream::Token::Element: {
            Node* e = open.back()->appendChild(Document::createElement(stream.name()));
            e->setLine(stream.line());
            for (int i = 0, n = stream.attributeCount(); i < n; ++i)
                e->setAttribute(stream.attributeName(i), stream.attributeValue(i));
            if (!stream.isEmptyElement())
                open.push_back(e);
            break;
        }
        case XmlStream::Token::EndElement:
            if (open.size() > 1)
                open.pop_back();
            break;
        case XmlStream::Token::Text:
            if (!stream.isBlank())
                open.back()->appendChild(Document::createTextNode(stream.value()));
            break;
        case XmlStream::Token::Comment: {
            Node* c = open.back()->appendChild(Document::createComment(stream.value()));
            c->setLine(stream.line());
            break;
        }
        case XmlStream::Token::ProcessingInstruction:
            open.back()->appendChild(Document::createProcessingInstruction(stream.name(), stream.value()));
            break;
        case XmlStream::Token::DocumentType:
            open.back()->appendChild(Document::createDocumentType(stream.name(), stream.publicId(), stream.systemId()));
            break;
        case XmlStream::Token::End:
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
