#pragma once
// A register row as the list, the grid and the tree read it: column values as
// text by column name, and the bound condition that selects a folder's rows.

#include <QMap>
#include <QString>
#include <QVariantList>

namespace ob {

namespace sql {
class Statement;
}

using RegisterRecord = QMap<QString, QString>;

// The first columns of the statement's current row, by column name.
RegisterRecord RecordOfRow(const sql::Statement& st, int columns);

// A condition on a register table with its values; an empty clause selects every row.
struct RegisterFilter {
    QString clause;        // "?" placeholders only
    QVariantList params;

    // " WHERE " and the clause, or nothing.
    QString Where() const;
    // " AND " and the clause, or nothing.
    QString And() const;
};

} // namespace ob
