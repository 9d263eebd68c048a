// A replacement of a drawing's file killed at each of its steps, and the
// project opened afterwards: the drawing keeps a whole file that its row
// names, and nothing of the replacement stays behind.
#include <gtest/gtest.h>

#include "BoundedChild.h"
#include "DrawingFileSeam.h"
#include "PromptService.h"
#include "RegisterFixture.h"
#include "basFileIO.h"
#include "mdlDBAccess.h"
#include "mdlRuleDrawing.h"
#include "ChildEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ob;
using ob::testing::TestHost;

namespace {

class DrawingFileKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);
    }
    void TearDown() override
    {
        mdlDBAccess::CloseProject();
        mdlDBAccess::ResetDatabaseState();
        SetPromptService(nullptr);
    }

    // Replaces drawing 1's file of the register of code (27 order drawings,
    // 31 completion drawings) by source in a child killed at step; true when
    // it died there. The child is waited for a bounded time: one that hangs
    // fails the test instead of holding it. It dies at the seam by _exit
    // without a word; one that ran past it says so.
    static bool KilledAt(TestHost& host, const QString& source, DrawingFileStep step, int code = 27)
    {
        host.db.close();
        const std::optional<QByteArray> said = ob::test::RunInBoundedChild([&]() -> QByteArray {
            host.db.open(host.folder + QStringLiteral("/index.dt"));
            SetDrawingFileSeam([step](DrawingFileStep reached) {
                if (reached == step)
                    ob::test::EndChild(0);
            });
            host.answers = {vbOK};
            mdlRuleDrawing reg(host, code);
            reg.SetDrawingFile(1, source, nullptr);
            return "ran past the step";
        });
        return said && said->isEmpty();
    }

    // "name=size" of everything in a drawings folder, hidden entries too.
    static QStringList Entries(const QString& folder)
    {
        QStringList out;
        const QDir dir(folder);
        for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name))
            out << (info.isDir() ? info.fileName() + u'/' : info.fileName() + u'=' + QString::number(info.size()));
        return out;
    }

    // The names of the files from the drawings folder the user's trash holds.
    static QStringList TrashedFrom(const QString& folder)
    {
        QStringList names;
        for (const QString& place : ob::testing::TrashedPlacesUnder(folder))
            names << FileNameOf(place);
        names.sort();
        return names;
    }

    static QString Row(const QString& table)
    {
        return mdlDBAccess::ProjectDatabase()
            ->scalar(QStringLiteral("SELECT ZumenFileName FROM %1 WHERE zumenid = 1").arg(table))
            .toString();
    }

    std::shared_ptr<ScriptedPromptService> prompts;
};

// Old plan.dwg (10 bytes) and plan.tif (11) in the folder; the new file
// (200) and its image (201) come from src.
struct KillCase {
    const char* what;
    const char* oldFile;  // the row's file before; "" for a new drawing
    const char* newFile;  // the source's name
    DrawingFileStep step;
    const char* row;      // the row's file after the opening
    QStringList entries;  // the drawings folder after the opening
    QStringList trashed;  // what went to the trash from it
};

