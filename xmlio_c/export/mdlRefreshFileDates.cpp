#include "mdlRefreshFileDates.h"

#include <QDateTime>
#include <QStringList>

#include "Sqlite.h"
#include "basFileTime.h"
#include "mdlXMLExport.h"

namespace ob {

void RefreshFileDates(sql::Database& db, const QString& table, const QString& where,
                      const QVariantList& params, const QString& folder)
{
    static const QStringList tables = {QStringLiteral("tMEET_ORGFILES"), QStringLiteral("tPLAN_ORGFILES"),
                                       QStringLiteral("tOTHRS_ORGFILES"), QStringLiteral("tFACILITY_ORGFILES")};
    if (!tables.contains(table))
        return;
    try {
        // Called once per record during an export: the statements are kept,
        // and a row whose stored date is already right is not written again.
        sql::Statement& select = db.cached(QStringLiteral("SELECT rowid, FileName, Date FROM ") + table
                                           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        select.bindAll(params);
        struct Change {
            qint64 rowid;
            QString date;
        };
        std::vector<Change> changes;
        while (select.step()) {
            const QString name = select.text(1);
            if (!IsSingleName(name))
                continue;
            QDateTime written;
            if (!GetFileTimes(folder + QLatin1Char('/') + name, nullptr, nullptr, &written) || !written.isValid())
                continue;
            QString date = written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (date != select.text(2))
                changes.push_back({select.int64(0), std::move(date)});
        }
        select.reset();
        if (changes.empty())
            return;
        sql::Savepoint sp(db, "refreshdates");
        sql::Statement& update = db.cached(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Date = ? WHERE rowid = ?"));
        for (const Change& c : changes) {
            update.bind(1, c.date).bind(2, c.rowid);
            update.exec();
        }
        sp.release();
    } catch (const sql::SqlError&) {
        // The dates are a courtesy to the lists; the export goes on without them.
    }
}

} // namespace ob
