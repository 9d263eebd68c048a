// Small code databases for the pickers: the shipped ones hold tables but no
// rows. Made from the installed layouts in the temporary installation.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "sql/Sqlite.h"
#include "TreePath.h"

namespace kojitest {

// Fills SQLite code databases with a few fixed rows. The fill routine hands each file to the
// script runner, which opens or creates it, runs a layout script if one is named, then executes
// the insert statements in list order. Two files keep their present tables and gain rows; the
// other two are deleted and built anew from their layouts.
inline void runScript(const QString& file, const QString& sqlFile, const QStringList& rows)
{
    ob::sql::Database db;
    // A file just removed by the caller takes the Create branch here.
    db.open(file, QFile::exists(file) ? ob::sql::Database::Mode::ReadWrite : ob::sql::Database::Mode::Create);
    if (!sqlFile.isEmpty()) {
        QFile f(sqlFile);
        f.open(QIODevice::ReadOnly);
        db.execScript(QString::fromUtf8(f.readAll()));
    }
    // These come after the layout because they insert into the tables it creates.
    for (const QString& row : rows)
        db.exec(row);
}

// Work types, routes, addresses (with a jurisdiction under "51") and
// orderers (a Null small class and a code listed twice) in app.
inline void fillCodeDatabases(const QString& app)
{
    const QString sql = ob::test::TreePath(OB_MASTER_SQL);
    // No layout is passed, so tKoshu and tKoho must already exist in the file. Codes go in
    // unsorted, 02 before 01.
    runScript(app + "/Corins.dat", {},
              {"INSERT INTO tKoshu (Code1, Koshu1) VALUES ('02', '舗装工'), ('01', '土工')",
               "INSERT INTO tKoho (Code1, code2, Koshu2) VALUES ('01', '002', '盛土'), ('01', '001', '掘削'), "
               "('02', '001', 'アスファルト舗装')"});
    runScript(app + "/Tecris.dat", {},
              {"INSERT INTO tRosen1 (Code1, rosen1) VALUES ('1', '河川')",
               "INSERT INTO tRosen2 (Code1, code2, rosen2) VALUES ('1', '1', '一級水系')",
               "INSERT INTO tRosen3 (Code1, Code2, code3, rosen3) VALUES ('1', '1', '001', '利根川')"});
    QFile::remove(app + "/Address.dat");
    // The c1 to c3 values join both codes: 13101 is code1 13 with code2 101, 千代田区. 13103 has no
    // row of its own.
    runScript(app + "/Address.dat", sql + "/Address.sql",
              {"INSERT INTO tAddress1 (code1, Address1) VALUES ('13', '東京都'), ('51', '関東地方整備局'), "
               "('99', 'その他')",
               "INSERT INTO tAddress2 (Code1, code2, Address2) VALUES ('13', '000', '東京都'), "
               "('13', '102', '中央区'), ('13', '101', '千代田区'), ('99', '999', '海外')",
               "INSERT INTO tAddress2 (Code1, code2, Address2, c1, c2, c3) VALUES "
               "('51', '001', '東京国道事務所', '13101', '13102', '13103')"});
    QFile::remove(app + "/Order3.dat");
    // tOrder4 is filled without column names, so the eight values must follow the layout's column
    // order. Code 10101001 stands under both 003 and 001.
    runScript(app + "/Order3.dat", sql + "/Order3.sql",
              {"INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')",
               "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '01', '国土交通省')",
               "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '01', '01', '関東地方整備局'), "
               "('1', '01', '02', '近畿地方整備局')",
               "INSERT INTO tOrder4 VALUES ('1', '01', '01', '003', '第二事務所', '二', '10101001', '20003'), "
               "('1', '01', '01', '001', '東京国道事務所', '国土交通省関東地方整備局東京国道事務所', '10101001', '20001'), "
               "('1', '01', '01', '002', NULL, NULL, '10101002', '20002'), "
               "('1', '01', '02', '001', '大阪国道事務所', '大阪', '', '20101')"});
}

} // namespace kojitest