const KillCase kCases[] = {
    // Killed before its first mark: its folder, locked, holds nothing of
    // the drawing's yet, and goes.
    {"another name, before the first mark", "plan.dwg", "new.sfc", DrawingFileStep::AsideMade, "plan.dwg",
     {"plan.dwg=10", "plan.tif=11"}, {}},
    {"a new drawing, before the first mark", "", "new.sfc", DrawingFileStep::AsideMade, "", {}, {}},
    {"another name, after the aside move", "plan.dwg", "new.sfc", DrawingFileStep::AsideMoved, "plan.dwg",
     {"plan.dwg=10", "plan.tif=11"}, {}},
    {"another name, after the placement", "plan.dwg", "new.sfc", DrawingFileStep::Placed, "plan.dwg",
     {"plan.dwg=10", "plan.tif=11"}, {}},
    {"another name, after the update", "plan.dwg", "new.sfc", DrawingFileStep::Updated, "plan.dwg",
     {"plan.dwg=10", "plan.tif=11"}, {}},
    {"another name, after the commit", "plan.dwg", "new.sfc", DrawingFileStep::Committed, "new.sfc",
     {"new.sfc=200", "new.tif=201"}, {"plan.dwg", "plan.tif"}},
    {"the same name, after the aside move", "plan.dwg", "plan.dwg", DrawingFileStep::AsideMoved, "plan.dwg",
     {"plan.dwg=10", "plan.tif=11"}, {}},
    // Under one name the row reads alike either side of the commit: the new
    // file, once in place, is kept and the old one is in the trash.
    {"the same name, after the placement", "plan.dwg", "plan.dwg", DrawingFileStep::Placed, "plan.dwg",
     {"plan.dwg=200", "plan.tif=201"}, {"plan.dwg", "plan.tif"}},
    {"the same name, after the update", "plan.dwg", "plan.dwg", DrawingFileStep::Updated, "plan.dwg",
     {"plan.dwg=200", "plan.tif=201"}, {"plan.dwg", "plan.tif"}},
    {"the same name, after the commit", "plan.dwg", "plan.dwg", DrawingFileStep::Committed, "plan.dwg",
     {"plan.dwg=200", "plan.tif=201"}, {"plan.dwg", "plan.tif"}},
    {"a new drawing, after the aside step", "", "new.sfc", DrawingFileStep::AsideMoved, "", {}, {}},
    {"a new drawing, after the placement", "", "new.sfc", DrawingFileStep::Placed, "", {}, {}},
    {"a new drawing, after the update", "", "new.sfc", DrawingFileStep::Updated, "", {}, {}},
    {"a new drawing, after the commit", "", "new.sfc", DrawingFileStep::Committed, "new.sfc",
     {"new.sfc=200", "new.tif=201"}, {}},
};

TEST_F(DrawingFileKillTest, AKilledReplacementIsFinishedOrUndoneAtTheOpening)
{
    const struct {
        int code;
        QString table, folder;
    } registers[] = {{27, "tDRAWING_S", "DRAWINGS"}, {31, "tDRAWING_F", "DRAWINGF"}};
    for (const auto& r : registers) {
        for (const KillCase& c : kCases) {
            SCOPED_TRACE(r.table.toStdString() + ": " + c.what);
            TestHost host;
            const QString drawings = host.folder + u'/' + r.folder;
            host.db.exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', ?, '1', 1)")
                             .arg(r.table),
                         {QString::fromLatin1(c.oldFile)});
            if (*c.oldFile) {
                host.MakeFile(r.folder + QStringLiteral("/plan.dwg"), 10);
                host.MakeFile(r.folder + QStringLiteral("/plan.tif"), 11);
            }
            const QString source = host.MakeFile(QStringLiteral("src/") + QLatin1String(c.newFile), 200);
            host.MakeFile(QStringLiteral("src/") + BaseNameOf(QLatin1String(c.newFile)) + QStringLiteral(".tif"), 201);

            ASSERT_TRUE(KilledAt(host, source, c.step, r.code));
            prompts->shown.clear();
            ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));

            EXPECT_EQ(Row(r.table), QLatin1String(c.row));
            QStringList entries = Entries(drawings);
            entries.removeAll(QStringLiteral("SPEC/"));
            EXPECT_EQ(entries, c.entries) << "no hidden folder stays";
            EXPECT_EQ(TrashedFrom(drawings), c.trashed);
            EXPECT_TRUE(prompts->shown.empty()) << "a finishing that went well is not told";
            mdlDBAccess::CloseProject();
        }
    }
}

