/*
 * Reads drawings from the project's two drawing tables into DrawLinkRow values, and handles the
 * meeting type entries and comma-separated number lists. Type 1 means tDRAWING_S and the DRAWINGS
 * folder; any other value falls to tDRAWING_F and DRAWINGF, so the readers pass only 1 or 2. Both
 * queries must select the same four columns in the same order, because RowOf fetches them by
 * position.
 */
#include "MeetLinkRules.h"

#include <QDir>

#include "MeetType.h"
#include "RegisterHost.h"
#include "basPathSafety.h"
#include "mdlRuleMeet.h"
#include "sql/Sqlite.h"

namespace ob {

const QList<QPair<QString, qint32>>& MeetTypeFilterEntries()
{
    // "(すべて)" first, then the register's own types with their folder texts.
    static const QList<QPair<QString, qint32>> entries = [] {
        // Built once, on the first call, so the returned reference stays valid for later callers.
        QList<QPair<QString, qint32>> list{{QStringLiteral("(すべて)"), 0}};
        for (const MeetTypeInfo& t : MeetTypes())
            list.append({QString::fromUtf16(t.folderText), t.type});
        return list;
    }();
    return entries;
}

CString ParseSerialNoString(const QString& text)
{
    CString numbers;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        // The cast drops numbers beyond 32 bits: "007, x, 0, 3000000000" leaves just "7".
        if (ok && n != 0 && n == qint32(n))
            numbers.Add(QString::number(n)); // a repeat is refused by the collection
    }
    return numbers;
}

QString JoinSerialNos(const CString& numbers)
{
    return numbers.NewEnum().join(QStringLiteral(", "));
}

QString ZumenTypeText(qint32 zumenType)
{
    return zumenType == 1 ? QStringLiteral("発注図") : QStringLiteral("完成図");
}

QString ZumenNumberText(qint32 zumenId)
{
    // Three is a minimum width: 7 gets two leading spaces, 1234 is not cut.
    return QStringLiteral("%1").arg(zumenId, 3);
}

namespace {
const char* TableOf(qint32 zumenType)
{
    return zumenType == 1 ? "tDRAWING_S" : "tDRAWING_F";
}

DrawLinkRow RowOf(qint32 type, const sql::Statement& st)
{
    DrawLinkRow row;
    row.zumenType = type;
    row.zumenId = st.int32(0);
    row.key = mdlRuleMeet::MakeZumenKey(type, row.zumenId);
    row.zumenName = st.text(1);
    row.outputFileName = st.text(2);
    row.zumenFileName = st.text(3);
    return row;
}
} // namespace

bool ReadDrawLinkRow(IRegisterHost& host, const QString& key, DrawLinkRow* row)
{
    sql::Database* db = host.ProjectDatabase();
    const qint32 type = mdlRuleMeet::ZumenTypeOfKey(key);
    // The type picks the table name, so other types are turned away before any SQL is built.
    if (!db || (type != 1 && type != 2))
        return false;
    try {
        sql::Statement st = db->prepare(
            QStringLiteral("SELECT ZumenID, ZumenName, OutputFileName, ZumenFileName FROM %1 WHERE ZumenID = ?")
                .arg(QLatin1String(TableOf(type))));
        st.bind(1, mdlRuleMeet::ZumenIDOfKey(key));
        if (!st.step())
            return false;
        *row = RowOf(type, st);
        return true;
    } catch (const sql::SqlError&) {
        return false; // a drawing that cannot be read shows no item
    }
}

QList<DrawLinkRow> ReadAllDrawings(IRegisterHost& host)
{
    QList<DrawLinkRow> rows;
    sql::Database* db = host.ProjectDatabase();
    if (!db)
        return rows;
    for (qint32 type : {1, 2}) {
        // The try stands inside the loop, so an error in one table keeps the rows already read and
        // the other table is still read.
        try {
            sql::Statement st = db->prepare(
                QStringLiteral("SELECT ZumenID, ZumenName, OutputFileName, ZumenFileName FROM %1 ORDER BY vno")
                    .arg(QLatin1String(TableOf(type))));
            while (st.step())
                rows.append(RowOf(type, st));
        } catch (const sql::SqlError&) {
        }
    }
    return rows;
}

QString DrawingFilePath(IRegisterHost& host, const DrawLinkRow& row)
{
    const QString folder = host.ProjectFolder();
    // Without this test an empty folder would yield a path starting at the root, "/DRAWINGS".
    if (folder.isEmpty())
        return {};
    return ChildPath(folder + (row.zumenType == 1 ? QStringLiteral("/DRAWINGS") : QStringLiteral("/DRAWINGF")),
                     row.zumenFileName);
}

} // namespace ob
