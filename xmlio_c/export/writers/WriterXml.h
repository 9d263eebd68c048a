#pragma once
// Building the management-file documents on the element builder of
// common/xml. Values pass through the management-file text conversion where
// the layout says "converted"; Null columns arrive here as empty texts.

#include <QString>
#include <QStringList>

#include <memory>

#include "xml/XmlElements.h"

namespace ob::writers {

using xml::Node;

// The value as written into a management file (mdlStringConv.ConvertXMLText).
QString Conv(const QString& value);

// The element builder of common/xml, named here for the writers.
using xml::AddEach;
using xml::AddOptional;
using xml::AddText;
using xml::AddTextWithComment;
using xml::Append;
using xml::AppendIfHasChild;
using xml::NewElement;

// How the ソフトウェア情報 of an older-edition file treats an empty value: the
// index file writes every element; the others leave empty ones out and drop
// a group left without any.
enum class EmptyValues { Written, LeftOut };

// ソフトウェア情報: this software's name, the given version text, the maker,
// its contact and the component's revision.
Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty);

} // namespace ob::writers
