#include "XmlPeek.h"

#include "XmlHead.h"
#include "XmlStream.h"

#include "basRegularFile.h"

#include <QFile>

#include <map>
#include <vector>

namespace ob::xml {

namespace {

// The wanted paths as a tree of names; a leaf is kept whole. A name is
// settled once its first occurrence has ended, or its parent's has: a later
// one is not what a look-up of the first would find.
struct Wanted {
    std::map<QString, Wanted> children;
    bool settled = false;

    bool leaf() const { return children.empty(); }
    int leaves() const
    {
        if (leaf())
            return 1;
        int n = 0;
        for (const auto& [name, child] : children)
            n += child.leaves();
        return n;
    }
    // Marks this and everything below it settled; the number of leaves that
    // were not yet.
    int settle()
    {
        if (settled)
            return 0;
        settled = true;
        if (leaf())
            return 1;
        int n = 0;
        for (auto& [name, child] : children)
            n += child.settle();
        return n;
    }
};

struct Open {
    Node* node;
    Wanted* within;   // the names wanted below; null inside a leaf, where all is kept
    Wanted* settles;  // settled when this element ends
};

void copyElement(const XmlStream& stream, Node& e)
{
    e.setLine(stream.line());
    for (int i = 0, n = stream.attributeCount(); i < n; ++i)
        e.setAttribute(stream.attributeName(i), stream.attributeValue(i));
}

} // namespace

QString ReadRootAttribute(const QString& path, const QString& name)
{
    // The head alone: the streaming reader parses ahead, and a fault soon
    // after the root's start tag would end its read before the root is given.
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    const HeadRead head = ReadHead(
        [](void* context, char* buffer, int length) {
            const qint64 got = static_cast<QFile*>(context)->read(buffer, length);
            return got < 0 ? -1 : int(got);
        },
        &file);
    if (head.outcome != HeadRead::Outcome::Root)
        return {};
    for (const auto& [attribute, value] : head.rootAttributes)
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

ParseResult LoadXmlElements(const QString& path, const QStringList& paths, bool* rootHasElements)
{
    Wanted wanted;
    for (const QString& p : paths) {
        Wanted* w = &wanted;
        for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            w = &w->children[part];
    }
    int unsettled = wanted.leaf() ? 0 : wanted.leaves();
    if (rootHasElements)
        *rootHasElements = false;
    bool rootEnded = false;

    ParseResult r;
    auto document = std::make_unique<Document>();
    std::vector<Open> open;
    XmlStream stream(path);
    XmlStream::Token token = stream.next();
    for (;;) {
        switch (token) {
        case XmlStream::Token::Element: {
            if (open.empty()) {
                if (document->documentElement()) { // a second root: the stream finds it not well formed
                    token = stream.skipElement();
                    continue;
                }
                Node* root = document->appendChild(Document::createElement(stream.name()));
                copyElement(stream, *root);
                if (stream.isEmptyElement()) {
                    unsettled -= wanted.settle();
                    rootEnded = true;
                } else {
                    open.push_back({root, &wanted, &wanted});
                }
                break;
            }
            if (open.size() == 1 && rootHasElements)
                *rootHasElements = true;
            const Open& parent = open.back();
            Wanted* w = nullptr;
            if (parent.within) {
                const auto it = parent.within->children.find(stream.name());
                if (it == parent.within->children.end() || it->second.settled) {
                    token = stream.skipElement();
                    continue;
                }
                w = &it->second;
            }
            Node* e = parent.node->appendChild(Document::createElement(stream.name()));
            copyElement(stream, *e);
            if (stream.isEmptyElement()) {
                if (w)
                    unsettled -= w->settle();
            } else {
                open.push_back({e, w && !w->leaf() ? w : nullptr, w});
            }
            break;
        }
        case XmlStream::Token::EndElement:
            if (!open.empty()) {
                if (Wanted* w = open.back().settles)
                    unsettled -= w->settle();
                open.pop_back();
                rootEnded = open.empty();
            }
            break;
        case XmlStream::Token::Text:
            if (!open.empty() && !open.back().within && !stream.isBlank())
                open.back().node->appendChild(Document::createTextNode(stream.value()));
            break;
        case XmlStream::Token::Comment:
            if (!open.empty() && !open.back().within) {
                Node* c = open.back().node->appendChild(Document::createComment(stream.value()));
                c->setLine(stream.line());
            }
            break;
        case XmlStream::Token::ProcessingInstruction:
            if (!open.empty() && !open.back().within)
                open.back().node->appendChild(Document::createProcessingInstruction(stream.name(), stream.value()));
            break;
        case XmlStream::Token::DocumentType:
            document->appendChild(Document::createDocumentType(stream.name(), stream.publicId(), stream.systemId()));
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
        const bool known = !rootHasElements || *rootHasElements || rootEnded;
        if (document->documentElement() && unsettled == 0 && known) {
            r.document = std::move(document);
            return r;
        }
        token = stream.next();
    }
}

} // namespace ob::xml
