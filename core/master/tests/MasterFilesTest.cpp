// The databases the build generates, and where the program finds them.
#include <QFileInfo>
#include <QSet>

#include "MasterTestSupport.h"
#include "master/CodeDatabases.h"
#include "master/MasterPaths.h"
#include "TreePath.h"

namespace ob::test {

namespace {

// Checks the database files of the staged installation and the way the program copies, opens and
// reads them. Staged files are compared by the names of their tables and views, which TablesOf
// collects. Other tests follow a master file from the installation to the user's folder, where it
// is opened and changed while the installed one stays as it was. The code databases are instead
// opened read-only from the installation. The fixture gives each test an empty user folder, so
// asking for a path makes the first copy anew.
QSet<QString> TablesOf(const QString& path)
{
    sql::Database db;
    // Read-only, because the staged files are shared by the tests and must not be changed by
    // looking at them.
    db.open(path, sql::Database::Mode::ReadOnly);
    QSet<QString> names;
    // Views count as well as tables. Names beginning with sqlite_ are left out because SQLite
    // keeps its own tables there, such as sqlite_sequence.
    sql::Statement st = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'"));
    while (st.step())
        names.insert(st.text(0));
    return names;
}

} // namespace

using MasterFilesTest = MasterFixture;

TEST_F(MasterFilesTest, StagedFilesHoldTheirTables)
{
    // Paths are relative to the staged folder. Only the presence of the listed tables is checked,
    // so a file may hold more than its entry names.
    const struct {
        const char* file;
        QStringList tables;
    } cases[] = {
        {"Data/SoftInfo.dat", {"tSoftwareInfo"}},
        {"Data/DsgnInfo.dat", {"tCompName", "tCompCode", "tShisetsu"}},
        {"Corins.dat", {"tBunya", "tGyoshu", "tKoshu", "tKoho"}},
        {"Tecris.dat", {"tRosen1", "tRosen2", "tRosen3", "tBunya1", "tBunya2", "tBunya3", "tBunya4", "tKeyword1",
                        "tKeyword2", "tGyomuNaiyo"}},
        {"Address.dat", {"tAddress1", "tAddress2"}},
        {"Order.dat", {"tOrder1", "tOrder2", "tOrder3", "tOrder4"}},
        {"Order3.dat", {"tOrder1", "tOrder2", "tOrder3", "tOrder4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QSet<QString> tables = TablesOf(StagedApp() + u'/' + QLatin1String(c.file));
        for (const QString& t : c.tables)
            EXPECT_TRUE(tables.contains(t)) << t.toStdString();
    }
    // Without contents Drawing.dat stays out of the installation.
    EXPECT_FALSE(QFileInfo::exists(StagedApp() + QStringLiteral("/Drawing.dat")));
}

TEST_F(MasterFilesTest, ShippedKojiInfoHoldsEveryHistoryAndTheSeedRows)
{
    const QSet<QString> tables = TablesOf(StagedApp() + QStringLiteral("/Data/KojiInfo.dat"));
    // Runs through the codes of single-value and pair lists alike. The result is dereferenced, so
    // each code below hlCount needs a table; a new code without one breaks this loop.
    for (int code = 0; code < hlCount; ++code)
        EXPECT_TRUE(tables.contains(*AnyHistoryTableOf(code))) << code;
    for (const char* t : {"tRosen", "tCompName", "tCompCode", "tShisetsu"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;

    OpenMasterDatabase(true);
    // One list comes with shipped rows and the other without, so the second reads as the separator
    // alone.
    EXPECT_EQ(GetHistoryList(hlOthrsSubFolderName, QStringLiteral("|")), QStringLiteral("|工事履行報告書|段階確認書"));
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QStringLiteral("|"));
}

TEST_F(MasterFilesTest, DrawingLayoutAnswersTheThreeQueries)
{
    // The inserts need a file that may be changed, so the layout is copied to the temporary user
    // folder first.
    const QString copy = userHome.path() + QStringLiteral("/Drawing.dat");
    ASSERT_TRUE(QFile::copy(ob::test::TreePath(OB_DRAWING_LAYOUT_DAT), copy));
    // QFile::copy carries over the permissions of the source, so a read-only layout would give a
    // copy that refuses the inserts.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    sql::Database db;
    db.open(copy, sql::Database::Mode::ReadWrite);
    db.execScript(QStringLiteral(
        "INSERT INTO tStandard VALUES (6, 'CAD製図基準(案) H16.6');"
        "INSERT INTO tGroup VALUES (6, 1, '道路', '道路の図面');"
        "INSERT INTO tZumen VALUES (6, 1, 2, 'PL', '平面図', '平面の注記');"
        "INSERT INTO tZumen VALUES (6, 1, 1, 'LC', '位置図', NULL);"));
    sql::Statement q1 = db.prepare(QStringLiteral("SELECT * FROM qFilter1"));
    ASSERT_TRUE(q1.step());
    // Columns are looked up by name, so the views have to keep their column names, the Japanese
    // one included.
    EXPECT_EQ(q1.text(q1.columnIndex(QStringLiteral("要領・基準名"))), QStringLiteral("CAD製図基準(案) H16.6"));
    EXPECT_EQ(q1.int64(q1.columnIndex(QStringLiteral("Code1"))), 6);

    sql::Statement q2 = db.prepare(QStringLiteral("SELECT * FROM qFilter2 WHERE Code1=6 AND Code2=1"));
    ASSERT_TRUE(q2.step());
    // A negative index means that the column was not found. Note the spelling "code2", which must
    // be found as well as "Code1".
    for (const char* c : {"Code1", "code2", "GroupName", "Note2"})
        EXPECT_GE(q2.columnIndex(QLatin1String(c)), 0) << c;

    // The data check reads the drawing types of a group in code order.
    sql::Statement q3 = db.prepare(
        QStringLiteral("SELECT * FROM qFilter3 WHERE Code1=6 AND Code2=1 ORDER BY Code1, Code2, Code3"));
    // The rows were inserted with Code3 2 before 1, so getting LC first shows that the order comes
    // from the query and not from storage.
    ASSERT_TRUE(q3.step());
    EXPECT_EQ(q3.text(q3.columnIndex(QStringLiteral("FileName"))), QStringLiteral("LC"));
    // A missing note has to stay NULL through the view rather than turn into an empty text.
    EXPECT_TRUE(q3.isNull(q3.columnIndex(QStringLiteral("Note3"))));
    ASSERT_TRUE(q3.step());
    EXPECT_EQ(q3.text(q3.columnIndex(QStringLiteral("ZumenName"))), QStringLiteral("平面図"));
    EXPECT_EQ(q3.int64(q3.columnIndex(QStringLiteral("code3"))), 2);
}

TEST_F(MasterFilesTest, FirstUseCopiesTheInstalledFileAndKeepsTheUsersCopyAfterwards)
{
    ASSERT_FALSE(QFileInfo::exists(UserFile(QStringLiteral("KojiInfo.dat"))));
    // Asking for the path is what makes the copy: the file did not exist on the line before and
    // does after this call.
    const QString path = MasterDatabasePath();
    EXPECT_EQ(path, UserFile(QStringLiteral("KojiInfo.dat")));
    ASSERT_TRUE(QFileInfo(path).isFile());
    // The user's copy has to accept appends even if the installed file is write-protected.
    EXPECT_TRUE(QFileInfo(path).isWritable());

    OpenMasterDatabase(true);
    ASSERT_TRUE(AddHistoryItem(hlMeetName, QStringLiteral("打合せ簿")));
    CloseMasterDatabase();

    // A second use finds the user's copy with the appended row, not a fresh seed,
    // and the installed file is untouched.
    EXPECT_EQ(MasterDatabasePath(), path);
    OpenMasterDatabase(true);
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QStringLiteral("|打合せ簿"));
    CloseMasterDatabase();
    sql::Database installed;
    // Opened directly at its installed place, past the path function, to show that the append went
    // to the user's copy only.
    installed.open(StagedApp() + QStringLiteral("/Data/KojiInfo.dat"), sql::Database::Mode::ReadOnly);
    EXPECT_EQ(installed.scalar(QStringLiteral("SELECT COUNT(*) FROM tMeetName")).toInt(), 0);

    EXPECT_EQ(SoftInfoDatabasePath(), UserFile(QStringLiteral("SoftInfo.dat")));
    EXPECT_EQ(DsgnInfoDatabasePath(), UserFile(QStringLiteral("DsgnInfo.dat")));
    EXPECT_TRUE(QFileInfo(UserFile(QStringLiteral("DsgnInfo.dat"))).isFile());
}

TEST_F(MasterFilesTest, MissingMasterFileWarnsAndKeepsAnOpenDatabase)
{
    OpenMasterDatabase(true);
    ASSERT_NE(MasterDatabase(), nullptr);
    // Both sources have to go: the user's copy is deleted, and the installation is pointed at a
    // folder that does not exist, so no new copy can be made. The connection opened before stays
    // in use.
    QFile::remove(MasterDatabasePath());
    UseInstallation(userHome.path() + QStringLiteral("/nowhere"));

    OpenMasterDatabase(false);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("工事情報マスタファイルが見つかりません。"));
    EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
    // The failed call asked for write access, yet the connection from the first open is still
    // there and still read-only. A failed open must not close or replace what was open.
    EXPECT_NE(MasterDatabase(), nullptr);
    EXPECT_TRUE(MasterDatabaseReadOnly());
}

TEST_F(MasterFilesTest, CodeDatabasesOpenReadOnlyFromTheInstallation)
{
    sql::Database db;
    ASSERT_TRUE(OpenCodeDatabase(CodeDatabase::Tecris, db));
    EXPECT_TRUE(db.isReadOnly());
    // The table exists but holds no rows, which gives an empty list.
    EXPECT_EQ(ReadNameList(db, QStringLiteral("tGyomuNaiyo")), QStringList());
    // Drawing.dat is not staged, so this open fails. It is given the object that still holds
    // Tecris, and the next check requires it to be closed afterwards, so no caller reads codes
    // from the previous database.
    EXPECT_FALSE(OpenCodeDatabase(CodeDatabase::Drawing, db));
    EXPECT_FALSE(db.isOpen());
}

TEST_F(MasterFilesTest, NameListsSkipMissingNamesAndKeepDisplayOrder)
{
    sql::Database db;
    db.open(DsgnInfoDatabasePath(), sql::Database::Mode::ReadWrite);
    // The last value is the display position. Row 2 has no name and is dropped, A社 comes first
    // with 1, and B社 follows with 2 and 3: repeated names are kept.
    db.execScript(QStringLiteral("INSERT INTO tCompName VALUES (1, 'B社', 2);"
                                 "INSERT INTO tCompName VALUES (2, NULL, 1);"
                                 "INSERT INTO tCompName VALUES (3, 'A社', 1);"
                                 "INSERT INTO tCompName VALUES (4, 'B社', 3);"));
    EXPECT_EQ(ReadNameList(db, QStringLiteral("tCompName")),
              (QStringList{QStringLiteral("A社"), QStringLiteral("B社"), QStringLiteral("B社")}));
    // Only the known list tables are read; a name from elsewhere never reaches SQL.
    EXPECT_TRUE(ReadNameList(db, QStringLiteral("tCompName; DROP TABLE tCompCode")).isEmpty());
    // The table named in the refused text still exists, so the text was not run.
    EXPECT_TRUE(db.tableExists(QStringLiteral("tCompCode")));
}

} // namespace ob::test
