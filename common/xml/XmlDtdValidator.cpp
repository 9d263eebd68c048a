/*
 * Parses a document and judges it against a DTD read from disk, gathering libxml2's messages as
 * text. The file variant only loads the document's bytes and passes them to the in-memory variant,
 * which opens the DTD once the document has parsed. A failure on the way returns early with one
 * error and valid still false; dtdUnreadable tells a DTD fault from a document fault.
 */
#include "XmlDtdValidator.h"

#include "XmlLibxml.h"
#include "XmlReader.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>

#include <cstdarg>

namespace ob::xml {
namespace {

// Called by libxml2 in printf style, with the QStringList set as userData for its context. A
// message over 1023 bytes is cut to the buffer, and a blank one is dropped.
void collect(void* ctx, const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    auto* errors = static_cast<QStringList*>(ctx);
    const QString msg = QString::fromUtf8(buf).trimmed();
    if (!msg.isEmpty())
        errors->append(msg);
}

} // namespace

DtdValidation ValidateAgainstDtd(const QByteArray& document, const QString& dtdPath)
{
    DtdValidation result;
    QString reason;
    int line = 0, column = 0;
    xmlDocPtr doc = ParseLibxml(document, {}, &reason, &line, &column);
    if (!doc) {
        result.errors << QStringLiteral("line %1: %2").arg(line).arg(reason);
        return result;
    }
    QFile f(dtdPath);
    if (!f.open(QIODevice::ReadOnly)) {
        result.errors << QStringLiteral("%1: %2").arg(dtdPath, f.errorString());
        result.dtdUnreadable = true;
        xmlFreeDoc(doc);
        return result;
    }
    const QByteArray dtdBytes = f.readAll();
    // The DTD is handed over from memory: the entity loader stays closed.
    xmlParserInputBufferPtr input =
        xmlParserInputBufferCreateMem(dtdBytes.constData(), int(dtdBytes.size()), XML_CHAR_ENCODING_NONE);
    // xmlIOParseDTD frees the input buffer whether or not it succeeds, so it must not be freed
    // again here.
    xmlDtdPtr dtd = input ? xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE) : nullptr;
    if (!dtd) {
        result.errors << QStringLiteral("%1: the DTD cannot be read").arg(dtdPath);
        result.dtdUnreadable = true;
        xmlFreeDoc(doc);
        return result;
    }
    xmlValidCtxtPtr vctxt = xmlNewValidCtxt();
    vctxt->userData = &result.errors;
    vctxt->error = collect;
    vctxt->warning = collect;
    // Warnings land in errors too, so a valid document may still come back with messages.
    result.valid = xmlValidateDtd(vctxt, doc, dtd) == 1;
    xmlFreeValidCtxt(vctxt);
    xmlFreeDtd(dtd);
    xmlFreeDoc(doc);
    return result;
}

DtdValidation ValidateFileAgainstDtd(const QString& documentPath, const QString& dtdPath)
{
    QFile f(documentPath);
    if (!f.open(QIODevice::ReadOnly)) {
        DtdValidation r;
        r.errors << QStringLiteral("%1: %2").arg(documentPath, f.errorString());
        return r;
    }
    return ValidateAgainstDtd(f.readAll(), dtdPath);
}

} // namespace ob::xml
