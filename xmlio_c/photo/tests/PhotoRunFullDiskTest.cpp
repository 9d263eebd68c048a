// A photo run whose project stands on a disk that is full: it stops and
// says the disk is full, in the words of the run-time errors, not only that
// a folder or a copy failed. Each run goes in a child with mounts of its
// own, the project on a small memory file system there, so the mount ends
// with the child.
#include "BoundedChild.h"
#include "FullDisk.h"
#include "PhotoImportTestSupport.h"
#include "PhotoProgramTestSupport.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ob::test {
namespace {

class PhotoRunFullDisk : public PhotoImportTest {};

} // namespace

TEST_F(PhotoRunFullDisk, AFullDiskIsToldAsFull)
{
    const QString dataFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx"), "gx 1", "gx 2");
    WritePhotoXml(Photo02(1, QStringLiteral("a.jpg"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/a.jpg"), "deliverable photo");
    enum class Run { ProgramAdd, ProgramReplace, PhotoImportAdd };
    struct Row {
        const char* name;
        Run run;
        bool inodes;      // the disk has no inode left (else no block)
        const char* said; // the last line the run tells
    };
    const Row rows[] = {
        {"photo program add, no folder can be made", Run::ProgramAdd, true,
         "作業フォルダの作成に失敗しました。ディスクがいっぱいです。"},
        {"photo program replace, the data file cannot be copied", Run::ProgramReplace, false,
         "コピー元ファイルを開くことができませんでした。ディスクがいっぱいです。"},
        {"photo import add, no folder can be made", Run::PhotoImportAdd, true,
         "作業フォルダの作成に失敗しました。ディスクがいっぱいです。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString disk = root.path() + QStringLiteral("/disk");
        QDir().mkpath(disk);
        const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=8m,nr_inodes=64") != 0)
                return "skip: no memory file system";
            const QString project = MakeProject(disk + QStringLiteral("/project"));
            if (!QFileInfo(project + QStringLiteral("/photo.dt")).isFile())
                return "no project made";
            FillDisk(disk, row.inodes);
            QStringList log;
            if (row.run == Run::PhotoImportAdd) {
                RunPhotoImport(photoimport::kReadAdd, project, log);
            } else {
                RunProgramInto(project, dataFile,
                               row.run == Run::ProgramAdd ? photo::PhotoImportOption::Add : photo::PhotoImportOption::Replace,
                               log);
            }
            return log.value(log.size() - 1).toUtf8();
        });
        ASSERT_TRUE(said.has_value());
        if (said->startsWith("skip: "))
            GTEST_SKIP() << said->toStdString();
        EXPECT_EQ(QString::fromUtf8(*said), QString::fromUtf8(row.said));
    }
}

} // namespace ob::test