// A replacement still going, in another program that has the project open,
// when this one opens it: its aside folder and what waits there are its
// own, and the opening leaves them. Once that program is killed, the next
// opening undoes the replacement.
TEST_F(DrawingFileKillTest, AReplacementUnderWayKeepsItsAsideFolderThroughAnOpening)
{
    TestHost host;
    const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
    host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', 'plan.dwg', '1', 1)");
    host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 10);
    host.MakeFile(QStringLiteral("DRAWINGS/plan.tif"), 11);
    const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
    host.MakeFile(QStringLiteral("src/new.tif"), 201);
    host.db.close();

    int ready[2];
    int hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        const int r = ready[1], h = hold[0];
        host.db.open(host.folder + QStringLiteral("/index.dt"));
        SetDrawingFileSeam([r, h](DrawingFileStep reached) {
            if (reached != DrawingFileStep::AsideMoved)
                return;
            char c = 1;
            (void)!::write(r, &c, 1);
            (void)!::read(h, &c, 1); // held there until killed
            ob::test::EndChild(0);
        });
        host.answers = {vbOK};
        mdlRuleDrawing reg(host, 27);
        reg.SetDrawingFile(1, source, nullptr);
        ob::test::EndChild(1);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    const auto end = [&] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(hold[1]);
    };
    char c = 0;
    if (!ob::test::ReadableWithin(ready[0]) || ::read(ready[0], &c, 1) != 1) {
        end();
        FAIL() << "the replacement never moved the old files aside";
    }
    QStringList during = Entries(drawings);
    during.removeAll(QStringLiteral("SPEC/"));
    ASSERT_EQ(during.size(), 1) << during.join(' ').toStdString();
    const QString aside = drawings + u'/' + during.first().chopped(1);
    const QStringList waiting = Entries(aside);

    prompts->shown.clear();
    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    QStringList opened = Entries(drawings);
    opened.removeAll(QStringLiteral("SPEC/"));
    EXPECT_EQ(opened, during);
    EXPECT_EQ(Entries(aside), waiting);
    EXPECT_TRUE(prompts->shown.empty());
    mdlDBAccess::CloseProject();

    end();
    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    QStringList after = Entries(drawings);
    after.removeAll(QStringLiteral("SPEC/"));
    EXPECT_EQ(after, (QStringList{"plan.dwg=10", "plan.tif=11"}));
    EXPECT_EQ(Row(QStringLiteral("tDRAWING_S")), QStringLiteral("plan.dwg"));
}

// A replacement committed whose old files the trash refused: they wait in
// the hidden folder with its mark. The row may change before the next
// opening (a delete renumbers the drawings, the file is cleared); the
// opening then still leaves the drawings folder as it is and only sends
// the old files to the trash.
TEST_F(DrawingFileKillTest, OldFilesTheTrashRefusedGoToTheTrashWhateverTheRowSaysLater)
{
    const struct {
        const char* what;
        const char* change;   // what is done to the rows before the opening
        const char* row;      // drawing 1's file after the opening
        QStringList entries;  // the drawings folder after the opening
    } cases[] = {
        {"the file cleared", "UPDATE tDRAWING_S SET ZumenFileName = '' WHERE zumenid = 1", "",
         {"b.dwg=30", "new.sfc=200", "new.tif=201"}},
        {"the drawing deleted and the next renumbered",
         "DELETE FROM tDRAWING_S WHERE zumenid = 1; UPDATE tDRAWING_S SET zumenid = 1, vno = 1 WHERE zumenid = 2", "b.dwg",
         {"b.dwg=30", "new.sfc=200", "new.tif=201"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
        host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES "
                     "(1, 'd1', 'plan.dwg', '1', 1), (2, 'd2', 'b.dwg', '2', 2)");
        host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 10);
        host.MakeFile(QStringLiteral("DRAWINGS/plan.tif"), 11);
        host.MakeFile(QStringLiteral("DRAWINGS/b.dwg"), 30);
        const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
        host.MakeFile(QStringLiteral("src/new.tif"), 201);

        // A trash that cannot take an entry (its "info" a file).
        QTemporaryDir data;
        QDir().mkpath(data.path() + QStringLiteral("/Trash/files"));
        QFile info(data.path() + QStringLiteral("/Trash/info"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.close();
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        host.answers = {vbOK};
        bool set = false;
        {
            mdlRuleDrawing reg(host, 27);
            set = reg.SetDrawingFile(1, source, nullptr);
        }
        qputenv("XDG_DATA_HOME", before);
        ASSERT_TRUE(set);
        ASSERT_EQ(QDir(drawings).entryList({".~tm*"}, QDir::Dirs | QDir::Hidden).size(), 1) << "the old files wait";

        for (const QString& statement : QString::fromLatin1(c.change).split(QStringLiteral("; ")))
            host.db.exec(statement);
        host.db.close();
        prompts->shown.clear();
        ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));

        EXPECT_EQ(Row(QStringLiteral("tDRAWING_S")), QLatin1String(c.row));
        QStringList entries = Entries(drawings);
        entries.removeAll(QStringLiteral("SPEC/"));
        EXPECT_EQ(entries, c.entries) << "no hidden folder stays";
        EXPECT_EQ(TrashedFrom(drawings), QStringList({"plan.dwg", "plan.tif"}));
        EXPECT_TRUE(prompts->shown.empty());
        mdlDBAccess::CloseProject();
    }
}

