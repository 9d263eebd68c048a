#include "XmlStream.h"

#include "XmlHead.h"
#include "XmlLibxml.h"
#include "XmlReader.h"

#include "basRegularFile.h"

#include <QFile>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace ob::xml {

namespace {

// Where the bytes come from: a file read in pieces or the caller's bytes.
struct Source {
    QFile file;
    const char* bytes = nullptr;
    qsizetype size = 0;
    qsizetype at = 0;
    bool fromFile = false;

    FileOpenFault fault = FileOpenFault::None;
    int errnum = 0;

    bool open(const QString& path)
    {
        fromFile = true;
        // A FIFO or device where the file should be is refused, not waited on.
        return OpenRegularFile(file, path, &fault, {}, &errnum);
    }
    void rewind()
    {
        at = 0;
        if (fromFile)
            file.seek(0);
    }
    int read(char* buffer, int length)
    {
        if (fromFile) {
            const qint64 got = file.read(buffer, length);
            return got < 0 ? -1 : int(got);
        }
        const qsizetype n = std::min<qsizetype>(length, size - at);
        std::memcpy(buffer, bytes + at, std::size_t(n));
        at += n;
        return int(n);
    }
};

int readSource(void* context, char* buffer, int length) { return static_cast<Source*>(context)->read(buffer, length); }
int keepSource(void*) { return 0; } // the stream owns the source

// Without a comment handler libxml2 leaves the comment's text out of the
// reasons that quote it ("Double hyphen within comment: <!--a").
void ignoreComment(void*, const xmlChar*) {}

// Bytes the file's encoding cannot decode end libxml2's input: the parser
// then stops where the decoding did, with a guess at a markup fault there
// ("Premature end of data in tag", "Comment not terminated"), or with none
// when the bytes follow the root. The parser stopped where the decoding did.
bool undecodable(xmlParserCtxtPtr ctxt, QString* reason, int* line, int* column)
{
    const xmlParserInputPtr input = ctxt->input;
    if (!input || !input->buf || input->buf->error == 0)
        return false;
    // The name the file declares, not the table it is read with.
    const xmlChar* declared = input->encoding ? input->encoding : ctxt->encoding;
    const char* encoding = declared ? reinterpret_cast<const char*>(declared)
        : input->buf->encoder && input->buf->encoder->name ? input->buf->encoder->name
                                                           : "UTF-8";
    *reason = QStringLiteral("文字コード %1 として読めないバイトがあります。").arg(QString::fromLatin1(encoding));
    *line = input->line;
    *column = input->col;
    return true;
}

// Where the document's first fault stood: libxml2 reads on after many of
// them and keeps only its last.
struct FirstFault {
    bool seen = false;
    QString message;
    int line = 0;
    int column = 0;
};

void noteFirstFault(void* context, xmlErrorPtr error)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto* first = ctxt ? static_cast<FirstFault*>(ctxt->_private) : nullptr;
    // A prefix without a declaration is no fault of well-formedness.
    if (!first || first->seen || !error || error->level < XML_ERR_ERROR || error->domain == XML_FROM_NAMESPACE)
        return;
    first->seen = true;
    first->message = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    first->line = error->line;
    first->column = error->int2;
}

// The reason and place libxml2's whole-document parser gives for these bytes:
// the streaming reader parses in pieces and words some faults otherwise (a
// cut file reads "Extra content at the end" there). Only faulty files come
// here, and nothing is built.
bool wholeDocumentError(Source& source, QString* reason, int* line, int* column)
{
    source.rewind();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    // The document, its DTD and its entities as the tree parser keeps them
    // (entity references are judged against them); no nodes. Without any
    // element handler the parser stays in its namespace-aware mode.
    sax.startElementNs = nullptr;
    sax.endElementNs = nullptr;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.characters = nullptr;
    sax.ignorableWhitespace = nullptr;
    sax.cdataBlock = nullptr;
    sax.comment = ignoreComment;
    sax.processingInstruction = nullptr;
    sax.reference = nullptr;
    sax.serror = noteFirstFault;
    xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(&sax, nullptr, readSource, keepSource, &source, XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        return false;
    FirstFault first;
    ctxt->_private = &first;
    xmlCtxtUseOptions(ctxt, SafeParseOptions());
    xmlParseDocument(ctxt);
    // A byte that cannot be decoded is the reason wherever it stands (in a
    // tag, a text, a comment, after the root), unless the document broke
    // before the parser got that far.
    QString decodingReason;
    int decodingLine = 0;
    int decodingColumn = 0;
    const bool decodingStop = undecodable(ctxt, &decodingReason, &decodingLine, &decodingColumn);
    const bool faultBefore = first.seen
        && (first.line < decodingLine || (first.line == decodingLine && first.column < decodingColumn));
    bool failed = !ctxt->wellFormed || decodingStop;
    if (decodingStop && !faultBefore) {
        *reason = decodingReason;
        *line = decodingLine;
        *column = decodingColumn;
    } else if (decodingStop) {
        // What libxml2 said last is about where the decoding stopped.
        *reason = first.message.isEmpty() ? QStringLiteral("the document is not well formed") : first.message;
        *line = first.line;
        *column = first.column;
    } else if (failed) {
        const xmlError* err = xmlCtxtGetLastError(ctxt);
        *reason = err && err->message ? QString::fromUtf8(err->message).trimmed()
                                      : QStringLiteral("the document is not well formed");
        *line = err ? err->line : 0;
        *column = err ? err->int2 : 0;
    }
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    return failed;
}

} // namespace

