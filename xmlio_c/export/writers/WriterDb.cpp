#include "WriterDb.h"

namespace ob::writers {

QString RowValues::operator[](const char* column) const
{
    return values_.value(QString::fromLatin1(column).toLower());
}

RowValues RowValues::FromStatement(const sql::Statement& st)
{
    RowValues row;
    row.present_ = true;
    for (int i = 0; i < st.columnCount(); ++i)
        row.values_.insert(st.columnName(i).toLower(), st.text(i));
    return row;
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

} // namespace ob::writers