// A hidden folder without a mark of ours is not known to be a replacement's:
// it stays as it is, and so does one whose old file cannot move back, which
// the user is told of once.
TEST_F(DrawingFileKillTest, WhatCannotBeSettledStays)
{
    TestHost host;
    const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
    host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', 'plan.dwg', '1', 1)");
    host.MakeFile(QStringLiteral("DRAWINGS/.~tmABCDEF/plan.dwg"), 12);
    host.MakeFile(QStringLiteral("DRAWINGF/.~tmGHIJKL/other.dwg"), 13);

    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    EXPECT_EQ(Entries(drawings + QStringLiteral("/.~tmABCDEF")), QStringList({"plan.dwg=12"}));
    EXPECT_EQ(Entries(host.folder + QStringLiteral("/DRAWINGF/.~tmGHIJKL")), QStringList({"other.dwg=13"}));
    EXPECT_TRUE(prompts->shown.empty());
    mdlDBAccess::CloseProject();
    QDir(drawings + QStringLiteral("/.~tmABCDEF")).removeRecursively();

    host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 10);
    const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
    ASSERT_TRUE(KilledAt(host, source, DrawingFileStep::AsideMoved));
    host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 5);   // another program took the name meanwhile
    prompts->shown.clear();
    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    const QStringList asides = QDir(drawings).entryList({".~tm*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(asides.size(), 1);
    EXPECT_TRUE(QFileInfo(drawings + u'/' + asides.first() + QStringLiteral("/plan.dwg")).isFile());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.front().text,
              QStringLiteral("図面ファイルの置き換えが途中で終わった作業用フォルダ '") + drawings + u'/' + asides.first()
                  + QStringLiteral("' を片付けられませんでした。中のファイルはそのまま残してあります。"));
}

} // namespace

