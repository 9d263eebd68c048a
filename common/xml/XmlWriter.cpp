#include "XmlWriter.h"

#include "Cp932.h"
#include "XmlPathComment.h"

#include <QSaveFile>

namespace ob::xml {
namespace {

enum class Escape { None, Text, Attribute };

void appendCode(QByteArray& out, quint16 code)
{
    if (code > 0xFF)
        out.append(char(code >> 8));
    out.append(char(code & 0xFF));
}

// CP932 bytes of text, escaped for its place; characters without a code
// become 〓 and C0 controls other than TAB, CR and LF are dropped.
void encode(QByteArray& out, const QString& text, Escape escape)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                continue;
            if (escape != Escape::None) {
                if (c == '&') {
                    out.append("&amp;", 5);
                    continue;
                }
                if (c == '<') {
                    out.append("&lt;", 4);
                    continue;
                }
                if (c == '>' && escape == Escape::Text) {
                    out.append("&gt;", 4);
                    continue;
                }
                if (c == '"' && escape == Escape::Attribute) {
                    out.append("&quot;", 6);
                    continue;
                }
            }
            out.append(char(c));
            continue;
        }
        quint16 code = 0;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i; // nothing outside the BMP has a CP932 code
        else
            code = Cp932::code(c);
        appendCode(out, code ? code : 0x81AC);
    }
}

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}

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
                encode(out_, node.nodeValue(), Escape::Text);
                out_.append("\r\n", 2);
            } else {
                encode(out_, node.nodeValue(), Escape::Text);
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
        for (int i = 2; i < depth_; ++i)
            out_.append(' ');
    }

    void element(const Node& node)
    {
        indent();
        out_.append('<');
        encode(out_, node.nodeName(), Escape::None);
        for (const auto& [name, value] : node.attributes()) {
            out_.append(' ');
            encode(out_, name, Escape::None);
            out_.append("=\"", 2);
            encode(out_, value, Escape::Attribute);
            out_.append('"');
        }
        const auto& children = node.childNodes();
        if (children.empty()) {
            out_.append("/>\r\n", 4);
            return;
        }
        out_.append('>');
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
        encode(out_, node.nodeName(), Escape::None);
        out_.append(">\r\n", 3);
    }

    QByteArray& out_;
    int depth_ = 0;
    bool textOnOwnLine_ = false;
};

} // namespace

void WriteNode(const Node& node, QByteArray& out)
{
    Writer(out).write(node);
}

QByteArray SerializeDocument(const Node& document, const QStringList& headerLines)
{
    QByteArray out;
    for (const QString& line : headerLines) {
        encode(out, line, Escape::None);
        out.append("\r\n", 2);
    }
    WriteNode(document, out);
    return out;
}

bool SaveDocument(const Node* document, const QString& path, const QStringList& headerLines, QString* error)
{
    if (!document) {
        if (error)
            *error = QStringLiteral("no document");
        return false;
    }
    const QByteArray bytes = SerializeDocument(*document, headerLines);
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
