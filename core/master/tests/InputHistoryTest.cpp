// Input histories: the "|a|b" lists of the register combos and their appends.
#include "MasterTestSupport.h"

namespace ob::test {

namespace {

// Exercises the input histories kept in the user's KojiInfo.dat: lists of single values, and lists
// of pairs whose second text can be replaced. The fixture opens the database read-only before each
// test, and the append calls are expected to write all the same and leave it read-only. Tests that
// need special rows or a trigger close the master database, change the file through a connection
// of their own and open it again. Results are checked through the list functions, through the
// recorded prompts and, for pairs, by reading the table directly with PairRows.
struct PairRow {
    QString name1, name2;
    qint64 viewno;
};

// Reads the stored rows without going through GetPairHistoryList, so viewno can be checked too.
// The table name is put into the text because SQL cannot bind an identifier; pass only fixed
// names.
std::vector<PairRow> PairRows(const QString& table)
{
    std::vector<PairRow> rows;
    sql::Statement st = MasterDatabase()->prepare(
        QStringLiteral("SELECT name1, name2, viewno FROM %1 ORDER BY viewno").arg(table));
    while (st.step())
        rows.push_back({st.text(0), st.text(1), st.int64(2)});
    return rows;
}

} // namespace

class InputHistoryTest : public MasterFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first: it points the data folder and the installation at the
        // places from which the master file is found and copied.
        MasterFixture::SetUp();
        OpenMasterDatabase(true);
        ASSERT_NE(MasterDatabase(), nullptr);
    }
};

TEST_F(InputHistoryTest, ListsJoinValuesBehindTheSeparatorInDisplayOrder)
{
    // An empty list is the separator alone. An empty string means something else, namely a refused
    // code or a closed database, as later tests show.
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QStringLiteral("|"));
    EXPECT_TRUE(AddHistoryItem(hlMeetName, QStringLiteral("a")));
    EXPECT_TRUE(AddHistoryItem(hlMeetName, QStringLiteral("b")));
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QStringLiteral("|a|b"));
    // Each append leaves the database open read-only again.
    EXPECT_TRUE(MasterDatabaseReadOnly());
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(InputHistoryTest, DuplicatesIgnoreLetterCaseAndBlanksAreTrimmed)
{
    // The blanks are removed before storing, so the list below shows "ABC", and "abc" counts as
    // the same value.
    ASSERT_TRUE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("  ABC  ")));
    EXPECT_FALSE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("abc")));
    // Full-width letters fold as well; width itself is not ignored.
    ASSERT_TRUE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("ＸＹ")));
    EXPECT_FALSE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("ｘｙ")));
    EXPECT_TRUE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("XY")));
    // Nothing is left after trimming, so there is no value to add.
    EXPECT_FALSE(AddHistoryItem(hlDrawingsMaker, QStringLiteral("   ")));
    EXPECT_EQ(GetHistoryList(hlDrawingsMaker, QStringLiteral(",")), QStringLiteral(",ABC,ＸＹ,XY"));
}

TEST_F(InputHistoryTest, NewRowsTakeTheRowCountPlusOneWhateverTheStoredOrder)
{
    // The program's own connection is closed before a second one writes to the same file.
    CloseMasterDatabase();
    {
        // The block ends the life of this connection before the master database is opened again.
        sql::Database db;
        db.open(MasterDatabasePath());
        db.execScript(QStringLiteral("INSERT INTO tPlanName (name, viewno) VALUES ('x', 10);"
                                     "INSERT INTO tPlanName (name, viewno) VALUES ('y', 2);"
                                     "INSERT INTO tPlanName (name, viewno) VALUES ('z', 7);"));
    }
    OpenMasterDatabase(true);
    ASSERT_TRUE(AddHistoryItem(hlPlanName, QStringLiteral("w")));
    // Three rows exist, so the new one gets 3 + 1 = 4, not one more than the highest viewno, which
    // would be 11.
    EXPECT_EQ(MasterDatabase()->scalar(QStringLiteral("SELECT viewno FROM tPlanName WHERE name = 'w'")).toInt(), 4);
    // Sorted by viewno this is y 2, w 4, z 7, x 10: the new row lands in the middle, not at the
    // end.
    EXPECT_EQ(GetHistoryList(hlPlanName, QStringLiteral("|")), QStringLiteral("|y|w|z|x"));
}

TEST_F(InputHistoryTest, UnknownAndPairCodesAreRefusedSilently)
{
    // The last two codes belong to pair lists, which the single-value functions must not touch. A
    // refusal gives false or an empty string, without even the leading separator.
    for (int code : {-1, 43, 1000, int(hlDrawingsSubFolder), int(hlDrawingfUserZumenType)}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(AddHistoryItem(code, QStringLiteral("x")));
        EXPECT_EQ(GetHistoryList(code, QStringLiteral("|")), QString());
    }
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(InputHistoryTest, ValuesAreNeverPartOfTheStatement)
{
    // Pasted into a statement, the quote and bracket would end the value and the rest would run as
    // SQL. Storing it, finding it again as a duplicate and reading it back covers both the insert
    // and the lookups.
    const QString nasty = QStringLiteral("O'Brien'); DROP TABLE tMeetName; --");
    ASSERT_TRUE(AddHistoryItem(hlMeetName, nasty));
    EXPECT_FALSE(AddHistoryItem(hlMeetName, nasty));
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), u'|' + nasty);
}