// What a replacement killed before its first mark leaves, in each state it
// can be in (its folder alone, with its lock file, with the temporary name
// it tried, with the mark's part half written), goes at the opening once its
// lock can be taken; one holding anything else, or of a name no run gives,
// stays as it is.
TEST_F(DrawingFileKillTest, AFolderKilledBeforeItsFirstMarkGoesAtTheOpening)
{
    TestHost host;
    const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
    const QString run = QStringLiteral(".~tm999999-0123456789abcdef");
    const struct {
        const char* what;
        QString folder;
        QStringList files;
        bool goes;
    } cases[] = {
        {"the folder alone", run + "1", {}, true},
        {"its lock file", run + "2", {".~run.lock"}, true},
        {"the temporary name tried", run + "3", {".~run.lock", "~tmAb12Cd"}, true},
        {"the mark's part", run + "4", {".~run.lock", ".~aside.~new"}, true},
        {"a file of another's", run + "5", {".~run.lock", "plan.dwg"}, false},
        {"an older version's name", QStringLiteral(".~tmABCDEF"), {}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(drawings + u'/' + c.folder));
        for (const QString& file : c.files)
            host.MakeFile(QStringLiteral("DRAWINGS/") + c.folder + u'/' + file, 3);
    }
    host.db.close();
    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = drawings + u'/' + c.folder;
        EXPECT_EQ(QFileInfo::exists(folder), !c.goes);
        if (!c.goes) {
            QStringList expected;
            for (const QString& file : c.files)
                expected << file + QStringLiteral("=3");
            expected.sort();
            EXPECT_EQ(Entries(folder), expected);
        }
    }
    EXPECT_TRUE(prompts->shown.empty());
}

// The aside folder swapped for a link to a folder of the user's just before
// the replacement removes it: what the link leads to, files of the aside's
// names among them, stays untouched, and so does the link.
TEST_F(DrawingFileKillTest, AnAsideSwappedForALinkLeavesWhatItLeadsToUntouched)
{
    TestHost host;
    const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
    host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', '', '1', 1)");
    const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
    QTemporaryDir outside;
    for (const char* name : {".~aside", ".~run.lock", "keep.txt"}) {
        QFile f(outside.path() + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's");
    }
    QTemporaryDir away;
    QString link;
    SetDrawingFileSeam([&](DrawingFileStep reached) {
        if (reached != DrawingFileStep::Committed || !link.isEmpty())
            return;
        const QStringList asides = QDir(drawings).entryList({".~tm*"}, QDir::Dirs | QDir::Hidden);
        if (asides.size() != 1)
            return;
        const QString aside = drawings + u'/' + asides.first();
        if (QDir().rename(aside, away.path() + QStringLiteral("/aside")) && QFile::link(outside.path(), aside))
            link = aside;
    });
    host.answers = {vbOK};
    {
        mdlRuleDrawing reg(host, 27);
        EXPECT_TRUE(reg.SetDrawingFile(1, source, nullptr));
    }
    SetDrawingFileSeam({});
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(Entries(outside.path()), QStringList({".~aside=10", ".~run.lock=10", "keep.txt=10"}));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), outside.path());
}

