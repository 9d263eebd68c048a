#pragma once
// Reading management files with libxml2: no network, no external entities, no
// DTD loading, and a file whose document type declares any entity is refused
// before anything is expanded; shift_jis is decoded as code page 932. White-space-only text is
// not kept, so the first child of an element is never a line break.

#include <QByteArray>
#include <QString>

#include <memory>

#include "XmlDom.h"
#include "obcommon_export.h"

namespace ob::xml {

struct OBCOMMON_EXPORT ParseResult {
    std::unique_ptr<Document> document; // null when the file did not load or parse
    QString reason;                     // why, when it did not
    int line = 0;
    int column = 0;

    bool ok() const { return document != nullptr; }
};

// Registers once per process the aliases that make libxml2 decode shift_jis,
// SJIS, MS_Kanji, x-sjis and Windows-31J through CP932, and refuses every
// external entity. Every reader and validator calls it; calling it again does
// nothing.
OBCOMMON_EXPORT void RegisterXmlEncodings();

OBCOMMON_EXPORT ParseResult LoadXmlFile(const QString& path);
OBCOMMON_EXPORT ParseResult LoadXmlBytes(const QByteArray& bytes, const QString& urlForMessages = {});

class XmlStream;
namespace detail {
class TreeBuilder;
}

// A file whose root holds many large records (a photo file of a whole
// project), read once, one child of its root at a time: only the child at
// hand is built, the rest of the file is still unread or already gone. Nodes
// are built as LoadXmlFile builds them. Whether the file is well formed is
// known only once the read has reached its end: a caller holds what it made
// of the children until then, and drops it when failed(). The file is closed
// as soon as the read has reached its end or broken (a disc may be asked for
// afterwards, and must not be held).
class OBCOMMON_EXPORT RootChildReader {
public:
    explicit RootChildReader(const QString& path);
    ~RootChildReader();
    RootChildReader(const RootChildReader&) = delete;
    RootChildReader& operator=(const RootChildReader&) = delete;

    // Reads up to the root's start tag. False when the file cannot be read
    // or breaks before it (reason() and line() as LoadXmlFile gives them).
    bool open();
    // The root element: its name and attributes, no children.
    const Node& root() const { return *root_; }

    // The next child element of the root, whole, held until the next call;
    // null after the root's last child, once the rest of the file has been
    // read too, or when the file turned out broken (failed()).
    const Node* next();
    // Reads the rest of the file without building anything; false when it
    // breaks (failed()).
    bool finish();

    bool failed() const { return failed_; }
    const QString& reason() const { return reason_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    bool fail(const XmlStream& stream);

    QString path_;
    std::unique_ptr<XmlStream> stream_;
    std::unique_ptr<Node> root_;
    // Takes each child as it is built; it holds nothing between children.
    std::unique_ptr<Document> holder_;
    std::unique_ptr<detail::TreeBuilder> builder_;
    Node::Ptr current_;
    bool done_ = false;
    bool failed_ = false;
    QString reason_;
    int line_ = 0;
    int column_ = 0;
};

} // namespace ob::xml
