/*
 * Runs the attached-file lists of four categories through mdlRuleFiles and checks what reaches the
 * database, the folder and the on-screen list. OrgFilesTest repeats its tests for each row of
 * kCategories, and OthrsFilesTest covers the reserve lines that belong to the files in
 * tOTHRS_ORGFILES. A test puts rows and files in place, sets the host's answers or dialog, makes
 * the call, then reads back the tables, the ListViewModel and what the host recorded. Row ids and
 * vno are both renumbered by deletes and reorders, so the expected values follow a file by its
 * name rather than by its id.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"
#include "mdlRuleFiles.h"
#include "mdlRulePlan.h"

#include <QDir>
#include <QFileInfo>

using namespace ob;
using ob::testing::TestHost;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One category's settings: parent is the column holding the record's id, prefix goes before a
// file's id to make its list key, folder lies under host.folder, and softwareHistory is the key
// into host.histories.
struct Category {
    int code;
    QString table, parent, prefix, folder;
    int softwareHistory;
};

// Each row runs every OrgFilesTest once more. A new row also needs a tree key in
// RefreshByTreeKeyRereadsTheSelectedFile.
const Category kCategories[] = {
    {kOrgFilesMeet, "tMEET_ORGFILES", "meetid", "filemeet", "MEET/ORG", 11},
    {kOrgFilesPlan, "tPLAN_ORGFILES", "planid", "fileplan", "PLAN/ORG", 14},
    {kOrgFilesOthrs, "tOTHRS_ORGFILES", "othrsid", "fileothrs", "OTHRS/ORG", 25},
    {kOrgFilesFacility, "tFACILITY_ORGFILES", "facilityid", "filefacility", "FACILITY/ORG", 28},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Category's namespace.
// Failures then name the table instead of dumping the struct's bytes.
void PrintTo(const Category& c, std::ostream* os)
{
    *os << c.table.toStdString();
}

class OrgFilesTest : public ::testing::TestWithParam<Category> {
protected:
    void SetUp() override { c = GetParam(); }

    // Writes the row directly, past AddFiles, so a test can pick ids and vno that are out of step.
    // Table and column names cannot be bound as SQL parameters, hence arg() for them and bound
    // values for the rest.
    void Insert(int id, int record, const QString& name, int vno, int reserveLink = 0)
    {
        host.db.exec(QStringLiteral("INSERT INTO %1 (id, %2, FileName, vno) VALUES (?, ?, ?, ?)").arg(c.table, c.parent),
                     {id, record, name, vno});
        // For the other categories reserveLink is ignored. The default 0 means the file's reserve
        // lines are found under its own id.
        if (c.code == kOrgFilesOthrs)
            host.db.exec("UPDATE tOTHRS_ORGFILES SET ReserveLinkID = ? WHERE id = ?", {reserveLink, id});
    }
    // "id:record:vno:FileName" in id order.
    QStringList Rows()
    {
        QStringList out;
        auto st = host.db.prepare(QStringLiteral("SELECT id, %1, vno, FileName, flags1 FROM %2 ORDER BY id").arg(c.parent, c.table));
        while (st.step()) {
            // Checked on each row at every call of Rows(), so a failure here points to whatever
            // wrote the table before it.
            EXPECT_EQ(st.int32(4), 0);
            out << QStringLiteral("%1:%2:%3:%4").arg(st.text(0), st.text(1), st.text(2), st.text(3));
        }
        return out;
    }
    QString Key(int id) const { return c.prefix + QString::number(id); }

    Category c;
    TestHost host;
    // Built from host, so host must stay declared above it: members are initialised in declaration
    // order.
    mdlRuleFiles files{host};
    ListViewModel list;
};

// The instances are numbered /0 to /3 in the order of kCategories.
INSTANTIATE_TEST_SUITE_P(Categories, OrgFilesTest, ::testing::ValuesIn(kCategories));

TEST_P(OrgFilesTest, ListShowsSizesTypesAndBrokenLinksInVnoOrder)
{
    // The sizes sit on the edges of rounding up to whole KB: 0 bytes gives 0, 1024 gives 1 and
    // 1025 already gives 2.
    host.MakeFile(c.folder + "/empty.txt", 0);
    host.MakeFile(c.folder + "/k1.pdf", 1024);
    host.MakeFile(c.folder + "/k2.PDF", 1025);
    // Ids run against vno on purpose, so a list sorted by id would fail.
    Insert(1, 7, "k2.PDF", 3);
    Insert(2, 7, "empty.txt", 1);
    Insert(3, 7, "gone.doc", 4);
    Insert(4, 7, "k1.pdf", 2);
    Insert(5, 8, "other.pdf", 1);
    Insert(6, 7, "../escape.pdf", 5);
    files.FillFileList(c.code, 7, &list);

    ASSERT_EQ(list.columns.size(), 7);
    EXPECT_EQ(list.columns[1].key, "vno");
    EXPECT_EQ(list.columns[1].position, 1);
    QStringList keys;
    for (const ListRow& r : list.Rows())
        keys << r.key;
    // vno 1 to 5 belong to ids 2, 4, 1, 3 and 6. Id 5 is absent because it belongs to record 8.
    EXPECT_EQ(keys, QStringList({Key(2), Key(4), Key(1), Key(3), Key(6)}));

    struct Expect { int id; QString size, icon; bool exists; };
    const Expect expected[] = {
        {2, "0 KB", "TXT", true},
        {4, "1 KB", "PDF", true},
        {1, "2 KB", "PDF", true},
        {3, "- KB", "UNKNOWN", false},
        {6, "- KB", "UNKNOWN", false},   // a stored name outside the folder is a broken link
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.id);
        const ListRow* row = list.Find(Key(e.id));
        // An ASSERT, since row is dereferenced below and a null pointer would crash the run.
        ASSERT_TRUE(row);
        EXPECT_EQ(list.Cell(Key(e.id), "FileSize"), e.size);
        EXPECT_EQ(row->smallIcon, e.icon);
        // Comparing two booleans checks both directions: the tag and Date are filled, and FileType
        // is free of the lost-link text, exactly when the file is found.
        EXPECT_EQ(row->tag.isEmpty(), !e.exists);
        EXPECT_EQ(list.Cell(Key(e.id), "FileType") == kLinkLostText, !e.exists);
        EXPECT_EQ(list.Cell(Key(e.id), "Date").isEmpty(), !e.exists);
    }
    // Numbers are right-aligned in the list's padding width.
    EXPECT_EQ(list.Cell(Key(2), "vno"), "  1");
    EXPECT_EQ(list.Cell(Key(3), "FileSize"), "- KB");

    // The list still holds five rows here, so record 0 has to clear it, not just add nothing.
    files.FillFileList(c.code, 0, &list);
    EXPECT_TRUE(list.Rows().isEmpty());
}

TEST_P(OrgFilesTest, AddContinuesNumbersKeepsNamesFreeAndTitlesFromSource)
{
    // Ids and vno continue from different maxima: the next id is 8, after the table's highest, 7,
    // while the next vno is 3, after record 3's own highest, 2.
    Insert(1, 3, "a.pdf", 1);
    Insert(2, 3, "b.pdf", 2);
    Insert(7, 9, "z.pdf", 1);
    host.MakeFile(c.folder + "/x.dwg");   // a file of the same name is there already
    const QString src1 = host.MakeFile("src/x.dwg", 5);
    const QString src2 = host.MakeFile("src/報告書.v2.pdf", 6);
    const QString src3 = host.MakeFile("src/noext", 7);
    host.software.insert("DWG", "Maker CAD 2");
    files.FillFileList(c.code, 3, &list);

    // The missing source is skipped and uses up no number, so the three real files get ids 8 to 10
    // and vno 3 to 5 without a gap.
    EXPECT_EQ(files.AddFiles(c.code, 3, {src1, host.folder + "/missing.pdf", src2, src3}, &list), 3);

    EXPECT_EQ(Rows(), QStringList({"1:3:1:a.pdf", "2:3:2:b.pdf", "7:9:1:z.pdf", "8:3:3:x-1.dwg",
                                   "9:3:4:報告書.v2.pdf", "10:3:5:noext"}));
    auto st = host.db.prepare(QStringLiteral("SELECT FileNameJP, Naiyo, SoftwareName FROM %1 WHERE id = 8").arg(c.table));
    ASSERT_TRUE(st.step());
    // The title comes from the source name, so it is "x" although the stored copy had to become
    // x-1.dwg.
    EXPECT_EQ(st.text(0), "x");
    EXPECT_EQ(st.text(1), "x");
    EXPECT_EQ(st.text(2), "Maker CAD 2");
    // Only the last extension is cut off; the ".v2" stays in the title.
    EXPECT_EQ(host.db.scalar(QStringLiteral("SELECT FileNameJP FROM %1 WHERE id = 9").arg(c.table)).toString(), "報告書.v2");
    EXPECT_TRUE(QFileInfo::exists(host.folder + u'/' + c.folder + "/x-1.dwg"));
    EXPECT_EQ(host.histories.value(c.softwareHistory), QStringList({"Maker CAD 2"}));
    EXPECT_EQ(host.conversions.front().maxLength, 254);

    ASSERT_TRUE(list.Find(Key(8)));
    EXPECT_EQ(list.Cell(Key(8), "FileName"), "x-1.dwg");
    EXPECT_EQ(list.Cell(Key(10), "vno"), "  5");

    host.indexC = 2;   // the older edition keeps software names shorter
    // Emptied so that front() below is the first conversion of the next add and not one left from
    // the add above.
    host.conversions.clear();
    EXPECT_EQ(files.AddFiles(c.code, 3, {src1}, &list), 1);
    EXPECT_EQ(host.conversions.front().maxLength, 128);
    // Without a list to show the result in, AddFiles returns 0.
    EXPECT_EQ(files.AddFiles(c.code, 3, {src1}, nullptr), 0);
}

// A name another program takes between the look and the copy is passed over;
// a copy that fails is told with why and never registered.
TEST_P(OrgFilesTest, ANameTakenMeanwhileIsPassedOverAndAFailedCopyIsTold)
{
    const QString src = host.MakeFile("src/x.dwg", 5);
    host.takenBeforeCopy = 1;
    EXPECT_EQ(files.AddFiles(c.code, 3, {src}, &list), 1);
    EXPECT_EQ(Rows(), QStringList{"1:3:1:x-1.dwg"});
    // The other program's file must still hold its own bytes; reading "other" proves the copy did
    // not overwrite it.
    QFile taken(host.folder + u'/' + c.folder + "/x.dwg");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("other"));
    EXPECT_TRUE(host.prompts.empty());

    // The error code chooses the closing sentence of the message, here the one about a full disk.
    host.copyFailing = ENOSPC;
    EXPECT_EQ(files.AddFiles(c.code, 3, {src}, &list), 0);
    EXPECT_EQ(Rows(), QStringList{"1:3:1:x-1.dwg"});
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].text,
              "ファイル '" + src + "' をコピーできなかったため、追加できませんでした。ディスクの空き容量が足りません。");
}

// The title and contents of an added file start as its name without the
// extension, stored as typed text is; a name no file of the folder can have
// is refused, its characters named, and nothing is copied.
TEST_P(OrgFilesTest, AnAddedFilesNameIsStoredAsTypedOrRefusedByName)
{
    const struct {
        const char* what;
        QString name;
        QStringList rows;   // "FileName|FileNameJP|Naiyo"
        bool pending;
        QStringList told;
    } cases[] = {
        {"a zero-width space", QStringLiteral(u"議事\u200B録.pdf"),
         {QStringLiteral(u"議事\u200B録.pdf|議事録|議事録")}, true, {}},
        {"a line break", "a\nb.pdf", {}, false,
         {"ファイル 'a[改行 (U+000A)]b.pdf' は使用できない文字 (改行 (U+000A)) を含むため追加できませんでした。"}},
        {"a plain name", "plain.pdf", {"plain.pdf|plain|plain"}, false, {}},
    };
    // Each case has its own host, so ids, prompts, the pending flag and the folder start afresh.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestHost fresh;
        mdlRuleFiles reg(fresh);
        ListViewModel shown;
        const QString src = fresh.MakeFile("src/" + k.name, 5);
        // Confirms the odd name could be created on this file system. Otherwise a source that is
        // simply absent would look like a refused one.
        ASSERT_TRUE(QFileInfo(src).isFile());
        EXPECT_EQ(reg.AddFiles(c.code, 3, {src}, &shown), k.rows.size());
        QStringList rows;
        auto st = fresh.db.prepare(QStringLiteral("SELECT FileName, FileNameJP, Naiyo FROM %1 ORDER BY id").arg(c.table));
        while (st.step())
            rows << st.text(0) + u'|' + st.text(1) + u'|' + st.text(2);
        EXPECT_EQ(rows, k.rows);
        // The folder must hold exactly the registered names, hidden entries included, so a refused
        // file may leave no partial copy behind.
        QStringList copied;
        for (const QString& row : k.rows)
            copied << row.section(u'|', 0, 0);
        EXPECT_EQ(QDir(fresh.folder + u'/' + c.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  copied);
        EXPECT_EQ(fresh.pending, k.pending);
        QStringList told;
        for (const auto& prompt : fresh.prompts)
            told << prompt.text;
        EXPECT_EQ(told, k.told);
    }
}

// Deleting id 2 moves later ids down across all records, so three.pdf goes from 3 to 2 and
// four.pdf from 4 to 3. vno closes up only within the record: four.pdf drops from 3 to 2 and
// three.pdf of record 2 keeps 1.
TEST_P(OrgFilesTest, DeleteClosesTheGapTableWideAndTrashesAfterCommit)
{
    const QString f2 = host.MakeFile(c.folder + "/two.pdf");
    Insert(1, 1, "one.pdf", 1);
    Insert(2, 1, "two.pdf", 2);
    Insert(3, 2, "three.pdf", 1);
    Insert(4, 1, "four.pdf", 3);
    files.FillFileList(c.code, 1, &list);

    host.answers = {vbNo};
    EXPECT_FALSE(files.DeleteFile(c.code, 2, &list));
    EXPECT_TRUE(QFileInfo::exists(f2));
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_EQ(host.prompts.back().text, QStringLiteral("選択されたファイル 'two.pdf' を削除してもよろしいですか?") + kCrLf
                                            + kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"));
    EXPECT_EQ(host.prompts.back().title, QStringLiteral("削除確認"));

    host.answers = {vbYes};
    EXPECT_TRUE(files.DeleteFile(c.code, 2, &list));
    EXPECT_EQ(Rows(), QStringList({"1:1:1:one.pdf", "2:2:1:three.pdf", "3:1:2:four.pdf"}));
    EXPECT_EQ(host.trashed, QStringList({f2}));
    EXPECT_FALSE(QFileInfo::exists(f2));
    // The open list must follow the new ids too: four.pdf's row changes its key from Key(4) to
    // Key(3), or later actions on it would reach the wrong row.
    QStringList keys;
    for (const ListRow& r : list.Rows())
        keys << r.key + u'=' + r.cells[list.ColumnIndex("vno")].trimmed();
    EXPECT_EQ(keys, QStringList({Key(1) + "=1", Key(3) + "=2"}));

    // Nothing registered under a number: nothing is asked or renumbered.
    const auto asked = host.prompts.size();
    EXPECT_FALSE(files.DeleteFile(c.code, 9, &list));
    EXPECT_EQ(host.prompts.size(), asked);
}

TEST_P(OrgFilesTest, DeleteFailureKeepsRowAndFile)
{
    const QString f = host.MakeFile(c.folder + "/one.pdf");
    Insert(1, 1, "one.pdf", 1);
    // The trigger makes the DELETE itself fail after the user has said yes, so the file must not
    // have been trashed by then.
    host.db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(c.table));
    host.answers = {vbYes};
    EXPECT_FALSE(files.DeleteFile(c.code, 1, nullptr));
    EXPECT_EQ(Rows(), QStringList({"1:1:1:one.pdf"}));
    EXPECT_TRUE(QFileInfo::exists(f));
    EXPECT_TRUE(host.trashed.isEmpty());
    EXPECT_EQ(host.errors.size(), 1u);
}

// The array passed to ReorderFiles is indexed by old id and holds the new id: entry 4 is 2, entry
// 2 is 3 and entry 3 is 4. Entry 0 stands for no row, and entry 1 is 0 because that file belongs
// to record 9, which must stay untouched.
TEST_P(OrgFilesTest, ReorderMovesOnlyTheRecordsFilesAndRenumbersVno)
{
    host.MakeFile(c.folder + "/d.pdf");
    Insert(1, 9, "other.pdf", 1);
    Insert(2, 4, "b.pdf", 1);
    Insert(3, 4, "c.pdf", 2);
    Insert(4, 4, "d.pdf", 3);
    files.FillFileList(c.code, 4, &list);
    // d first: 4 → 2, 2 → 3, 3 → 4.
    files.ReorderFiles(c.code, 4, {0, 0, 3, 4, 2}, &list);

    EXPECT_EQ(Rows(), QStringList({"1:9:1:other.pdf", "2:4:1:d.pdf", "3:4:2:b.pdf", "4:4:3:c.pdf"}));
    EXPECT_EQ(list.Cell(Key(2), "FileName"), "d.pdf");
    EXPECT_EQ(list.Cell(Key(2), "vno").trimmed(), "1");
    // Size and link state move with the name: only d.pdf exists on disk, so row 2 shows a size and
    // row 4, now c.pdf, a lost link.
    EXPECT_EQ(list.Cell(Key(2), "FileSize").trimmed(), "1 KB");
    EXPECT_EQ(list.Cell(Key(4), "FileName"), "c.pdf");
    EXPECT_EQ(list.Cell(Key(4), "FileType"), kLinkLostText);
}

TEST_P(OrgFilesTest, EditFileInfoSavesWhatTheDialogConfirms)
{
    host.MakeFile(c.folder + "/a.pdf");
    Insert(1, 1, "a.pdf", 1);
    host.histories[c.softwareHistory] = QStringList({"S1", "S2"});

    // Not confirmed: nothing changes.
    EXPECT_EQ(files.EditFileInfo(c.code, 1), 0);
    ASSERT_EQ(host.orgFileRequests.size(), 1u);
    // A reference into the host's record of requests, so it is read before the next EditFileInfo
    // adds another entry.
    const OrgFileInfoRequest& shown = host.orgFileRequests.front();
    EXPECT_EQ(shown.form, c.code == kOrgFilesOthrs ? OrgFileInfoRequest::Form::NewerOthers : OrgFileInfoRequest::Form::Newer);
    EXPECT_EQ(shown.fileName, host.folder + u'/' + c.folder + "/a.pdf");
    EXPECT_EQ(shown.softwareCandidates, "S1\r\nS2");
    EXPECT_EQ(shown.fileTitleJP, "");   // a Null title reads as empty

    // Returning true stands for OK, and the edits made to r are what gets saved. The two spaces in
    // contents check that the text is not trimmed.
    host.orgFileDialog = [](OrgFileInfoRequest& r) {
        r.fileTitleJP = "題名";
        r.software = "Soft 1";
        r.contents = "  ";
        return true;
    };
    EXPECT_EQ(files.EditFileInfo(c.code, 1), 1);
    auto st = host.db.prepare(QStringLiteral("SELECT FileNameJP, SoftwareName, Naiyo FROM %1 WHERE id = 1").arg(c.table));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "題名");
    EXPECT_EQ(st.text(1), "Soft 1");
    EXPECT_EQ(st.text(2), "  ");
    EXPECT_EQ(host.histories.value(c.softwareHistory), QStringList({"S1", "S2", "Soft 1"}));
    // One off and on pair for two calls: the unconfirmed edit did not touch the watch.
    EXPECT_EQ(host.watchSwitches, std::vector<bool>({false, true}));

    EXPECT_EQ(files.EditFileInfo(c.code, 0), 0);
    EXPECT_EQ(files.EditFileInfo(99, 1), 0);
}

TEST_P(OrgFilesTest, RefreshByTreeKeyRereadsTheSelectedFile)
{
    static const QMap<int, QString> kTreeKey{{kOrgFilesMeet, "meet_kyogi"}, {kOrgFilesPlan, "dirplan3"},
                                             {kOrgFilesOthrs, "othrs_folder2"}, {kOrgFilesFacility, "facility"}};
    const QString f = host.MakeFile(c.folder + "/a.pdf", 10);
    Insert(1, 1, "a.pdf", 1);
    files.FillFileList(c.code, 1, &list);
    list.Select(Key(1));
    // Replaces the file behind the list's back. 10 bytes showed as 1 KB; 5000 bytes must show as 5
    // KB once reread.
    host.MakeFile(c.folder + "/a.pdf", 5000);

    // Both refresh calls return 0, so the FileSize cell is the only sign of whether the row was
    // reread.
    EXPECT_EQ(files.RefreshListItemByKey("drawings", &list), 0);   // another category's tree
    EXPECT_EQ(list.Cell(Key(1), "FileSize").trimmed(), "1 KB");
    EXPECT_EQ(files.RefreshListItemByKey(kTreeKey.value(c.code), &list), 0);
    EXPECT_EQ(list.Cell(Key(1), "FileSize").trimmed(), "5 KB");
}

// Other documents keep reserve lines per file under ReserveLinkID.
class OthrsFilesTest : public ::testing::Test {
protected:
    // link is a QVariant so that a test can store NULL as well as a number. The name is made from
    // the id at insertion, so "f2.pdf" still identifies the file after its id has changed.
    void File(int id, int record, int vno, const QVariant& link)
    {
        host.db.exec("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno, ReserveLinkID) VALUES (?, ?, ?, ?, ?)",
                     {id, record, QStringLiteral("f%1.pdf").arg(id), vno, link});
    }
    // vno is set to the line's id, so LinesOf returns lines in the order of their ids.
    void Line(int id, int link, const QString& text)
    {
        host.db.exec("INSERT INTO tOTHRS_ORGFILES_RESERVE (id, LinkID, Reserve, vno) VALUES (?, ?, ?, ?)", {id, link, text, id});
    }
    // "Reserve" texts of the lines a file's link gives, in vno order.
    QStringList LinesOf(int fileId)
    {
        QStringList out;
        // A link below 1, or NULL, falls back to the file's id: file 2 with link 0 reads LinkID 2,
        // but with link 6 it reads LinkID 6.
        auto st = host.db.prepare(
            "SELECT r.Reserve FROM tOTHRS_ORGFILES f JOIN tOTHRS_ORGFILES_RESERVE r "
            "ON r.LinkID = CASE WHEN COALESCE(f.ReserveLinkID, 0) < 1 THEN f.id ELSE f.ReserveLinkID END WHERE f.id = ? ORDER BY r.vno");
        st.bind(1, fileId);
        while (st.step())
            out << st.text(0);
        return out;
    }

    TestHost host;
    mdlRuleFiles files{host};
};

TEST_F(OthrsFilesTest, DeleteKeepsReserveLinesWithTheFileThatTakesTheNumber)
{
    File(1, 1, 1, 0);
    File(2, 1, 2, 0);
    File(3, 2, 1, 0);   // another record's file, its lines under its id
    Line(1, 2, "r2");
    Line(2, 3, "r3");
    host.answers = {vbYes};
    ASSERT_TRUE(files.DeleteFile(kOrgFilesOthrs, 2, nullptr));

    EXPECT_EQ(LinesOf(2), QStringList({"r3"}));   // file 3 is now 2 and keeps its own line
    // r2 must be gone from the table, because file 3 takes over id 2 and would otherwise pick up
    // the deleted file's line.
    EXPECT_EQ(host.db.scalar("SELECT COUNT(*) FROM tOTHRS_ORGFILES_RESERVE WHERE Reserve = 'r2'").toInt(), 0);
    EXPECT_TRUE(LinesOf(1).isEmpty());
}

TEST_F(OthrsFilesTest, AddGivesAReserveLinkNoOtherFileOrLineUses)
{
    File(1, 1, 1, 0);
    File(2, 1, 2, 6);
    Line(1, 3, "orphan");   // a line under the next id
    const QString a = host.MakeFile("src/a.pdf");
    const QString b = host.MakeFile("src/b.pdf");
    ListViewModel list;
    ASSERT_EQ(files.AddFiles(kOrgFilesOthrs, 1, {a, b}, &list), 2);
    // The new file's own id 3 is taken by the orphan line and 6 is file 2's link, so it gets 7.
    // For the second file id 4 is free and serves as its link.
    EXPECT_EQ(host.db.scalar("SELECT ReserveLinkID FROM tOTHRS_ORGFILES WHERE id = 3").toInt(), 7);
    EXPECT_EQ(host.db.scalar("SELECT ReserveLinkID FROM tOTHRS_ORGFILES WHERE id = 4").toInt(), 4);
}

TEST_F(OthrsFilesTest, ReorderKeepsEachFilesReserveLines)
{
    File(1, 1, 1, 0);
    File(2, 1, 2, 0);
    Line(1, 1, "r1");
    Line(2, 2, "r2");
    // Swaps ids 1 and 2. Lines are found through the id when the link is 0, so they have to move
    // along with the file names.
    files.ReorderFiles(kOrgFilesOthrs, 1, {0, 2, 1}, nullptr);
    EXPECT_EQ(host.db.scalar("SELECT FileName FROM tOTHRS_ORGFILES WHERE id = 1").toString(), "f2.pdf");
    EXPECT_EQ(LinesOf(1), QStringList({"r2"}));
    EXPECT_EQ(LinesOf(2), QStringList({"r1"}));
}

// A database from outside may leave ReserveLinkID empty: that counts as
// below 1, so each file's lines stay with it through a delete and a reorder.
TEST_F(OthrsFilesTest, AnEmptyReserveLinkCountsAsNone)
{
    File(1, 1, 1, QVariant());
    File(2, 1, 2, QVariant());
    File(3, 1, 3, QVariant());
    Line(1, 2, "r2");
    Line(2, 3, "r3");
    host.answers = {vbYes};
    ASSERT_TRUE(files.DeleteFile(kOrgFilesOthrs, 2, nullptr));
    EXPECT_EQ(LinesOf(2), QStringList({"r3"}));
    EXPECT_EQ(host.db.scalar("SELECT COUNT(*) FROM tOTHRS_ORGFILES_RESERVE WHERE Reserve = 'r2'").toInt(), 0);

    // Clears any links again so that the reorder, like the delete, starts from NULL. File 3 now
    // has id 2, so its new line r3b goes under 2, and the old r3 is removed to leave one line for
    // each file.
    host.db.exec("UPDATE tOTHRS_ORGFILES SET ReserveLinkID = NULL");
    Line(3, 1, "r1");
    Line(4, 2, "r3b");
    host.db.exec("DELETE FROM tOTHRS_ORGFILES_RESERVE WHERE Reserve = 'r3'");
    files.ReorderFiles(kOrgFilesOthrs, 1, {0, 2, 1}, nullptr);
    EXPECT_EQ(host.db.scalar("SELECT FileName FROM tOTHRS_ORGFILES WHERE id = 1").toString(), "f3.pdf");
    EXPECT_EQ(LinesOf(1), QStringList({"r3b"}));
    EXPECT_EQ(LinesOf(2), QStringList({"r1"}));
}

TEST_F(OthrsFilesTest, EditFileInfoRewritesReserveLines)
{
    File(1, 1, 4, 0);
    Line(1, 1, "old");
    struct Case { QString reserve; QStringList stored; };
    const Case cases[] = {
        {"a\r\n\r\nc", {"a", "", "c"}},   // empty lines are kept
        {"", {}},                         // an empty text deletes every line
    };
    // The cases build on each other: the first replaces "old", and the second must remove the
    // three lines the first one stored.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reserve.toStdString());
        host.orgFileDialog = [&](OrgFileInfoRequest& r) {
            r.reserve = k.reserve;
            return true;
        };
        EXPECT_EQ(files.EditFileInfo(kOrgFilesOthrs, 1), 1);
        EXPECT_EQ(LinesOf(1), k.stored);
    }
    // The first request shows what the dialog was opened with: the row's vno as text and the line
    // stored before the callback changed it.
    EXPECT_EQ(host.orgFileRequests.front().serialNo, "4");
    EXPECT_EQ(host.orgFileRequests.front().reserve, "old");

    // The older dialog has no reserve lines and leaves them alone.
    host.indexC = 1;
    // Puts a line back, since the last case left none. The edit below still returns 1, but the "x"
    // given as reserve text must not replace "kept".
    Line(9, 1, "kept");
    host.orgFileDialog = [](OrgFileInfoRequest& r) {
        r.reserve = "x";
        return true;
    };
    EXPECT_EQ(files.EditFileInfo(kOrgFilesOthrs, 1), 1);
    EXPECT_EQ(host.orgFileRequests.back().form, OrgFileInfoRequest::Form::Older);
    EXPECT_EQ(LinesOf(1), QStringList({"kept"}));
}

TEST(PlanFileList, PlanRegisterListsItsFilesThroughTheFileLists)
{
    TestHost host;
    host.db.exec("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 2, 'p.pdf', 1)");
    mdlRulePlan plan(host);
    ListViewModel list;
    plan.FillFileList(2, &list);
    ASSERT_EQ(list.Rows().size(), 1);
    // The key is made from the file's id 1, not from planid 2, with the same prefix the plan
    // category uses above.
    EXPECT_EQ(list.Rows().front().key, "fileplan1");
}

} // namespace
