// The construction information taken over from a photo database into a
// project database on one connection.
#include "ConstructionInfoCopy.h"
#include "ImportTestSupport.h"
#include "mdlAppCommon.h"
#include "project/AddressRuns.h"
#include "sql/Sqlite.h"

using namespace ob;
using namespace ob::photoimport;

namespace {

// Checks CopyConstructionInfo and EnsureConstructionRow on real SQLite files made from the
// application's templates. SetUp copies both templates into the test's folder, opens the photo
// file as main and attaches the index file as project, so a single connection sees source and
// target. The tests then fill tManage* tables in main and tKOJI* tables in project, run the copy
// with those two schema names, and compare the target's rows, the return value and the findings.
// The copy only goes ahead when tManageInfo has a row, so the tests that expect one insert that
// first.
class ConstructionInfoCopyTest : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        const QString photo = root.path() + QStringLiteral("/photo.dt");
        const QString index = root.path() + QStringLiteral("/index.dt");
        ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), photo));
        ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/index.tpl"), index));
        // QFile::copy carries the template's permissions over, so a read-only template would give
        // a read-only database and the ATTACH and INSERTs that follow could not write. Both copies
        // are made owner-writable before the first open.
        QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(index, QFile::ReadOwner | QFile::WriteOwner);
        db.open(photo);
        db.exec(QStringLiteral("ATTACH DATABASE ?1 AS project"), {index});
    }

    // Hides the base's Rows and binds it to this connection. Each result row comes back as one
    // string with its columns joined by '|', and a column without a value leaves nothing between
    // the bars.
    QStringList Rows(const QString& sql) { return ImportTest::Rows(db, sql); }

    // A member of the derived class, so the connection is closed before anything ImportTest holds
    // is destroyed.
    sql::Database db;
};

// The expected lists hold exactly one row per table, so a surviving target row (ID 5, or 'old
// address') would fail the test as surely as a wrong value would.
TEST_F(ConstructionInfoCopyTest, ColumnsMatchByNameAndTheLastRowOfTheConstructionWins)
{
    db.exec(QStringLiteral("INSERT INTO project.tKOJI (ID, KojiName, KojiNaiyo) VALUES (5, 'old', 'kept?')"));
    db.exec(QStringLiteral("INSERT INTO project.tKOJI_ADDR (id, Addr, vno) VALUES (1, 'old address', 1)"));
    // Sets GyomuOrderCode, which the second row leaves out. The expected '2|second|2005||' shows
    // the later row replacing 'G1' with its own missing value: the rows are not merged column by
    // column.
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiNendo, DataType, GyomuOrderCode) "
                           "VALUES (1, 'first', '2004', 3, 'G1')"));
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiNendo) VALUES (2, 'second', '2005')"));
    db.exec(QStringLiteral("INSERT INTO tManageAddr (id, AddrCode, Addr, vno) VALUES (4, '13101', 'Chiyoda', 1)"));
    QStringList findings;
    EXPECT_TRUE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project"), &findings));
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    // One row: the second source row overwrote every shared column of the
    // first; a column only the target has keeps its default.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiName, KojiNendo, GyomuOrderCode, KojiNaiyo FROM project.tKOJI")),
              QStringList{QStringLiteral("2|second|2005||")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, AddrCode, Addr, vno FROM project.tKOJI_ADDR")),
              QStringList{QStringLiteral("4|13101|Chiyoda|1")});
}

