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

class OBCOMMON_EXPORT Node {
public:
    using Ptr = std::unique_ptr<Node>;
    using Attribute = std::pair<QString, QString>;

    Node(NodeType type, QString name, QString value = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType nodeType() const { return type_; }
    // Element and processing-instruction name, document-type name;
    // "#text", "#comment", "#document" for the others.
    const QString& nodeName() const { return name_; }
    // Text of a text or comment node, data of a processing instruction.
    const QString& nodeValue() const { return value_; }
    void setNodeValue(const QString& value) { value_ = value; }

    // Text content (every text below, comments left out) without leading and
    // trailing white space.
    QString text() const;
    // Replaces the children by one text node.
    void setText(const QString& text);

    Node* parentNode() const { return parent_; }
    const std::vector<Ptr>& childNodes() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Node* child(int index) const;
    Node* firstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Node* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    // Appends and returns the child; nullptr for nullptr.
    Node* appendChild(Ptr child);
    Ptr removeChild(Node* child);

    // Child elements in order, optionally only those of one name.
    std::vector<Node*> childElements(const QString& name = {}) const;
    Node* firstChildElement(const QString& name = {}) const;

    const std::vector<Attribute>& attributes() const { return attributes_; }
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    // Constant time on average: an element of many attributes (a hostile
    // file) keeps an index of their names.
    void setAttribute(const QString& name, const QString& value);

    // Line in the source file (1-based); 0 for built nodes.
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }

    // Document type: PUBLIC and SYSTEM identifiers (null when absent).
    const QString& publicId() const { return publicId_; }
    const QString& systemId() const { return systemId_; }
    void setIds(const QString& publicId, const QString& systemId)
    {
        publicId_ = publicId;
        systemId_ = systemId;
    }

private:
    void appendTextTo(QString& out) const;

    NodeType type_;
    QString name_;
    QString value_;
    Node* parent_ = nullptr;
    std::vector<Ptr> children_;
    std::vector<Attribute> attributes_;
    // Position of each attribute by name, once there are many of them.
    std::unique_ptr<QHash<QString, std::size_t>> attributeIndex_;
    const Attribute* findAttribute(const QString& name) const;
    QString publicId_;
    QString systemId_;
    int line_ = 0;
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
