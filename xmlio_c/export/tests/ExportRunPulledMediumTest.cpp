// An export onto a medium of its own: a memory file system mounted at the
// save folder in a child with mounts of its own, so the mount ends with the
// child and what stays under the mount point is the computer's own disk.
#include "ExportRunFixture.h"

#include <sys/mount.h>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "FolderIdentity.h"
#include "PromptService.h"
#include "staging/RunFolderHandle.h"

using namespace ob;
using namespace ob::test;

namespace {

class PulledMedium : public ExportRun {
protected:
    // A medium of type at the save folder, three drawings to write.
    void prepareMedium(int type = kDriveRemovable)
    {
        FakeDisk::Drive stick;
        stick.type = type;
        stick.free = 1 << 20;
        disk->drives = {{save, stick}};
        FixtureProject& p = *project;
        auto file = [&](const QString& relative, const QString& stored) {
            return FakeFile{relative, p.AddFile(stored, 400), 400, 0};
        };
        writers.scripts["CExportXMLDRAWING_03#S"].files = {file("/DRAWINGS/D1.P21", "DRAWINGS/a.p21"),
                                                         file("/DRAWINGS/D2.P21", "DRAWINGS/b.p21"),
                                                         file("/DRAWINGS/D3.P21", "DRAWINGS/c.p21")};
    }

    // Runs the export in a child whose save folder is a medium; prepare
    // runs once it is mounted. The answer and the findings, one a line, then
    // "--" and what stands at the save folder once the run is done;
    // "skip: ..." without a memory file system.
    // seen, when given, is set as the save folder the user chose; the
    // prompts shown then follow a second "--".
    QByteArray runOnMedium(const std::function<void()>& prepare, const std::optional<FolderIdentity>* seen = nullptr)
    {
        const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
            if (!MountMemoryFolder(save, "4m"))
                return "skip: no memory file system";
            prepare();
            CExportXML x;
            configure(x);
            if (seen)
                x.SaveFolderSeen = *seen;
            const bool ok = x.ExportXML();
            import::SetRunCopySeam({});
            QStringList out{ok ? QStringLiteral("ok") : QStringLiteral("failed")};
            out += messages(x);
            out << QStringLiteral("--");
            out += tree(save);
            if (seen) {
                out << QStringLiteral("--");
                for (const Prompt& prompt : prompts->shown)
                    out << prompt.text;
            }
            return out.join(QLatin1Char('\n')).toUtf8();
        });
        return said.value_or("no answer");
    }
};

} // namespace

