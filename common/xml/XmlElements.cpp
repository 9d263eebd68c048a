/*
 * Builds small elements and moves them into a parent's child list. Ownership passes to the parent
 * through appendChild; the raw pointer handed back is only a view of the node and must not be
 * deleted.
 */
#include "XmlElements.h"

namespace ob::xml {

Node::Ptr NewElement(const QString& name)
{
    return Document::createElement(name);
}

Node::Ptr NewTextElement(const QString& name, const QString& text, const QString& comment, bool withComment)
{
    auto element = NewElement(name);
    element->appendChild(Document::createTextNode(text));
    // The comment holds the source path as it is; the serialiser escapes it.
    if (withComment)
        element->appendChild(Document::createComment(comment));
    return element;
}

Node* AddText(Node* parent, const QString& name, const QString& text)
{
    return parent->appendChild(NewTextElement(name, text));
}

Node* AddTextWithComment(Node* parent, const QString& name, const QString& text, const QString& comment)
{
    // The flag, not the comment's text, decides: an empty comment still yields a comment node.
    return parent->appendChild(NewTextElement(name, text, comment, true));
}

Node* AddOptional(Node* parent, const QString& name, const QString& text)
{
    return text.isEmpty() ? nullptr : AddText(parent, name, text);
}

// With values "a", "", "b" this appends two elements and returns 2. With only "" it returns 1 if
// addEmpty is set, otherwise 0.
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

// The group is taken by value, so a childless one is destroyed on return.
Node* AppendIfHasChild(Node* parent, Node::Ptr group)
{
    if (!group || group->childCount() == 0)
        return nullptr;
    return parent->appendChild(std::move(group));
}

Node* Append(Node* parent, Node::Ptr group)
{
    return group ? parent->appendChild(std::move(group)) : nullptr;
}

} // namespace ob::xml
