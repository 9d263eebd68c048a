#include "rules/basDOMDocument.h"

#include "text/mdlStringConv.h"

namespace ob::basDOMDocument {

xml::Node::Ptr CreateTextElement(const QString& tagName, const QString& text, const QString& comment, bool withComment)
{
    if (tagName.isEmpty())
        return nullptr;
    auto element = xml::Document::createElement(tagName);
    element->appendChild(xml::Document::createTextNode(text));
    // The comment holds the source path as it is; the serialiser escapes it.
    if (withComment)
        element->appendChild(xml::Document::createComment(comment));
    return element;
}

int AppendTextElements(const QString& tagName, xml::Node* parent, const QStringList& values, bool addEmpty)
{
    if (!parent || tagName.isEmpty())
        return 0;
    int count = 0;
    for (const QString& raw : values) {
        const QString value = mdlStringConv::ConvertXMLText(raw);
        if (value.isEmpty())
            continue;
        parent->appendChild(CreateTextElement(tagName, value));
        ++count;
    }
    if (count == 0 && addEmpty) {
        parent->appendChild(CreateTextElement(tagName, QString()));
        count = 1;
    }
    return count;
}

} // namespace ob::basDOMDocument
