#include "DrawFolderRules.h"

#include "master/InputHistoryTable.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace ob {

QString DrawFolderTable(int folderType)
{
    return folderType == 0 ? QStringLiteral("tDRAWING_S_FOLDER") : QStringLiteral("tDRAWING_F_FOLDER");
}

QString DrawFoldersCaption(int folderType)
{
    return folderType == 0 ? QStringLiteral("発注図サブフォルダ") : QStringLiteral("完成図サブフォルダ");
}

int DrawFolderHistoryCode(int folderType)
{
    return folderType == 0 ? hpDrawingsSubFolder : hpDrawingfSubFolder;
}

bool SameFolderName(const QString& a, const QString& b)
{
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.size() != y.size())
        return false;
    for (int i = 0; i < x.size(); ++i) {
        QChar c = x.at(i);
        QChar d = y.at(i);
        if (c.unicode() < 128)
            c = c.toLower();
        if (d.unicode() < 128)
            d = d.toLower();
        if (c != d)
            return false;
    }
    return true;
}

ListEditorRows ReadDrawFolderRows(int folderType)
{
    ListEditorRows rows;
    sql::Database* db = mdlDBAccess::ProjectDatabase();
    if (!db)
        return rows;
    try {
        sql::Statement st = db->prepare(QStringLiteral("SELECT SubFolderID, SubFolderName, SubFolderNote FROM %1 "
                                                       "ORDER BY vno, SubFolderID")
                                            .arg(DrawFolderTable(folderType)));
        while (st.step())
            rows.push_back({st.int64(0), {st.text(1), st.text(2)}});
    } catch (const sql::SqlError&) {
        // The list opens empty; the save reports what the database refuses.
    }
    return rows;
}

bool SaveDrawFolderRows(int folderType, const ListEditorRows& rows)
{
    return SaveInProjectTransaction([&] {
        sql::Database& db = *mdlDBAccess::ProjectDatabase();
        const QString table = DrawFolderTable(folderType);
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        int p = 0;
        for (const ListEditorRow& row : rows) {
            ++p;
            db.exec(QStringLiteral("INSERT INTO %1 (SubFolderID, SubFolderName, SubFolderNote, vno) "
                                   "VALUES (?1, ?2, ?3, ?4)")
                        .arg(table),
                    {p, row.column(0), row.column(1), p});
        }
    });
}

} // namespace ob
