#pragma once
// Renumbering many rows at once: the (old, new) pairs go into a temporary
// table with the old number as key, and each table follows in one update
// instead of one statement per number. Runs inside the caller's savepoint.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace ob {

namespace sql {
class Database;
}

using IdPairs = QList<QPair<qint32, qint32>>;

class RegisterIdMap {
public:
    // Fills the map; pairs whose numbers are equal are left out.
    RegisterIdMap(sql::Database& db, const IdPairs& pairs);
    ~RegisterIdMap();
    RegisterIdMap(const RegisterIdMap&) = delete;
    RegisterIdMap& operator=(const RegisterIdMap&) = delete;

    bool IsEmpty() const { return count_ == 0; }

    // Gives every row whose column holds an old number its new number. For a
    // column without a unique index. where (fixed text of the caller, may be
    // empty) narrows the rows with its bound values.
    void Apply(const char* table, const char* column, const QString& where = {}, const QVariantList& binds = {});

    // The same for a column with a unique index: the rows first move above
    // offset (which lies above every number in use) and, marked by flags1 when
    // the table has it, then take their new numbers, so that no number is ever
    // held twice. extraSet (fixed text) sets more columns from the new number,
    // written as "new", e.g. "vno = new".
    void ApplyUnique(const char* table, const char* column, qint32 offset, bool flags1,
                     const QString& extraSet = {}, const QString& where = {}, const QVariantList& binds = {});

private:
    sql::Database& db_;
    qsizetype count_ = 0;
};

} // namespace ob
