#include "XmlDoctype.h"

#include "XmlLibxml.h"
#include "XmlReader.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace ob::xml {

namespace {

QString fromXml(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

} // namespace

DoctypeRead ReadDoctype(const QString& path)
{
    DoctypeRead result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = f.readAll();
    RegisterXmlEncodings();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return result;
    // The parser itself judges the whole file as it does for a full load; only
    // the handlers that would build elements, text and the rest of the tree are
    // left out. The declaration is still recorded on the document, and
    // entities resolve as they do there.
    xmlSAXHandlerPtr sax = ctxt->sax;
    sax->startElementNs = nullptr;
    sax->endElementNs = nullptr;
    sax->startElement = nullptr;
    sax->endElement = nullptr;
    sax->characters = nullptr;
    sax->ignorableWhitespace = nullptr;
    sax->cdataBlock = nullptr;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    sax->reference = nullptr;
    const QByteArray url = path.toUtf8();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), url.isEmpty() ? nullptr : url.constData(),
                                      nullptr, SafeParseOptions());
    if (doc && ctxt->wellFormed) {
        result.wellFormed = true;
        if (const xmlDtdPtr dtd = doc->intSubset) {
            result.declared = true;
            result.name = fromXml(dtd->name);
            result.publicId = fromXml(dtd->ExternalID);
            result.systemId = fromXml(dtd->SystemID);
        }
    }
    if (doc)
        xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return result;
}

} // namespace ob::xml
