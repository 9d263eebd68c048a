#include "XmlReader.h"

#include "XmlLibxml.h"

#include <QFile>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace ob::xml {
namespace {

// External entities and DTDs are never fetched, from the network or from disk.
xmlParserInputPtr refusingLoader(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

QString fromXml(const xmlChar* s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

bool whiteSpaceOnly(const xmlChar* s)
{
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != 0x20 && *s != 0x09 && *s != 0x0A && *s != 0x0D)
            return false;
    return true;
}

void convertChildren(xmlNodePtr first, Node& parent);

Node::Ptr convert(xmlNodePtr n)
{
    switch (n->type) {
    case XML_ELEMENT_NODE: {
        auto e = Document::createElement(fromXml(n->name));
        e->setLine(int(xmlGetLineNo(n)));
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            e->setAttribute(fromXml(a->name), fromXml(v));
            xmlFree(v);
        }
        convertChildren(n->children, *e);
        return e;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (whiteSpaceOnly(n->content))
            return nullptr;
        return Document::createTextNode(fromXml(n->content));
    case XML_COMMENT_NODE: {
        auto c = Document::createComment(fromXml(n->content));
        c->setLine(int(xmlGetLineNo(n)));
        return c;
    }
    case XML_PI_NODE:
        return Document::createProcessingInstruction(fromXml(n->name), fromXml(n->content));
    case XML_DTD_NODE: {
        auto d = reinterpret_cast<xmlDtdPtr>(n);
        QString pub = d->ExternalID ? fromXml(d->ExternalID) : QString();
        QString sys = d->SystemID ? fromXml(d->SystemID) : QString();
        return Document::createDocumentType(fromXml(d->name), pub, sys);
    }
    default:
        return nullptr;
    }
}

void convertChildren(xmlNodePtr first, Node& parent)
{
    for (xmlNodePtr c = first; c; c = c->next)
        parent.appendChild(convert(c));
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

std::unique_ptr<Document> ConvertLibxml(xmlDocPtr doc)
{
    auto out = std::make_unique<Document>();
    convertChildren(doc->children, *out);
    return out;
}

ParseResult LoadXmlBytes(const QByteArray& bytes, const QString& urlForMessages)
{
    ParseResult r;
    xmlDocPtr doc = ParseLibxml(bytes, urlForMessages, &r.reason, &r.line, &r.column);
    if (!doc)
        return r;
    r.document = ConvertLibxml(doc);
    xmlFreeDoc(doc);
    return r;
}

ParseResult LoadXmlFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ParseResult r;
        r.reason = f.errorString();
        return r;
    }
    return LoadXmlBytes(f.readAll(), path);
}

} // namespace ob::xml
