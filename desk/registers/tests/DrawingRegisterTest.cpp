/*
 * Checks the rules behind two drawing registers: the database rows, the files in the drawings
 * folder and the questions put to the user have to change together or not at all. One fixture is
 * run once for each row of kRegisters, so a test body must hold for both registers and picks
 * register-specific values through r. A test inserts rows with plain SQL and writes files below
 * host.folder, puts the user's replies into host.answers before the call that asks, calls reg, and
 * then reads back the tables, the folder, host.prompts, host.errors and host.trashed. Tests that
 * loop over cases reset those records, and sometimes the rows and folders too, at the start of a
 * round. Some tests make a copy, a folder listing or an SQL update fail on purpose to see that
 * files and rows stay as they were.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "FailingListing.h"
#include "FuseFolder.h"
#include "QtPrinters.h"
#include "LackingFileSystem.h"
#include "RegisterFixture.h"
#include "sql/Sqlite.h"
#include "mdlRuleCommon.h"
#include "mdlRuleDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

using namespace ob;
using ob::testing::TestHost;

namespace {

// Expected texts spell their line breaks as CR LF, so a bare line feed in a prompt or in a
// multi-line cell fails the comparison.
const QString kCrLf = QStringLiteral("\r\n");

// The number, padded with zeros to three digits, replaces characters five to seven of an
// eight-character base, and the eighth stays: D1PL0011 with 12 becomes D1PL, 012, 1. The extension
// comes from the argument and not from the old name. A name of any other shape gives an empty
// result instead of a partly changed one.
TEST(MakeOutputFileName, FollowsNumberAndExtension)
{
    // The last four rows are the refused shapes; the row with an empty extension is valid and
    // merely loses its dot.
    struct Case { QString output, ext, number, expected; };
    const Case cases[] = {
        {"D1PL0011.P21", "P21", "5", "D1PL0051.P21"},
        {"D1PL0011.P21", "P21", "12", "D1PL0121.P21"},
        {"D1PL0011", "SFC", "7", "D1PL0071.SFC"},
        {"D1PL0011.P21", "", "5", "D1PL0051"},        // no extension, no dot
        {"D1PL001", "P21", "5", ""},                   // 7 characters
        {"D1PL001.1P21", "P21", "5", ""},              // a dot elsewhere
        {"D1PL0011.", "P21", "5", ""},                 // nothing after the dot
        {"", "P21", "5", ""},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it, and the
    // streamed input says which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(MakeOutputFileName(c.output, c.ext, c.number), c.expected) << c.output.toStdString();
}

// What differs between the two registers, so that the tests can build their SQL, paths and list
// keys from one description.
struct Register {
    // Handed to the mdlRuleDrawing constructor, and also what the tests compare with 27 to choose
    // a history slot, a folder table or the kind argument.
    int code;
    QString table, reserve, bl, xy, layer, kosyu, folder, prefix;
    // Either 1 or 2, the value that tells the registers apart in the shared link table; 3 -
    // zumenType therefore gives the other register's value.
    int zumenType;
};

// The two rows must differ in table, folder and prefix, since tests rely on them to keep one
// register's data apart from the other's.
const Register kRegisters[] = {
    {27, "tDRAWING_S", "tDRAWING_S_RESERVE", "tDRAWING_S_COORDINATEBL", "tDRAWING_S_COORDINATEXY", "tDRAWING_S_LAYER",
     "tDRAWING_S_KOSYU", "DRAWINGS", "docdrws", 1},
    {31, "tDRAWING_F", "tDRAWING_F_RESERVE", "tDRAWING_F_COORDINATEBL", "tDRAWING_F_COORDINATEXY", "tDRAWING_F_LAYER",
     "tDRAWING_F_KOSYU", "DRAWINGF", "docdrwf", 2},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Register. Failure messages then show the table name instead of a dump of the struct's bytes.
void PrintTo(const Register& r, std::ostream* os)
{
    *os << r.table.toStdString();
}

// GoogleTest builds a new fixture object for each test and parameter, so the host, the register,
// the list and the grid are never carried over from one test to the next.
class DrawingRegisterTest : public ::testing::TestWithParam<Register> {
protected:
    void SetUp() override
    {
        // The parameter has to be copied before the next lines, which use its code and folder.
        r = GetParam();
        reg = std::make_unique<mdlRuleDrawing>(host, r.code);
        // Made up front because several tests list the drawings folder or expect files in it
        // without having written one there first.
        QDir(host.folder).mkpath(r.folder);
    }
    // The conditional yields the member itself, not a copy, so the assignment lands in the host's
    // setting for the register under test. The other register's setting is left alone.
    void SetCode(int code) { (r.code == 27 ? host.drawingS : host.drawingF) = code; }

    // Inserts a row directly, without the register's own adding or file handling; a file named
    // here exists only if the test also makes it. Drawing(2, {}, "3") gives id 2, name d2, number
    // 3 and vno 2. With no number given, the id serves as the number.
    void Drawing(int id, const QString& file = {}, const QString& number = {})
    {
        host.db.exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (?, ?, ?, ?, ?)")
                         .arg(r.table),
                     {id, QStringLiteral("d%1").arg(id), file, number.isEmpty() ? QString::number(id) : number, id});
    }
    // A drawing with one child row in each table and a meeting link, all tagged with its name.
    void DrawingWithChildren(int id)
    {
        Drawing(id);
        // The tag stays with a row when ids are renumbered, so a later check can tell which
        // drawing a child row originally belonged to.
        const QString tag = QStringLiteral("d%1").arg(id);
        host.db.exec(QStringLiteral("INSERT INTO %1 (zumenID, Reserve, vno) VALUES (?, ?, 1)").arg(r.reserve), {id, tag});
        host.db.exec(QStringLiteral("INSERT INTO %1 (CoordinateBLID, LinkID, Latitude, vno) VALUES (?, ?, ?, 1)").arg(r.bl), {id, id, tag});
        host.db.exec(QStringLiteral("INSERT INTO %1 (CoordinateXYID, LinkID, X, vno) VALUES (?, ?, ?, 1)").arg(r.xy), {id, id, tag});
        host.db.exec(QStringLiteral("INSERT INTO %1 (LayerID, LinkID, LayerName, vno) VALUES (?, ?, ?, 1)").arg(r.layer), {id, id, tag});
        // The link carries both the register's type and the drawing's id, because an id alone
        // would also match the other register's drawing of the same number.
        host.db.exec("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno) VALUES (?, 1, ?, ?, ?, ?)",
                     {id, r.zumenType, id, tag, id});
        // A link of the other register under the same number never moves.
        host.db.exec("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno) VALUES (?, 2, ?, ?, 'other', 1)",
                     {100 + id, 3 - r.zumenType, id});
    }
    // "number:tag" of every child table and the links, sorted.
    QStringList Children()
    {
        QStringList out;
        // The reserve table names its drawing in zumenID while the other three use LinkID, so each
        // entry brings its own column pair: first the drawing's number, then the tag.
        const QList<QPair<QString, QString>> tables{{r.reserve, "zumenID, Reserve"}, {r.bl, "LinkID, Latitude"},
                                                    {r.xy, "LinkID, X"}, {r.layer, "LinkID, LayerName"}};
        for (const auto& [table, cols] : tables) {
            // Ordering by the first column sorts by the drawing's number, so a renumbering shows
            // up as tags changing places.
            auto st = host.db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(cols, table));
            QStringList rows;
            while (st.step())
                rows << st.text(0) + u':' + st.text(1);
            // Keeps only what follows the last underscore, so tDRAWING_S_LAYER and
            // tDRAWING_F_LAYER both give LAYER and one expected text serves both registers.
            out << table.section(u'_', -1) + u'=' + rows.join(u',');
        }
        // Sorted by type first, so the links of type 1 precede those of type 2 whichever register
        // is under test. A flags1 other than zero adds an exclamation mark, so expected texts
        // without one also require the flag to be clear.
        auto st = host.db.prepare("SELECT ZumenType, ZumenID, FileName, flags1 FROM tMEET_REFERRER_DRAW ORDER BY ZumenType, ZumenID");
        QStringList links;
        while (st.step())
            links << st.text(0) + u'.' + st.text(1) + u':' + st.text(2) + (st.int32(3) ? "!" : "");
        out << "links=" + links.join(u',');
        return out;
    }
    // Gives id/vno/name for each row in id order, for example 2/2/d3, with an exclamation mark
    // when flags1 is not zero.
    QStringList Drawings()
    {
        QStringList out;
        auto st = host.db.prepare(QStringLiteral("SELECT zumenid, vno, ZumenName, flags1 FROM %1 ORDER BY zumenid").arg(r.table));
        while (st.step())
            out << QStringLiteral("%1/%2/%3%4").arg(st.text(0), st.text(1), st.text(2), st.int32(3) ? "!" : "");
        return out;
    }
    QString Key(int id) const { return r.prefix + QString::number(id); }
    QString InFolder(const QString& name) const { return host.folder + u'/' + r.folder + u'/' + name; }
    // Reads the table itself and not anything the register or the grid holds, so a value that was
    // only shown and not stored fails the check.
    QString Stored(int id, const QString& column)
    {
        return host.db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE zumenid = ?").arg(column, r.table), {id}).toString();
    }
    // QDir leaves hidden entries and folders out with these filters; a test that looks for
    // leftovers of a copy has to use AllFolderEntries instead. The order is case-sensitive, which
    // is why plan.TIF comes before plan.dwg in expected lists.
    QStringList FolderEntries() { return QDir(host.folder + u'/' + r.folder).entryList(QDir::Files, QDir::Name); }
    // Hidden entries and folders too (but the order drawings' SPEC folder):
    // what a replacement may leave behind.
    QStringList AllFolderEntries()
    {
        QStringList entries = QDir(host.folder + u'/' + r.folder)
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        entries.removeAll(QStringLiteral("SPEC"));
        return entries;
    }
    // The names the trashed files went to the trash under.
    QStringList TrashedNames() const
    {
        QStringList names;
        for (const QString& path : host.trashed)
            names << QFileInfo(path).fileName();
        // Sorted so that the checks do not depend on whether a file or its image was trashed
        // first.
        names.sort();
        return names;
    }

    static QStringList TrashedFrom(const QString& folder) { return ob::testing::TrashedPlacesUnder(folder); }

    Register r;
    // Declared before reg, which is constructed with it, so the register is destroyed first and
    // the host outlives it.
    TestHost host;
    std::unique_ptr<mdlRuleDrawing> reg;
    ListViewModel list;
    DetailGridModel grid;
};

// Without this line no TEST_P would run. The suite's tests end in /0 for the register with code 27
// and in /1 for the one with code 31.
INSTANTIATE_TEST_SUITE_P(Registers, DrawingRegisterTest, ::testing::ValuesIn(kRegisters));

TEST_P(DrawingRegisterTest, ListShowsFileSizesBrokenLinksAndPaddedNumbers)
{
    // The sizes sit at the rounding edges: 0 bytes stay 0 KB, 1024 bytes are exactly 1 KB, and one
    // byte more is rounded up to 2 KB.
    host.MakeFile(r.folder + "/a.dwg", 0);
    host.MakeFile(r.folder + "/b.dwg", 1024);
    host.MakeFile(r.folder + "/c.dwg", 1025);
    Drawing(1, "a.dwg");
    Drawing(2, "b.dwg");
    Drawing(3, "c.dwg");
    // A name without a file on disk and, in the next row, no name at all must both be shown as a
    // lost link.
    Drawing(4, "gone.dwg");
    Drawing(5);
    reg->FillDocumentList(&list);

    ASSERT_EQ(list.columns.size(), 7);
    // The vno column is the last one added and yet has display position 1, so its index and its
    // position must not be taken for each other.
    EXPECT_EQ(list.columns.last().key, "vno");
    EXPECT_EQ(list.columns.last().position, 1);
    struct Expect { int id; QString size; bool exists; };
    for (const Expect& e : {Expect{1, "0 KB", true}, Expect{2, "1 KB", true}, Expect{3, "2 KB", true},
                            Expect{4, "- KB", false}, Expect{5, "- KB", false}}) {
        SCOPED_TRACE(e.id);
        const ListRow* row = list.Find(Key(e.id));
        // An ASSERT because the row is dereferenced right below.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->smallIcon, "DOCUMENT");
        EXPECT_EQ(list.Cell(Key(e.id), "FileSize"), e.size);
        // The tag holds the full path only while the file exists; for a lost link it is empty and
        // not a path that leads nowhere.
        EXPECT_EQ(row->tag, e.exists ? InFolder(list.Cell(Key(e.id), "ZumenFileName")) : QString());
        // Compares two truth values, so it checks both that a missing file shows the lost-link
        // text and that an existing one does not.
        EXPECT_EQ(list.Cell(Key(e.id), "FileType") == kLinkLostText, !e.exists);
        EXPECT_EQ(list.Cell(Key(e.id), "Date").isEmpty(), !e.exists);
    }
    EXPECT_EQ(reg->CountDocuments(), 5);

    // Number texts: the width of the count's digits plus one.
    for (const auto& [count, text] : {std::pair{9, QString(" 9")}, std::pair{10, QString("  9")}}) {
        // Ids start again at 1 in each round, so the rows of the round before have to go first.
        // With 9 drawings the text is two characters wide, with 10 it is three.
        host.db.exec(QStringLiteral("DELETE FROM %1").arg(r.table));
        for (int i = 1; i <= count; ++i)
            Drawing(i);
        reg->FillDocumentList(&list);
        EXPECT_EQ(list.Cell(Key(9), "vno"), text) << count;
    }
    // An empty table must also clear the rows that the previous fill left in the list.
    host.db.exec(QStringLiteral("DELETE FROM %1").arg(r.table));
    reg->FillDocumentList(&list);
    EXPECT_TRUE(list.Rows().isEmpty());
    EXPECT_EQ(reg->CountDocuments(), 0);
}

TEST_P(DrawingRegisterTest, SubFoldersAreNoneUnderTheOlderEditions)
{
    // The row with the higher id gets the lower vno, so the expected order B, A shows that vno and
    // not SubFolderID decides the order.
    host.db.exec(QStringLiteral("INSERT INTO %1 (SubFolderID, SubFolderName, vno) VALUES (2, 'B', 1), (1, 'A', 2)")
                     .arg(r.code == 27 ? "tDRAWING_S_FOLDER" : "tDRAWING_F_FOLDER"));
    const int kind = r.code == 27 ? 0 : 1;
    SetCode(5);
    // Loaded again after each SetCode, so that the cached list checked next belongs to the code
    // just set.
    reg->LoadHistoryLists();
    // The list opens with a blank entry before the names; under the codes 2 and 3 below only that
    // blank entry is left.
    EXPECT_EQ(reg->CachedSubFolderList(kind), " |B|A");
    const Documents nodes = reg->GetSubFolderNodes(kind);
    ASSERT_EQ(nodes.Count(), 2);
    // Item counts from 1, and the key ends in the SubFolderID: the first node is B with id 2,
    // hence folder2.
    EXPECT_EQ(nodes.Item(1).Key, (kind == 0 ? "drawings_folder2" : "drawingf_folder2"));
    for (int code : {2, 3}) {
        SetCode(code);
        reg->LoadHistoryLists();
        EXPECT_EQ(reg->GetSubFolderNodes(kind).Count(), 0);
        EXPECT_EQ(reg->CachedSubFolderList(kind), " ");
    }
}

// A drawing added under a file's name takes it as typed text: what no
// stored value takes goes, the name and software alike, and the user hears
// of it; a plain name says nothing.
TEST_P(DrawingRegisterTest, ANameTakenAsItCameIsConvertedAndTold)
{
    // The first row hides a zero-width space inside the name, the second puts a U+FEFF after the
    // software; both must vanish from the stored text. The last row has nothing to remove and
    // guards against telling the user needlessly.
    const struct {
        const char* name;
        const char* software;
        const char* storedName;
        const char* storedSoftware;
        bool told;
    } cases[] = {
        {"平\u200B面図", "CAD", "平面図", "CAD", true},
        {"平面図", "CAD\uFEFF", "平面図", "CAD", true},
        {"平面図", "CAD", "平面図", "CAD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, since a flag left over from an earlier case would make the quiet
        // case fail.
        host.pending = false;
        const qint32 id = reg->AddDocument(nullptr, QString::fromUtf8(c.name), QString::fromUtf8(c.software));
        ASSERT_GT(id, 0);
        EXPECT_EQ(Stored(id, "ZumenName"), QString::fromUtf8(c.storedName));
        EXPECT_EQ(Stored(id, "SoftwareName"), QString::fromUtf8(c.storedSoftware));
        EXPECT_EQ(host.pending, c.told);
    }
}

TEST_P(DrawingRegisterTest, AddTakesTheNextNumberAndAName)
{
    // An empty name is replaced by a default text ending in the new id.
    EXPECT_EQ(reg->AddDocument(&list, "", ""), 1);
    EXPECT_EQ(Stored(1, "ZumenNo"), "1");
    EXPECT_EQ(Stored(1, "ZumenName"), QStringLiteral("新しい図面1"));
    // The numbers are now 1, 3, abc and 2. The next one is 4, one more than the highest numeric
    // value; the text abc is passed over, and counting the rows would have given 5.
    Drawing(2, {}, "3");
    Drawing(3, {}, "abc");
    Drawing(4, {}, "2");
    SetCode(2);
    EXPECT_EQ(reg->AddDocument(&list, "", "Soft"), 5);
    EXPECT_EQ(Stored(5, "ZumenNo"), "4");
    // The default name follows the id, 5, and not the drawing number, 4.
    EXPECT_EQ(Stored(5, "ZumenName"), QStringLiteral("新しい図面5"));
    // Looks at the conversion before the last one, so this depends on the order in which
    // AddDocument converts its texts. The same position shows a limit of 40 under code 2 and of 64
    // under code 5.
    EXPECT_EQ(host.conversions[host.conversions.size() - 2].maxLength, 40);
    EXPECT_EQ(list.selectedKey, Key(5));
    SetCode(5);
    EXPECT_EQ(reg->AddDocument(nullptr, "平面図", "CAD 1"), 6);
    EXPECT_EQ(host.conversions[host.conversions.size() - 2].maxLength, 64);
    // The history holds the typed name alone: the default names given by the two earlier adds were
    // not recorded. The slots used for the register with code 31 lie 16 above those for code 27.
    EXPECT_EQ(host.histories.value(r.code == 27 ? 0 : 16), QStringList({"平面図"}));
}

TEST_P(DrawingRegisterTest, SetFileCopiesTheImagesAndKeepsNamesFree)
{
    const QString src = host.MakeFile("src/plan.dwg", 100);
    host.MakeFile("src/plan.tif", 50);
    host.MakeFile("src/planb.png", 50);   // another base name: not an image of plan.dwg
    // Keyed by the extension in capitals, although the source file is called plan.dwg.
    host.software.insert("DWG", "CAD 2");
    Drawing(1);
    Drawing(2, "plan.dwg");
    host.MakeFile(r.folder + "/plan.dwg");   // drawing 2's file has the name already
    // Gives the drawing an output name beforehand, to show that setting a file changes only its
    // extension, from P21 to DWG, and keeps the base.
    host.db.exec(QStringLiteral("UPDATE %1 SET OutputFileName = 'D1PL0011.P21' WHERE zumenid = 1").arg(r.table));

    ASSERT_TRUE(reg->SetDrawingFile(1, src, nullptr));
    // The name plan.dwg is taken, so the copy becomes plan-1.dwg. The image has to take the same
    // new base, plan-1.tif, because images are matched to their file by base name.
    EXPECT_EQ(Stored(1, "ZumenFileName"), "plan-1.dwg");
    EXPECT_EQ(Stored(1, "OutputFileName"), "D1PL0011.DWG");
    EXPECT_EQ(Stored(1, "SoftwareName"), "CAD 2");
    EXPECT_EQ(FolderEntries(), QStringList({"plan-1.dwg", "plan-1.tif", "plan.dwg"}));
    // The size of 100 bytes shows that the copy has the source's content and is not drawing 2's
    // file under another name.
    EXPECT_EQ(QFileInfo(InFolder("plan-1.dwg")).size(), 100);
    EXPECT_EQ(reg->CurrentFileExt(), "DWG");
}

// Drawings' files set with the drawings folder on a FUSE disk (bindfs),
// which keeps an open file that is unlinked as a hidden name: no aside
// folder stays, on the FUSE disk nor on the disk below it, and an opening's
// finishing finds nothing to finish.
TEST_P(DrawingRegisterTest, SetFileLeavesNothingOnAFuseDisk)
{
    ob::test::FuseFolder fuse(host.folder + u'/' + r.folder);
    // Whether the mount succeeds depends on the machine, so a failure to mount skips the test with
    // its reason instead of failing it.
    if (!fuse.Mounted())
        GTEST_SKIP() << fuse.Why().toStdString();
    Drawing(1);
    Drawing(2);
    ASSERT_TRUE(reg->SetDrawingFile(1, host.MakeFile("src/plan.dwg", 100), nullptr));
    ASSERT_TRUE(reg->SetDrawingFile(2, host.MakeFile("src/site.dwg", 50), nullptr));
    EXPECT_EQ(AllFolderEntries(), QStringList({"plan.dwg", "site.dwg"}));
    // The mount covers the real folder, so the second listing is needed to see what lies on the
    // disk below it.
    fuse.Unmount();
    EXPECT_EQ(AllFolderEntries(), QStringList({"plan.dwg", "site.dwg"}));
}

// A drawing's file set on file systems without the rename's no-replace
// flag, unnamed files or hard links: the file and its image take free
// names, and nothing of the copy stays in the folder.
TEST_P(DrawingRegisterTest, SetFileWorksOnEveryFileSystem)
{
    const QString src = host.MakeFile("src/plan.dwg", 100);
    host.MakeFile("src/plan.tif", 50);
    // Forces the search for a free name in each round, so a plain copy to an unused name cannot
    // pass for it.
    host.MakeFile(r.folder + "/plan.dwg"); // another's file has the name already
    int id = 0;
    for (const ob::test::Lacking& lacking : ob::test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        // Lives for one round only, so what one case lacks does not carry over into the next.
        const ob::test::LackingFileSystem fs(lacking.lacks);
        Drawing(++id);
        ASSERT_TRUE(reg->SetDrawingFile(id, src, nullptr));
        // The id and the next free suffix are the same number in these rounds, so this check does
        // not tell which of them the name is built from.
        EXPECT_EQ(Stored(id, "ZumenFileName"), QStringLiteral("plan-%1.dwg").arg(id));
        EXPECT_EQ(QFileInfo(InFolder(QStringLiteral("plan-%1.dwg").arg(id))).size(), 100);
    }
    // Four cases are expected, each leaving a file and an image; another entry in
    // kLackingFileSystems needs two more names here.
    EXPECT_EQ(AllFolderEntries(), QStringList({"plan-1.dwg", "plan-1.tif", "plan-2.dwg", "plan-2.tif", "plan-3.dwg",
                                               "plan-3.tif", "plan-4.dwg", "plan-4.tif", "plan.dwg"}));
}

// The images of a drawing file are found by listing its folder; a folder
// that cannot be read, at its opening or part-way, is no folder without
// images: registering stops naming it and nothing changes, and a cleared
// file goes to the trash with the user told that its images did not.
TEST_P(DrawingRegisterTest, AFolderThatCannotBeListedIsTold)
{
    const QString src = host.MakeFile("src/plan.dwg", 100);
    host.MakeFile("src/plan.tif", 50);
    const QString sources = QFileInfo(src).absolutePath();
    const QString drawings = QFileInfo(host.MakeFile(r.folder + "/old.dwg", 10)).absolutePath();
    host.MakeFile(r.folder + "/old.tif", 10);
    Drawing(1, "old.dwg");
    // The fields step, folder and nth pick which listing operation fails, and error is the errno
    // it fails with. Opening the drawings folder a second time is what meets the copy's hidden
    // folder in the last case.
    const struct {
        const char* what;
        QString folder;
        ListingStep step;
        int nth;
        int error;
        const char* why;
        bool aside; // the failing listing is the one of the hidden folder the copy is made in
    } cases[] = {
        {"the source's folder not opened", sources, ListingStep::Open, 1, EACCES, "アクセスが拒否されました。", false},
        {"the drawings folder broken off", drawings, ListingStep::Read, 2, EIO, "読み書き中に入出力エラーが発生しました。", false},
        {"the copy's folder not opened", drawings, ListingStep::Open, 2, EACCES, "アクセスが拒否されました。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.prompts.clear();
        // Set for the replacement question, since drawing 1 already has old.dwg.
        host.answers = {vbOK};
        QString told = c.folder;
        {
            // The block limits the failure to the call under test, so the folder can be listed
            // normally by the checks below it.
            const test::FailingListing failing(c.step, c.folder, c.nth, c.error);
            EXPECT_FALSE(reg->SetDrawingFile(1, src, nullptr));
            // Makes sure the planned failure really took place; otherwise a refusal for some other
            // reason could pass.
            EXPECT_TRUE(failing.Fired());
            if (c.aside) {
                // The hidden folder's name is chosen during the call, so the path expected in the
                // message is taken from the failure itself and only its beginning is checked.
                told = failing.Where();
                EXPECT_TRUE(told.startsWith(drawings + QStringLiteral("/.~tm"))) << told.toStdString();
            }
        }
        // Calling back() on an empty container is undefined, so the test stops here if no message
        // was shown.
        ASSERT_FALSE(host.prompts.empty());
        EXPECT_EQ(host.prompts.back().title, QStringLiteral("登録中止"));
        EXPECT_EQ(host.prompts.back().text, QStringLiteral("フォルダ '") + told + QStringLiteral("' の中を読めませんでした。")
                                                + QString::fromUtf8(c.why)
                                                + QStringLiteral("ファイルの登録はおこなわれませんでした。"));
        EXPECT_EQ(AllFolderEntries(), QStringList({"old.dwg", "old.tif"}));
        EXPECT_EQ(Stored(1, "ZumenFileName"), "old.dwg");
        EXPECT_TRUE(host.trashed.isEmpty());
    }
    host.prompts.clear();
    host.answers = {vbYes};
    {
        // Clearing still succeeds when the images cannot be looked up: the file itself is known
        // from the row. Only old.dwg is trashed, and old.tif stays in the folder.
        const test::FailingListing failing(ListingStep::Open, drawings, 1, EIO);
        EXPECT_TRUE(reg->DeleteDrawingFile(1, nullptr));
    }
    EXPECT_EQ(TrashedNames(), QStringList({"old.dwg"}));
    EXPECT_EQ(AllFolderEntries(), QStringList({"old.tif"}));
    EXPECT_EQ(host.prompts.back().text, QStringLiteral("フォルダ '") + drawings
                                            + QStringLiteral("' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"
                                                             "画像ファイルはごみ箱へ移動していません。"));
}

// A source whose name no file of the folder can have is refused before
// anything is asked, copied or moved aside.
TEST_P(DrawingRegisterTest, ASourceNameNoFileCanHaveIsRefusedTouchingNothing)
{
    const QString src = host.MakeFile("src/図\n面.p21", 100);
    // Proves that the file system accepted a name with a line feed. Without this, the refusal
    // might only mean that the source does not exist.
    ASSERT_TRUE(QFileInfo(src).isFile());
    host.MakeFile(r.folder + "/old.dwg", 10);
    host.MakeFile(r.folder + "/old.tif", 10);
    Drawing(1);
    Drawing(2, "old.dwg");
    const struct {
        const char* what;
        int id;
        QString file;
    } cases[] = {
        {"a new drawing", 1, ""},
        {"a replacement", 2, "old.dwg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.prompts.clear();
        // An answer is ready so that a replacement question, if one came up, would be answered and
        // counted as an extra prompt.
        host.answers = {vbOK};
        EXPECT_FALSE(reg->SetDrawingFile(c.id, src, nullptr));
        // Exactly one prompt: for drawing 2 this shows that the refusal comes before the
        // replacement question.
        ASSERT_EQ(host.prompts.size(), 1u);
        // The line feed is written out in the message as a bracketed name with its code point, so
        // the text stays on one line.
        EXPECT_EQ(host.prompts[0].text,
                  "ファイル '図[改行 (U+000A)]面.p21' は使用できない文字 (改行 (U+000A)) を含むため追加できませんでした。");
        EXPECT_EQ(AllFolderEntries(), QStringList({"old.dwg", "old.tif"}));
        EXPECT_EQ(QFileInfo(InFolder("old.dwg")).size(), 10);
        EXPECT_EQ(Stored(c.id, "ZumenFileName"), c.file);
        EXPECT_TRUE(host.trashed.isEmpty());
    }
}

// The images travel with their file: one that does not copy (the drawings'
// disk full) fails the registration as the file would, with why, and the
// folder and the row stay as they were, for a new drawing and a replacement.
TEST_P(DrawingRegisterTest, AnImageThatDoesNotCopyFailsTheRegistrationWithWhy)
{
    const QString src = host.MakeFile("src/plan.dwg", 1000);
    // Too large for the 256k folder mounted below, while the 1000-byte drawing fits, so it is the
    // image and not the file that runs out of space.
    host.MakeFile("src/plan.tif", 400000);
    Drawing(1);
    Drawing(2, "old.dwg");
    const QString drawings = host.folder + u'/' + r.folder;
    ASSERT_TRUE(QDir().mkpath(drawings));
    // The callback returns its findings as text and holds no assertions; they are checked here
    // once the child has finished.
    const std::optional<QByteArray> said = ob::test::RunInBoundedChild([&]() -> QByteArray {
        if (!ob::test::MountMemoryFolder(drawings, "256k"))
            return "skip";
        // Written only after the mount, since a file made earlier would be covered by the new file
        // system.
        host.MakeFile(r.folder + "/old.dwg", 10);
        QByteArray out;
        // Drawing 1 has no file and is registered afresh, drawing 2 replaces old.dwg; both rounds
        // share the same small disk.
        for (const int id : {1, 2}) {
            host.prompts.clear();
            host.answers = {vbOK};
            const bool set = reg->SetDrawingFile(id, src, nullptr);
            out += (set ? "set " : "refused ") + Stored(id, "ZumenFileName").toUtf8() + '\n';
            for (const auto& prompt : host.prompts)
                out += prompt.text.toUtf8() + '\n';
            // Lists hidden entries too, so a partly copied file left behind would show up in the
            // text.
            out += AllFolderEntries().join(u',').toUtf8() + '\n';
        }
        return out;
    });
    ASSERT_TRUE(said.has_value());
    if (*said == "skip")
        GTEST_SKIP() << "no memory file system of the test's own";
    // Drawing 1 stores no name, so nothing follows its word refused and no question comes first.
    // For drawing 2 the replacement question precedes the error. Both rounds end with old.dwg
    // alone in the folder.
    EXPECT_EQ(QString::fromUtf8(*said),
              "refused \n追加元ファイルのコピーに失敗しました。ディスクの空き容量が足りません。\nold.dwg\n"
              "refused old.dwg\n"
              "選択された図面 'd2' にはファイル 'old.dwg' が既に存在しています。\r\nこのファイルを置き換えますか?\r\n"
              "(置き換えられるファイルはごみ箱へ移動します。)\n"
              "追加元ファイルのコピーに失敗しました。ディスクの空き容量が足りません。\nold.dwg\n");
}

TEST_P(DrawingRegisterTest, ReplacingTrashesTheOldFileOnlyAfterTheCommit)
{
    const QString old = host.MakeFile(r.folder + "/plan.dwg", 10);
    // The capital extension checks that an image is found for its drawing file regardless of
    // letter case.
    host.MakeFile(r.folder + "/plan.TIF", 10);
    Drawing(1, "plan.dwg");
    const QString src = host.MakeFile("src/plan.dwg", 200);

    // Cancel leaves at the question; the same call is then repeated with OK, once with a failing
    // store and once without.
    host.answers = {vbCancel};
    EXPECT_FALSE(reg->SetDrawingFile(1, src, nullptr));
    EXPECT_EQ(host.prompts.back().title, QStringLiteral("置き換え確認"));
    EXPECT_EQ(host.prompts.back().text,
              QStringLiteral("選択された図面 'd1' にはファイル 'plan.dwg' が既に存在しています。") + kCrLf
                  + QStringLiteral("このファイルを置き換えますか?") + kCrLf
                  + QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)"));

    // A failing store after the copy: the old file and row stay, no temporary file is left.
    host.db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(r.table));
    host.answers = {vbOK};
    EXPECT_FALSE(reg->SetDrawingFile(1, src, nullptr));
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(FolderEntries(), QStringList({"plan.TIF", "plan.dwg"}));
    EXPECT_EQ(QFileInfo(old).size(), 10);
    EXPECT_EQ(Stored(1, "ZumenFileName"), "plan.dwg");
    // Nothing may reach the trash before the row is stored, since the old file could then no
    // longer simply be put back.
    EXPECT_TRUE(host.trashed.isEmpty());

    // From here the same source and the same row succeed, so the earlier refusal was due to the
    // trigger alone.
    host.db.exec("DROP TRIGGER boom");
    host.answers = {vbOK};
    ASSERT_TRUE(reg->SetDrawingFile(1, src, nullptr));
    EXPECT_EQ(FolderEntries(), QStringList({"plan.dwg"}));   // the new file takes the name
    // The variable old still holds the path of the replaced file, which now leads to the new
    // content of 200 bytes.
    EXPECT_EQ(QFileInfo(old).size(), 200);
    // The old file and its image, each under its own name; nothing stays behind.
    EXPECT_EQ(TrashedNames(), QStringList({"plan.TIF", "plan.dwg"}));
    EXPECT_EQ(AllFolderEntries(), QStringList({"plan.dwg"}));
    // A restore from the trash puts them back into the drawings folder.
    EXPECT_EQ(TrashedFrom(host.folder), QStringList({InFolder("plan.TIF"), InFolder("plan.dwg")}));
}

// plan.dwg + plan.tif replaced by plan.sfc + plan.tif: the new image takes
// the name the old one leaves, and a failure puts the old pair back.
TEST_P(DrawingRegisterTest, ReplacingByAnotherExtensionKeepsTheNewImage)
{
    host.MakeFile(r.folder + "/plan.dwg", 10);
    // Each file has a size of its own, 10, 11, 200 or 201 bytes, so the checks can tell old from
    // new even where the names are equal.
    host.MakeFile(r.folder + "/plan.tif", 11);
    Drawing(1, "plan.dwg");
    const QString src = host.MakeFile("src/plan.sfc", 200);
    host.MakeFile("src/plan.tif", 201);

    host.db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(r.table));
    host.answers = {vbOK};
    EXPECT_FALSE(reg->SetDrawingFile(1, src, nullptr));
    EXPECT_EQ(FolderEntries(), QStringList({"plan.dwg", "plan.tif"}));
    // Names alone would not show a mix-up, as both pairs contain a plan.tif; the sizes prove that
    // the old pair is back.
    EXPECT_EQ(QFileInfo(InFolder("plan.dwg")).size(), 10);
    EXPECT_EQ(QFileInfo(InFolder("plan.tif")).size(), 11);
    EXPECT_TRUE(host.trashed.isEmpty());
    host.db.exec("DROP TRIGGER boom");

    host.answers = {vbOK};
    ASSERT_TRUE(reg->SetDrawingFile(1, src, nullptr));
    EXPECT_EQ(Stored(1, "ZumenFileName"), "plan.sfc");
    EXPECT_EQ(FolderEntries(), QStringList({"plan.sfc", "plan.tif"}));
    EXPECT_EQ(QFileInfo(InFolder("plan.sfc")).size(), 200);
    EXPECT_EQ(QFileInfo(InFolder("plan.tif")).size(), 201) << "the new image, not the old one";
    EXPECT_EQ(TrashedNames(), QStringList({"plan.dwg", "plan.tif"})) << "the old file and the old image";
    EXPECT_EQ(AllFolderEntries(), QStringList({"plan.sfc", "plan.tif"}));
    // The replacement question is still the last prompt, so no notice about an image that was not
    // taken followed it.
    EXPECT_EQ(host.prompts.back().title, QStringLiteral("置き換え確認"));
}

// A new image whose name belongs to another drawing's file (same name without
// the extension, in any letter case) is not taken, and the user hears why.
TEST_P(DrawingRegisterTest, ANewImageAnotherDrawingsFileKeepsOutIsNamed)
{
    struct Case {
        const char* otherImage; // beside drawing 2's B.dwg, or none
        const char* newImage;   // beside the new file B.sfc
    };
    // The cases are an image of the same name, one that differs in letter case, and none. Even in
    // the last case B.tif is kept out, because beside B.dwg it would count as drawing 2's image.
    const Case cases[] = {{"B.tif", "B.tif"}, {"b.TIF", "B.tif"}, {nullptr, "B.tif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherImage ? c.otherImage : "no image of drawing 2");
        host.db.exec(QStringLiteral("DELETE FROM %1").arg(r.table));
        QDir(host.folder + u'/' + r.folder).removeRecursively();
        // The source folder is emptied as well, so no image from an earlier case lies beside the
        // new B.sfc.
        QDir(host.folder + "/src").removeRecursively();
        QDir(host.folder).mkpath(r.folder);
        host.prompts.clear();
        host.trashed.clear();
        host.MakeFile(r.folder + "/a.dwg", 10);
        host.MakeFile(r.folder + "/B.dwg", 10);
        if (c.otherImage)
            host.MakeFile(r.folder + "/" + c.otherImage, 11);
        Drawing(1, "a.dwg");
        Drawing(2, "B.dwg");
        const QString src = host.MakeFile("src/B.sfc", 200);
        host.MakeFile(QStringLiteral("src/") + c.newImage, 201);
        host.answers = {vbOK};
        ASSERT_TRUE(reg->SetDrawingFile(1, src, nullptr));
        // The drawing file itself keeps its name, since B.sfc and B.dwg differ; only the image,
        // matched by base name, is in conflict.
        EXPECT_EQ(Stored(1, "ZumenFileName"), "B.sfc");
        EXPECT_EQ(TrashedNames(), QStringList({"a.dwg"}));
        ASSERT_FALSE(host.prompts.empty());
        // This notice comes after the replacement question, so it has to be the last prompt; the
        // registration succeeds all the same.
        EXPECT_EQ(host.prompts.back().title, QStringLiteral("画像ファイル"));
        EXPECT_EQ(host.prompts.back().text,
                  QStringLiteral("画像ファイル 'B.tif' は取り込みませんでした。") + kCrLf
                      + QStringLiteral("別の図面のファイル 'B.dwg' と拡張子を除いた名前が同じため、"
                                       "この名前の画像はその図面のものになります。"));
        QStringList expected{"B.dwg", "B.sfc"};
        if (c.otherImage)
            expected << QString::fromUtf8(c.otherImage);
        // Both lists are sorted in the same way, because QDir may order names of mixed case
        // differently from QStringList::sort.
        expected.sort();
        QStringList entries = AllFolderEntries();
        entries.sort();
        EXPECT_EQ(entries, expected);
        if (c.otherImage) {
            EXPECT_EQ(QFileInfo(InFolder(c.otherImage)).size(), 11) << "drawing 2's image stays";
        }
    }
}

// Images go by base name: B.tif beside drawing 2's B.dwg is drawing 2's too,
// whatever becomes of drawing 1's B.sfc.
TEST_P(DrawingRegisterTest, AnImageAnotherDrawingsFileSharesStays)
{
    struct Step {
        const char* name;
        std::function<bool()> act;
    };
    // The lambdas reach reg and r through this and are run within the test, while the fixture
    // still exists. The replacement brings a file called other.sfc, so B.sfc must be gone after
    // each of the steps.
    const Step steps[] = {
        {"deleting the drawing", [this] { return reg->DeleteDocument(1, nullptr, nullptr); }},
        {"clearing its file", [this] { return reg->DeleteDrawingFile(1, nullptr); }},
        {"replacing its file", [this] { return reg->SetDrawingFile(1, host.MakeFile("src/other.sfc", 5), nullptr); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        host.db.exec(QStringLiteral("DELETE FROM %1").arg(r.table));
        QDir(host.folder + u'/' + r.folder).removeRecursively();
        QDir(host.folder).mkpath(r.folder);
        host.trashed.clear();
        const QString own = host.MakeFile(r.folder + "/B.sfc", 10);
        host.MakeFile(r.folder + "/B.dwg", 10);
        host.MakeFile(r.folder + "/b.TIF", 10);
        Drawing(1, "B.sfc");
        Drawing(2, "B.dwg");
        host.answers = {vbYes};
        // The replacement question is answered with OK, whereas deleting and clearing ask for Yes.
        if (std::string(step.name) == "replacing its file")
            host.answers = {vbOK};
        ASSERT_TRUE(step.act());
        // One trashed file means drawing 1's own B.sfc; a second one would be the shared image.
        EXPECT_EQ(host.trashed.size(), 1) << host.trashed.join(", ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(own));
        EXPECT_TRUE(FolderEntries().contains("b.TIF"));
        EXPECT_TRUE(FolderEntries().contains("B.dwg"));
    }
}

TEST_P(DrawingRegisterTest, TheCurrentFileThroughALinkIsRefused)
{
    const QString file = host.MakeFile(r.folder + "/plan.dwg", 10);
    Drawing(1, "plan.dwg");
    QDir(host.folder).mkpath("elsewhere");
    const QString link = host.folder + "/elsewhere/alias.dwg";
    // QFile::link makes a symbolic link, so the source path differs from the stored file although
    // both lead to the same content.
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_FALSE(reg->SetDrawingFile(1, link, nullptr));
    EXPECT_EQ(host.prompts.back().title, QStringLiteral("登録中止"));
    // The file has to be left in place: as the link's target it is the current file and the
    // offered source at once.
    EXPECT_EQ(FolderEntries(), QStringList({"plan.dwg"}));
    // Two more refusals: a source that does not exist, and a drawing id without a row.
    EXPECT_FALSE(reg->SetDrawingFile(1, host.folder + "/missing.dwg", nullptr));
    EXPECT_FALSE(reg->SetDrawingFile(9, link, nullptr));
}

TEST_P(DrawingRegisterTest, ClearingTheFileAsksAndNoKeepsIt)
{
    SetCode(5);
    const QString file = host.MakeFile(r.folder + "/plan.dwg", 10);
    host.MakeFile(r.folder + "/plan.png", 10);
    Drawing(1, "plan.dwg", "5");
    host.db.exec(QStringLiteral("UPDATE %1 SET OutputFileName = 'D1PL0051.DWG' WHERE zumenid = 1").arg(r.table));
    // The grid is filled first because clearing the file also updates its output name in row 2,
    // which is checked below.
    reg->FillDetailGrid(&grid, 1);

    QString value;
    int cancel = 0;
    host.answers = {vbNo};
    // An empty value for row 1 asks for the file to be cleared. The answer No is reported back as
    // cancel = -1.
    reg->SaveDetailCell(&grid, 1, 1, value, cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(host.prompts.back().text, QStringLiteral("選択された図面 'd1' のファイル 'plan.dwg' を削除しますか?") + kCrLf
                                            + kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"));

    host.answers = {vbYes};
    // The variable cancel still holds -1 from the refused attempt, so the 0 expected next must
    // have been written by this call.
    reg->SaveDetailCell(&grid, 1, 1, value, cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(Stored(1, "ZumenFileName"), "");
    // With no file there is no extension either: D1PL0051.DWG loses its ending, in the table and
    // in the grid row alike.
    EXPECT_EQ(Stored(1, "OutputFileName"), "D1PL0051");
    EXPECT_EQ(grid.rows[2].value, "D1PL0051");
    EXPECT_TRUE(FolderEntries().isEmpty());
    // The drawing file and the image plan.png beside it.
    EXPECT_EQ(host.trashed.size(), 2);
}

TEST_P(DrawingRegisterTest, DeleteRenumbersChildrenAndDropsLinksToTheDeleted)
{
    for (int i = 1; i <= 4; ++i)
        DrawingWithChildren(i);
    const QString file = host.MakeFile(r.folder + "/two.dwg");
    // The file is added to the row afterwards, as DrawingWithChildren creates drawings without
    // one.
    host.db.exec(QStringLiteral("UPDATE %1 SET ZumenFileName = 'two.dwg' WHERE zumenid = 2").arg(r.table));
    reg->FillDocumentList(&list);

    host.answers = {vbYes};
    ASSERT_TRUE(reg->DeleteDocument(2, nullptr, &list));
    // The gap is closed: d3 moves from 3 to 2 and d4 from 4 to 3, in id and vno alike.
    EXPECT_EQ(Drawings(), QStringList({"1/1/d1", "2/2/d3", "3/3/d4"}));
    const QString own = QString::number(r.zumenType);
    const QString other = QString::number(3 - r.zumenType);
    const QStringList children = Children();
    EXPECT_EQ(children.mid(0, 4), QStringList({"RESERVE=1:d1,2:d3,3:d4", "COORDINATEBL=1:d1,2:d3,3:d4",
                                               "COORDINATEXY=1:d1,2:d3,3:d4", "LAYER=1:d1,2:d3,3:d4"}));
    // Links to the deleted drawing are gone; the other register's links keep their numbers.
    QStringList links{own + ".1:d1", own + ".2:d3", own + ".3:d4"};
    const QStringList others{other + ".1:other", other + ".2:other", other + ".3:other", other + ".4:other"};
    // Children() sorts links by type, so this register's links come first when its type is 1 and
    // last when it is 2.
    links = r.zumenType == 1 ? links + others : others + links;
    EXPECT_EQ(children.last(), "links=" + links.join(u','));
    QStringList keys;
    // The vno cell is padded with blanks, hence the trimming before it is compared.
    for (const ListRow& row : list.Rows())
        keys << row.key + u'=' + list.Cell(row.key, "vno").trimmed();
    EXPECT_EQ(keys, QStringList({Key(1) + "=1", Key(2) + "=2", Key(3) + "=3"}));
    EXPECT_EQ(host.trashed, QStringList({file}));
    EXPECT_TRUE(host.prompts.back().text.contains(QStringLiteral("(この図面に関連付けられたファイル 'two.dwg' はごみ箱へ移動します。)")));
}

TEST_P(DrawingRegisterTest, ReorderMovesChildrenAndLinksWithTheirDrawing)
{
    for (int i = 1; i <= 3; ++i)
        DrawingWithChildren(i);
    reg->FillDocumentList(&list);
    // The index is a drawing's old number and the value its new one, with entry 0 as filler: 1
    // goes to 2, 2 to 3, and 3 to 1. That gives the order d3, d1, d2 expected below.
    reg->ReorderDocuments({0, 2, 3, 1}, &list, nullptr);   // drawing 3 first

    EXPECT_EQ(Drawings(), QStringList({"1/1/d3", "2/2/d1", "3/3/d2"}));
    const QString own = QString::number(r.zumenType);
    const QString other = QString::number(3 - r.zumenType);
    const QStringList children = Children();
    // A reordering overwrites numbers still in use by other drawings, so these texts would show
    // children merged under one drawing or lost on the way.
    EXPECT_EQ(children.mid(0, 4), QStringList({"RESERVE=1:d3,2:d1,3:d2", "COORDINATEBL=1:d3,2:d1,3:d2",
                                               "COORDINATEXY=1:d3,2:d1,3:d2", "LAYER=1:d3,2:d1,3:d2"}));
    // Skips the six characters of "links=" and splits the rest, so single links can be looked up
    // whatever their order.
    const QStringList links = children.last().mid(6).split(u',');
    EXPECT_TRUE(links.contains(own + ".1:d3"));
    EXPECT_TRUE(links.contains(own + ".2:d1"));
    EXPECT_TRUE(links.contains(own + ".3:d2"));
    EXPECT_TRUE(links.contains(other + ".1:other"));
    EXPECT_EQ(list.Cell(Key(1), "ZumenName"), "d3");
    EXPECT_EQ(list.Cell(Key(1), "vno"), " 1");
}

TEST_P(DrawingRegisterTest, GridRowsFollowTheDrawingStandard)
{
    Drawing(1);
    // Each pair gives an edition code and the number of rows it shows. Code 0 is laid out like 5,
    // with 17 rows.
    for (const auto& [code, rows] : {std::pair{2, 30}, std::pair{3, 30}, std::pair{5, 17}, std::pair{6, 16}, std::pair{0, 17}}) {
        SetCode(code);
        reg->FillDetailGrid(&grid, 1);
        EXPECT_EQ(grid.rows.size(), rows) << code;
        EXPECT_EQ(grid.rows.value(0).caption, QStringLiteral("図面名"));
    }
    // A drawing that does not exist must empty the grid, not leave the rows of the last one
    // standing.
    reg->FillDetailGrid(&grid, 9);
    EXPECT_TRUE(grid.rows.isEmpty());
}

TEST_P(DrawingRegisterTest, GridStoresFieldByField)
{
    SetCode(5);
    Drawing(1, "a.p21", "1");
    host.db.exec(QStringLiteral("UPDATE %1 SET OutputFileName = 'D1PL0011.P21' WHERE zumenid = 1").arg(r.table));
    reg->FillDetailGrid(&grid, 1);
    int cancel = 0;

    // The cell joins two columns: the mark comes before the two blanks and the note after them,
    // and saving splits them again.
    QString added = QStringLiteral("AB  追加の図面");
    reg->SaveDetailCell(&grid, 1, 8, added, cancel);
    EXPECT_EQ(Stored(1, "AddedZumenTypeMark"), "AB");
    EXPECT_EQ(Stored(1, "AddedZumenTypeNote"), QStringLiteral("追加の図面"));

    QString reserve = "one" + kCrLf + kCrLf + "three";
    // The empty line is dropped from the cell text and from the table, so three lines become two
    // rows numbered 1 and 2 without a gap.
    reg->SaveDetailCell(&grid, 1, 16, reserve, cancel);
    EXPECT_EQ(reserve, "one" + kCrLf + "three");
    EXPECT_EQ(host.db.scalar(QStringLiteral("SELECT group_concat(vno || ':' || Reserve) FROM %1").arg(r.reserve)).toString(),
              "1:one,2:three");

    QString number = "12";
    // Changing the drawing number also rewrites the output name, here from D1PL0011.P21 to
    // D1PL0121.P21, and the grid row showing it has to follow.
    reg->SaveDetailCell(&grid, 1, 6, number, cancel);
    EXPECT_EQ(Stored(1, "OutputFileName"), "D1PL0121.P21");
    EXPECT_EQ(grid.rows[2].value, "D1PL0121.P21");
    EXPECT_TRUE(host.conversions.back().force);

    // A typed file name that is not a plain name is refused.
    QString bad = "../x.p21";
    reg->SaveDetailCell(&grid, 1, 1, bad, cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(host.errors.back().first, 52);
    EXPECT_EQ(Stored(1, "ZumenFileName"), "a.p21");
    // A name without a dot has no extension.
    QString plain = "PLAIN";
    // The output name loses its extension together with the file name. This call also has to set
    // cancel back to 0 after the refusal before it.
    reg->SaveDetailCell(&grid, 1, 1, plain, cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(Stored(1, "OutputFileName"), "D1PL0121");
    EXPECT_EQ(reg->CurrentFileExt(), "");

    QString name = QStringLiteral("配置図");
    reg->SaveDetailCell(&grid, 1, 0, name, cancel);
    EXPECT_EQ(host.histories.value(r.code == 27 ? 0 : 16), QStringList({QStringLiteral("配置図")}));
    QString empty;
    // An empty entry must not be added to the history of this row.
    reg->SaveDetailCell(&grid, 1, 3, empty, cancel);
    EXPECT_TRUE(host.histories.value(r.code == 27 ? 1 : 17).isEmpty());
}

TEST_P(DrawingRegisterTest, OlderLayoutSplitsStationsAndKeepsTheSign)
{
    SetCode(2);
    Drawing(1);
    reg->FillDetailGrid(&grid, 1);
    int cancel = 0;
    QString station = "0012345";
    // The last three digits are split off: 0012345 is stored as 0012 and 345. The variable is
    // rewritten to the display form, with a plus sign between the parts.
    reg->SaveDetailCell(&grid, 1, 7, station, cancel);
    EXPECT_EQ(station, "0012 + 345");
    EXPECT_EQ(Stored(1, "PlacePSn"), "0012");
    EXPECT_EQ(Stored(1, "PlacePSm"), "345");
    QString west = "-1353030";
    // The table keeps the text as typed, while the cell shows it split into sign, 135, 30 and 30.
    // Losing the sign would turn west into east.
    reg->SaveDetailCell(&grid, 1, 11, west, cancel);
    EXPECT_EQ(Stored(1, "PlaceDW"), "-1353030");
    EXPECT_EQ(west, QStringLiteral("-135 度 30 分 30 秒"));
    // The older layout adds the row of a drawing it does not find.
    QString name = "x";
    reg->SaveDetailCell(&grid, 7, 0, name, cancel);
    EXPECT_EQ(Stored(7, "ZumenName"), "x");
    // Under code 5 the same save for an unknown drawing must not create a row, as the count of 0
    // for drawing 8 shows.
    SetCode(5);
    reg->SaveDetailCell(&grid, 8, 0, name, cancel);
    EXPECT_EQ(host.db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE zumenid = 8").arg(r.table)).toInt(), 0);
}

TEST_P(DrawingRegisterTest, ComboListsByRow)
{
    SetCode(6);
    // Stored before LoadHistoryLists, which has to run for the entry to appear in the list of row
    // 5.
    host.histories[r.code == 27 ? 3 : 19] = QStringList({"1:100"});
    reg->LoadHistoryLists();
    Drawing(1);
    reg->FillDetailGrid(&grid, 1);
    struct Case { int row; QString list; };
    for (const Case& c : {Case{5, "|1:100"}, Case{7, "..."}, Case{8, " "},
                          Case{9, QStringLiteral("|00\t日本測地系 (旧測地系)|01\t世界測地系 (新測地系)")}, Case{14, ""}}) {
        // The list depends on the current row and the edition code, so setting the row is enough
        // and the grid need not be filled again.
        grid.currentRow = c.row;
        reg->SetGridComboList(&grid);
        EXPECT_EQ(grid.comboList, c.list) << c.row;
    }
    SetCode(3);
    grid.currentRow = 15;
    // The code was changed to 3 after the grid was filled; the list follows the new code at once.
    reg->SetGridComboList(&grid);
    EXPECT_EQ(grid.comboList, "|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19");
}

TEST_P(DrawingRegisterTest, SummariesOfReferencePointsAndLayers)
{
    const int kind = r.code == 27 ? 0 : 1;
    // The first row has the higher vno, so the expected text starts with the second one. Degrees
    // take three digits and lose their leading zeros, while minutes and seconds keep two: -0050307
    // reads as -5, 03, 07.
    host.db.exec(QStringLiteral("INSERT INTO %1 (CoordinateBLID, LinkID, Latitude, Longitude, vno) VALUES "
                                "(1, 4, '0354012', '1393045', 2), (2, 4, '-0050307', '0100000', 1)").arg(r.bl));
    host.db.exec(QStringLiteral("INSERT INTO %1 (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (1, 4, 'L1', 'n', 1)").arg(r.layer));
    EXPECT_EQ(reg->GetCoordinateBLText(kind, 4), QStringLiteral("緯度: -5度03分07秒,  経度: 10度00分00秒") + kCrLf
                                                     + QStringLiteral("緯度: 35度40分12秒,  経度: 139度30分45秒"));
    EXPECT_EQ(reg->GetLayerText(kind, 4), QStringLiteral("レイヤ名: L1, 概要: n"));
    // No coordinates were inserted into this table, so the text is empty.
    EXPECT_EQ(reg->GetCoordinateXYText(kind, 4), "");
}

TEST_P(DrawingRegisterTest, TargetWorkTypes)
{
    const int kind = r.code == 27 ? 0 : 1;
    // Two user rows share the number 026 and the later id has the lower vno, which shows that vno
    // decides. The third is stored as 1a0 but looked up as 1A0, and the result repeats the number
    // as it was asked for.
    host.db.exec(QStringLiteral("INSERT INTO %1 (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES "
                                "(1, '026', '後の', 2), (2, '026', '先の', 1), (3, '1a0', '英字', 3)").arg(r.kosyu));
    struct Case { bool electric; QString number, text; };
    // The standard lists differ: 026 is found in the plain one, which wins over the user rows, but
    // not in the electric one, which falls back to them. A number of two digits is not padded, so
    // 35 finds nothing although 035 exists.
    const Case cases[] = {
        {false, "035", QStringLiteral("035  地質")},
        {true, "025", QStringLiteral("025  地質")},
        {true, "014", QStringLiteral("014  CCTV 設備詳細設計")},
        {false, "012", QStringLiteral("012  シールドトンネル（立坑）")},
        {false, "026", QStringLiteral("026  流路工")},
        {true, "026", QStringLiteral("026  先の")},   // not standard there: the first user row by vno
        {false, "35", ""},                            // exactly three digits
        {false, "1A0", QStringLiteral("1A0  英字")},
        {false, "", ""},
        {true, "999", ""},
    };
    for (const Case& c : cases) {
        // The flag picks the method and with it the standard list; the user rows of this register
        // are shared by both.
        const QString got = c.electric ? reg->TargetKosyuTextElectric(kind, c.number) : reg->TargetKosyuText(kind, c.number);
        EXPECT_EQ(got, c.text) << c.number.toStdString() << c.electric;
    }
}

} // namespace
