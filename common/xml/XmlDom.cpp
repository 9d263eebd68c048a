#include "XmlDom.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace ob::xml {
namespace {

bool isXmlSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

} // namespace

namespace {

// Nodes are carved from chunks aligned to their size, so the chunk of a node
// is found from its address. A chunk counts its live nodes, plus one while a
// thread still carves from it, and goes back to the heap with the last of
// them: any thread may free a node, whichever thread carved it.
constexpr std::size_t kChunkBytes = std::size_t(64) * 1024;
// Only nodes and child lists are carved here: their alignment, not the
// largest there is (a 300 MB photo file has millions of nodes; rounding each
// up to 16 bytes costs tens of megabytes).
constexpr std::size_t kNodeAlign = std::max({alignof(Document), alignof(Node), alignof(Node::Ptr)});
static_assert(kNodeAlign <= alignof(std::max_align_t));

struct alignas(kNodeAlign) Chunk {
    std::atomic<std::size_t> live{1};
    char* next = nullptr;
    char* end = nullptr;
};

// Empty chunks wait here for the next document instead of going back to the
// heap at once: a large file is built again and again (each media layout,
// each run), and taking chunks of this size from the heap each time costs
// more than building the nodes. What is kept is bounded.
class SpareChunks {
public:
    void* take() noexcept
    {
        std::lock_guard lock(mutex_);
        if (spare_.empty())
            return nullptr;
        void* memory = spare_.back();
        spare_.pop_back();
        return memory;
    }
    void give(void* memory) noexcept
    {
        {
            std::lock_guard lock(mutex_);
            if (spare_.size() < kKept) {
                spare_.push_back(memory); // room reserved below: cannot throw
                return;
            }
        }
        std::free(memory);
    }
    SpareChunks() { spare_.reserve(kKept); }

private:
    static constexpr std::size_t kKept = 256; // 16 MiB
    std::mutex mutex_;
    std::vector<void*> spare_;
};

// Never destroyed: a node may be freed while the program's statics go.
SpareChunks& spareChunks()
{
    static SpareChunks* spare = new SpareChunks;
    return *spare;
}

void release(Chunk* chunk) noexcept
{
    if (chunk && chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        spareChunks().give(chunk);
    }
}

// The chunk this thread carves from; its hold ends with the thread.
struct Carver {
    Chunk* chunk = nullptr;
    ~Carver() { release(chunk); }
};

thread_local Carver carver;

} // namespace

namespace detail {

void* AllocateNodeMemory(std::size_t bytes)
{
    // A block of a quarter chunk or more (the child list of a root holding
    // thousands of photos) would waste the chunk: the heap serves it.
    if (bytes >= kChunkBytes / 4) {
        if (void* memory = std::malloc(bytes))
            return memory;
        throw std::bad_alloc();
    }
    bytes = (bytes + kNodeAlign - 1) / kNodeAlign * kNodeAlign;
    Chunk* chunk = carver.chunk;
    if (!chunk || std::size_t(chunk->end - chunk->next) < bytes) {
        void* memory = spareChunks().take();
        if (!memory)
            memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
        if (!memory)
            throw std::bad_alloc();
        Chunk* fresh = new (memory) Chunk;
        fresh->next = static_cast<char*>(memory) + sizeof(Chunk);
        fresh->end = static_cast<char*>(memory) + kChunkBytes;
        release(chunk);
        carver.chunk = chunk = fresh;
    }
    void* block = chunk->next;
    chunk->next += bytes;
    chunk->live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void FreeNodeMemory(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    if (bytes >= kChunkBytes / 4)
        std::free(memory);
    else
        release(reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kChunkBytes - 1)));
}

} // namespace detail

void* Node::operator new(std::size_t size)
{
    static_assert(sizeof(Document) < kChunkBytes / 4);
    return detail::AllocateNodeMemory(size);
}

void Node::operator delete(void* node, std::size_t size) noexcept
{
    detail::FreeNodeMemory(node, size);
}

Node::Node(NodeType type, QString name, QString value) : type_(type)
{
    if (holdsValue()) {
        text_ = std::move(value);
    } else {
        text_ = std::move(name);
        if (!value.isNull())
            extra().value = std::move(value);
    }
}

