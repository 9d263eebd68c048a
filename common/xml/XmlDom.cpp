#include "XmlDom.h"

#include <algorithm>

namespace ob::xml {
namespace {

bool isXmlSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

} // namespace

Node::Node(NodeType type, QString name, QString value)
    : type_(type), name_(std::move(name)), value_(std::move(value))
{
}

Node::~Node() = default;

void Node::appendTextTo(QString& out) const
{
    if (type_ == NodeType::Text || type_ == NodeType::CData) {
        out += value_;
        return;
    }
    if (type_ == NodeType::Element || type_ == NodeType::Document)
        for (const auto& c : children_)
            c->appendTextTo(out);
}

QString Node::text() const
{
    QString all;
    appendTextTo(all);
    // Only XML white space is trimmed: a leading full-width blank is part of a value.
    qsizetype b = 0, e = all.size();
    while (b < e && isXmlSpace(all.at(b)))
        ++b;
    while (e > b && isXmlSpace(all.at(e - 1)))
        --e;
    return (b == 0 && e == all.size()) ? all : all.mid(b, e - b);
}

void Node::setText(const QString& text)
{
    children_.clear();
    appendChild(Document::createTextNode(text));
}

Node* Node::child(int index) const
{
    return index >= 0 && index < int(children_.size()) ? children_[std::size_t(index)].get() : nullptr;
}

Node* Node::appendChild(Ptr child)
{
    if (!child)
        return nullptr;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

Node::Ptr Node::removeChild(Node* child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Ptr& p) { return p.get() == child; });
    if (it == children_.end())
        return nullptr;
    Ptr out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

std::vector<Node*> Node::childElements(const QString& name) const
{
    std::vector<Node*> out;
    for (const auto& c : children_)
        if (c->type_ == NodeType::Element && (name.isEmpty() || c->name_ == name))
            out.push_back(c.get());
    return out;
}

Node* Node::firstChildElement(const QString& name) const
{
    for (const auto& c : children_)
        if (c->type_ == NodeType::Element && (name.isEmpty() || c->name_ == name))
            return c.get();
    return nullptr;
}

namespace {

// Below this many attributes a scan is cheaper than an index.
constexpr std::size_t kIndexedAttributes = 16;

} // namespace

const Node::Attribute* Node::findAttribute(const QString& name) const
{
    if (attributeIndex_) {
        const auto it = attributeIndex_->constFind(name);
        return it == attributeIndex_->constEnd() ? nullptr : &attributes_[*it];
    }
    for (const auto& a : attributes_)
        if (a.first == name)
            return &a;
    return nullptr;
}

bool Node::hasAttribute(const QString& name) const
{
    return findAttribute(name) != nullptr;
}

QString Node::attribute(const QString& name) const
{
    const Attribute* a = findAttribute(name);
    return a ? a->second : QString();
}

void Node::setAttribute(const QString& name, const QString& value)
{
    if (const Attribute* a = findAttribute(name)) {
        const_cast<Attribute*>(a)->second = value;
        return;
    }
    attributes_.emplace_back(name, value);
    if (attributeIndex_) {
        attributeIndex_->insert(name, attributes_.size() - 1);
    } else if (attributes_.size() >= kIndexedAttributes) {
        attributeIndex_ = std::make_unique<QHash<QString, std::size_t>>();
        attributeIndex_->reserve(qsizetype(attributes_.size() * 2));
        for (std::size_t i = 0; i < attributes_.size(); ++i)
            attributeIndex_->insert(attributes_[i].first, i);
    }
}

Document::Document() : Node(NodeType::Document, QStringLiteral("#document")) {}

Node::Ptr Document::createElement(const QString& name)
{
    return std::make_unique<Node>(NodeType::Element, name);
}

Node::Ptr Document::createTextNode(const QString& text)
{
    return std::make_unique<Node>(NodeType::Text, QStringLiteral("#text"), text);
}

Node::Ptr Document::createComment(const QString& text)
{
    return std::make_unique<Node>(NodeType::Comment, QStringLiteral("#comment"), text);
}

Node::Ptr Document::createProcessingInstruction(const QString& target, const QString& data)
{
    return std::make_unique<Node>(NodeType::ProcessingInstruction, target, data);
}

Node::Ptr Document::createDocumentType(const QString& name, const QString& publicId, const QString& systemId)
{
    auto n = std::make_unique<Node>(NodeType::DocumentType, name);
    n->setIds(publicId, systemId);
    return n;
}

Node* Document::documentElement() const
{
    return firstChildElement();
}

Node* Document::doctype() const
{
    for (const auto& c : childNodes())
        if (c->nodeType() == NodeType::DocumentType)
            return c.get();
    return nullptr;
}

} // namespace ob::xml