// The photo program's construction texts may hold characters no box takes:
// they are not copied, and one finding names, by table and column, what
// each lost.
TEST_F(ConstructionInfoCopyTest, RefusedCharactersAreNotCopiedAndAreTold)
{
    // char(127) and char(8203) are U+007F and U+200B, which must go; the pair char(13, 10) is a
    // line break inside the text and must stay.
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName, KojiNaiyo) VALUES "
                           "(1, '橋梁' || char(127) || '工事', '一行目' || char(13, 10) || char(8203) || '二行目')"));
    db.exec(QStringLiteral("INSERT INTO tManageAddr (id, AddrCode, Addr, vno) VALUES (1, '13101', '千代田' || char(3) || '区', 1)"));
    QStringList findings;
    EXPECT_TRUE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project"), &findings));
    // All losses of one copy share a single finding: a heading, then one line per column, with
    // tKOJI before tKOJI_ADDR. The copy still returns true, as cleaned text is no failure.
    EXPECT_EQ(findings, QStringList{QStringLiteral("工事情報の値から使用できない文字を削除しました。\r\n"
                                                   "tKOJI の KojiName: 制御文字 (U+007F)\r\n"
                                                   "tKOJI の KojiNaiyo: ゼロ幅スペース (U+200B)\r\n"
                                                   "tKOJI_ADDR の Addr: 制御文字 (U+0003)")});
    // The line break is shown as '/' so that its survival is visible in the one-line result.
    EXPECT_EQ(Rows(QStringLiteral("SELECT KojiName, replace(KojiNaiyo, char(13, 10), '/') FROM project.tKOJI")),
              QStringList{QStringLiteral("橋梁工事|一行目/二行目")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Addr FROM project.tKOJI_ADDR")), QStringList{QStringLiteral("千代田区")});
}

TEST_F(ConstructionInfoCopyTest, AddressRowsComeInWithTheirOwnCodes)
{
    // The project's rows were saved by an earlier editor, whose further names
    // of a run have no code; the photo data's rows replace them, each with its
    // own code, so a name the photo data holds without one stays without one.
    db.exec(QStringLiteral("INSERT INTO project.tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES "
                           "(1, '22131', '浜松市中区', 1), (2, '', '浜松市東区', 2)"));
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName) VALUES (1, 'k')"));
    db.exec(QStringLiteral("INSERT INTO tManageAddr (id, AddrCode, Addr, vno) VALUES "
                           "(1, '13101', '東京都千代田区', 1), (2, '', '静岡県浜松市中央区', 2)"));
    ASSERT_TRUE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project")));
    // The copy also leaves a settings row in the schema named as target; the same query on main
    // below must count 0, which a table name without its schema could get wrong.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DataType, hex(DataSource) FROM project.tSYSOPTION WHERE DataType = 4")),
              QStringList{QStringLiteral("4|0100000000000000")});
    // The photo data's own settings are not where the project's are.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM main.tSYSOPTION WHERE DataType = 4")), QStringList{"0"});
    // Releases the index file from this connection so that the one opened next reads what was
    // really stored, with the project's tables as its main schema.
    db.exec(QStringLiteral("DETACH DATABASE project"));
    sql::Database index;
    index.open(root.path() + QStringLiteral("/index.dt"));
    QList<QPair<QString, QString>> rows{{"13101", "東京都千代田区"}, {"", "静岡県浜松市中央区"}};
    // Works on rows in place. The second pair must keep its empty code instead of taking '13101'
    // from the row before it.
    TakeSavedAddressShape(index, AddressTable::Koji, rows);
    EXPECT_EQ(rows, (QList<QPair<QString, QString>>{{"13101", "東京都千代田区"}, {"", "静岡県浜松市中央区"}}));
}