// A replacement killed in the middle of its copy of the new file into its
// aside folder leaves the copy's temporary there: the opening undoes the
// replacement and the folder goes with it.
TEST_F(DrawingFileKillTest, AReplacementKilledInItsCopyLeavesNoHiddenFolder)
{
    TestHost host;
    const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
    host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', 'plan.dwg', '1', 1)");
    host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 10);
    host.MakeFile(QStringLiteral("DRAWINGS/plan.tif"), 11);
    const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
    ASSERT_TRUE(KilledAt(host, source, DrawingFileStep::AsideMoved));
    const QStringList asides = QDir(drawings).entryList({".~tm*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(asides.size(), 1);
    host.MakeFile(QStringLiteral("DRAWINGS/") + asides.first() + QStringLiteral("/.obcopy-Ab12Cd"), 120);

    prompts->shown.clear();
    ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
    QStringList entries = Entries(drawings);
    entries.removeAll(QStringLiteral("SPEC/"));
    EXPECT_EQ(entries, (QStringList{"plan.dwg=10", "plan.tif=11"}));
    EXPECT_EQ(Row(QStringLiteral("tDRAWING_S")), QStringLiteral("plan.dwg"));
    EXPECT_TRUE(prompts->shown.empty());
}

// A replacement killed at points no seam names: each round starts one in a
// child that rests a moment at each step (so that the kill falls in every
// stretch between them too) and kills it after a random wait within how
// long a whole one took here (a measure, never a verdict). Whatever point the kill met, the opening
// leaves the drawing with either its old files or its new ones, named by
// its row, and no hidden folder.
TEST_F(DrawingFileKillTest, AReplacementKilledAtARandomPointLeavesNoHiddenFolder)
{
    const QStringList oldState{"plan.dwg=10", "plan.tif=11"};
    const QStringList newState{"new.sfc=200", "new.tif=201"};
    std::mt19937 random(std::random_device{}());
    std::chrono::microseconds span{0};
    // Round 0 runs to its end, unkilled, and gives the span the later
    // rounds' kills are spread over.
    for (int round = 0; round <= 30; ++round) {
        // Every other round within its first quarter, where the steps
        // before the first marks lie close together.
        const int delay = round == 0 ? -1 : std::uniform_int_distribution<int>(0, int(span.count()) / (round % 2 ? 1 : 4))(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delay) + " us after the start");
        TestHost host;
        const QString drawings = host.folder + QStringLiteral("/DRAWINGS");
        host.db.exec("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, ZumenNo, vno) VALUES (1, 'd1', 'plan.dwg', '1', 1)");
        host.MakeFile(QStringLiteral("DRAWINGS/plan.dwg"), 10);
        host.MakeFile(QStringLiteral("DRAWINGS/plan.tif"), 11);
        const QString source = host.MakeFile(QStringLiteral("src/new.sfc"), 200);
        host.MakeFile(QStringLiteral("src/new.tif"), 201);
        host.db.close();

        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            host.db.open(host.folder + QStringLiteral("/index.dt"));
            SetDrawingFileSeam([](DrawingFileStep) { ::usleep(1000); });
            host.answers = {vbOK};
            mdlRuleDrawing reg(host, 27);
            char c = 1;
            (void)!::write(started[1], &c, 1);
            ::_exit(reg.SetDrawingFile(1, source, nullptr) ? 0 : 1);
        }
        ::close(started[1]);
        char c = 0;
        const bool began = ob::test::ReadableWithin(started[0]) && ::read(started[0], &c, 1) == 1;
        const auto start = std::chrono::steady_clock::now();
        if (began && delay < 0) {
            const std::optional<int> status = ob::test::WaitForChild(child);
            span = std::max(std::chrono::microseconds(2000),
                            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) * 6 / 5);
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the unkilled replacement went well";
        } else {
            if (began)
                ::usleep(useconds_t(delay));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::close(started[0]);
        ASSERT_TRUE(began) << "the child never reached the replacement";

        // What the kill left, for the message of a failure.
        QStringList left = Entries(drawings);
        for (const QString& entry : Entries(drawings))
            if (entry.startsWith(QLatin1String(".~tm")))
                left << entry + QLatin1Char('{') + Entries(drawings + u'/' + entry.chopped(1)).join(u' ') + QLatin1Char('}');
        SCOPED_TRACE("left by the kill: " + left.join(u' ').toStdString());
        prompts->shown.clear();
        ASSERT_TRUE(mdlDBAccess::OpenProject(host.folder));
        QStringList entries = Entries(drawings);
        entries.removeAll(QStringLiteral("SPEC/"));
        const QString row = Row(QStringLiteral("tDRAWING_S"));
        if (delay < 0 || row != QLatin1String("plan.dwg")) {
            EXPECT_EQ(row, QStringLiteral("new.sfc"));
            EXPECT_EQ(entries, newState) << "no hidden folder stays";
        } else {
            EXPECT_EQ(entries, oldState) << "no hidden folder stays";
        }
        EXPECT_TRUE(prompts->shown.empty()) << "a finishing that went well is not told: "
                                            << (prompts->shown.empty() ? std::string() : prompts->shown.front().text.toStdString());
        mdlDBAccess::CloseProject();
    }
}
