#include "mdlRefreshFileDates.h"
#include "project/DbErrors.h"

#include <QFile>
#include <QStringList>

#include <ctime>
#include <sys/stat.h>

#include "sql/Sqlite.h"
#include "mdlXMLExport.h"

namespace ob {

namespace {

// The last-write time as GetFileTimes gives it (local time, whole seconds),
// from one stat and without the time-zone look-up that each QDateTime
// conversion to local time makes.
QString localWriteTime(const struct stat& st)
{
    const time_t seconds = st.st_mtim.tv_sec;
    struct tm local {};
    if (!::localtime_r(&seconds, &local))
        return {};
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return n == 19 ? QString::fromLatin1(text, 19) : QString();
}

} // namespace

void RefreshFileDates(sql::Database& db, const QString& table, const QString& where,
                      const QVariantList& params, const QString& folder, QHash<QString, qint64>* sizes)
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
            struct stat st {};
            if (::stat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &st) != 0
                || !S_ISREG(st.st_mode))
                continue;
            if (sizes)
                sizes->insert(name, static_cast<qint64>(st.st_size));
            QString date = localWriteTime(st);
            if (!date.isEmpty() && date != select.text(2))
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
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mdlRefreshFileDates", e);
        // The dates are a courtesy to the lists; the export goes on without them.
    }
}

} // namespace ob