TEST_F(InputHistoryTest, PairListsAddReplaceOrRefuse)
{
    const QString table = QStringLiteral("tDrawingsUserZumenType");
    ASSERT_TRUE(AddPairHistoryItem(hpDrawingsUserZumenType, QStringLiteral(" AB "), QStringLiteral("first"), 0));
    ASSERT_TRUE(AddPairHistoryItem(hpDrawingsUserZumenType, QStringLiteral("CD"), QStringLiteral("second"), 0));
    // The last argument decides what happens to a name already present: 0 refuses, 1 replaces the
    // second text. "ab" meets the stored "AB" because names compare without case.
    EXPECT_FALSE(AddPairHistoryItem(hpDrawingsUserZumenType, QStringLiteral("ab"), QStringLiteral("changed"), 0));
    ASSERT_TRUE(AddPairHistoryItem(hpDrawingsUserZumenType, QStringLiteral("ab"), QStringLiteral("changed"), 1));

    // The replacement keeps the row: still two rows, the name in its first spelling and the viewno
    // from when it was added. Only name2 has changed.
    const auto rows = PairRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name1, QStringLiteral("AB"));
    EXPECT_EQ(rows[0].name2, QStringLiteral("changed"));
    EXPECT_EQ(rows[0].viewno, 1);
    EXPECT_EQ(rows[1].name2, QStringLiteral("second"));
    EXPECT_TRUE(MasterDatabaseReadOnly());
    const auto read = GetPairHistoryList(hpDrawingsUserZumenType);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], std::make_pair(QStringLiteral("AB"), QStringLiteral("changed")));
    EXPECT_EQ(read[1], std::make_pair(QStringLiteral("CD"), QStringLiteral("second")));
    // The code of a single-value list yields no pairs, just as the add function refuses it below.
    EXPECT_TRUE(GetPairHistoryList(hlDrawingsLayerNote).empty());

    // Every other code, the single-value lists included, is refused.
    for (int code : {int('#'), int(hlDrawingsLayerNote), 0})
        EXPECT_FALSE(AddPairHistoryItem(code, QStringLiteral("x"), QStringLiteral("y"), 0)) << code;
}

TEST_F(InputHistoryTest, PairNameWithAQuoteIsFoundAndUpdated)
{
    ASSERT_TRUE(AddPairHistoryItem(hpDrawingfSubFolder, QStringLiteral("it's"), QStringLiteral("old"), 0));
    // Differs from the stored name in case as well as holding a quote, so a lookup that missed it
    // would leave two rows instead of one.
    ASSERT_TRUE(AddPairHistoryItem(hpDrawingfSubFolder, QStringLiteral("IT'S"), QStringLiteral("new"), 1));
    const auto rows = PairRows(QStringLiteral("tDrawingfSubFolder"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name1, QStringLiteral("it's"));
    EXPECT_EQ(rows[0].name2, QStringLiteral("new"));
}

TEST_F(InputHistoryTest, ClosedDatabaseIsReportedAndGivesNothing)
{
    CloseMasterDatabase();
    EXPECT_EQ(GetHistoryList(hlMeetName, QStringLiteral("|")), QString());
    EXPECT_FALSE(AddHistoryItem(hlMeetName, QStringLiteral("x")));
    // One message for each of the two calls above: both reading and appending report a closed
    // database.
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].title, Title());
}

TEST_F(InputHistoryTest, AFailedAppendIsReportedAndLeavesTheListAsItWas)
{
    ASSERT_TRUE(AddHistoryItem(hlMeetNaiyo, QStringLiteral("kept")));
    // Closed so that the trigger can be added through a separate connection; the trigger is stored
    // in the file and is therefore still active after reopening.
    CloseMasterDatabase();
    {
        // A trigger stands in for a disk that refuses the write.
        sql::Database db;
        db.open(MasterDatabasePath());
        db.execScript(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON tMeetNaiyo BEGIN SELECT RAISE(ABORT, 'disk refused'); END;"));
    }
    OpenMasterDatabase(true);
    EXPECT_FALSE(AddHistoryItem(hlMeetNaiyo, QStringLiteral("lost")));
    // Exactly one message: the failure must not be reported a second time further up.
    ASSERT_EQ(prompts->shown.size(), 1u);
    // The user reads the error table's Japanese text; the engine's words go to the log.
    EXPECT_TRUE(prompts->shown[0].text.contains(QStringLiteral("データベースの処理に失敗しました。")));
    EXPECT_FALSE(prompts->shown[0].text.contains(QStringLiteral("disk refused")));
    // Also shows that the database is still open and readable after the failed append.
    EXPECT_EQ(GetHistoryList(hlMeetNaiyo, QStringLiteral("|")), QStringLiteral("|kept"));
}

} // namespace ob::test
