#pragma once
// The document model of the management files: small, owned top-down, and
// holding exactly what the writers build and the checkers read (node type,
// name, value, attributes, children, the document type's identifiers).

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "obcommon_export.h"

namespace ob::xml {

// Values as the DOM numbers its node types.
enum class NodeType {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    EntityReference = 5,
    Entity = 6,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 10,
};

class Document;

namespace detail {

// The memory of nodes and of their child lists: carved from chunks that go
// back to the heap whole (see Node::operator new); large blocks come from
// the heap itself.
OBCOMMON_EXPORT void* AllocateNodeMemory(std::size_t bytes);
OBCOMMON_EXPORT void FreeNodeMemory(void* memory, std::size_t bytes) noexcept;

template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateNodeMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeNodeMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace detail

class OBCOMMON_EXPORT Node {
public:
    using Ptr = std::unique_ptr<Node>;
    using ChildList = std::vector<Ptr, detail::NodeAllocator<Ptr>>;
    using Attribute = std::pair<QString, QString>;

    Node(NodeType type, QString name, QString value = {});
    virtual ~Node();
    // Nodes and their child lists come from chunks carved one after another
    // and handed back whole once their last block is gone: a management file
    // of several hundred thousand nodes is built and freed without a heap
    // call per node.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size) noexcept;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType nodeType() const { return type_; }
    // Element and processing-instruction name, document-type name;
    // "#text", "#comment", "#document" for the others.
    const QString& nodeName() const { return holdsValue() ? valueNodeName() : text_; }
    // Text of a text or comment node, data of a processing instruction.
    const QString& nodeValue() const { return holdsValue() ? text_ : otherValue(); }
    void setNodeValue(const QString& value);

    // Text content (every text below, comments left out) without leading and
    // trailing white space.
    QString text() const;
    // The element's own text as the file holds it: its text and CDATA
    // children joined, a comment or processing instruction between them
    // passed over, nothing trimmed. The text of child elements is not part
    // of it.
    QString ownText() const;
    // The first comment or processing instruction among the children;
    // nullptr when there is none.
    const Node* firstMarkupChild() const;
    // Replaces the children by one text node.
    void setText(const QString& text);

    Node* parentNode() const { return parent_; }
    const ChildList& childNodes() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Node* child(int index) const;
    Node* firstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Node* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    // Appends and returns the child; nullptr for nullptr.
    Node* appendChild(Ptr child);
    // Room for count children in all: a reader that knows how many are
    // coming keeps the list at its size.
    void reserveChildren(std::size_t count);
    Ptr removeChild(Node* child);

    // Child elements in order, optionally only those of one name.
    std::vector<Node*> childElements(const QString& name = {}) const;
    Node* firstChildElement(const QString& name = {}) const;

    const std::vector<Attribute>& attributes() const;
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    // Constant time on average: an element of many attributes (a hostile
    // file) keeps an index of their names.
    void setAttribute(const QString& name, const QString& value);

    // Line in the source file (1-based); 0 for built nodes.
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }

    // Document type: PUBLIC and SYSTEM identifiers (null when absent).
    const QString& publicId() const;
    const QString& systemId() const;
    void setIds(const QString& publicId, const QString& systemId);

private:
    void appendTextTo(QString& out) const;
    const Attribute* findAttribute(const QString& name) const;
    // Text, CDATA and comment nodes keep their value in text_ and have a fixed
    // name; the others keep their name there.
    bool holdsValue() const
    {
        return type_ == NodeType::Text || type_ == NodeType::CData || type_ == NodeType::Comment;
    }
    const QString& valueNodeName() const;
    const QString& otherValue() const;

    // What few nodes have lives apart, so that the many elements and texts
    // of a large management file stay small.
    struct Extra {
        std::vector<Attribute> attributes;
        // Position of each attribute by name, once there are many of them.
        std::unique_ptr<QHash<QString, std::size_t>> attributeIndex;
        QString publicId;
        QString systemId;
        QString value; // a processing instruction's data
    };
    Extra& extra();

    NodeType type_;
    int line_ = 0;
    // One string per node: a large management file has millions of them.
    QString text_;
    Node* parent_ = nullptr;
    ChildList children_;
    std::unique_ptr<Extra> extra_;
};

class OBCOMMON_EXPORT Document : public Node {
public:
    Document();

    static Ptr createElement(const QString& name);
    static Ptr createTextNode(const QString& text);
    static Ptr createComment(const QString& text);
    static Ptr createProcessingInstruction(const QString& target, const QString& data);
    static Ptr createDocumentType(const QString& name, const QString& publicId, const QString& systemId);

    // The root element; nullptr when there is none.
    Node* documentElement() const;
    // The first document-type node; nullptr when there is none.
    Node* doctype() const;
};

} // namespace ob::xml
