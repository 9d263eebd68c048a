#pragma once
// A Drawing.dat made from its SQL with two editions, groups and names.

#include <QFile>
#include <QString>

#include "sql/Sqlite.h"
#include "TreePath.h"

namespace ob::test {

inline void MakeDrawingDat(const QString& path)
{
    QFile sqlFile(ob::test::TreePath(OB_DRAWING_SQL));
    sqlFile.open(QIODevice::ReadOnly);
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.execScript(QString::fromUtf8(sqlFile.readAll()));
    db.execScript(QStringLiteral(
        "INSERT INTO tStandard VALUES (1, '旧要領'), (6, '新要領'), (7, '電気通信編');"
        "INSERT INTO tGroup VALUES (6, 1, '道路', '道路の図面'), (6, 2, '橋梁', NULL), (1, 1, '共通', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 1, 'PL', '平面図', '平面の注記'), (6, 1, 2, 'LS', '縦断図', NULL),"
        " (6, 2, 1, 'GS', '一般図', NULL), (6, 2, 2, NULL, '名無し', NULL), (1, 1, 1, 'X', '一文字', NULL);"));
}

} // namespace ob::test
