#pragma once
// The one element builder of the management files: value elements, optional
// elements and groups kept only when they received a child. Texts are written
// as given; callers convert them for the management file first.

#include <QString>
#include <QStringList>

#include "XmlDom.h"
#include "obcommon_export.h"

namespace ob::xml {

// A new element, not yet attached.
OBCOMMON_EXPORT Node::Ptr NewElement(const QString& name);
// A new element holding one text child (also when the text is empty) and, when
// withComment, a comment child after it.
OBCOMMON_EXPORT Node::Ptr NewTextElement(const QString& name, const QString& text, const QString& comment = {},
                                         bool withComment = false);

// Appends an element holding one text child (also when the text is empty).
OBCOMMON_EXPORT Node* AddText(Node* parent, const QString& name, const QString& text);
// The same with a comment child after the text (source paths of a data check).
OBCOMMON_EXPORT Node* AddTextWithComment(Node* parent, const QString& name, const QString& text,
                                         const QString& comment);
// Appends the element only when the text is not empty; nullptr otherwise.
OBCOMMON_EXPORT Node* AddOptional(Node* parent, const QString& name, const QString& text);
// One element per non-empty value, in order; with addEmpty one empty element
// when none was appended. Returns the number appended.
OBCOMMON_EXPORT int AddEach(Node* parent, const QString& name, const QStringList& values, bool addEmpty);

// Appends the group when it has a child; returns it, or nullptr when dropped.
OBCOMMON_EXPORT Node* AppendIfHasChild(Node* parent, Node::Ptr group);
// Appends the group whatever it holds; nullptr for no group.
OBCOMMON_EXPORT Node* Append(Node* parent, Node::Ptr group);

} // namespace ob::xml
