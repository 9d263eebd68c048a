#include "XmlReader.h"

#include "XmlHead.h"
#include "XmlLibxml.h"
#include "XmlStream.h"

#include "Cp932.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ob::xml {

namespace detail {

// A document built node by node as the stream gives them: the file is never
// held whole, and libxml2 keeps only the node at hand, so what is built here
// is the one copy in memory. The children of an open element wait in a list
// of their own and go into the element at its end, so that its child list
// has their number exactly (grown one by one, a list leaves its earlier
// sizes behind in the node memory).
class TreeBuilder {
public:
    explicit TreeBuilder(Node* top) { open_.push_back({top, {}, {}, false}); }

    // Elements open below the top.
    std::size_t depth() const { return depth_; }

    // One node of the stream other than End and Error.
    void take(XmlStream& stream, XmlStream::Token token)
    {
        switch (token) {
        case XmlStream::Token::Element: {
            Node* e = append(Document::createElement(stream.name()));
            e->setLine(stream.line());
            for (int i = 0, n = stream.attributeCount(); i < n; ++i)
                e->setAttribute(stream.attributeName(i), stream.attributeValue(i));
            if (!stream.isEmptyElement()) {
                if (++depth_ == open_.size())
                    open_.push_back({e, {}, {}, false});
                else
                    open_[depth_].node = e;
            }
            break;
        }
        case XmlStream::Token::EndElement:
            if (depth_ > 0) {
                close();
                --depth_;
            }
            break;
        case XmlStream::Token::Text:
            if (stream.isBlank()) {
                takeBlank(stream);
            } else {
                QString text = stream.value();
                QString& last = lastText_[open_[depth_].node->nodeName().constData()];
                if (last == text)
                    text = last;
                else
                    last = text;
                append(Document::createTextNode(text));
            }
            break;
        case XmlStream::Token::Comment:
            keepBlankAhead();
            append(Document::createComment(stream.value()))->setLine(stream.line());
            break;
        case XmlStream::Token::ProcessingInstruction:
            keepBlankAhead();
            append(Document::createProcessingInstruction(stream.name(), stream.value()))->setLine(stream.line());
            break;
        case XmlStream::Token::DocumentType:
            append(Document::createDocumentType(stream.name(), stream.publicId(), stream.systemId()));
            break;
        case XmlStream::Token::End:
        case XmlStream::Token::Error:
            break;
        }
    }

    // Closes every open element and puts what waits into the top.
    void finish()
    {
        while (depth_ > 0) {
            close();
            --depth_;
        }
        close();
    }

private:
    struct Open {
        Node* node;
        std::vector<Node::Ptr> children;
        // A blank met before any child: kept only if a comment or an
        // instruction follows it (keepBlankAhead).
        QString blankAhead;
        // A blank beside a comment or an instruction was kept as a text.
        bool keptBlank = false;
    };

    static bool isMarkup(const Node& n)
    {
        return n.nodeType() == NodeType::Comment || n.nodeType() == NodeType::ProcessingInstruction;
    }
    static bool isBlankText(const Node& n)
    {
        if (n.nodeType() != NodeType::Text)
            return false;
        for (const QChar c : n.nodeValue())
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        return true;
    }

    // Blanks between elements are no one's text and are left out. Beside a
    // comment or an instruction they may be a value's own: "A<!--x--> <!--y-->B"
    // holds "A B". Those are kept until the element's end shows whether it
    // holds a value (close).
    void takeBlank(XmlStream& stream)
    {
        Open& o = open_[depth_];
        if (o.children.empty())
            o.blankAhead = stream.value();
        else if (isMarkup(*o.children.back()))
            keepBlank(stream.value());
    }
    void keepBlankAhead()
    {
        Open& o = open_[depth_];
        if (o.children.empty() && !o.blankAhead.isNull())
            keepBlank(o.blankAhead);
        o.blankAhead = QString();
    }
    void keepBlank(const QString& blank)
    {
        append(Document::createTextNode(blank));
        open_[depth_].keptBlank = true;
    }

    Node* append(Node::Ptr child) { return open_[depth_].children.emplace_back(std::move(child)).get(); }
    void close()
    {
        Open& o = open_[depth_];
        o.blankAhead = QString();
        if (o.keptBlank) {
            // An element that holds elements, or no text but blanks, has no
            // value the blanks belong to: they go as every other blank.
            o.keptBlank = false;
            const bool holdsElements = std::any_of(o.children.begin(), o.children.end(), [](const Node::Ptr& c) {
                return c->nodeType() == NodeType::Element;
            });
            const bool holdsText = std::any_of(o.children.begin(), o.children.end(), [](const Node::Ptr& c) {
                return c->nodeType() == NodeType::Text && !isBlankText(*c);
            });
            if (holdsElements || !holdsText)
                o.children.erase(std::remove_if(o.children.begin(), o.children.end(),
                                                [](const Node::Ptr& c) { return isBlankText(*c); }),
                                 o.children.end());
        }
        o.node->reserveChildren(o.children.size());
        for (Node::Ptr& c : o.children)
            o.node->appendChild(std::move(c));
        o.children.clear();
    }

    std::vector<Open> open_;
    std::size_t depth_ = 0; // open_.size() - 1; the lists beyond it are kept for reuse
    // Values repeat from record to record (a category, a date, a medium
    // number): a text equal to the last text of an element of the same name
    // shares that one's string. Names are one string each, so the name's
    // characters identify it.
    std::unordered_map<const QChar*, QString> lastText_;
};

} // namespace detail

