/*
 * Exercises the shell's logic without a main window: deferred tool commands, command states, the
 * saved window placement, the recent lists and the folder tree's node rules. A tool click only
 * stores its key and starts a timer; the action runs later, from the event loop or from a direct
 * DispatchToolKey call. The placement and recent tests go through the persistent settings, so what
 * one of them writes outlives it, and the recent tests therefore empty their slots first. The
 * remaining tests compare return values with tables.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "CommandDispatcher.h"
#include "FolderNodes.h"
#include "ToolKeys.h"
#include "WindowGeometry.h"
#include "basRegCtrl2.h"
#include "mdlRecent.h"

namespace {

TEST(Dispatcher, RunsAfterTheEventReturnedAndOnce)
{
    ob::CommandDispatcher d;
    int runs = 0;
    bool insideClick = false;
    bool ranInsideClick = false;
    // Copies insideClick at the moment the action runs, which tells a call made inside ToolClick
    // from one made later by the timer.
    d.SetAction("FILE_CLOSE", [&] {
        ++runs;
        ranInsideClick = insideClick;
    });
    insideClick = true;
    d.ToolClick("FILE_CLOSE");
    insideClick = false;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(d.PendingToolKey(), "FILE_CLOSE");
    EXPECT_TRUE(d.TimerActive());
    QEventLoop loop;
    // Must be connected before exec(), since the dispatch ends the loop. The 5000 ms single shot
    // ends it too, so a dispatch that never comes fails the checks below instead of hanging the
    // run.
    QObject::connect(&d, &ob::CommandDispatcher::dispatched, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ranInsideClick);
    EXPECT_TRUE(d.PendingToolKey().isEmpty());
    EXPECT_FALSE(d.TimerActive());
    // Nothing left to run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Still one run after further event processing, so the timer does not fire the same key again.
    EXPECT_EQ(runs, 1);
}

TEST(Dispatcher, OnlyTheLastClickBeforeTheTickRuns)
{
    ob::CommandDispatcher d;
    QStringList ran;
    d.SetAction("A", [&] { ran << "A"; });
    d.SetAction("B", [&] { ran << "B"; });
    d.ToolClick("A");
    // Overwrites the pending key "A", which is then never run. No event loop runs in this test, so
    // the timer cannot get in before the direct calls.
    d.ToolClick("B");
    d.DispatchToolKey();
    d.DispatchToolKey(); // an empty key does nothing
    EXPECT_EQ(ran, QStringList{"B"});
}

TEST(Dispatcher, KeysWithoutActionDoNothing)
{
    ob::CommandDispatcher d;
    QStringList dispatched;
    // The signal is sent for a key that has no action too, so all four keys arrive here although
    // nothing runs.
    QObject::connect(&d, &ob::CommandDispatcher::dispatched, [&](const QString& k) { dispatched << k; });
    for (const char* key : {"DATA_DOCEDIT", "EDIT_SELALL", "SORT_DOC_UP", "NOT_A_TOOL"}) {
        d.ToolClick(key);
        d.DispatchToolKey();
    }
    EXPECT_EQ(dispatched.size(), 4);
}

TEST(CommandStates, ProjectCommandsFollowTheState)
{
    QHash<QString, bool> states;
    auto set = [&](const QString& k, bool e) { states[k] = e; };
    ob::UpdateCommandStates(1, set);
    // The hash keeps one entry per key, so equal sizes mean that each project command was reported
    // and that none is listed twice.
    EXPECT_EQ(states.size(), ob::ProjectCommandKeys().size());
    EXPECT_TRUE(states.value("FILE_CLOSE"));
    EXPECT_TRUE(states.value("SHOW_KOJIINFO"));
    EXPECT_TRUE(states.value("VIEW_EXPAND"));
    EXPECT_TRUE(states.value("DATA_SEARCH"));
    EXPECT_FALSE(states.value("DATA_DOCEDIT")); // not part of this build
    EXPECT_FALSE(states.contains("FILE_NEW"));   // not a project command
    // The hash still holds the values of the first call, so a command that was true must be
    // reported again as false to pass.
    ob::UpdateCommandStates(0, set);
    for (const QString& key : ob::ProjectCommandKeys())
        EXPECT_FALSE(states.value(key)) << key.toStdString();
    // Cleared so that an empty hash afterwards proves that state 2 reports nothing and leaves the
    // commands as they were.
    states.clear();
    ob::UpdateCommandStates(2, set);
    EXPECT_TRUE(states.isEmpty());
}

// Guards against a key that is spelled differently in the command and popup lists than in the tool
// table. An empty popup entry is allowed and is not looked up.
TEST(CommandStates, EveryProjectKeyIsATool)
{
    for (const QString& key : ob::ProjectCommandKeys())
        EXPECT_NE(ob::FindToolKey(key), nullptr) << key.toStdString();
    for (const QString& popup : ob::PopupMenuKeys())
        for (const QString& key : ob::PopupMenuContents(popup))
            EXPECT_TRUE(key.isEmpty() || ob::FindToolKey(key)) << key.toStdString();
    EXPECT_TRUE(ob::InitialToolEnabled("FILE_QUIT"));
    EXPECT_TRUE(ob::InitialToolEnabled("FILE_XMLEXPORT"));
    // A project command starts disabled and waits for UpdateCommandStates to enable it.
    EXPECT_FALSE(ob::InitialToolEnabled("FILE_CLOSE"));
}

// Each field is repaired on its own: a left edge beyond the screen becomes 0, and a width or
// height that is zero or larger than the screen becomes 12000 or 8010. A window that merely sticks
// out keeps its size and moves: 10000 + 9000 exceeds 15360, so left becomes 6360. The state passes
// through unchanged.
TEST(WindowGeometry, ClampTable)
{
    struct Case {
        ob::WindowPlacement in, out;
    } cases[] = {
        {{100, 200, 9000, 6000, 0}, {100, 200, 9000, 6000, 0}},
        {{0, -5, 9000, 6000, 0}, {0, 0, 9000, 6000, 0}},
        {{20000, 200, 9000, 6000, 0}, {0, 200, 9000, 6000, 0}},          // left off the screen
        {{100, 200, 30000, 20000, 2}, {100, 200, 12000, 8010, 2}},       // larger than the screen
        {{10000, 8000, 9000, 6000, 0}, {15360 - 9000, 11520 - 6000, 9000, 6000, 0}}, // pulled back
        {{100, 200, 0, 6000, 1}, {100, 200, 12000, 6000, 1}},
    };
    for (const Case& c : cases) {
        const ob::WindowPlacement p = ob::ClampWindowPlacement(c.in, 15360, 11520);
        EXPECT_DOUBLE_EQ(p.left, c.out.left);
        EXPECT_DOUBLE_EQ(p.top, c.out.top);
        EXPECT_DOUBLE_EQ(p.width, c.out.width);
        EXPECT_DOUBLE_EQ(p.height, c.out.height);
        EXPECT_EQ(p.state, c.out.state);
    }
}

TEST(WindowGeometry, DefaultsAndRoundTrip)
{
    // Expects the defaults, so no placement may have been stored before this read.
    const ob::WindowPlacement d = ob::ReadWindowPlacement();
    EXPECT_EQ(d.width, 12000);
    EXPECT_EQ(d.height, 8010);
    EXPECT_EQ(d.state, 2);
    // The first argument decides the stored state: false reads back as 0, true as 2.
    ob::WriteWindowPlacement(false, QRectF(150, 300, 9000.5, 6000));
    const ob::WindowPlacement r = ob::ReadWindowPlacement();
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.width, 9000); // read back as a whole number
    ob::WriteWindowPlacement(true, QRectF(0, 0, 9000, 6000));
    EXPECT_EQ(ob::ReadWindowPlacement().state, 2);
}

struct RecentFixture : ::testing::Test {
    QTemporaryDir dir;
    // Creates the folder for real, because the recent lists leave out paths that do not exist.
    QString make(const QString& name)
    {
        const QString path = dir.path() + "/" + name;
        QDir().mkpath(path);
        return path;
    }
    // The settings outlive a test, so both lists are emptied here, all nine slots each. Without
    // this, entries of an earlier test would count towards the sizes and the order.
    void SetUp() override
    {
        for (int n = 1; n <= 9; ++n) {
            ob::WriteSetting("Recentc", QStringLiteral("File%1").arg(n), QString());
            ob::WriteSetting("Recentc", QStringLiteral("Folder%1").arg(n), QString());
        }
    }
};

TEST_F(RecentFixture, NewestFirstAtMostNine)
{
    QStringList made;
    // Ten additions for nine places: p9 ends up first, p1 last, and p0 drops out.
    for (int i = 0; i < 10; ++i) {
        made << make(QStringLiteral("p%1").arg(i));
        ob::AddRecentFile(made.last());
    }
    const QStringList list = ob::GetRecentFiles();
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), made[9]);
    EXPECT_EQ(list.last(), made[1]);
}

TEST_F(RecentFixture, SamePathByAnotherNameMovesToFront)
{
    const QString a = make("a");
    const QString b = make("b");
    ob::AddRecentFile(a);
    ob::AddRecentFile(b);
    // Resolves to the same folder as a, so the old entry is replaced rather than joined by a
    // second one. The list keeps the spelling given last, not the resolved path.
    ob::AddRecentFile(dir.path() + "/a/../a/");
    EXPECT_EQ(ob::GetRecentFiles(), (QStringList{dir.path() + "/a/../a/", b}));
    const QString link = dir.path() + "/link-b";
    ASSERT_TRUE(QFile::link(b, link));
    ob::AddRecentFile(link);
    // The link counts as b itself, so the list stays at two entries.
    EXPECT_EQ(ob::GetRecentFiles().size(), 2);
    EXPECT_EQ(ob::GetRecentFiles().first(), link);
}

TEST_F(RecentFixture, MissingAndRepeatedEntriesAreSkipped)
{
    const QString a = make("a");
    const QString gone = make("gone");
    // Written straight into the slots, because AddRecentFolder would not leave the same folder in
    // two of them.
    ob::WriteSetting("Recentc", "Folder1", gone);
    ob::WriteSetting("Recentc", "Folder2", a);
    ob::WriteSetting("Recentc", "Folder3", a);
    QDir(gone).removeRecursively();
    // Reading only filters: the missing folder and the second a are left out of the result.
    EXPECT_EQ(ob::GetRecentFolders(), QStringList{a});
    // The stale value stays until it is overwritten.
    EXPECT_EQ(ob::ReadSetting("Recentc", "Folder1", QString()).toString(), gone);
    // Adding stores the filtered list with the new folder in front, and this is what finally drops
    // the missing entry.
    ob::AddRecentFolder(dir.path());
    EXPECT_EQ(ob::GetRecentFolders(), (QStringList{dir.path(), a}));
    // A skipped entry does not come back when its folder reappears.
    QDir().mkpath(gone);
    EXPECT_EQ(ob::GetRecentFolders(), (QStringList{dir.path(), a}));
}

TEST(FolderNodes, CaptionsFollowTheIndexCode)
{
    auto keys = [](const std::vector<ob::FolderNodeSpec>& nodes) {
        QStringList k;
        for (const auto& n : nodes)
            k << n.key;
        return k;
    };
    const auto older = ob::FolderNodeSpecs(2, "");
    // The tests read the first two nodes by position, so the root has to stay first and the
    // drawings node second. An empty project name gives the root a placeholder caption.
    EXPECT_EQ(older[0].caption, "(工事名称なし)");
    EXPECT_EQ(older[1].caption, "発注図面 <DRAWINGS>");
    EXPECT_TRUE(keys(older).contains("facility"));
    const auto newer = ob::FolderNodeSpecs(6, "道路改良工事");
    EXPECT_EQ(newer[0].caption, "道路改良工事");
    EXPECT_EQ(newer[1].caption, "発注図 <DRAWINGS>");
    // Codes 2 and 7 have this node and 6 does not, so its presence cannot be decided by a single
    // "from this code on" comparison.
    EXPECT_FALSE(keys(newer).contains("facility"));
    EXPECT_TRUE(keys(ob::FolderNodeSpecs(7, "")).contains("facility"));
    EXPECT_EQ(ob::CountText(12), "(12)");
    EXPECT_EQ(ob::CountText(0), "");
}

// Keys that end in a number are matched by what stands before it, as the two digits of dirplan12
// show.
TEST(FolderNodes, PaneMasks)
{
    struct {
        const char* key;
        int mask;
    } cases[] = {{"drawings", 3}, {"spec", 1},          {"meet", 7},     {"meet_shiji", 7},
                 {"othrs", 7},    {"othrs_folder2", 7}, {"dirplan12", 6}, {"root", 0},
                 {"photo", 0},    {"drawingf", 3},      {"facility", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ob::PaneMaskForNode(c.key), c.mask) << c.key;
}

} // namespace