// The medium is pulled, its mount point staying as a plain folder: right
// after the run looked at it (a stick's write test, a disk's last look
// before the copies, when the room on it is asked for), or between two
// files. The run reports the failure, naming the medium's folder, and
// nothing of the deliverable lands on the computer's disk under the mount
// point.
TEST_F(PulledMedium, APulledMediumFailsTheRunAndNothingLandsInItsPlace)
{
    enum class When { AfterTheLook, BetweenTwoFiles };
    const struct {
        const char* name;
        int type;
        bool divided;
        When when;
        const char* named; // below the save folder
    } rows[] = {
        {"a stick after the look", kDriveRemovable, false, When::AfterTheLook, ""},
        {"a stick between two files", kDriveRemovable, false, When::BetweenTwoFiles, ""},
        {"a disk after the look", kDriveFixed, false, When::AfterTheLook, ""},
        {"a disk between two files", kDriveFixed, false, When::BetweenTwoFiles, ""},
        {"a divided disk after the look", kDriveFixed, true, When::AfterTheLook, ""},
        {"a divided disk between two files", kDriveFixed, true, When::BetweenTwoFiles, "/DISK1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(save).removeRecursively();
        QDir().mkpath(save);
        prepareMedium(row.type);
        owner.divide = row.divided;
        owner.diskSize = 1 << 20;
        const QByteArray said = runOnMedium([&] {
            const auto pull = [this] { ::umount2(QFile::encodeName(save).constData(), MNT_DETACH); };
            if (row.when == When::AfterTheLook)
                disk->whenAskedForRoom = [pull](const QString&) { pull(); };
            else
                import::SetRunCopySeam([pull, copies = 0](const QString&, const QString&) mutable {
                    if (++copies == 2)
                        pull();
                });
        });
        if (said.startsWith("skip: "))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ(QString::fromUtf8(said),
                  QStringLiteral("failed\n保存先 '") + save + QString::fromLatin1(row.named)
                      + QStringLiteral("' のメディアが取り外されたか、フォルダが移動されたため、提出データを作成できませんでした。\n--"));
        // The child's mount ended with it: the mount point is the computer's.
        EXPECT_EQ(tree(save), QStringList());
    }
}

// At the root of a medium, the folder its file system keeps there is no
// file of the user's: the medium is taken, and that folder stays as it was,
// with what it holds.
TEST_F(PulledMedium, AMediumsOwnFolderStaysAsItWas)
{
    prepareMedium();
    const QByteArray said = runOnMedium([&] {
        QDir().mkpath(save + QStringLiteral("/lost+found"));
        QFile found(save + QStringLiteral("/lost+found/#4711"));
        if (found.open(QIODevice::WriteOnly))
            found.write("found");
    });
    if (said.startsWith("skip: "))
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(Lines(QString::fromUtf8(said).split(QLatin1Char('\n'))),
              Lines(QStringList{"ok", "--", "DRAWINGF", "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAWINGF.XML", "DRAWINGS",
                                "DRAWINGS/D1.P21", "DRAWINGS/D2.P21", "DRAWINGS/D3.P21", "DRAWINGS/DRAW03.DTD",
                                "DRAWINGS/DRAWINGS.XML", "INDEX_C.XML", "INDE_C03.DTD", "MEET", "MEET/MEET.XML",
                                "MEET/MEET03.DTD", "OTHRS", "OTHRS/OTHRS.XML", "OTHRS/OTHRS03.DTD", "PHOTO",
                                "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC", "PLAN",
                                "PLAN/PLAN.XML", "PLAN/PLAN03.DTD", "lost+found", "lost+found/#4711"}));
}

// The medium the user chose (as the wizard's page 4 takes it) is pulled, or
// exchanged for another, before the run starts; a pulled one leaves its
// mount point as a plain folder of the computer's disk that anyone may
// write to. The run refuses to start, naming the folder, asks for no disk,
// and writes nothing at the mount point. Left as it was, the medium takes
// the deliverable.
TEST_F(PulledMedium, AMediumGoneSinceItWasChosenIsRefusedBeforeTheRunStarts)
{
    enum class Then { LeftIn, Pulled, Exchanged };
    const struct {
        const char* name;
        int type;
        bool divided;
        Then then;
    } rows[] = {
        {"a stick left in", kDriveRemovable, false, Then::LeftIn},
        {"a stick pulled", kDriveRemovable, false, Then::Pulled},
        {"a stick exchanged", kDriveRemovable, false, Then::Exchanged},
        {"a disk left in", kDriveFixed, false, Then::LeftIn},
        {"a disk pulled", kDriveFixed, false, Then::Pulled},
        {"a divided disk pulled", kDriveFixed, true, Then::Pulled},
        {"a divided disk exchanged", kDriveFixed, true, Then::Exchanged},
    };
    const QString refused = QStringLiteral("failed\n保存先 '") + save
        + QStringLiteral("' は、保存先に選んだときのフォルダではありません。メディアが取り外されたか入れ替えられたか、"
                         "フォルダが移動されたため、提出データの作成を開始しませんでした。\n--\n--");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(save).removeRecursively();
        QDir().mkpath(save);
        prepareMedium(row.type);
        owner.divide = row.divided;
        owner.diskSize = 1 << 20;
        std::optional<FolderIdentity> seen;
        const QByteArray said = runOnMedium(
            [&] {
                seen = FolderIdentityAt(save);
                if (row.then == Then::LeftIn)
                    return;
                ::umount2(QFile::encodeName(save).constData(), MNT_DETACH);
                if (row.then == Then::Exchanged)
                    ::mount("tmpfs", QFile::encodeName(save).constData(), "tmpfs", 0, "size=4m");
            },
            &seen);
        if (said.startsWith("skip: "))
            GTEST_SKIP() << said.toStdString();
        if (row.then == Then::LeftIn) {
            EXPECT_TRUE(said.startsWith("ok\n--\nDRAWINGF\n")) << said.toStdString();
            EXPECT_TRUE(said.contains("\nDRAWINGS/D3.P21\n")) << said.toStdString();
        } else {
            EXPECT_EQ(said.toStdString(), refused.toStdString());
        }
        EXPECT_EQ(tree(save), QStringList());
    }
}