TEST_F(ConstructionInfoCopyTest, AutoNumberedColumnsCountFromOneAndIntegersConvert)
{
    // The photo program's data file numbers these tables by itself.
    db.exec(QStringLiteral("DROP TABLE tManageReserve"));
    // AUTOINCREMENT on the source is what makes the copy number the target's ids afresh: 7, 9, 12
    // become 1, 2, 3, while vno, given the same numbers, keeps them and shows which row went
    // where.
    db.exec(QStringLiteral("CREATE TABLE tManageReserve (id INTEGER PRIMARY KEY AUTOINCREMENT, Reserve TEXT, vno INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName) VALUES (1, 'k')"));
    for (const auto& [id, text] : {std::pair{7, "a"}, {9, "b"}, {12, "c"}})
        db.exec(QStringLiteral("INSERT INTO tManageReserve (id, Reserve, vno) VALUES (?, ?, ?)"),
                {id, QString::fromLatin1(text), id});
    // Integers that are not auto-numbered: a number text, a half (to the
    // even neighbour), a text that is no number (the default stays).
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES ('5', 'x', 2.5)"));
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES (6, 'y', 'abc')"));
    // Beyond 2147483647, the largest signed 32-bit integer. The expected 0 is the column's
    // default; keeping only the low 32 bits would have given 1215752191.
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES (7, 'z', 99999999999)"));
    EXPECT_TRUE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, Reserve, vno FROM project.tKOJI_RESERVE ORDER BY rowid")),
              (QStringList{QStringLiteral("1|a|7"), QStringLiteral("2|b|9"), QStringLiteral("3|c|12")}));
    // This source table is not auto-numbered, so its ids 5, 6 and 7 come over as they are, the
    // text '5' as a number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, Kosyu, vno FROM project.tKOJI_KOSYU ORDER BY rowid")),
              (QStringList{QStringLiteral("5|x|2"), QStringLiteral("6|y|0"), QStringLiteral("7|z|0")}));
}

// An address row alone does not count as construction information. With tManageInfo empty the copy
// returns false before it clears or writes anything, so 'here' is not replaced by 'there'.
TEST_F(ConstructionInfoCopyTest, EmptySourceLeavesTheProjectAsItWas)
{
    db.exec(QStringLiteral("INSERT INTO project.tKOJI (ID, KojiName) VALUES (1, 'ours')"));
    db.exec(QStringLiteral("INSERT INTO project.tKOJI_ADDR (id, Addr, vno) VALUES (1, 'here', 1)"));
    db.exec(QStringLiteral("INSERT INTO tManageAddr (id, Addr, vno) VALUES (1, 'there', 1)"));
    EXPECT_FALSE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiName FROM project.tKOJI")), QStringList{QStringLiteral("1|ours")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Addr FROM project.tKOJI_ADDR")), QStringList{QStringLiteral("here")});
    // With a row already present this must change nothing; the placeholder is only for a project
    // that has none.
    EnsureConstructionRow(db, QStringLiteral("project"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiName FROM project.tKOJI")), QStringList{QStringLiteral("1|ours")});
}

// No copy runs here: the row with ID 1 and the placeholder name comes from EnsureConstructionRow
// alone.
TEST_F(ConstructionInfoCopyTest, AProjectWithoutConstructionRowGetsTheUnnamedOne)
{
    EnsureConstructionRow(db, QStringLiteral("project"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiName FROM project.tKOJI")),
              QStringList{QStringLiteral("1|（工事名称なし）")});
}

TEST_F(ConstructionInfoCopyTest, ARowTheTargetRefusesIsLeftOutWithAFinding)
{
    db.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName) VALUES (1, 'k')"));
    // tKOJI_KOSYU keys its rows by id.
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES (1, 'a', 1)"));
    // Repeats id 1, so the target's key refuses it. The earlier row 'a' stays, and the row with id
    // 2 after it must still arrive: one refusal ends neither the table nor the copy.
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES (1, 'b', 2)"));
    db.exec(QStringLiteral("INSERT INTO tManageKosyu (id, Kosyu, vno) VALUES (2, 'c', 3)"));
    QStringList findings;
    EXPECT_TRUE(CopyConstructionInfo(db, QStringLiteral("main"), QStringLiteral("project"), &findings));
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, Kosyu FROM project.tKOJI_KOSYU ORDER BY rowid")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("2|c")}));
    // ASSERT rather than EXPECT, because at(0) on an empty list is out of range.
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.at(0).contains(QStringLiteral("tKOJI_KOSYU")));
}

} // namespace