QString StringFromXml(const xmlChar* s)
{
    if (!s)
        return {};
    // libxml2 hands out well-formed UTF-8. QString::fromUtf8 would keep room
    // for one character per byte, three times what a Japanese text needs;
    // a large file holds millions of these, so each gets exactly its length.
    const auto* bytes = reinterpret_cast<const unsigned char*>(s);
    qsizetype units = 0;
    bool ascii = true;
    const unsigned char* p = bytes;
    for (; *p; ++p) {
        if (*p < 0x80) {
            ++units;
        } else {
            ascii = false;
            if ((*p & 0xC0) != 0x80)
                units += *p >= 0xF0 ? 2 : 1;
        }
    }
    if (ascii)
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes), p - bytes);
    QString out(units, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (p = bytes; *p;) {
        char32_t c = *p++;
        if (c >= 0xF0) {
            c = (c & 0x07) << 18;
            c |= char32_t(*p++ & 0x3F) << 12;
            c |= char32_t(*p++ & 0x3F) << 6;
            c |= char32_t(*p++ & 0x3F);
            c -= 0x10000;
            *o++ = char16_t(0xD800 + (c >> 10));
            *o++ = char16_t(0xDC00 + (c & 0x3FF));
            continue;
        }
        if (c >= 0xE0) {
            c = (c & 0x0F) << 12;
            c |= char32_t(*p++ & 0x3F) << 6;
            c |= char32_t(*p++ & 0x3F);
        } else if (c >= 0xC0) {
            c = (c & 0x1F) << 6;
            c |= char32_t(*p++ & 0x3F);
        }
        *o++ = char16_t(c);
    }
    return out;
}

struct XmlStream::Impl {
    Source source;
    xmlTextReaderPtr reader = nullptr;
    // Names of elements and attributes live in the reader's dictionary as
    // long as the reader: one string each.
    std::unordered_map<const xmlChar*, QString> names;
    QString otherName; // a name from outside the dictionary, made afresh
    std::vector<xmlAttrPtr> attributes;
    // The text at hand: adjacent text and CDATA nodes as one, read on to the
    // node after them, which waits in `ahead` (a result of xmlTextReaderRead).
    QByteArray text;
    bool textHeld = false;
    bool cdataEndedInCr = false;
    static constexpr int kNothingAhead = 2;
    int ahead = kNothingAhead;
    QString firstError;
    int firstErrorLine = 0;
    int firstErrorColumn = 0;

    const QString& nameOf(xmlDocPtr doc, const xmlChar* n)
    {
        // Only a dictionary's string keeps its address for the whole pass.
        if (!doc || !doc->dict || xmlDictOwns(doc->dict, n) != 1) {
            otherName = StringFromXml(n);
            return otherName;
        }
        auto it = names.find(n);
        if (it == names.end())
            it = names.emplace(n, StringFromXml(n)).first;
        return it->second;
    }

    // The node at hand; none while a text is held, the reader having moved on.
    xmlNodePtr node() const { return reader && !textHeld ? xmlTextReaderCurrentNode(reader) : nullptr; }