// A divided export onto removable media: the folder the user names for the
// second medium is a plain folder of the test's own disk, where no medium
// is mounted. It is refused with the sentence saying so, gets nothing, and
// the medium is asked for again; the user then cancels, or names the folder
// where a medium is mounted, which takes the second medium's files.
TEST_F(PulledMedium, ALaterMediumInAFolderWithoutAMountIsRefusedAndAskedForAgain)
{
    const QString plain = root.path() + QStringLiteral("/plain");
    const QString mounted = root.path() + QStringLiteral("/medium2");
    QDir().mkpath(plain);
    QDir().mkpath(mounted);
    FakeDisk::Drive stick;
    stick.type = kDriveRemovable;
    stick.free = 10000;
    stick.block = 16384;
    disk->drives = {{save, stick}, {plain, stick}, {mounted, stick}};
    FixtureProject& p = *project;
    writers.scripts["CExportXMLDRAWING_03#S"].files = {FakeFile{"/DRAWINGS/D1.P21", p.AddFile("DRAWINGS/a.p21", 4000), 4000, 0},
                                                     FakeFile{"/DRAWINGS/D2.P21", p.AddFile("DRAWINGS/b.p21", 4000), 4000, 0},
                                                     FakeFile{"/DRAWINGS/D3.P21", p.AddFile("DRAWINGS/c.p21", 4000), 4000, 0}};
    const QString insert1 = QStringLiteral("'1 枚目' のディスクを挿入して下さい。\n準備ができたら [OK] をクリックしてください。");
    const QString insert2 = QStringLiteral("新しいメディアを挿入して [OK] をクリックしてください。\n\nメディアは '2 枚目'  になります。");
    const QString noMedium = QStringLiteral("'") + plain
        + QStringLiteral("' にはメディアがマウントされていません。\nメディアを挿入し、そのメディアのフォルダを選択してください。");
    const auto shown = [this] {
        QStringList texts;
        for (const Prompt& prompt : prompts->shown)
            texts << prompt.text;
        return texts;
    };
    {
        SCOPED_TRACE("cancelled");
        dialogs->folderAnswers = {plain};
        owner.answerWhenCanceled = true;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_EQ(Lines(shown()), Lines({insert1, insert2, noMedium, insert2}));
        EXPECT_EQ(dialogs->foldersAsked.size(), 2u);
        EXPECT_EQ(tree(plain), QStringList());
    }
    QDir(save).removeRecursively();
    QDir().mkpath(save);
    prompts->shown.clear();
    owner.canceled = false;
    owner.answerWhenCanceled = false;
    const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
        if (!MountMemoryFolder(mounted, "4m"))
            return "skip: no memory file system";
        dialogs->folderAnswers = {plain, mounted};
        CExportXML x;
        configure(x);
        const bool ok = x.ExportXML();
        QStringList out{ok ? QStringLiteral("ok") : QStringLiteral("failed")};
        out += messages(x);
        out << QStringLiteral("--");
        out += shown();
        out << QStringLiteral("--");
        out += tree(mounted);
        return out.join(QLatin1Char('\n')).toUtf8();
    });
    ASSERT_TRUE(said.has_value());
    if (said->startsWith("skip: "))
        GTEST_SKIP() << said->toStdString();
    QStringList second{"DRAWINGF", "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAWINGF.XML", "DRAWINGS", "DRAWINGS/D3.P21",
                       "DRAWINGS/DRAW03.DTD", "DRAWINGS/DRAWINGS.XML", "INDEX_C.XML", "INDE_C03.DTD", "MEET",
                       "MEET/MEET.XML", "MEET/MEET03.DTD", "OTHRS", "OTHRS/OTHRS.XML", "OTHRS/OTHRS03.DTD", "PHOTO",
                       "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC", "PLAN", "PLAN/PLAN.XML",
                       "PLAN/PLAN03.DTD"};
    EXPECT_EQ(Lines(QString::fromUtf8(*said).split(QLatin1Char('\n'))),
              Lines(QStringList{"ok", "--", insert1, insert2, noMedium, insert2, "--"} + second));
    EXPECT_EQ(tree(plain), QStringList());
    EXPECT_EQ(Lines(tree(save)), Lines({"DRAWINGS", "DRAWINGS/D1.P21", "DRAWINGS/D2.P21", "DRAWINGS/DRAW03.DTD",
                                        "DRAWINGS/DRAWINGS.XML", "INDEX_C.XML", "INDE_C03.DTD"}));
}
