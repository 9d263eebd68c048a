// CP932 registration files and small code databases for the import tests.
#pragma once

#include <QFile>
#include <QMap>

#include <stdexcept>
#include <vector>
#include <QStringList>

#include "Cp932.h"
#include "master/MasterPaths.h"
#include "mdlAppCommon.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"
#include "TreePath.h"

namespace kojitest {

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Lines joined by CR LF, written as CP932.
inline void writeCp932(const QString& path, const QStringList& lines)
{
    writeBytes(path, ob::Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// A CORINS record line: the given fields by number, every field closed by a comma.
inline QString corinsLine(const QMap<int, QString>& fields, int count = 60)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << fields.value(n);
    return out.join(QLatin1Char(',')) + QLatin1Char(',');
}

// A code database of the installation built from its script, then rows added.
inline void makeCodeDatabase(ob::CodeDatabase which, const QString& script, const QStringList& rows)
{
    const QString path = ob::CodeDatabasePath(which);
    QFile::remove(path);
    QFile sqlFile(ob::test::TreePath(OB_MASTER_SQL_DIR "/") + script);
    sqlFile.open(QIODevice::ReadOnly);
    ob::sql::Database db;
    if (!sqlFile.isOpen())
        throw std::runtime_error("no script " + sqlFile.fileName().toStdString());
    try {
        db.open(path, ob::sql::Database::Mode::Create);
    } catch (...) {
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    db.execScript(QString::fromUtf8(sqlFile.readAll()));
    for (const QString& row : rows)
        db.exec(row);
}

inline void setGuideline(const QString& projectFile, int indexC, int indexD)
{
    ob::sql::Database db;
    db.open(projectFile);
    ob::GuidelineSettings g;
    g.IndexC = indexC;
    g.IndexD = indexD;
    g.Photo = 5;
    db.exec("DELETE FROM tSYSOPTION WHERE DataType = 2");
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?1)", {g.toBytes()});
}

// Orderer, address, CORINS and TECRIS code rows the tests look up.
inline void makeImportCodeDatabases()
{
    makeCodeDatabase(ob::CodeDatabase::Order, "Order.sql",
                     {"INSERT INTO tOrder1 VALUES ('1','国土交通省')",
                      "INSERT INTO tOrder2 VALUES ('1','02','東北地方整備局')",
                      "INSERT INTO tOrder3 VALUES ('1','02','03','仙台河川国道事務所')",
                      "INSERT INTO tOrder4 VALUES ('1','02','03','004','第一出張所')"});
    makeCodeDatabase(ob::CodeDatabase::Order3, "Order3.sql",
                     {"INSERT INTO tOrder1 VALUES ('2','農林水産省')",
                      "INSERT INTO tOrder2 VALUES ('2','11','関東農政局')",
                      "INSERT INTO tOrder3 VALUES ('2','11','22','利根川水系事業所')",
                      "INSERT INTO tOrder4 VALUES ('2','11','22','333','工事課','名','12345678','T9876543210')",
                      "INSERT INTO tOrder4 VALUES ('2','11','22','334',NULL,'名','87654321','T111')"});
    makeCodeDatabase(ob::CodeDatabase::Address, "Address.sql",
                     {"INSERT INTO tAddress1 (code1, Address1) VALUES ('13','東京都')",
                      "INSERT INTO tAddress2 (Code1, code2, Address2) VALUES ('13','101','千代田区')"});
    makeCodeDatabase(ob::CodeDatabase::Corins, "Corins.sql",
                     {"INSERT INTO tBunya VALUES ('01','河川', 1)",
                      "INSERT INTO tGyoshu VALUES ('02','土木一式工事', 1)",
                      "INSERT INTO tKoshu VALUES ('10','河川土工')",
                      "INSERT INTO tKoho VALUES ('10','101','掘削工')",
                      "INSERT INTO tKoho VALUES ('99','102','孤立工法')"});
    makeCodeDatabase(ob::CodeDatabase::Tecris, "Tecris.sql",
                     {"INSERT INTO tRosen3 VALUES ('1','2','345','一級河川多摩川')",
                      "INSERT INTO tKeyword2 VALUES ('01','K01','護岸')"});
}

// Files a user may choose in an import that hold no registration of its
// kind, with some that are whole enough to read, and what the import then
// tells: one warning naming the file, or the confirmation dialog.
enum class ChosenFileTold { NotOfItsKind, NoRecord, Offered };
struct ChosenFile {
    const char* what;
    bool corins; // chosen through the CORINS button, else the TECRIS one
    const char* name;
    QByteArray bytes;
    ChosenFileTold told;
};
inline std::vector<ChosenFile> chosenFiles()
{
    auto cp932 = [](const QStringList& lines) {
        return ob::Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    QStringList tecris(54);
    tecris[13] = QStringLiteral("測量業務");
    tecris[29] = QStringLiteral("20040401");
    const QByteArray tecrisFile = cp932(tecris);
    const QByteArray corinsFile =
        cp932({QStringLiteral("CORINS,KOJI,5.0.0"), QString(), corinsLine({{3, QStringLiteral("河川改修工事")}})});
    const QByteArray text = cp932({QStringLiteral("打合せのメモ"), QStringLiteral("明日 10 時から現場で")});
    // Cut after the first byte of the last character.
    QByteArray corinsInACharacter =
        ob::Cp932::encode(QStringLiteral("CORINS,KOJI,5.0.0\r\n\r\n,,河川改修工事"));
    corinsInACharacter.chop(1);
    QByteArray tecrisInACharacter = cp932(tecris.mid(0, 13)) + ob::Cp932::encode(QStringLiteral("測量業務"));
    tecrisInACharacter.chop(1);
    // A PNG's signature and the start of its header chunk (20 bytes).
    const QByteArray picture = QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08");
    using T = ChosenFileTold;
    return {
        {"an empty file", true, "EMPTY.CFD", {}, T::NotOfItsKind},
        {"a text file", true, "memo.txt", text, T::NotOfItsKind},
        {"a TECRIS file", true, "KANRYO.FD", tecrisFile, T::NotOfItsKind},
        {"a picture", true, "photo.CFD", picture, T::NotOfItsKind},
        {"cut inside its first line", true, "CUT1.CFD", "CORINS,KO", T::NotOfItsKind},
        {"cut after its first two lines", true, "CUT2.CFD", cp932({"CORINS,KOJI,5.0.0", ""}), T::NoRecord},
        {"cut inside a character", true, "CUT3.CFD", corinsInACharacter, T::NotOfItsKind},
        {"cut inside its record", true, "CUT4.CFD", ob::Cp932::encode(QStringLiteral("CORINS,KOJI,5.0.0\r\n\r\n,,河川改修工事,多摩川,")),
         T::Offered},
        {"an empty file", false, "EMPTY.FD", {}, T::NotOfItsKind},
        {"a text file", false, "memo.txt", text, T::NotOfItsKind},
        {"a CORINS file", false, "KOJI.CFD", corinsFile, T::NotOfItsKind},
        {"a picture", false, "photo.FD", picture, T::NotOfItsKind},
        {"cut inside a character", false, "CUT3.FD", tecrisInACharacter, T::NotOfItsKind},
        {"cut after its name", false, "CUT4.FD", cp932(tecris.mid(0, 20)), T::Offered},
    };
}

// The warning of a chosen file, "title|text", as the import words it.
inline QString chosenFileWarning(const ChosenFile& file, const QString& path)
{
    const QString kind = file.corins ? QStringLiteral("CORINS") : QStringLiteral("TECRIS");
    QString text = kind + QStringLiteral(" データ読み込み|") + kind + QStringLiteral(" ファイルからデータの読み込みに失敗しました。\r\n");
    text += file.told == ChosenFileTold::NoRecord
                ? QStringLiteral("ファイル '%1' には読み込む工事のデータがありません。").arg(path)
                : QStringLiteral("ファイル '%1' は %2 のファイルではありません。").arg(path, kind);
    if (!file.corins)
        text += QStringLiteral("\r\n(読み込みができるファイル名はKEIYAKU,HENKO,KANRYOの3種類です。\r\n"
                               "TECRIS.FDファイルは読込めません。)");
    return text;
}

} // namespace kojitest
