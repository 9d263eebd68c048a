#include "OthrsSubFolders.h"

#include <QHash>

#include "RegisterHost.h"
#include "master/MasterDatabase.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob {

QString SubFolderName(qint32 number)
{
    return QStringLiteral("ORG") + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QList<SubFolderItem> LoadSubFolders(IRegisterHost& host)
{
    QList<SubFolderItem> items;
    sql::Database* db = host.ProjectDatabase();
    if (!db)
        return items;
    try {
        sql::Statement st = db->prepare(QStringLiteral(
            "SELECT FolderID, FolderName, FolderNameJP FROM tOTHRS_SUBFOLDER ORDER BY vno, FolderID"));
        while (st.step())
            items.append({st.text(2), st.text(1), st.int32(0)});
    } catch (const std::exception& error) {
        host.ReportError(error);
    }
    return items;
}

int CountSubFolderDocuments(IRegisterHost& host, qint32 folderId)
{
    sql::Database* db = host.ProjectDatabase();
    if (!db || folderId <= 0)
        return 0;
    try {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tOTHRS WHERE SubFolderID = ?"), {folderId}, 0).toInt();
    } catch (const sql::SqlError&) {
        return 0; // a count that cannot be had does not block the deletion
    }
}

bool SaveSubFolders(IRegisterHost& host, const QList<SubFolderItem>& items)
{
    sql::Database* db = host.ProjectDatabase();
    if (!db)
        return false;
    try {
        sql::Savepoint sp(*db, "othrs_subfolders");
        db->exec(QStringLiteral("DELETE FROM tOTHRS_SUBFOLDER"));
        sql::Statement ins = db->prepare(QStringLiteral(
            "INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (?, ?, ?, ?)"));
        QHash<qint32, qint32> newNumber;
        for (int i = 0; i < items.size(); ++i) {
            const qint32 n = i + 1;
            ins.reset();
            ins.bind(1, n).bind(2, SubFolderName(n)).bind(3, items[i].nameJP).bind(4, n);
            ins.exec();
            if (items[i].folderId > 0)
                newNumber.insert(items[i].folderId, n);
        }
        // Every document of a remaining sub-folder gets its number and fresh
        // copies of both names, also when only the Japanese name changed:
        // search and mail read the copies. The documents are read first, so
        // that a number freed by one sub-folder and taken by another is not
        // moved twice.
        QList<QPair<qint64, qint32>> moves; // rowid, new number
        sql::Statement st = db->prepare(QStringLiteral("SELECT rowid, SubFolderID FROM tOTHRS"));
        while (st.step()) {
            const auto it = newNumber.constFind(st.int32(1));
            if (it != newNumber.constEnd())
                moves.append({st.int64(0), *it});
        }
        sql::Statement set = db->prepare(QStringLiteral(
            "UPDATE tOTHRS SET SubFolderID = ?, SubFolderName = ?, SubFolderNameJP = ? WHERE rowid = ?"));
        for (const auto& [rowid, n] : moves) {
            set.reset();
            set.bind(1, n).bind(2, SubFolderName(n)).bind(3, items[n - 1].nameJP).bind(4, rowid);
            set.exec();
        }
        sp.release();
        return true;
    } catch (const std::exception& error) {
        host.ReportError(error);
        return false;
    }
}

} // namespace ob

namespace ob {

QStringList SubFolderNameCandidates()
{
    QStringList names;
    sql::Database* db = MasterDatabase();
    if (!db)
        return names;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT Name FROM tOthrsSubFolderName ORDER BY viewno"));
        while (st.step())
            names << st.text(0);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("KojiInfo", e);
    }
    return names;
}

} // namespace ob
