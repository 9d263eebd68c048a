// An older KojiInfo.dat gets the history tables that later versions added.
#include <QDir>

#include "MasterTestSupport.h"
#include "master/MasterPaths.h"
#include "master/mdlDBConvMaster.h"

namespace ob::test {

namespace {

// Columns (name, type, default, primary key) and indexes of a table.
QStringList LayoutOf(sql::Database& db, const QString& table)
{
    // Collects everything that should be equal between a created and a shipped table as lines of
    // text, so two tables can be compared as lists. Columns come first, then the indexes, then the
    // mark for the key.
    QStringList layout;
    sql::Statement cols = db.prepare(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?1)"));
    cols.bind(1, table);
    while (cols.step())
        layout << QStringLiteral("%1 %2 %3 %4").arg(cols.text(0), cols.text(1), cols.text(2), cols.text(3));
    // Sorted by name, because indexes may have been created in a different order. Runs of white
    // space are reduced to one blank, so only the wording of the definitions counts.
    sql::Statement idx = db.prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 ORDER BY name"));
    idx.bind(1, table);
    while (idx.step())
        layout << idx.text(0).simplified();
    sql::Statement def = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    def.bind(1, table);
    if (def.step())
        layout << (def.text(0).contains(QStringLiteral("AUTOINCREMENT")) ? QStringLiteral("auto") : QString());
    return layout;
}

} // namespace

// Builds an installation of its own holding an old or damaged KojiInfo.dat. The program then
// copies it to the empty user folder and opens it there, which takes the same path as an upgrade
// on a user's machine.
class UpgradeTest : public MasterFixture {
protected:
    // An installation whose Data/KojiInfo.dat is built by the given SQL.
    void InstallMaster(const QString& sqlText)
    {
        const QString data = installation.path() + QStringLiteral("/Data");
        ASSERT_TRUE(QDir().mkpath(data));
        sql::Database db;
        db.open(data + QStringLiteral("/KojiInfo.dat"), sql::Database::Mode::Create);
        db.execScript(sqlText);
        // Only switches the folder; the copy is made when the master path is next asked for. Call
        // this before opening the master database, because a copy already in the user's folder
        // would be used instead.
        UseInstallation(installation.path());
    }

    // The layout of the first version: every history list that existed then.
    static QString FirstVersionSql()
    {
        QString text;
        // Derives the old layout from the present one by leaving out the tables the upgrade
        // guarantees. A table added to that set is thereby missing here and tested without further
        // changes.
        for (int code = 0; code < hlCount; ++code) {
            const QString table = *AnyHistoryTableOf(code);
            if (!GuaranteedMasterTables().contains(table))
                text += MasterTableSql(table);
        }
        // One row of the user's own data, to show that the upgrade keeps it.
        return text + QStringLiteral("INSERT INTO tMeetName (name, viewno) VALUES ('既存', 1);");
    }

    QTemporaryDir installation;
};

TEST_F(UpgradeTest, FirstVersionFileGetsEveryNewTableWithTheShippedLayout)
{
    InstallMaster(FirstVersionSql());
    // The missing tables are created during this open. They have to be written although read-only
    // access is asked for, and the connection must still end up read-only.
    OpenMasterDatabase(true);
    sql::Database* db = MasterDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(MasterDatabaseReadOnly());

    sql::Database shipped;
    shipped.open(StagedApp() + QStringLiteral("/Data/KojiInfo.dat"), sql::Database::Mode::ReadOnly);
    for (const QString& table : GuaranteedMasterTables()) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(db->tableExists(table));
        // Compares with the installed file rather than with the SQL used by the upgrade, so a
        // difference between the two ways of making a table is found.
        EXPECT_EQ(LayoutOf(*db, table), LayoutOf(shipped, table));
    }
    // This table was missing, so it is created together with its seed rows, while the existing
    // list below keeps its single row.
    EXPECT_EQ(GetHistoryList(hlOthrsSubFolderName, QStringLiteral("|")), QStringLiteral("|工事履行報告書|段階確認書"));
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QStringLiteral("|既存"));
    // The new lists work at once.
    EXPECT_TRUE(AddPairHistoryItem(hpDrawingfUserZumenType, QStringLiteral("ZZ"), QStringLiteral("note"), 0));
    EXPECT_TRUE(AddHistoryItem(hlDrawingfLayerNote, QStringLiteral("layer")));
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(UpgradeTest, OnlyTheMissingTableIsCreatedAndNoSeedRowsAreAdded)
{
    QString text = FirstVersionSql();
    // Everything but tDrawingfLayerNote is present, so the file still needs an upgrade, but for
    // one table only.
    for (const QString& table : GuaranteedMasterTables())
        if (table != QLatin1String("tDrawingfLayerNote"))
            text += MasterTableSql(table);
    text += QStringLiteral("INSERT INTO tOthrsSubFolderName (name, viewno) VALUES ('自前', 1);");
    InstallMaster(text);

    OpenMasterDatabase(true);
    ASSERT_NE(MasterDatabase(), nullptr);
    EXPECT_TRUE(MasterDatabase()->tableExists(QStringLiteral("tDrawingfLayerNote")));
    // The table already existed with the user's row, so the seed rows must not be added to it.
    // They belong only to a newly created table.
    EXPECT_EQ(GetHistoryList(hlOthrsSubFolderName, QStringLiteral("|")), QStringLiteral("|自前"));
}

TEST_F(UpgradeTest, UpToDateFileIsLeftAloneInTheModeItWasOpenedIn)
{
    OpenMasterDatabase(true);
    ASSERT_NE(MasterDatabase(), nullptr);
    // SQLite raises this number with each change to the schema, so an equal value after reopening
    // shows that no table was created or altered.
    const int before = MasterDatabase()->scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    EXPECT_TRUE(MasterDatabaseReadOnly());

    CloseMasterDatabase();
    OpenMasterDatabase(false);
    EXPECT_FALSE(MasterDatabaseReadOnly());
    EXPECT_EQ(MasterDatabase()->scalar(QStringLiteral("PRAGMA schema_version")).toInt(), before);

    // An outdated file opened for writing stays writable after its upgrade.
    CloseMasterDatabase();
    {
        // Dropping one guaranteed table makes the file outdated. The block ends this connection
        // before the program opens the file.
        sql::Database db;
        db.open(MasterDatabasePath());
        db.execScript(QStringLiteral("DROP TABLE tRosen;"));
    }
    OpenMasterDatabase(false);
    EXPECT_TRUE(MasterDatabase()->tableExists(QStringLiteral("tRosen")));
    // The upgrade must return to the mode the caller asked for, not fall back to read-only as in
    // the first test.
    EXPECT_FALSE(MasterDatabaseReadOnly());
}

TEST_F(UpgradeTest, UnreadableFileIsLeftAsItIs)
{
    const QString data = installation.path() + QStringLiteral("/Data");
    ASSERT_TRUE(QDir().mkpath(data));
    QFile junk(data + QStringLiteral("/KojiInfo.dat"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Long enough to be read as a database but without SQLite's header, so it is refused for its
    // content and not for being empty.
    junk.write(QByteArray(4096, 'x'));
    // Closing writes out the buffered bytes, so the later copy takes the full 4096.
    junk.close();
    UseInstallation(installation.path());

    OpenMasterDatabase(true);
    EXPECT_EQ(MasterDatabase(), nullptr);
    // The path leads to the user's copy, not to the installed file, and that copy must keep each
    // byte: a failed open may neither repair nor replace it.
    QFile copy(MasterDatabasePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(4096, 'x'));
}

} // namespace ob::test
