#include "XmlWriter.h"

#include "XmlPathComment.h"
#include "text/TextRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <QSaveFile>

namespace ob::xml {
namespace {

enum class Escape { None, Text, Attribute };

// The file is built straight in the caller's byte array, written through a
// pointer into room made ahead: no second copy of a large file, and a byte
// array serialised into again keeps its allocation.
class Buffer {
public:
    // A small target (an element name) grows by what it needs, a file by 64 KiB at least.
    explicit Buffer(QByteArray& target, std::size_t firstRoom = std::size_t(1) << 16)
        : bytes_(target), size_(std::size_t(target.size())), firstRoom_(firstRoom)
    {
    }
    ~Buffer() { bytes_.resize(qsizetype(size_)); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Room for n more bytes; write them at the pointer and then commit.
    char* tail(std::size_t n)
    {
        if (size_ + n > capacity_)
            grow(size_ + n);
        return data_ + size_;
    }
    void commit(const char* end) { size_ = std::size_t(end - data_); }
    void append(const char* s, std::size_t n)
    {
        std::memcpy(tail(n), s, n);
        size_ += n;
    }
    void push_back(char c) { *tail(1) = c, ++size_; }

private:
    void grow(std::size_t need)
    {
        std::size_t cap = std::max<std::size_t>({capacity_ * 2, std::size_t(bytes_.capacity()), firstRoom_, std::size_t(16)});
        while (cap < need)
            cap *= 2;
        // The bytes past size_ are room only; their content does not matter.
        bytes_.resize(qsizetype(cap));
        data_ = bytes_.data();
        capacity_ = cap;
    }

    QByteArray& bytes_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t firstRoom_;
};

// CP932 bytes of text, escaped for its place; characters without a code
// become 〓, C0 controls other than TAB, CR and LF are dropped, and so is DEL
// unless the caller keeps it.
void encode(Buffer& out, const QString& text, Escape escape, DeleteCharacter del = DeleteCharacter::Drop)
{
    const quint16* codes = TextRules::cp932Codes();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // At most six bytes ("&quot;") per UTF-16 unit.
    char* p = out.tail(std::size_t(n) * 6);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                continue;
            if (c == 0x7F && del == DeleteCharacter::Drop)
                continue;
            // Every line break inside a text is CR LF, as are the file's own
            // lines: a value stored with bare LF (or CR) would mix them.
            if (escape == Escape::Text && (c == 0x0A || c == 0x0D)) {
                if (c == 0x0D && i + 1 < n && s[i + 1] == 0x0A)
                    ++i;
                *p++ = '\r';
                *p++ = '\n';
                continue;
            }
            if (escape != Escape::None) {
                if (c == '&') {
                    std::memcpy(p, "&amp;", 5);
                    p += 5;
                    continue;
                }
                if (c == '<') {
                    std::memcpy(p, "&lt;", 4);
                    p += 4;
                    continue;
                }
                if (c == '>' && escape == Escape::Text) {
                    std::memcpy(p, "&gt;", 4);
                    p += 4;
                    continue;
                }
                if (c == '"' && escape == Escape::Attribute) {
                    std::memcpy(p, "&quot;", 6);
                    p += 6;
                    continue;
                }
            }
            *p++ = char(c);
            continue;
        }
        quint16 code = 0;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i; // nothing outside the BMP has a CP932 code
        else
            code = codes[c];
        if (code == 0)
            code = 0x81AC; // 〓
        if (code > 0xFF)
            *p++ = char(code >> 8);
        *p++ = char(code & 0xFF);
    }
    out.commit(p);
}

class Writer {
public:
    Writer(Buffer& out, DeleteCharacter del) : out_(out), del_(del) {}

