// Table access by code, identifiers, counts and the transaction depth.
#include "project/DbErrors.h"
#include "DbTestUtil.h"
#include "mdlDBAccess.h"

namespace ob::test {
namespace {

using namespace ob::mdlDBAccess;

class TableAccessTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        folder = MakeTemplateProject(QStringLiteral("p"));
        ASSERT_TRUE(OpenProject(folder));
        db = ProjectDatabase();
    }
    QString folder;
    sql::Database* db = nullptr;
};

TEST(TableCodeTest, MapsEveryCodeAndNothingElse)
{
    EXPECT_EQ(TableName(1), QStringLiteral("tSYSINFO"));
    EXPECT_EQ(TableName(4), QStringLiteral("tSYSOPTION"));
    EXPECT_EQ(TableName(10), QStringLiteral("tKOJI_BASE"));
    EXPECT_EQ(TableName(27), QStringLiteral("tDRAWING_S"));
    EXPECT_EQ(TableName(34), QStringLiteral("tOTHRS"));
    EXPECT_EQ(TableName(40), QStringLiteral("tFACILITY_RESERVE"));
    EXPECT_EQ(TableName(41), QStringLiteral("tOTHRS_SUBFOLDER"));
    EXPECT_EQ(TableName(104), QStringLiteral("tSYSOPTION"));
    EXPECT_EQ(TableName(108), QStringLiteral("tPicInfo"));
    EXPECT_EQ(TableName(114), QStringLiteral("tPicInfoShootNote"));
    for (int code : {0, 5, 9, 42, 100, 115, -1})
        EXPECT_TRUE(TableName(code).isEmpty()) << code;
    // Every code of index.dt names a table of the template.
    sql::Database tpl;
    tpl.open(AppPath() + QStringLiteral("/index.tpl"), sql::Database::Mode::ReadOnly);
    for (int code = 1; code <= 41; ++code)
        if (IsProjectTableCode(code)) {
            EXPECT_TRUE(tpl.tableExists(TableName(code))) << code;
        }
    sql::Database photo;
    photo.open(AppPath() + QStringLiteral("/photo.tpl"), sql::Database::Mode::ReadOnly);
    for (int code = 101; code <= 114; ++code)
        EXPECT_TRUE(photo.tableExists(TableName(code))) << code;
}

TEST_F(TableAccessTest, OpenTableSelectsWithClausesAndBoundValues)
{
    db->exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, othrsname, othrstypename, vno) VALUES "
                            "(1, 'a', 'その他', 3), (2, 'b', 'x''; DROP TABLE tOTHRS; --', 1), (3, 'c', 'その他', 2)"));
    auto st = OpenTable(34, {}, QStringLiteral("othrstypename = ?1"), QStringLiteral("vno"), {QStringLiteral("その他")});
    ASSERT_TRUE(st);
    EXPECT_EQ(QString::fromUtf8(sqlite3_sql(st->handle())),
              QStringLiteral("SELECT * FROM tOTHRS WHERE othrstypename = ?1 ORDER BY vno"));
    QStringList names;
    while (st->step())
        names << st->text(st->columnIndex(QStringLiteral("othrsname")));
    EXPECT_EQ(names, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));

    auto quoted = OpenTable(34, QStringLiteral("othrsid"), QStringLiteral("othrstypename = ?1"), {},
                            {QStringLiteral("x'; DROP TABLE tOTHRS; --")});
    ASSERT_TRUE(quoted && quoted->step());
    EXPECT_EQ(quoted->int64(0), 2);

    EXPECT_FALSE(OpenTable(108));
    EXPECT_FALSE(OpenTable(99));
    EXPECT_THROW(OpenTable(34, {}, QStringLiteral("nosuchcolumn = 1")), RuntimeErrorException);
}

TEST_F(TableAccessTest, TypeFiltersAdmitRowsWithoutAType)
{
    // A row written without the column reads as empty text, so a <> chain keeps it.
    db->exec(QStringLiteral("INSERT INTO tMEET (meetid) VALUES (1)"));
    db->exec(QStringLiteral("INSERT INTO tMEET (meetid, meettypename) VALUES (2, '打合せ簿')"));
    db->exec(QStringLiteral("INSERT INTO tMEET (meetid, meettypename) VALUES (3, ?1)"), {QVariant()});
    db->exec(QStringLiteral("UPDATE tMEET SET meettypename = NULL WHERE meetid = 2"));
    auto st = OpenTable(tcMEET, QStringLiteral("meetid"), QStringLiteral("meettypename <> ?1"), QStringLiteral("meetid"),
                        {QStringLiteral("議事録")});
    QList<qint64> ids;
    while (st && st->step())
        ids << st->int64(0);
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
}

