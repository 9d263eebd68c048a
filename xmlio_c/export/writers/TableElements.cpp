#include "TableElements.h"
#include "project/DbErrors.h"

#include <QRegularExpression>

namespace ob::basDOMDocument {

namespace {

bool isName(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(text).hasMatch();
}

// "col", "col DESC", "a, b ASC": names and directions only.
bool isOrderList(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(ASC|DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

} // namespace

int AppendElementsFromTable(const QString& tagName, sql::Database* db, xml::Node* parent, const QString& table,
                            const QString& field, const QString& where, const QString& orderBy, bool addEmpty,
                            const QVariantList& whereParams)
{
    if (!db || !db->isOpen() || !parent || tagName.isEmpty() || table.isEmpty())
        return 0;
    if (!isName(table) || !isName(field) || (!orderBy.isEmpty() && !isOrderList(orderBy)))
        return 0;
    QString sql = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;

    QStringList values;
    try {
        sql::Statement st = db->prepare(sql);
        st.bindAll(whereParams);
        while (st.step())
            values << st.text(0);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("TableElements", e);
        // The list stops here, as a failed query always did: the rows read so
        // far are written, and no empty element stands in for the rest.
        return AppendTextElements(tagName, parent, values, false);
    }
    return AppendTextElements(tagName, parent, values, addEmpty);
}

} // namespace ob::basDOMDocument