    void write(const Node& node)
    {
        ++depth_;
        switch (node.nodeType()) {
        case NodeType::Element:
            element(node);
            break;
        case NodeType::Text:
            if (textOnOwnLine_) {
                indent();
                encode(out_, node.nodeValue(), Escape::Text, del_);
                out_.append("\r\n", 2);
            } else {
                encode(out_, node.nodeValue(), Escape::Text, del_);
            }
            break;
        case NodeType::ProcessingInstruction:
            indent();
            out_.append("<?", 2);
            encode(out_, node.nodeName(), Escape::None);
            out_.append(" ?>\r\n", 5);
            break;
        case NodeType::Comment:
            indent();
            out_.append("<!--", 4);
            encode(out_, EncodePathComment(node.nodeValue()), Escape::None);
            out_.append("-->\r\n", 5);
            break;
        case NodeType::Document:
            for (const auto& c : node.childNodes())
                write(*c);
            break;
        case NodeType::DocumentType:
            indent();
            out_.append("<!DOCTYPE ", 10);
            encode(out_, node.nodeName(), Escape::None);
            out_.append(">\r\n", 3);
            break;
        default:
            break; // character data, entities, notations
        }
        --depth_;
    }

private:
    void indent()
    {
        static constexpr char kBlanks[] = "                                ";
        for (int n = depth_ - 2; n > 0; n -= int(sizeof kBlanks - 1))
            out_.append(kBlanks, std::size_t(std::min<int>(n, int(sizeof kBlanks - 1))));
    }

    // The CP932 bytes of an element name. A file repeats a few dozen names
    // tens of thousands of times, nearly all of them the same literal text:
    // a name is known by the address of its characters, and the cache keeps
    // a copy of each so that no other text can take that address meanwhile.
    const QByteArray& nameBytes(const QString& name)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(name.constData());
        NameBytes& cached = names_[(address >> 4) % names_.size()];
        if (cached.name.constData() != name.constData() || cached.name.size() != name.size()) {
            cached.name = name;
            cached.bytes.clear();
            Buffer bytes(cached.bytes, std::size_t(name.size()) * 6);
            encode(bytes, name, Escape::None);
        }
        return cached.bytes;
    }

    void appendName(const QString& name)
    {
        const QByteArray& bytes = nameBytes(name);
        out_.append(bytes.constData(), std::size_t(bytes.size()));
    }

    void element(const Node& node)
    {
        indent();
        out_.push_back('<');
        appendName(node.nodeName());
        for (const auto& [name, value] : node.attributes()) {
            out_.push_back(' ');
            encode(out_, name, Escape::None);
            out_.append("=\"", 2);
            encode(out_, value, Escape::Attribute, del_);
            out_.push_back('"');
        }
        const auto& children = node.childNodes();
        if (children.empty()) {
            out_.append("/>\r\n", 4);
            return;
        }
        out_.push_back('>');
        const bool firstIsText = children.front()->nodeType() == NodeType::Text;
        if (firstIsText)
            textOnOwnLine_ = children.size() > 1;
        if (!firstIsText || children.size() > 1)
            out_.append("\r\n", 2);
        for (const auto& c : children)
            write(*c);
        textOnOwnLine_ = false;
        if (!(children.size() == 1 && firstIsText))
            indent();
        out_.append("</", 2);
        appendName(node.nodeName());
        out_.append(">\r\n", 3);
    }

    struct NameBytes {
        QString name;
        QByteArray bytes;
    };
    std::array<NameBytes, 64> names_;
    Buffer& out_;
    DeleteCharacter del_;
    int depth_ = 0;
    bool textOnOwnLine_ = false;
};

} // namespace

void WriteNode(const Node& node, QByteArray& out)
{
    Buffer buffer(out);
    Writer(buffer, DeleteCharacter::Drop).write(node);
}

void SerializeDocument(const Node& document, const QStringList& headerLines, QByteArray& out, DeleteCharacter del)
{
    out.resize(0);   // keeps the allocation
    Buffer buffer(out);
    for (const QString& line : headerLines) {
        encode(buffer, line, Escape::None);
        buffer.append("\r\n", 2);
    }
    Writer(buffer, del).write(document);
}

QByteArray SerializeDocument(const Node& document, const QStringList& headerLines, DeleteCharacter del)
{
    QByteArray out;
    SerializeDocument(document, headerLines, out, del);
    return out;
}

bool SaveDocument(const Node* document, const QString& path, const QStringList& headerLines, QString* error,
                  DeleteCharacter del)
{
    if (!document) {
        if (error)
            *error = QStringLiteral("no document");
        return false;
    }
    const QByteArray bytes = SerializeDocument(*document, headerLines, del);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

} // namespace ob::xml
