/*
 * Reads project tables into plain texts for the writers: a row looked up by column name, one
 * column of a table, or the address list. Rows are built from a statement that has already been
 * stepped, with lower-cased column names as keys, and a lookup lower-cases its name to match.
 * Names cannot be bound in SQL, so table, column and order are joined into the query text.
 */
#include "WriterDb.h"

#include "project/AddressRuns.h"

namespace ob::writers {

QString RowValues::operator[](const char* column) const
{
    return values_.value(QString::fromLatin1(column).toLower());
}

RowValues RowValues::FromStatement(const sql::Statement& st) { return FromStatement(st, LowerColumnNames(st)); }

RowValues RowValues::FromStatement(const sql::Statement& st, const QStringList& lowerNames)
{
    RowValues row;
    row.present_ = true;
    row.values_.reserve(lowerNames.size());
    // Of two result columns with the same lower-cased name, the later one replaces the earlier.
    for (int i = 0; i < lowerNames.size(); ++i)
        row.values_.insert(lowerNames[i], st.text(i));
    return row;
}

QStringList RowValues::LowerColumnNames(const sql::Statement& st)
{
    QStringList names;
    names.reserve(st.columnCount());
    for (int i = 0; i < st.columnCount(); ++i)
        names.append(st.columnName(i).toLower());
    return names;
}

RowValues ReadFirstRow(sql::Database& db, const QString& table)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 1"));
    if (!st.step())
        return {};
    return RowValues::FromStatement(st);
}

QStringList ReadColumn(sql::Database& db, const QString& table, const QString& column, const QString& orderBy)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
                                   + QStringLiteral(" ORDER BY ") + orderBy);
    QStringList values;
    while (st.step())
        values.append(st.text(0));
    return values;
}

QList<PairGroup> ReadAddressTable(sql::Database& db)
{
    QList<QPair<QString, QString>> pairs;
    // rowid settles equal vno values, so neighbouring rows, from which runs are formed, keep one
    // order.
    sql::Statement st = db.prepare(QStringLiteral("SELECT AddrCode, Addr FROM tKOJI_ADDR ORDER BY vno, rowid"));
    while (st.step())
        pairs.append({st.text(0), st.text(1)});
    st = {};
    TakeSavedAddressShape(db, AddressTable::Koji, pairs);
    QList<PairGroup> rows;
    for (const auto& [code, name] : pairs)
        rows.append(PairGroup{QStringList{code}, QStringList{name}});
    return rows;
}

} // namespace ob::writers
