/*
 * Checks the rules behind the main view as pure functions: what a key press does, which commands
 * are enabled, what to refresh after a grid value is stored, how cell texts are split and rebuilt,
 * and which hint belongs to a node. Selections come in as key strings such as "docmeet5" or
 * "dirplan2", whose prefix gives the kind and whose trailing number gives the ID. Tables hold one
 * expected row per input, and no widget is created.
 */
#include <gtest/gtest.h>

#include "HintTexts.h"
#include "MainViewRules.h"

using namespace ob;

namespace {
// Stands in where the split functions take a text conversion and hands the text back unchanged, so
// the results show what splitting does by itself.
QString same(const QString& t)
{
    return t;
}
} // namespace

// Modifiers have to match exactly: Ctrl+X cuts in the grid, while Ctrl+Shift+X and Shift+Delete
// start an edit like any typed key. The lists swallow the plain Ctrl shortcuts, so these neither
// act nor travel on.
TEST(MainViewRules, KeysOfTheListsAndTheGrid)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        KeyAction grid;
        KeyAction list;
    };
    const Case cases[] = {
        {Qt::Key_X, Qt::ControlModifier, KeyAction::Cut, KeyAction::Swallow},
        {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, KeyAction::StartEdit, KeyAction::PassOn},
        {Qt::Key_C, Qt::ControlModifier, KeyAction::Copy, KeyAction::Swallow},
        {Qt::Key_Insert, Qt::ControlModifier, KeyAction::Copy, KeyAction::Swallow},
        {Qt::Key_V, Qt::ControlModifier, KeyAction::Paste, KeyAction::Swallow},
        {Qt::Key_Insert, Qt::ShiftModifier, KeyAction::Paste, KeyAction::Swallow},
        {Qt::Key_A, Qt::ControlModifier, KeyAction::StartEdit, KeyAction::Swallow},
        {Qt::Key_Delete, Qt::NoModifier, KeyAction::Delete, KeyAction::Delete},
        {Qt::Key_Backspace, Qt::NoModifier, KeyAction::Delete, KeyAction::Delete},
        {Qt::Key_Delete, Qt::ShiftModifier, KeyAction::StartEdit, KeyAction::PassOn},
        {Qt::Key_A, Qt::ShiftModifier, KeyAction::StartEdit, KeyAction::PassOn},
        {Qt::Key_A, Qt::NoModifier, KeyAction::StartEdit, KeyAction::PassOn},
        {Qt::Key_Space, Qt::NoModifier, KeyAction::PassOn, KeyAction::PassOn},
        {Qt::Key_Escape, Qt::NoModifier, KeyAction::PassOn, KeyAction::PassOn},
        {Qt::Key_F5, Qt::NoModifier, KeyAction::PassOn, KeyAction::PassOn},
        {Qt::Key_Up, Qt::ShiftModifier, KeyAction::PassOn, KeyAction::PassOn},
        {Qt::Key_Shift, Qt::ShiftModifier, KeyAction::PassOn, KeyAction::PassOn},
        {Qt::Key_Return, Qt::NoModifier, KeyAction::PassOn, KeyAction::Open},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridKeyAction(c.key, c.mods), c.grid) << c.key << " " << int(c.mods);
        // The last argument is what lets Enter open an entry; the check after the loop passes
        // false and gets Swallow.
        EXPECT_EQ(ListKeyAction(c.key, c.mods, true), c.list) << c.key << " " << int(c.mods);
    }
    // The tree swallows Enter instead of opening.
    EXPECT_EQ(ListKeyAction(Qt::Key_Return, Qt::NoModifier, false), KeyAction::Swallow);

    // Of the keys passed on, the grid gets those it moves with and the
    // function keys (F2 edits); the rest would start an edit with their text.
    const struct {
        int key;
        bool taken;
    } passed[] = {{Qt::Key_F1, true},     {Qt::Key_F2, true},    {Qt::Key_F16, true},  {Qt::Key_Down, true},
                  {Qt::Key_PageUp, true}, {Qt::Key_Tab, true},   {Qt::Key_Space, false}, {Qt::Key_Escape, false},
                  {Qt::Key_Return, false}, {Qt::Key_NumLock, false}, {Qt::Key_Shift, false}};
    for (const auto& p : passed) {
        // GridTakesPassedKey is only asked about keys that GridKeyAction passes on, so each key is
        // first shown to be one of them.
        EXPECT_EQ(GridKeyAction(p.key, Qt::NoModifier), KeyAction::PassOn) << p.key;
        EXPECT_EQ(GridTakesPassedKey(p.key), p.taken) << p.key;
    }
}

