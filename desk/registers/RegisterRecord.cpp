#include "RegisterRecord.h"

#include "sql/Sqlite.h"

namespace ob {

RegisterRecord RecordOfRow(const sql::Statement& st, int columns)
{
    RegisterRecord r;
    for (int c = 0; c < columns; ++c)
        r.insert(st.columnName(c), st.text(c));
    return r;
}

QString RegisterFilter::Where() const
{
    return clause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + clause;
}

QString RegisterFilter::And() const
{
    return clause.isEmpty() ? QString() : QStringLiteral(" AND ") + clause;
}

} // namespace ob
