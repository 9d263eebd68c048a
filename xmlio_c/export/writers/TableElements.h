#pragma once
// Elements made from one column of a project table, for the record writers.

#include <QString>
#include <QVariantList>

#include "rules/basDOMDocument.h"
#include "sql/Sqlite.h"

namespace ob::basDOMDocument {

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

} // namespace ob::basDOMDocument
