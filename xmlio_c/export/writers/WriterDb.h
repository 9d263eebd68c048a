#pragma once
// Reading the project databases for the writers. Table and column names come
// only from the writers' fixed texts; every value is a bound parameter.

#include <QHash>
#include <QString>
#include <QStringList>

#include "mdlWriterRules.h"
#include "sql/Sqlite.h"

namespace ob::writers {

// One row by column name (names compared without case); Null reads as empty.
class RowValues {
public:
    bool present() const { return present_; }
    QString operator[](const char* column) const;

    static RowValues FromStatement(const sql::Statement& st);
    // The same, with the statement's column names already lower-cased (a
    // caller reading many rows of one statement names its columns once).
    static RowValues FromStatement(const sql::Statement& st, const QStringList& lowerNames);
    static QStringList LowerColumnNames(const sql::Statement& st);

private:
    bool present_ = false;
    QHash<QString, QString> values_;
};

// The first row of a table ("SELECT * FROM <table>"), not present when the
// table has none. Throws sql::SqlError when the table cannot be read.
RowValues ReadFirstRow(sql::Database& db, const QString& table);

// One column of every row in the given order (Null as empty, empties kept).
// Throws sql::SqlError when the table or column cannot be read.
QStringList ReadColumn(sql::Database& db, const QString& table, const QString& column, const QString& orderBy);

// Code and name of every address row (tKOJI_ADDR) in the stored order, each
// as one pair with its own code, Null as empty: the one reading of the rows
// for both index writers and the export's check of them. A project saved
// before lists a run's further names without their code; they are read under
// the code they were shown and written with (TakeSavedAddressShape). Throws
// sql::SqlError when a table cannot be read.
QList<PairGroup> ReadAddressTable(sql::Database& db);

} // namespace ob::writers
