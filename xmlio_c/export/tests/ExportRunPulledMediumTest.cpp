// An export onto a medium of its own: a memory file system mounted at the
// save folder in a child with mounts of its own, so the mount ends with the
// child and what stays under the mount point is the computer's own disk.
#include "ExportRunFixture.h"

#include <sys/mount.h>

#include "BoundedChild.h"
#include "ChildMounts.h"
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
    QByteArray runOnMedium(const std::function<void()>& prepare)
    {
        const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
            if (!MountMemoryFolder(save, "4m"))
                return "skip: no memory file system";
            prepare();
            CExportXML x;
            configure(x);
            const bool ok = x.ExportXML();
            import::SetRunCopySeam({});
            QStringList out{ok ? QStringLiteral("ok") : QStringLiteral("failed")};
            out += messages(x);
            out << QStringLiteral("--");
            out += tree(save);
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
