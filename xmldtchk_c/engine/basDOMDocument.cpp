#include "basDOMDocument.h"

#include "Sqlite.h"
#include "text/mdlStringConv.h"

#include <QRegularExpression>

namespace ob::basDOMDocument {

xml::Node::Ptr CreateTextElement(const QString& tagName, const QString& text, const QString& comment, bool withComment)
{
    if (tagName.isEmpty())
        return nullptr;
    auto element = xml::Document::createElement(tagName);
    element->appendChild(xml::Document::createTextNode(text));
    // The comment holds the source path as it is; the serialiser escapes it.
    if (withComment)
        element->appendChild(xml::Document::createComment(comment));
    return element;
}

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

    int count = 0;
    try {
        sql::Statement st = db->prepare(sql);
        st.bindAll(whereParams);
        while (st.step()) {
            const QString value = mdlStringConv::ConvertXMLText(st.text(0));
            if (value.isEmpty())
                continue;
            parent->appendChild(CreateTextElement(tagName, value));
            ++count;
        }
    } catch (const sql::SqlError&) {
        return count; // the list stops here, as a failed query always did
    }
    if (count == 0 && addEmpty) {
        parent->appendChild(CreateTextElement(tagName, QString()));
        count = 1;
    }
    return count;
}

} // namespace ob::basDOMDocument
