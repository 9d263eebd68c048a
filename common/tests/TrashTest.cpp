#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "LackingFileSystem.h"
#include "PromptService.h"
#include "Trash.h"
#include "basShell.h"

using namespace ob;

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The trash of a test under root, and what a trash that cannot take an entry
// does to it: made unable by spoil in a child with mounts of its own (so a
// mount made there ends with it), which then sends a file and a folder to
// the trash, both through the shell's delete (its box recorded) and the
// setting aside. What the child says comes back; a child that hangs is
// killed and says nothing.
struct RefusedTrash {
    QTemporaryDir root;
    QString data = root.path() + QStringLiteral("/data");
    QString file = root.path() + QStringLiteral("/work/plan.dwg");
    QString folder = root.path() + QStringLiteral("/work/PHOTO");
    // Descriptors a spoil took up, given back once the trash has answered:
    // the child's end needs a few of its own (LeakSanitizer's look).
    std::vector<int> spent;

    RefusedTrash()
    {
        QDir().mkpath(folder + QStringLiteral("/PIC"));
        WriteFile(file, "plan");
        QDir().mkpath(data);
    }

    std::optional<QByteArray> Run(const std::function<QByteArray()>& spoil)
    {
        return test::RunInBoundedChild([&]() -> QByteArray {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return "skip: no mount namespace";
            qputenv("XDG_DATA_HOME", QFile::encodeName(data));
            if (const QByteArray skip = spoil(); !skip.isEmpty())
                return skip;
            auto prompts = std::make_shared<ScriptedPromptService>();
            SetPromptService(prompts);
            QByteArray said;
            int error = 0;
            said += MoveToTrashFrom(folder, folder, &error) ? "moved\n" : NotTrashedText(folder, error).toUtf8() + '\n';
            said += QByteArray::number(DeleteFiles(JoinFileList({file}), 84)) + '\n';
            for (const Prompt& p : prompts->shown)
                said += p.text.toUtf8() + '\n';
            SetPromptService(nullptr);
            for (const int fd : spent)
                ::close(fd);
            return said;
        });
    }
};

} // namespace

