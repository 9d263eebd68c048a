#pragma once
// The photo groups whose layout both photo editions share.

#include "photo/CPicInfo2.h"
#include "xml/XmlDom.h"

namespace ob::writers {

// 撮影工種区分 with its classification, title and note lines.
void AppendShootingClass(xml::Node* photoElement, const CPicInfo2& photo);

// Each note line, converted, as one element (empty lines left out).
void AppendNoteLines(xml::Node* parent, const QString& name, const CPicInfo2Lines& lines);

} // namespace ob::writers
