#pragma once
// The database half of the renumbering that the numbered registers share: a
// record table whose id, serialno and vno are the position 1..n, and child
// tables whose rows name their record by the same id column. Each step runs
// inside the caller's savepoint and throws on failure, so that a register can
// add its own steps (links, references) to the same transaction.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ob {

namespace sql {
class Database;
}

struct NumberedTables {
    const char* recordTable;          // tMEET
    const char* idColumn;             // meetid
    QList<const char*> childTables;   // tMEET_ORGFILES, tMEET_RESERVE
};

// Deletes the record and its child rows and closes the gap: the records after
// it take the ids id, id + 1, ... with serialno and vno alike. Returns the
// (old, new) pairs in ascending order.
QList<QPair<qint32, qint32>> DeleteNumberedRecord(sql::Database& db, const NumberedTables& t, qint32 id);

// Moves every changed record b to newOrder[b] through ids above offset, so
// that no id is taken twice; child rows follow; every flags1 mark is back at 0.
void ApplyNumberedOrder(sql::Database& db, const NumberedTables& t, const QList<qint32>& changed,
                        const QList<qint32>& newOrder, qint32 offset);

// The record's original files that a deletion may move to the trash: existing
// single names inside folder, each once, and none that another record still names.
QStringList RecordFilesToTrash(sql::Database& db, const char* orgFilesTable, const char* idColumn,
                               const QString& folder, qint32 id);

// The deletion question: "選択された<word> '<name>' を削除してもよろしいですか?"
// with the line on the files that go to the trash ("この<fileWord>に…"; the
// word itself when fileWord is empty).
QString DeleteQuestion(const QString& word, const QString& name, const QStringList& files,
                       const QString& fileWord = QString());

} // namespace ob
