#pragma once
// Building and writing management files: the element builders the export's
// record writers use, and the serialiser behind every written file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "xml/XmlDom.h"
#include "xml/XmlWriter.h"

namespace ob::basDOMDocument {

// An element (not yet attached) with one text child holding text (also when
// empty) and, when withComment, a comment child holding comment after it.
xml::Node::Ptr CreateTextElement(const QString& tagName, const QString& text, const QString& comment = {},
                                 bool withComment = false);

// Appends to parent one element tagName per value, converted for the
// management file, that is not empty; with none and addEmpty, one empty
// element. Result: the number of elements appended.
int AppendTextElements(const QString& tagName, xml::Node* parent, const QStringList& values, bool addEmpty);

// Appends node and everything below it, in the management-file form.
inline void WriteNode(const xml::Node& node, QByteArray& out) { xml::WriteNode(node, out); }

// Writes the header lines and the document to path. False when there is no
// document (no file is touched) or the file cannot be written completely.
inline bool SaveDocument(const xml::Document* doc, const QString& path, const QStringList& headerLines = {},
                         QString* error = nullptr)
{
    return xml::SaveDocument(doc, path, headerLines, error);
}

} // namespace ob::basDOMDocument