// A trash that cannot take an entry answers at once: the entry stays where it
// is and the one box says why. Each row spoils the trash another way.
TEST(TrashTest, ATrashThatCannotTakeAnEntryLeavesItAndSaysWhy)
{
    struct Row {
        const char* name;
        std::function<QByteArray(RefusedTrash&)> spoil;
        QString reason;
    };
    const Row rows[] = {
        {"info a file",
         [](RefusedTrash& t) {
             QDir().mkpath(t.data + QStringLiteral("/Trash/files"));
             WriteFile(t.data + QStringLiteral("/Trash/info"), "not a folder");
             return QByteArray();
         },
         QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。")},
        {"read-only mount",
         [](RefusedTrash& t) -> QByteArray {
             QDir().mkpath(t.data + QStringLiteral("/Trash/files"));
             QDir().mkpath(t.data + QStringLiteral("/Trash/info"));
             const QByteArray native = QFile::encodeName(t.data);
             if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0
                 || ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                 return "skip: no read-only bind mount";
             return {};
         },
         QStringLiteral("保存先が読み取り専用です。")},
        {"no descriptor left",
         [](RefusedTrash& t) {
#if defined(__SANITIZE_ADDRESS__)
             // UBSan's runtime looks at a type it meets for the first time
             // through a pipe of its own; with no descriptor left the look
             // fails and reads as a broken object (a report on libstdc++'s
             // shared_ptr), so the row runs in the plain build only. It is
             // the last row: the others have been checked by then.
             (void)t;
             return QByteArray("skip: the sanitizers' runtime needs descriptors of its own");
#endif
             const rlimit few{32, 32};
             ::setrlimit(RLIMIT_NOFILE, &few);
             t.spent.reserve(few.rlim_cur);
             for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
                 t.spent.push_back(fd);
             return QByteArray();
         },
         QStringLiteral("同時に開いているファイルが多すぎます。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefusedTrash trash;
        const std::optional<QByteArray> said = trash.Run([&] { return row.spoil(trash); });
        ASSERT_TRUE(said.has_value()) << "the trash held its caller";
        if (said->startsWith("skip: "))
            GTEST_SKIP() << said->toStdString();
        EXPECT_EQ(QString::fromUtf8(*said),
                  QStringLiteral("'%1' をごみ箱に移せませんでした。%3\n"
                                 "5\n"
                                 "'%2' をごみ箱に移せませんでした。%3\r\nファイルは削除されていません。\n")
                      .arg(trash.folder, trash.file, row.reason));
        EXPECT_EQ(ReadFile(trash.file), "plan");
        EXPECT_TRUE(QFileInfo(trash.folder + QStringLiteral("/PIC")).isDir());
        EXPECT_EQ(QDir(trash.data + QStringLiteral("/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// On file systems without the rename's no-replace flag, or without hard
// links either, a file, a folder and a second file of a name the trash
// holds each go to the trash, the second under the next free name, and the
// trash holds nothing else (no note of a move left).
TEST(TrashTest, MovesGoOnEveryFileSystem)
{
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        QTemporaryDir root;
        const QString work = root.path() + QStringLiteral("/work");
        QDir().mkpath(work + QStringLiteral("/PHOTO/PIC"));
        WriteFile(work + QStringLiteral("/plan.dwg"), "first");
        const std::optional<QByteArray> said = test::RunInBoundedChild([&]() -> QByteArray {
            qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
            const test::LackingFileSystem fs(lacking.lacks);
            QByteArray out;
            out += QByteArray::number(SendToTrash(work + QStringLiteral("/plan.dwg"), work + QStringLiteral("/plan.dwg")));
            WriteFile(work + QStringLiteral("/plan.dwg"), "second");
            out += QByteArray::number(SendToTrash(work + QStringLiteral("/plan.dwg"), work + QStringLiteral("/plan.dwg")));
            out += QByteArray::number(SendToTrash(work + QStringLiteral("/PHOTO"), work + QStringLiteral("/PHOTO")));
            return out;
        });
        EXPECT_EQ(said, QByteArray("000"));
        const QString trash = root.path() + QStringLiteral("/data/Trash");
        const auto listed = [&](const char* folder) {
            return QDir(trash + u'/' + QLatin1String(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        EXPECT_EQ(listed("files"), (QStringList{"PHOTO", "plan (2).dwg", "plan.dwg"}));
        EXPECT_EQ(listed("info"), (QStringList{"PHOTO.trashinfo", "plan (2).dwg.trashinfo", "plan.dwg.trashinfo"}));
        EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/plan.dwg")), "first");
        EXPECT_EQ(ReadFile(trash + QStringLiteral("/files/plan (2).dwg")), "second");
        EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/files/PHOTO/PIC")).isDir());
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// A file on another volume goes to that volume's own trash, its entry
// naming the place relative to the volume's top; a second of the same name
// takes the next free name.
TEST(TrashTest, AnotherVolumeHasATrashOfItsOwn)
{
    QTemporaryDir root;
    const QString volume = root.path() + QStringLiteral("/volume");
    QDir().mkpath(volume);
    const std::optional<QByteArray> said = test::RunInBoundedChild([&]() -> QByteArray {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", QFile::encodeName(volume).constData(), "tmpfs", 0, "size=256k") != 0)
            return "skip: no tmpfs";
        QByteArray out;
        for (int i = 0; i < 2; ++i) {
            QDir().mkpath(volume + QStringLiteral("/work"));
            WriteFile(volume + QStringLiteral("/work/a.txt"), QByteArray::number(i));
            out += QByteArray::number(SendToTrash(volume + QStringLiteral("/work/a.txt"),
                                                  volume + QStringLiteral("/DRAWINGS/a.txt")))
                + '\n';
        }
        const QString trash = volume + QStringLiteral("/.Trash-%1").arg(::getuid());
        out += ReadFile(trash + QStringLiteral("/files/a.txt")) + ReadFile(trash + QStringLiteral("/files/a (2).txt")) + '\n';
        const QList<QByteArray> entry = ReadFile(trash + QStringLiteral("/info/a (2).txt.trashinfo")).split('\n');
        out += entry.value(0) + '\n' + entry.value(1) + '\n';
        out += QFileInfo::exists(volume + QStringLiteral("/work/a.txt")) ? "left\n" : "gone\n";
        return out;
    });
    ASSERT_TRUE(said.has_value());
    if (said->startsWith("skip: "))
        GTEST_SKIP() << said->toStdString();
    EXPECT_EQ(*said, "0\n0\n01\n[Trash Info]\nPath=DRAWINGS/a.txt\ngone\n");
}
