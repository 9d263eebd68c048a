#include "project/ProjectSchema.h"

#include <QHash>
#include <QRegularExpression>

namespace ob::ProjectSchema {

namespace {

// The schema files end every statement with a semicolon at the end of a line
// and keep comments on lines of their own, so splitting there is exact.
QStringList Statements(const char* text)
{
    QStringList result;
    QString current;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            result << current.trimmed();
            current.clear();
        }
    }
    return result;
}

QString TableOf(const QString& statement)
{
    static const QRegularExpression create(QStringLiteral(R"(^CREATE\s+TABLE\s+(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral(R"(^CREATE\s+(?:UNIQUE\s+)?INDEX\s+\w+\s+ON\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = create.match(statement);
    if (!m.hasMatch())
        m = index.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QStringList TableStatements(const char* text, const QString& table)
{
    QStringList result;
    for (const QString& st : Statements(text))
        if (TableOf(st).compare(table, Qt::CaseInsensitive) == 0)
            result << st;
    return result;
}

const QStringList& IndexTableStatements(const QString& table)
{
    static QHash<QString, QStringList> cache;
    const QString key = table.toUpper();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, TableStatements(IndexText(), table));
    return *it;
}

} // namespace ob::ProjectSchema
