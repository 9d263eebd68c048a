#pragma once
// Building and writing management files: the element builders the export's
// record writers use, and the serialiser behind every written file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "xml/XmlDom.h"
#include "xml/XmlWriter.h"

namespace ob::sql {
class Database;
}

namespace ob::basDOMDocument {

// An element (not yet attached) with one text child holding text (also when
// empty) and, when withComment, a comment child holding comment after it.
xml::Node::Ptr CreateTextElement(const QString& tagName, const QString& text, const QString& comment = {},
                                 bool withComment = false);

// Appends to parent one element tagName per row of
//   SELECT field FROM table [WHERE where] [ORDER BY orderBy]
// whose value, converted for the management file, is not empty; with none and
// addEmpty, one empty element. table, field and orderBy are fixed names from
// the caller's code (anything but plain names is refused); where may hold "?"
// placeholders for whereParams. A NULL value counts as empty. A query that
// fails stops the list: the elements so far stay and no empty one is added.
// Result: the number of elements appended.
int AppendElementsFromTable(const QString& tagName, sql::Database* db, xml::Node* parent, const QString& table,
                            const QString& field, const QString& where, const QString& orderBy, bool addEmpty,
                            const QVariantList& whereParams = {});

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