TEST_F(TableAccessTest, DeleteRowsSparesTheSubFoldersAndPhotoTables)
{
    db->exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID) VALUES (1)"));
    db->exec(QStringLiteral("INSERT INTO tFACILITY_RESERVE (facilityid, Reserve) VALUES (1, 'a'), (2, 'b'), (2, 'c')"));
    DeleteRows(41);
    DeleteRows(108);
    EXPECT_EQ(CountRows(*db, QStringLiteral("tOTHRS_SUBFOLDER")), 1);
    DeleteRows(40, QStringLiteral("facilityid = ?1"), {2});
    EXPECT_EQ(CountRows(*db, QStringLiteral("tFACILITY_RESERVE")), 1);
    DeleteRows(40);
    EXPECT_EQ(CountRows(*db, QStringLiteral("tFACILITY_RESERVE")), 0);
}

TEST_F(TableAccessTest, NextIdAndCountRows)
{
    EXPECT_EQ(NextId(*db, QStringLiteral("tMEET"), QStringLiteral("[meetid]")), 1);
    db->exec(QStringLiteral("INSERT INTO tMEET (meetid, meettypename) VALUES (3, 'a'), (17, 'b'), (5, 'a')"));
    EXPECT_EQ(NextId(*db, QStringLiteral("tMEET"), QStringLiteral("meetid")), 18);
    EXPECT_EQ(NextId(*db, QStringLiteral("tMEET"), QStringLiteral(" [ MeetID ] ")), 18);
    EXPECT_THROW(NextId(*db, QStringLiteral("tNOSUCH"), QStringLiteral("[id]")), RuntimeErrorException);
    EXPECT_THROW(NextId(*db, QStringLiteral("tMEET; DROP TABLE tMEET"), QStringLiteral("[id]")), RuntimeErrorException);

    EXPECT_EQ(CountRows(*db, QStringLiteral("tMEET")), 3);
    EXPECT_EQ(CountRows(*db, QStringLiteral("tMEET"), QStringLiteral("meettypename = ?1"), QStringLiteral("vno"),
                        {QStringLiteral("A")}), 2) << "text compares without case";
    EXPECT_EQ(CountRows(*db, QStringLiteral("tNOSUCH")), 0);
    EXPECT_EQ(CountRows(*db, QStringLiteral("tMEET"), QStringLiteral("nosuch = 1")), 0);
    EXPECT_TRUE(prompts->shown.empty());
}

TEST(StripBracketsTest, Cases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[id]", "id"}, {" [ ID ] ", "ID"}, {"[]", "[]"}, {" ID ", " ID "}, {"[a", "[a"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripBrackets(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(NullToEmptyTest, Cases)
{
    EXPECT_EQ(NullToEmpty(QVariant()), QString());
    EXPECT_EQ(NullToEmpty(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(NullToEmpty(qint64(12)), QStringLiteral("12"));
    EXPECT_EQ(NullToEmpty(QStringLiteral("文字")), QStringLiteral("文字"));
}

TEST_F(TableAccessTest, TransactionDepthNeverGoesBelowZero)
{
    ASSERT_TRUE(BeginTrans());
    ASSERT_TRUE(BeginTrans());
    EXPECT_EQ(TransactionDepth(), 2);
    EXPECT_TRUE(CommitTrans());
    EXPECT_TRUE(CommitTrans());
    EXPECT_FALSE(CommitTrans());
    EXPECT_FALSE(RollbackTrans());
    EXPECT_EQ(TransactionDepth(), 0);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(TableAccessTest, RollbackUndoesOnlyTheInnermostLevel)
{
    ASSERT_TRUE(BeginTrans());
    db->exec(QStringLiteral("INSERT INTO tPLAN (planid) VALUES (1)"));
    ASSERT_TRUE(BeginTrans());
    db->exec(QStringLiteral("INSERT INTO tPLAN (planid) VALUES (2)"));
    ASSERT_TRUE(RollbackTrans());
    EXPECT_EQ(TransactionDepth(), 1);
    ASSERT_TRUE(CommitTrans());
    EXPECT_EQ(Scalar(folder + QStringLiteral("/index.dt"), QStringLiteral("SELECT group_concat(planid) FROM tPLAN")).toString(),
              QStringLiteral("1"));
}

TEST_F(TableAccessTest, WithoutAProjectAccessIsRefused)
{
    CloseProject();
    EXPECT_FALSE(BeginTrans());
    EXPECT_EQ(TransactionDepth(), 0);
    try {
        OpenTable(tcMEET);
        FAIL() << "no exception";
    } catch (const RuntimeErrorException& e) {
        EXPECT_EQ(e.error().number, 60001);
        EXPECT_EQ(e.error().description, QStringLiteral("データベースが初期化されていません。"));
    }
    EXPECT_THROW(DeleteRows(tcMEET), RuntimeErrorException);
}

} // namespace
} // namespace ob::test
