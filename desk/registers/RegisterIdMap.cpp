#include "RegisterIdMap.h"
#include "project/DbErrors.h"

#include "sql/Sqlite.h"

namespace ob {

RegisterIdMap::RegisterIdMap(sql::Database& db, const IdPairs& pairs)
    : db_(db)
{
    db_.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ob_idmap (old INTEGER PRIMARY KEY, new INTEGER NOT NULL)"));
    db_.exec(QStringLiteral("DELETE FROM temp.ob_idmap"));
    sql::Statement ins = db_.prepare(QStringLiteral("INSERT OR REPLACE INTO temp.ob_idmap (old, new) VALUES (?, ?)"));
    for (const auto& [oldId, newId] : pairs) {
        if (oldId == newId)
            continue;
        ins.bind(1, oldId).bind(2, newId);
        ins.exec();
        ++count_;
    }
}

RegisterIdMap::~RegisterIdMap()
{
    try {
        db_.exec(QStringLiteral("DELETE FROM temp.ob_idmap"));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("RegisterIdMap", e);
        // The map is emptied again before its next use.
    }
}

void RegisterIdMap::Apply(const char* table, const char* column, const QString& where, const QVariantList& binds)
{
    if (count_ == 0)
        return;
    QString text = QStringLiteral("UPDATE %1 SET %2 = (SELECT m.new FROM temp.ob_idmap m WHERE m.old = %1.%2) "
                                  "WHERE %2 IN (SELECT old FROM temp.ob_idmap)")
                       .arg(QLatin1String(table), QLatin1String(column));
    if (!where.isEmpty())
        text += QStringLiteral(" AND (") + where + u')';
    db_.exec(text, binds);
}

void RegisterIdMap::ApplyUnique(const char* table, const char* column, qint32 offset, bool flags1,
                                const QString& extraSet, const QString& where, const QVariantList& binds)
{
    if (count_ == 0)
        return;
    const QString t = QLatin1String(table);
    const QString c = QLatin1String(column);
    const QString narrow = where.isEmpty() ? QString() : QStringLiteral(" AND (") + where + u')';
    db_.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + ?%3 WHERE %2 IN (SELECT old FROM temp.ob_idmap)%4")
                 .arg(t, c, flags1 ? QStringLiteral(", flags1 = 1") : QString(), narrow),
             QVariantList{offset} + binds);
    QString set = QStringLiteral("%1 = (SELECT m.new FROM temp.ob_idmap m WHERE m.old = %2.%1 - ?)").arg(c, t);
    if (!extraSet.isEmpty()) {
        QString extra = extraSet;
        extra.replace(QStringLiteral("new"), QStringLiteral("(SELECT m.new FROM temp.ob_idmap m WHERE m.old = %2.%1 - ?)").arg(c, t));
        set += QStringLiteral(", ") + extra;
    }
    if (flags1)
        set += QStringLiteral(", flags1 = 0");
    QVariantList args{offset};
    for (qsizetype i = 0, n = extraSet.count(QStringLiteral("new")); i < n; ++i)
        args.append(offset);
    args.append(offset);
    const QString marked = flags1 ? QStringLiteral(" AND flags1 <> 0") : QString();
    db_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 - ? IN (SELECT old FROM temp.ob_idmap) AND %3 >= ?%4")
                 .arg(t, set, c, marked),
             args + QVariantList{offset});
}

} // namespace ob
