#pragma once
// Building the management-file documents: value elements, optional elements
// and groups that are kept only when they received a child. Values pass
// through the management-file text conversion where the layout says
// "converted"; Null columns arrive here as empty texts.

#include <QString>
#include <QStringList>

#include <memory>

#include "xml/XmlDom.h"

namespace ob::writers {

using xml::Node;

// The value as written into a management file (mdlStringConv.ConvertXMLText).
QString Conv(const QString& value);

// A new element, not yet attached.
std::unique_ptr<Node> NewElement(const QString& name);

// Appends an element holding one text child (also when the text is empty).
Node* AddText(Node* parent, const QString& name, const QString& text);
// The same with a comment child after the text (source paths of a data check).
Node* AddTextWithComment(Node* parent, const QString& name, const QString& text, const QString& comment);
// Appends the element only when the text is not empty; nullptr otherwise.
Node* AddOptional(Node* parent, const QString& name, const QString& text);
// One element per non-empty value, in order; with addEmpty one empty element
// when none was appended. Returns the number appended.
int AddEach(Node* parent, const QString& name, const QStringList& values, bool addEmpty);

// Appends the group when it has a child; returns it, or nullptr when dropped.
Node* AppendIfHasChild(Node* parent, std::unique_ptr<Node> group);
// Appends the group whatever it holds.
Node* Append(Node* parent, std::unique_ptr<Node> group);

// How the ソフトウェア情報 of an older-edition file treats an empty value: the
// index file writes every element; the others leave empty ones out and drop
// a group left without any.
enum class EmptyValues { Written, LeftOut };

// ソフトウェア情報: this software's name, the given version text, the maker,
// its contact and the component's revision.
Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty);

} // namespace ob::writers