    void appendText(int type)
    {
        const xmlChar* v = xmlTextReaderConstValue(reader);
        if (!v)
            return;
        const auto* p = reinterpret_cast<const char*>(v);
        const std::size_t n = std::strlen(p);
        if (type != XML_READER_TYPE_CDATA) {
            text.append(p, qsizetype(n));
            cdataEndedInCr = false;
            return;
        }
        // libxml2 hands CDATA over as it stands in the file; its line ends
        // become LF as everywhere else (a CR LF may straddle two pieces).
        std::size_t i = 0;
        if (cdataEndedInCr && n > 0 && p[0] == '\n')
            i = 1;
        for (; i < n; ++i) {
            if (p[i] != '\r') {
                text.append(p[i]);
                continue;
            }
            text.append('\n');
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        }
        cdataEndedInCr = n > 0 && p[n - 1] == '\r';
    }
};

namespace {

// The reader's own wording of the first fault, kept in case the whole-document
// parser finds none; nothing is printed.
void noteError(void* context, xmlErrorPtr error)
{
    auto* d = static_cast<XmlStream::Impl*>(context);
    // A prefix without a declaration is no fault of well-formedness for
    // libxml2, which reads on; it is not what ended the read.
    if (!error || error->level < XML_ERR_ERROR || error->domain == XML_FROM_NAMESPACE || !d->firstError.isEmpty())
        return;
    d->firstError = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    d->firstErrorLine = error->line;
    d->firstErrorColumn = error->int2;
}

} // namespace

XmlStream::XmlStream(const QString& path) : d_(std::make_unique<Impl>())
{
    RegisterXmlEncodings();
    if (!d_->source.open(path)) {
        reason_ = FileOpenFaultText(d_->source.fault, d_->source.errnum);
        token_ = Token::Error;
        return;
    }
    const QByteArray u = path.toUtf8();
    start(u.constData());
}

XmlStream::XmlStream(const QByteArray& bytes, const QString& urlForMessages) : d_(std::make_unique<Impl>())
{
    RegisterXmlEncodings();
    d_->source.bytes = bytes.constData();
    d_->source.size = bytes.size();
    const QByteArray u = urlForMessages.toUtf8();
    start(u.isEmpty() ? nullptr : u.constData());
}

