/*
 * Runs a SAX parse that ends itself at the first entity declaration or at the root's start tag.
 * ReadHead keeps the result in a local HeadRead and hangs its address on the parser context; the
 * callbacks reach it through headOf, fill it in and stop the parser. If neither callback fires,
 * the outcome stays Broken.
 */
#include "XmlHead.h"

#include "XmlLibxml.h"
#include "XmlReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace ob::xml {

namespace {

HeadRead& headOf(void* ctx)
{
    return *static_cast<HeadRead*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void entityDeclared(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    HeadRead& head = headOf(ctx);
    head.outcome = HeadRead::Outcome::EntityDeclared;
    head.line = ctxt->input ? ctxt->input->line : 0;
    xmlStopParser(ctxt);
}

void rootStarted(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int nbAttributes,
                 int, const xmlChar** attributes)
{
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    HeadRead& head = headOf(ctx);
    // The parser clears wellFormed on a well-formedness error; the outcome is then left untouched,
    // so a damaged head is not reported as Root.
    if (ctxt->wellFormed) {
        head.outcome = HeadRead::Outcome::Root;
        // Five pointers an attribute: local name, prefix, URI, value, its end.
        for (int i = 0; i < nbAttributes; ++i) {
            const xmlChar** a = attributes + 5 * i;
            // The value is not zero-terminated, so its length comes from the end pointer. The
            // second attribute (i = 1) starts at slot 5, with its value between slots 8 and 9.
            head.rootAttributes.emplace_back(StringFromXml(a[0]),
                                             QString::fromUtf8(reinterpret_cast<const char*>(a[3]), a[4] - a[3]));
        }
    }
    xmlStopParser(ctxt);
}

int keepSource(void*) { return 0; } // the caller owns the source

} // namespace

HeadRead ReadHead(HeadSource read, void* context)
{
    RegisterXmlEncodings();
    HeadRead head;
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // Only the two events that end the read; the SAX2 mark keeps the parser
    // namespace-aware, as the full reads are.
    sax.initialized = XML_SAX2_MAGIC;
    sax.entityDecl = entityDeclared;
    sax.startElementNs = rootStarted;
    xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(&sax, nullptr, read, keepSource, context, XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        return head;
    // Must be set before parsing starts, since the callbacks dereference it unchecked.
    ctxt->_private = &head;
    xmlCtxtUseOptions(ctxt, SafeParseOptions());
    xmlParseDocument(ctxt);
    // xmlFreeParserCtxt does not free a document left in myDoc, so that is released first.
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    return head;
}

QString EntityDeclarationRefusal()
{
    return QStringLiteral("DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。");
}

} // namespace ob::xml
