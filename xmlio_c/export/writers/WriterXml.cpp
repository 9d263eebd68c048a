#include "WriterXml.h"

#include "ProductInfo.h"
#include "text/mdlStringConv.h"

namespace ob::writers {

QString Conv(const QString& value)
{
    // Most optional columns are empty, and an empty text converts to itself.
    if (value.isEmpty())
        return value;
    return mdlStringConv::ConvertXMLText(value);
}

std::unique_ptr<Node> NewElement(const QString& name)
{
    return xml::Document::createElement(name);
}

Node* AddText(Node* parent, const QString& name, const QString& text)
{
    auto element = NewElement(name);
    element->appendChild(xml::Document::createTextNode(text));
    return parent->appendChild(std::move(element));
}

Node* AddTextWithComment(Node* parent, const QString& name, const QString& text, const QString& comment)
{
    Node* element = AddText(parent, name, text);
    element->appendChild(xml::Document::createComment(comment));
    return element;
}

Node* AddOptional(Node* parent, const QString& name, const QString& text)
{
    return text.isEmpty() ? nullptr : AddText(parent, name, text);
}

int AddEach(Node* parent, const QString& name, const QStringList& values, bool addEmpty)
{
    int count = 0;
    for (const QString& value : values) {
        if (value.isEmpty())
            continue;
        AddText(parent, name, value);
        ++count;
    }
    if (count == 0 && addEmpty) {
        AddText(parent, name, QString());
        count = 1;
    }
    return count;
}

Node* AppendIfHasChild(Node* parent, std::unique_ptr<Node> group)
{
    if (!group || group->childCount() == 0)
        return nullptr;
    return parent->appendChild(std::move(group));
}

Node* Append(Node* parent, std::unique_ptr<Node> group)
{
    return group ? parent->appendChild(std::move(group)) : nullptr;
}

Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty)
{
    const auto add = empty == EmptyValues::Written ? AddText : AddOptional;
    auto group = NewElement(QStringLiteral("ソフトウェア情報"));
    add(group.get(), QStringLiteral("ソフトウェア名"), ProductInfo::kSoftwareName);
    add(group.get(), QStringLiteral("バージョン情報"), version);
    add(group.get(), QStringLiteral("メーカ名"), ProductInfo::kMakerName);
    add(group.get(), QStringLiteral("メーカ連絡先"), ProductInfo::kMakerContact);
    add(group.get(), QStringLiteral("ソフトメーカ用TAG"), ProductInfo::kComponentRevision);
    return empty == EmptyValues::Written ? Append(parent, std::move(group))
                                         : AppendIfHasChild(parent, std::move(group));
}

} // namespace ob::writers
