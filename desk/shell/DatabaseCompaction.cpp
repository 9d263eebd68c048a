#include "DatabaseCompaction.h"

#include <QFile>
#include <QFileInfo>

#include "sql/Sqlite.h"

namespace ob {

namespace {

bool isSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

bool RecognisedDatabaseFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.right(2).compare(QLatin1String("DT"), Qt::CaseInsensitive) == 0)
        return true;
    return name.right(3).compare(QLatin1String("GXD"), Qt::CaseInsensitive) == 0 && isSqliteFile(path);
}

CompactResult CompactDatabaseFile(const QString& path, const std::function<bool(CompactStep)>& failAt)
{
    CompactResult r;
    auto failed = [&failAt](CompactStep s) { return failAt && failAt(s); };
    sql::Database db;
    try {
        db.open(path, sql::Database::Mode::ReadWrite);
        // The rebuild's interim copy goes to a temporary file rather than
        // memory: a large file would otherwise be held whole in memory.
        db.execScript(QStringLiteral("PRAGMA temp_store=FILE;"));
        if (failed(CompactStep::Compact))
            throw sql::SqlError(1, QStringLiteral("compaction refused"));
        // The engine takes the file's exclusive lock for the rebuild: a
        // commit of another connection waits for it or comes before it.
        db.exec(QStringLiteral("VACUUM"));
    } catch (const sql::SqlError& e) {
        r.inUse = e.isBusy();
        r.error = e.message();
        return r;
    }
    try {
        const QString answer = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (answer != QLatin1String("ok") || failed(CompactStep::Check)) {
            r.checkFailed = true;
            r.error = answer.isEmpty() ? QStringLiteral("integrity check failed") : answer;
            return r;
        }
    } catch (const sql::SqlError& e) {
        r.checkFailed = true;
        r.error = e.message();
        return r;
    }
    r.ok = true;
    return r;
}

QString CompactInUseText(const QString& path)
{
    return QStringLiteral("'%1' は他のプログラムが使用中のため、データの最適化/修復を行えませんでした。データは元のままです。")
        .arg(path);
}

QString CompactCheckFailedText(const QString& detail)
{
    return QStringLiteral("データの最適化/修復は行いましたが、その後の検査でデータベースに問題が見つかりました (%1)。")
        .arg(detail);
}

} // namespace ob
