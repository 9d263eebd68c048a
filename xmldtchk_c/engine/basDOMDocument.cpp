#include "basDOMDocument.h"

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

} // namespace ob::basDOMDocument