// Both accept 0, 1, &H80000001, &H80000005 and &H80002001, but deleting also takes &H80000006 and
// &H80000008. Such a cell can be emptied though nothing can be cut from it or pasted into it. A
// negative number and text that is no number admit neither.
TEST(MainViewRules, ClipboardAndDeleteAdmitDifferentEditorRanges)
{
    struct Case {
        const char* kind;
        bool clipboard;
        bool remove;
    };
    const Case cases[] = {
        {"0", true, true},         {"1", true, true},          {"-1", false, false},
        {"abc", false, false},     {"&H80000001", true, true}, {"&H80000005", true, true},
        {"&H80000006", false, true}, {"&H80000008", false, true}, {"&H80000009", false, false},
        {"&H80002001", true, true}, {"&H80002003", false, false},
    };
    for (const Case& c : cases) {
        const auto kind = EditorKindOf(QString::fromLatin1(c.kind));
        EXPECT_EQ(ClipboardEditable(kind), c.clipboard) << c.kind;
        EXPECT_EQ(DeleteEditable(kind), c.remove) << c.kind;
    }
    // &H80000007 lies in the range only deleting accepts, so copying stays on while cutting and
    // pasting are off. The same value enables Delete further down.
    const ClipboardStates grid = ClipboardCommandStates(true, true, "&H80000007", "001 土工", true);
    EXPECT_FALSE(grid.cut);
    EXPECT_TRUE(grid.copy);
    EXPECT_FALSE(grid.paste);
    // The clipboard commands never serve a list or the tree.
    const ClipboardStates list = ClipboardCommandStates(false, true, "1", "text", true);
    EXPECT_FALSE(list.cut || list.copy || list.paste);

    // One input is reused throughout, and the grid fields stay filled after the active control
    // changes. The false result for the tree therefore shows that only the fields of the active
    // control count.
    DeleteInput in;
    in.active = ActiveControl::Grid;
    in.cellInside = true;
    in.cellText = "001 土工";
    in.cellData = "&H80000007";
    EXPECT_TRUE(DeleteCommandState(in));
    in.active = ActiveControl::Tree;
    // A node number of 0 is no entry that could be deleted; dirmeet3 is one.
    in.nodeKey = "dirmeet0";
    EXPECT_FALSE(DeleteCommandState(in));
    in.nodeKey = "dirmeet3";
    EXPECT_TRUE(DeleteCommandState(in));
    in.active = ActiveControl::FileList;
    in.fileRowKey = "fileplan2";
    EXPECT_TRUE(DeleteCommandState(in));
}

TEST(MainViewRules, ReorderAddAndFileStates)
{
    // Down is offered before any row is selected; up needs a row below the first.
    EXPECT_TRUE(ReorderCommandStates(2, 0).down);
    // The arguments are the row count and the selected row counted from 1, with 0 for no
    // selection.
    EXPECT_FALSE(ReorderCommandStates(2, 0).up);
    EXPECT_FALSE(ReorderCommandStates(1, 1).down);
    EXPECT_TRUE(ReorderCommandStates(3, 3).up);
    EXPECT_FALSE(ReorderCommandStates(3, 3).down);
    EXPECT_FALSE(ReorderCommandStates(0, 0).selectAll);

    // The second argument changes the answer for the same node: with 7 "othrs" takes nothing
    // itself and only its subfolders take documents, while with 2 it takes them directly.
    EXPECT_FALSE(AddCommandStates("othrs", 7).addDocument);
    EXPECT_FALSE(AddCommandStates("othrs", 7).addFile);
    EXPECT_TRUE(AddCommandStates("othrs", 2).addDocument);
    EXPECT_TRUE(AddCommandStates("othrs_folder3", 7).addDocument);
    EXPECT_FALSE(AddCommandStates("spec", 7).addDocument);
    EXPECT_TRUE(AddCommandStates("spec", 7).addFile);
    EXPECT_FALSE(AddCommandStates("root", 7).addFile);

    const FileStates drawing = FileCommandStates(true, "drawings", "docdrws4", false, false);
    // Opening and showing information are separate rights: this drawing can be opened but offers
    // no information, although both closing flags are false.
    EXPECT_TRUE(drawing.canOpen);
    EXPECT_FALSE(drawing.canInfo);
    const FileStates meet = FileCommandStates(true, "meet", "docmeet1", true, false);
    EXPECT_FALSE(meet.canOpen);
    EXPECT_TRUE(FileCommandStates(true, "meet", "docmeet1", true, true).canInfo);
    EXPECT_FALSE(SendMailCommandState("photo"));
}

