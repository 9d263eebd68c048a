#include "rules/basDOMDocument.h"

#include "text/mdlStringConv.h"
#include "xml/XmlElements.h"

namespace ob::basDOMDocument {

xml::Node::Ptr CreateTextElement(const QString& tagName, const QString& text, const QString& comment, bool withComment)
{
    if (tagName.isEmpty())
        return nullptr;
    return xml::NewTextElement(tagName, text, comment, withComment);
}

int AppendTextElements(const QString& tagName, xml::Node* parent, const QStringList& values, bool addEmpty)
{
    if (!parent || tagName.isEmpty())
        return 0;
    QStringList converted;
    converted.reserve(values.size());
    for (const QString& value : values)
        converted << mdlStringConv::ConvertXMLText(value);
    return xml::AddEach(parent, tagName, converted, addEmpty);
}

} // namespace ob::basDOMDocument
