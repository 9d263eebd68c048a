#include "PhotoDataValues.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QMetaType>
#include <QVariant>

#include "PhotoDataFile.h"
#include "sql/Sqlite.h"
#include "text/ValueIntake.h"

namespace ob::photo {

namespace {

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The items as the deliverable names them; any other text by its table and
// column, as the construction information's copy names them.
QString ItemName(const QString& table, const QString& column)
{
    static const QHash<QString, QString> named = [] {
        QHash<QString, QString> h;
        const char* const pairs[][3] = {
            {"tpicinfo", "picfilenamejp", "写真ファイル日本語名"},
            {"tpicinfo", "picfilenote", "写真ファイル情報予備"},
            {"tpicinfo", "folder1", "写真-大分類"},
            {"tpicinfo", "folder2", "写真区分"},
            {"tpicinfo", "folder3", "工種"},
            {"tpicinfo", "folder4", "種別"},
            {"tpicinfo", "folder5", "細別"},
            {"tpicinfo", "picfiletitle", "写真タイトル"},
            {"tpicinfo", "place", "撮影箇所"},
            {"tpicinfo", "managedval", "施工管理値"},
            {"tpicinfo", "statenote", "状況説明予備"},
            {"tpicinfo", "contractornote", "請負者説明文"},
            {"tpicinfodra", "drafilenamejp", "参考図ファイル日本語名"},
            {"tpicinfodra", "drafiletitle", "参考図タイトル"},
            {"tpicinfodranote", "note", "付加情報予備"},
            {"tpicinfofoldernote", "note", "工種区分予備"},
            {"tpicinfoshootnote", "note", "撮影情報予備"},
            {"tpicinfomanagenote", "note", "施工管理値予備"},
            {"tpicinfonote", "note", "写真情報予備"},
            {"tpicinfofolder", "namae", "写真の分類"},
        };
        for (const auto& p : pairs)
            h.insert(QString::fromLatin1(p[0]) + QLatin1Char('.') + QString::fromLatin1(p[1]), QString::fromUtf8(p[2]));
        return h;
    }();
    const QString found = named.value(table.toLower() + QLatin1Char('.') + column.toLower());
    return found.isEmpty() ? QStringLiteral("%1 の %2").arg(table, column) : found;
}

bool IsFileName(const QString& column)
{
    return column.endsWith(QLatin1String("FileName"), Qt::CaseInsensitive)
        || column.compare(QLatin1String("PicFileOrg"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString TakeInDataValues(sql::Database& db)
{
    DistrustDataFile(db);
    // A copy the run will refuse is not written: no trigger of its own ever
    // runs on the updates below.
    if (!DataFileRefusal(db).isEmpty())
        return {};
    QList<QPair<QString, QStringList>> tables;
    {
        sql::Statement st = db.prepare(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                           " ORDER BY rowid"));
        // A table without row ids has no row to point an update at; none of
        // the photo program's is one.
        while (st.step())
            if (!st.text(1).simplified().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
                tables.append({st.text(0), {}});
    }
    for (auto& [table, columns] : tables) {
        sql::Statement info = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        info.bind(1, table);
        while (info.step())
            if (!IsFileName(info.text(0)))
                columns << info.text(0);
    }
    ValueIntake taken;
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // One walk of each table reads all its texts; a row is written only for
    // the columns that lost something.
    for (const auto& [table, columns] : std::as_const(tables)) {
        if (columns.isEmpty())
            continue;
        QStringList quoted, items;
        for (const QString& column : columns) {
            quoted << Quoted(column);
            items << ItemName(table, column);
        }
        sql::Statement read = db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2").arg(quoted.join(u','), Quoted(table)));
        while (read.step()) {
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant cell = read.value(i + 1);
                if (cell.typeId() != QMetaType::QString)
                    continue; // numbers, blobs and nulls carry no characters
                const QString value = cell.toString();
                const QString kept = taken.takeFromFile(items.at(i), value, FileLines::OfLines);
                if (kept == value)
                    continue;
                db.exec(QStringLiteral("UPDATE %2 SET %1 = ?1 WHERE rowid = ?2").arg(quoted.at(i), Quoted(table)),
                        {kept, read.int64(0)});
            }
        }
    }
    db.exec(QStringLiteral("COMMIT"));
    return taken.notice(QStringLiteral("Lumetra データ"));
}

} // namespace ob::photo
