#pragma once
// One pass over a management file with libxml2's streaming reader: only the
// current node is held, so a file of any size is read in little memory, and
// a caller that has what it needs stops there without reading the rest. The
// same safe options as every read of ours: no network, no external entities,
// no DTD loading, shift_jis decoded as code page 932. A file whose document
// type declares an entity gives Error first (the head is read once before the
// stream starts). Whole documents are
// built from this pass (XmlReader), single values are read with it (XmlPeek).

#include <QByteArray>
#include <QString>

#include <memory>

#include "obcommon_export.h"

namespace ob::xml {

class OBCOMMON_EXPORT XmlStream {
public:
    enum class Token {
        Element,    // a start tag (or an empty element: isEmptyElement())
        EndElement, // the end of an element that was not empty
        Text,       // character data, CDATA merged in, entities replaced
        Comment,
        ProcessingInstruction,
        DocumentType,
        End,   // the document ended well formed
        Error, // not readable or not well formed: reason(), errorLine()
    };

    // A file read in pieces; a file that cannot be opened gives Error first.
    explicit XmlStream(const QString& path);
    // Bytes held by the caller for the stream's life.
    XmlStream(const QByteArray& bytes, const QString& urlForMessages);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next node in document order. After End or Error it stays there.
    Token next();
    // From an Element: passes over everything inside it, up to the next node
    // after its end.
    Token skipElement();

    // Element, processing-instruction and document-type name; one shared
    // string per name for the whole pass.
    const QString& name() const;
    // Text, comment and processing-instruction data.
    QString value() const;
    // Text of XML white space only (line breaks and indentation).
    bool isBlank() const;
    bool isEmptyElement() const;
    // Source line of the current element or comment (1-based).
    int line() const;
    // The current element's attributes in document order.
    int attributeCount() const;
    const QString& attributeName(int index) const;
    QString attributeValue(int index) const;
    // Document type identifiers; null when absent.
    QString publicId() const;
    QString systemId() const;

    // After Error: why and where, worded as libxml2's whole-document parser
    // words it (the file's own findings and messages name that reason).
    const QString& reason() const { return reason_; }
    int errorLine() const { return errorLine_; }
    int errorColumn() const { return errorColumn_; }

    struct Impl;

private:
    void start(const char* url);
    void fail();
    Token takeText();

    std::unique_ptr<Impl> d_;
    Token token_ = Token::Error;
    QString reason_;
    int errorLine_ = 0;
    int errorColumn_ = 0;
};

} // namespace ob::xml