// The plan is worked out from the selected node and list row, the edited grid row and indexC.
// Number and category come from a "dir" node itself when one is selected, otherwise from the list
// row: dirplan2 with docplan9 listed gives 2, not 9, while plan with docplan2 gives 2 from the
// row.
TEST(MainViewRules, StoringAGridValueDispatchesByTheSelection)
{
    struct Case {
        const char* node;
        const char* row;
        int gridRow;
        int indexC;
        NodeCategory category;
        qint32 id;
        bool list;
        bool node_;
        bool select;
        bool meetCounts;
        bool othrsCounts;
    };
    // Whether the node is refreshed depends on the grid row and on indexC. For "meet", row 5 with
    // indexC 7 leaves the node alone and row 1 with indexC 2 refreshes it. A "dir" node is
    // selected even where it is not refreshed, as for dirothrs3.
    const Case cases[] = {
        {"drawings", "docdrws3", 6, 7, NodeCategory::Drawings, 3, true, false, false, false, false},
        {"drawingf", "docdrwf2", 0, 7, NodeCategory::DrawingF, 2, true, false, false, false, false},
        // A meeting record chosen in a folder's list gets its row refreshed too.
        {"meet_kyogi", "docmeet5", 4, 7, NodeCategory::Meet, 5, true, true, false, true, false},
        {"meet", "docmeet5", 5, 7, NodeCategory::Meet, 5, true, false, false, false, false},
        {"meet", "docmeet5", 1, 2, NodeCategory::Meet, 5, true, true, false, true, false},
        {"dirmeet4", "", 3, 7, NodeCategory::Meet, 4, true, true, true, true, false},
        {"plan", "docplan2", 1, 7, NodeCategory::Plan, 2, true, true, false, false, false},
        {"dirplan2", "docplan9", 1, 7, NodeCategory::Plan, 2, false, true, true, false, false},
        {"othrs_folder1", "docothrs3", 0, 7, NodeCategory::Othrs, 3, true, true, false, false, true},
        {"othrs", "docothrs3", 2, 2, NodeCategory::Othrs, 3, true, true, false, false, true},
        {"dirothrs3", "", 3, 7, NodeCategory::Othrs, 3, false, false, true, false, false},
        {"dirfacility1", "", 1, 7, NodeCategory::Facility, 1, false, true, true, false, false},
        {"spec", "docspec1", 0, 7, NodeCategory::None, 0, false, false, false, false, false},
        {"root", "", 0, 7, NodeCategory::None, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const SavePlan p = PlanSaveGridCell(c.node, c.row, c.gridRow, c.indexC);
        SCOPED_TRACE(c.node);
        EXPECT_EQ(p.category, c.category);
        EXPECT_EQ(p.id, c.id);
        EXPECT_EQ(p.refreshListRow, c.list);
        EXPECT_EQ(p.refreshNode, c.node_);
        // Without a category selectNode is not compared, so the false in the spec and root rows
        // sets no rule for it.
        if (c.category != NodeCategory::None) {
            EXPECT_EQ(p.selectNode, c.select);
        }
        EXPECT_EQ(p.refreshMeetCounts, c.meetCounts);
        EXPECT_EQ(p.refreshOthrsCounts, c.othrsCounts);
    }
}

TEST(MainViewRules, CellEditorValuesInAndOut)
{
    const TwoParts station = SplitStationText("12 + 5", 4, 3, same);
    EXPECT_EQ(station.first, "12");
    EXPECT_EQ(station.second, "5");
    // The full-width plus sign separates the parts although same() converts nothing, so the split
    // knows both signs itself.
    const TwoParts wide = SplitStationText(QStringLiteral("12＋5"), 4, 3, same);
    EXPECT_EQ(wide.first, "12");
    EXPECT_EQ(wide.second, "5");
    // Without a plus sign the text is cut by length, here after the first three digits.
    EXPECT_EQ(SplitStationText("123456", 3, 3, same).first, "123");
    EXPECT_EQ(SplitStationText("", 4, 3, same).second, "");
    // Each part is filled with zeros to its width, 12 to 0012 and 5 to 005. Two empty parts stay
    // empty instead of turning into seven zeros.
    EXPECT_EQ(StationValue("12", "5", 4, 3), "0012005");
    EXPECT_EQ(StationValue("", "", 4, 3), "");
    // A part that is too long keeps its last digits, so 12345 in four places becomes 2345.
    EXPECT_EQ(StationValue("12345", "5", 4, 3), "2345005");

    // The sign of a southern or western value is kept outside the three digits.
    const DegreeParts south = SplitLatLongText(QStringLiteral("-35 度 30 分 00 秒"), same);
    EXPECT_EQ(south.degrees, "-35");
    EXPECT_EQ(south.minutes, "30");
    EXPECT_EQ(south.seconds, "00");
    // The minus sign goes in front of the padded number: -35 gives -035, followed by 30 and 00.
    EXPECT_EQ(DegreesValue(south.degrees, south.minutes, south.seconds, 3, 2, 2), "-0353000");
    const DegreeParts far = SplitLatLongText(QStringLiteral("-135 度 5 分"), same);
    EXPECT_EQ(far.degrees, "-135");
    EXPECT_EQ(far.seconds, "");
    EXPECT_EQ(SplitLatLongText("139", same).degrees, "139");
    // Missing seconds count as 00 and a single minute digit is padded to 05.
    EXPECT_EQ(DegreesValue("139", "5", "", 3, 2, 2), "1390500");

    const QRect screen(0, 0, 1000, 800);
    // The popup, 200 by 150, opens at the cell's lower edge, 100 + 20 = 120. At x 900 it would
    // reach 1100, so it moves left to 800. Below y 720 it would reach 870 of 800, so it goes above
    // the cell, 700 - 150 = 550.
    EXPECT_EQ(PlaceUnderCell(QRect(100, 100, 80, 20), 200, 150, screen), QPoint(100, 120));
    EXPECT_EQ(PlaceUnderCell(QRect(900, 100, 80, 20), 200, 150, screen), QPoint(800, 120));
    EXPECT_EQ(PlaceUnderCell(QRect(100, 700, 80, 20), 200, 150, screen), QPoint(100, 550));

    // Passed in rather than read from the clock, so the fallback for empty or unreadable text can
    // be compared exactly.
    const QDate today(2026, 12, 17);
    EXPECT_EQ(CalendarDate("abc", today), today);
    EXPECT_EQ(CalendarDate("", today), today);
    EXPECT_EQ(CalendarDate("2004-06-01", today), QDate(2004, 6, 1));

    EXPECT_EQ(SelectedDrawingID("drawingf", "docdrwf7"), 7);
    // 0 means that the selection is no drawing, even though the row key carries the number 7.
    EXPECT_EQ(SelectedDrawingID("plan", "docplan7"), 0);
    EXPECT_TRUE(IsCompletionDrawingFolder("drawingf"));
    EXPECT_FALSE(IsCompletionDrawingFolder(""));
}

// The second argument picks between two wordings for the same node: "othrs" gives 40025 with 2 and
// 40055 with 7. A result of 0 means that the node has no hint.
TEST(MainViewRules, HintsByNodeAndEdition)
{
    EXPECT_EQ(FolderHintId("root", 7), 40010);
    EXPECT_EQ(FolderHintId("meet_kyogi", 7), 40016);
    EXPECT_EQ(FolderHintId("othrs", 2), 40025);
    EXPECT_EQ(FolderHintId("othrs", 7), 40055);
    EXPECT_EQ(FolderHintId("othrs_folder2", 2), 40027);
    EXPECT_EQ(FolderHintId("othrs_folder2", 7), 40056);
    EXPECT_EQ(FolderHintId("dirothrs4", 7), 40044);
    EXPECT_EQ(FolderHintId("drawings_folder1", 7), 0);
    EXPECT_EQ(ListHintId("meet_tsuchi", 7), 40039);
    EXPECT_EQ(FileListHintId("othrs_folder2", 7), 40053);
    EXPECT_EQ(FileListHintId("othrs_folder2", 2), 40050);
    EXPECT_EQ(FileListHintId("dirplan3", 7), 40052);

    // SplitHint cuts a text into title and body; a text with only one part becomes the title and
    // leaves the body empty. Line breaks inside the body must survive, as the ending of text 40052
    // shows.
    const HintParts kyogi = SplitHint(HintText(40016));
    EXPECT_EQ(kyogi.title, QStringLiteral("協議フォルダ"));
    EXPECT_EQ(kyogi.body, QStringLiteral("打合せ簿管理ファイル(MEET.XML)の内容のうち、打合せ簿種類が「協議」であるもののみを表示します。"));
    EXPECT_TRUE(SplitHint(HintText(40001)).body.isEmpty());
    EXPECT_EQ(SplitHint("only").title, "only");
    EXPECT_TRUE(SplitHint(HintText(40052)).body.endsWith(QStringLiteral("※127 文字以内\n※必須記入")));
}