namespace {

// External entities and DTDs are never fetched, from the network or from disk.
xmlParserInputPtr refusingLoader(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

ParseResult build(XmlStream& stream)
{
    ParseResult r;
    auto document = std::make_unique<Document>();
    detail::TreeBuilder builder(document.get());
    for (;;) {
        const XmlStream::Token token = stream.next();
        if (token == XmlStream::Token::End) {
            builder.finish();
            r.document = std::move(document);
            return r;
        }
        if (token == XmlStream::Token::Error) {
            r.reason = stream.reason();
            r.line = stream.errorLine();
            r.column = stream.errorColumn();
            return r;
        }
        builder.take(stream, token);
    }
}

// CP932 to UTF-8 for libxml2, as glibc decodes it (its tables, read from
// iconv once, in Cp932). Through iconv itself every piece of a few hundred
// bytes the parser takes cost a call and two conversions (to UCS-4, then to
// UTF-8): a sixth of a check's own work. As iconv does, a byte or pair
// glibc does not decode ends the conversion there (-2: libxml2 stops the
// document at it), and a first byte without its second waits for the next
// piece.
int Cp932ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!out || !outlen || !in || !inlen) {
        if (outlen)
            *outlen = 0;
        return -1;
    }
    const char16_t* const table = Cp932::toUnicodeTable();
    const unsigned char* p = in;
    const unsigned char* const end = in + *inlen;
    unsigned char* o = out;
    unsigned char* const outEnd = out + *outlen;
    int result = 0;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80 && table[b] == b) {
            if (o == outEnd)
                break;
            *o++ = b;
            ++p;
            continue;
        }
        const bool pair = Cp932::isLeadByte(b);
        if (pair && end - p < 2)
            break;
        const char16_t c = table[pair ? unsigned(b) << 8 | p[1] : b];
        if (c == 0xFFFD) {
            result = -2;
            break;
        }
        const int need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (outEnd - o < need)
            break;
        if (need == 1) {
            *o++ = static_cast<unsigned char>(c);
        } else if (need == 2) {
            *o++ = static_cast<unsigned char>(0xC0 | c >> 6);
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *o++ = static_cast<unsigned char>(0xE0 | c >> 12);
            *o++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        p += pair ? 2 : 1;
    }
    *inlen = int(p - in);
    *outlen = int(o - out);
    return result < 0 ? result : *outlen;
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
        // Found before iconv's under every name above; files are only read.
        xmlNewCharEncodingHandler("CP932", Cp932ToUtf8, nullptr);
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
    // Refused as every reader refuses it, before the tree parse expands anything.
    struct Bytes {
        const QByteArray& bytes;
        qsizetype at = 0;
    } source{bytes};
    const HeadRead head = ReadHead(
        [](void* context, char* buffer, int length) {
            auto* s = static_cast<Bytes*>(context);
            const qsizetype n = std::min<qsizetype>(length, s->bytes.size() - s->at);
            std::memcpy(buffer, s->bytes.constData() + s->at, std::size_t(n));
            s->at += n;
            return int(n);
        },
        &source);
    if (head.outcome == HeadRead::Outcome::EntityDeclared) {
        if (reason)
            *reason = EntityDeclarationRefusal();
        if (line)
            *line = head.line;
        if (column)
            *column = 0;
        return nullptr;
    }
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

namespace ob::xml {

RootChildReader::RootChildReader(const QString& path) : path_(path) {}

RootChildReader::~RootChildReader() = default;

bool RootChildReader::fail(const XmlStream& stream)
{
    failed_ = done_ = true;
    reason_ = stream.reason();
    line_ = stream.errorLine();
    column_ = stream.errorColumn();
    return false;
}

bool RootChildReader::open()
{
    stream_ = std::make_unique<XmlStream>(path_);
    for (;;) {
        switch (stream_->next()) {
        case XmlStream::Token::Element:
            root_ = Document::createElement(stream_->name());
            root_->setLine(stream_->line());
            for (int i = 0, n = stream_->attributeCount(); i < n; ++i)
                root_->setAttribute(stream_->attributeName(i), stream_->attributeValue(i));
            // An empty root has no end to meet: what follows it is read
            // as what follows any root.
            holder_ = std::make_unique<Document>();
            builder_ = std::make_unique<detail::TreeBuilder>(holder_.get());
            return true;
        case XmlStream::Token::Error: return fail(*stream_);
        case XmlStream::Token::End:
            failed_ = done_ = true;
            reason_ = QStringLiteral("the document has no root element");
            return false;
        default: break;
        }
    }
}

const Node* RootChildReader::next()
{
    current_.reset();
    while (!done_) {
        const XmlStream::Token token = stream_->next();
        if (token == XmlStream::Token::Error) {
            fail(*stream_);
            break;
        }
        if (token == XmlStream::Token::End) {
            done_ = true;
            break;
        }
        if (token == XmlStream::Token::EndElement && builder_->depth() == 0) {
            // Whatever follows the root must still be well formed.
            finish();
            break;
        }
        // Text, comments and instructions between the root's children are
        // no record's.
        if (builder_->depth() == 0 && token != XmlStream::Token::Element)
            continue;
        builder_->take(*stream_, token);
        if (builder_->depth() == 0) {
            builder_->finish();
            current_ = holder_->removeChild(holder_->firstChild());
            return current_.get();
        }
    }
    stream_.reset(); // the file is closed once read
    return nullptr;
}

bool RootChildReader::finish()
{
    current_.reset();
    while (!done_) {
        switch (stream_->skipElement()) {
        case XmlStream::Token::Error: return fail(*stream_);
        case XmlStream::Token::End: done_ = true; break;
        default: break;
        }
    }
    stream_.reset();
    return !failed_;
}

} // namespace ob::xml