const QString& Node::valueNodeName() const
{
    static const QString text = QStringLiteral("#text");
    static const QString cdata = QStringLiteral("#cdata-section");
    static const QString comment = QStringLiteral("#comment");
    return type_ == NodeType::Text ? text : type_ == NodeType::CData ? cdata : comment;
}

const QString& Node::otherValue() const
{
    static const QString none;
    return extra_ ? extra_->value : none;
}

void Node::setNodeValue(const QString& value)
{
    if (holdsValue())
        text_ = value;
    else
        extra().value = value;
}

Node::~Node() = default;

void Node::appendTextTo(QString& out) const
{
    if (type_ == NodeType::Text || type_ == NodeType::CData) {
        out += text_;
        return;
    }
    if (type_ == NodeType::Element || type_ == NodeType::Document)
        for (const auto& c : children_)
            c->appendTextTo(out);
}

QString Node::text() const
{
    // The usual value element: one text child with nothing to trim is
    // answered with that text itself, without building a new one.
    if (children_.size() == 1) {
        const Node& only = *children_.front();
        if (only.type_ == NodeType::Text || only.type_ == NodeType::CData) {
            const QString& v = only.text_;
            if (v.isEmpty() || (!isXmlSpace(v.front()) && !isXmlSpace(v.back())))
                return v;
        }
    }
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

QString Node::ownText() const
{
    // Nearly every value element holds one text and nothing else.
    if (children_.size() == 1) {
        const Node& only = *children_.front();
        return only.type_ == NodeType::Text || only.type_ == NodeType::CData ? only.text_ : QString();
    }
    QString all;
    for (const auto& c : children_)
        if (c->type_ == NodeType::Text || c->type_ == NodeType::CData)
            all += c->text_;
    return all;
}

const Node* Node::firstMarkupChild() const
{
    for (const auto& c : children_)
        if (c->type_ == NodeType::Comment || c->type_ == NodeType::ProcessingInstruction)
            return c.get();
    return nullptr;
}

void Node::reserveChildren(std::size_t count)
{
    children_.reserve(count);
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
        if (c->type_ == NodeType::Element && (name.isEmpty() || c->text_ == name))
            out.push_back(c.get());
    return out;
}

Node* Node::firstChildElement(const QString& name) const
{
    for (const auto& c : children_)
        if (c->type_ == NodeType::Element && (name.isEmpty() || c->text_ == name))
            return c.get();
    return nullptr;
}

namespace {

// Below this many attributes a scan is cheaper than an index.
constexpr std::size_t kIndexedAttributes = 16;

} // namespace

Node::Extra& Node::extra()
{
    if (!extra_)
        extra_ = std::make_unique<Extra>();
    return *extra_;
}

const std::vector<Node::Attribute>& Node::attributes() const
{
    static const std::vector<Attribute> none;
    return extra_ ? extra_->attributes : none;
}

const QString& Node::publicId() const
{
    static const QString none;
    return extra_ ? extra_->publicId : none;
}

const QString& Node::systemId() const
{
    static const QString none;
    return extra_ ? extra_->systemId : none;
}

void Node::setIds(const QString& publicId, const QString& systemId)
{
    Extra& e = extra();
    e.publicId = publicId;
    e.systemId = systemId;
}

const Node::Attribute* Node::findAttribute(const QString& name) const
{
    if (!extra_)
        return nullptr;
    if (extra_->attributeIndex) {
        const auto it = extra_->attributeIndex->constFind(name);
        return it == extra_->attributeIndex->constEnd() ? nullptr : &extra_->attributes[*it];
    }
    for (const auto& a : extra_->attributes)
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
    Extra& e = extra();
    e.attributes.emplace_back(name, value);
    if (e.attributeIndex) {
        e.attributeIndex->insert(name, e.attributes.size() - 1);
    } else if (e.attributes.size() >= kIndexedAttributes) {
        e.attributeIndex = std::make_unique<QHash<QString, std::size_t>>();
        e.attributeIndex->reserve(qsizetype(e.attributes.size() * 2));
        for (std::size_t i = 0; i < e.attributes.size(); ++i)
            e.attributeIndex->insert(e.attributes[i].first, i);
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