void XmlStream::start(const char* url)
{
    // Entities are judged before anything is expanded.
    const HeadRead head = ReadHead(readSource, &d_->source);
    if (head.outcome == HeadRead::Outcome::EntityDeclared) {
        reason_ = EntityDeclarationRefusal();
        errorLine_ = head.line;
        token_ = Token::Error;
        return;
    }
    d_->source.rewind();
    // CDATA comes as nodes of its own, so that its line ends can be mended.
    d_->reader = xmlReaderForIO(readSource, keepSource, &d_->source, url, nullptr,
                                SafeParseOptions() & ~XML_PARSE_NOCDATA);
    if (!d_->reader) {
        fail();
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(d_->reader, noteError, d_.get());
    token_ = Token::End; // nothing read yet; next() goes on while the reader is there
}

XmlStream::~XmlStream()
{
    if (d_->reader)
        xmlFreeTextReader(d_->reader);
}

void XmlStream::fail()
{
    token_ = Token::Error;
    if (d_->reader) {
        xmlFreeTextReader(d_->reader);
        d_->reader = nullptr;
    }
    d_->attributes.clear();
    if (!wholeDocumentError(d_->source, &reason_, &errorLine_, &errorColumn_)) {
        reason_ = d_->firstError.isEmpty() ? QStringLiteral("the document is not well formed") : d_->firstError;
        errorLine_ = d_->firstErrorLine;
        errorColumn_ = d_->firstErrorColumn;
    }
}

XmlStream::Token XmlStream::next()
{
    if (!d_->reader)
        return token_;
    d_->attributes.clear();
    d_->textHeld = false;
    for (;;) {
        int read = d_->ahead;
        d_->ahead = Impl::kNothingAhead;
        if (read == Impl::kNothingAhead)
            read = xmlTextReaderRead(d_->reader);
        if (read == 0) {
            xmlFreeTextReader(d_->reader);
            d_->reader = nullptr;
            return token_ = Token::End;
        }
        if (read < 0) {
            fail();
            return token_;
        }
        switch (xmlTextReaderNodeType(d_->reader)) {
        case XML_READER_TYPE_ELEMENT: {
            xmlNodePtr n = xmlTextReaderCurrentNode(d_->reader);
            for (xmlAttrPtr a = n ? n->properties : nullptr; a; a = a->next)
                d_->attributes.push_back(a);
            return token_ = Token::Element;
        }
        case XML_READER_TYPE_END_ELEMENT: return token_ = Token::EndElement;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: return token_ = takeText();
        case XML_READER_TYPE_COMMENT: return token_ = Token::Comment;
        case XML_READER_TYPE_PROCESSING_INSTRUCTION: return token_ = Token::ProcessingInstruction;
        case XML_READER_TYPE_DOCUMENT_TYPE: return token_ = Token::DocumentType;
        default: break; // declarations and entity boundaries are not nodes of ours
        }
    }
}

XmlStream::Token XmlStream::takeText()
{
    d_->text.truncate(0); // its buffer serves the next text too
    d_->cdataEndedInCr = false;
    for (;;) {
        d_->appendText(xmlTextReaderNodeType(d_->reader));
        const int read = xmlTextReaderRead(d_->reader);
        if (read != 1) {
            d_->ahead = read;
            break;
        }
        const int type = xmlTextReaderNodeType(d_->reader);
        if (type != XML_READER_TYPE_TEXT && type != XML_READER_TYPE_CDATA && type != XML_READER_TYPE_WHITESPACE
            && type != XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            d_->ahead = read;
            break;
        }
    }
    d_->textHeld = true;
    return Token::Text;
}

XmlStream::Token XmlStream::skipElement()
{
    if (!d_->reader || token_ != Token::Element)
        return next();
    if (xmlTextReaderIsEmptyElement(d_->reader) == 1)
        return next();
    // Reads up to the element's end, then on from there.
    const int depth = xmlTextReaderDepth(d_->reader);
    d_->attributes.clear();
    for (;;) {
        const int read = xmlTextReaderRead(d_->reader);
        if (read <= 0) {
            if (read == 0) {
                xmlFreeTextReader(d_->reader);
                d_->reader = nullptr;
                return token_ = Token::End;
            }
            fail();
            return token_;
        }
        if (xmlTextReaderNodeType(d_->reader) == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(d_->reader) == depth)
            return next();
    }
}

const QString& XmlStream::name() const
{
    static const QString none;
    xmlNodePtr n = d_->node();
    if (!n || !n->name)
        return none;
    if (n->type == XML_ELEMENT_NODE)
        return d_->nameOf(n->doc, n->name);
    d_->otherName = StringFromXml(n->name);
    return d_->otherName;
}

QString XmlStream::value() const
{
    if (d_->textHeld)
        return StringFromXml(reinterpret_cast<const xmlChar*>(d_->text.constData()));
    return d_->reader ? StringFromXml(xmlTextReaderConstValue(d_->reader)) : QString();
}

bool XmlStream::isBlank() const
{
    const xmlChar* s = d_->textHeld ? reinterpret_cast<const xmlChar*>(d_->text.constData())
        : d_->reader               ? xmlTextReaderConstValue(d_->reader)
                                   : nullptr;
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != 0x20 && *s != 0x09 && *s != 0x0A && *s != 0x0D)
            return false;
    return true;
}

bool XmlStream::isEmptyElement() const { return d_->node() && xmlTextReaderIsEmptyElement(d_->reader) == 1; }

int XmlStream::line() const
{
    xmlNodePtr n = d_->node();
    return n ? int(xmlGetLineNo(n)) : 0;
}

int XmlStream::attributeCount() const { return int(d_->attributes.size()); }

const QString& XmlStream::attributeName(int index) const
{
    const xmlAttrPtr a = d_->attributes[std::size_t(index)];
    return d_->nameOf(a->doc, a->name);
}

QString XmlStream::attributeValue(int index) const
{
    const xmlAttrPtr a = d_->attributes[std::size_t(index)];
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    QString out = StringFromXml(v);
    xmlFree(v);
    return out;
}

QString XmlStream::publicId() const
{
    xmlNodePtr n = d_->node();
    if (!n || n->type != XML_DTD_NODE)
        return {};
    const auto dtd = reinterpret_cast<xmlDtdPtr>(n);
    return dtd->ExternalID ? StringFromXml(dtd->ExternalID) : QString();
}

QString XmlStream::systemId() const
{
    xmlNodePtr n = d_->node();
    if (!n || n->type != XML_DTD_NODE)
        return {};
    const auto dtd = reinterpret_cast<xmlDtdPtr>(n);
    return dtd->SystemID ? StringFromXml(dtd->SystemID) : QString();
}

} // namespace ob::xml
