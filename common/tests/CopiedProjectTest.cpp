// A project copied (cp -a of it or of the folder above it) while a commit
// over its two databases lay dead: the copy's journals name the
// super-journal at the place the copy was made from. Opened in the copy,
// both databases come out as one commit left them, from what the copy
// holds, and nothing at the original place changes; a copy that lacks the
// super-journal is refused without advice to remove anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include "BoundedChild.h"
#include "HotJournals.h"
#include "sql/Sqlite.h"

using namespace ob::sql;

namespace {

constexpr const char* kBoth = "UPDATE main.t SET v = 2; UPDATE b.t SET v = 2";

void MakeDatabase(const QString& path)
{
    Database db;
    db.open(path, Database::Mode::Create);
    db.execScript("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1);");
}

// Every file below folder by its relative name, with its bytes, but for
// those below skip.
QMap<QString, QByteArray> Snapshot(const QString& folder, const QString& skip = QString())
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skip.isEmpty() && path.startsWith(skip + "/"))
            continue;
        QFile f(path);
        files.insert(QDir(folder).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unread)"));
    }
    return files;
}

bool CopyWithCp(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

// A copy of project put inside it (cp cannot copy a folder into itself, so
// it is made beside and moved in), at project/backup.
bool CopyInside(const QString& project)
{
    const QString beside = project + ".copying";
    return CopyWithCp(project, beside) && QDir().rename(beside, project + "/backup");
}

enum class Order { AFirst, BFirst, Attached };

// Where a (the database the commit's super-journal is named after) and b
// stand in the project: beside each other, or one in a run's folder inside
// it, as the imports' commits have them.
struct Layout {
    const char* a;
    const char* b;
};
constexpr Layout kBeside{"/a.dt", "/b.dt"};
constexpr Layout kLayouts[] = {kBeside, {"/.~run/a.dt", "/b.dt"}, {"/a.dt", "/.~run/b.dt"}};

void MakeBoth(const QString& project, const Layout& layout = kBeside)
{
    ASSERT_TRUE(QDir().mkpath(project + "/.~run"));
    MakeDatabase(project + layout.a);
    MakeDatabase(project + layout.b);
}

// What a and b of folder read, opened in that order, in a child the test
// waits for; the sentence when refused.
QString ReadBoth(const QString& folder, Order order, const Layout& layout = kBeside)
{
    const std::optional<QByteArray> out = ob::test::RunInBoundedChild([&] {
        const QString a = folder + layout.a;
        const QString b = folder + layout.b;
        try {
            QByteArray read;
            if (order == Order::Attached) {
                Database db;
                db.open(a);
                db.attach(b, QStringLiteral("b"));
                return "a=" + db.scalar("SELECT v FROM main.t").toByteArray() + " b="
                       + db.scalar("SELECT v FROM b.t").toByteArray();
            }
            for (const QString& file : order == Order::AFirst ? QStringList{a, b} : QStringList{b, a}) {
                Database db;
                db.open(file);
                read += (file == a ? "a=" : "b=") + db.scalar("SELECT v FROM t").toByteArray() + ' ';
            }
            return read.trimmed();
        } catch (const SqlError& e) {
            return QByteArray(e.isForeignNeighbour() ? "refused " : "failed ") + e.message().toUtf8();
        }
    });
    return out ? QString::fromUtf8(*out) : QStringLiteral("(the open waited, or its child died)");
}

// Order a, b as "a=.. b=.." whatever order they were read in.
QString Sorted(const QString& read)
{
    QStringList parts = read.split(QLatin1Char(' '));
    if (parts.size() == 2 && parts[0].startsWith("a=") != parts[1].startsWith("a="))
        std::sort(parts.begin(), parts.end());
    return parts.join(QLatin1Char(' '));
}

QStringList CommitLeftovers(const QString& folder)
{
    QStringList left;
    for (const QString& in : {folder, folder + "/.~run"})
        left += QDir(in).entryList({QStringLiteral("*-mj*"), QStringLiteral("*-journal")}, QDir::Files);
    return left;
}

} // namespace

TEST(CopiedProject, AKilledCommitOpensWholeInACopyOfTheProjectOrOfItsParent)
{
    enum class Copied { Project, Parent, Inside };
    enum class Original { Kept, OpenedFirst, Removed };
    const struct {
        Copied copied;
        Original original;
        const char* what;
    } rows[] = {
        {Copied::Project, Original::Kept, "the project copied, the original kept"},
        {Copied::Project, Original::OpenedFirst, "the project copied, the original opened first"},
        {Copied::Project, Original::Removed, "the project copied, the original removed"},
        {Copied::Parent, Original::Kept, "its parent copied, the original kept"},
        {Copied::Parent, Original::OpenedFirst, "its parent copied, the original opened first"},
        {Copied::Parent, Original::Removed, "its parent copied, the original removed"},
        {Copied::Inside, Original::Kept, "copied inside itself, the original kept"},
        {Copied::Inside, Original::OpenedFirst, "copied inside itself, the original opened first"},
    };
    for (const auto& row : rows) {
        for (const Layout& layout : kLayouts) {
            for (const Order order : {Order::AFirst, Order::BFirst, Order::Attached}) {
                SCOPED_TRACE(std::string(row.what) + ", " + layout.a + " with " + layout.b + ", order " + std::to_string(int(order)));
                QTemporaryDir dir;
                const QString parent = dir.filePath("parent");
                const QString project = parent + "/project";
                MakeBoth(project, layout);
                ASSERT_TRUE(ob::test::KillAtCommitPoint(project + layout.a, project + layout.b, kBoth));
                ASSERT_EQ(CommitLeftovers(project).size(), 3);
                QString copy;
                switch (row.copied) {
                case Copied::Project:
                    copy = dir.filePath("copy");
                    ASSERT_TRUE(CopyWithCp(project, copy));
                    break;
                case Copied::Parent:
                    copy = dir.filePath("copy/project");
                    ASSERT_TRUE(CopyWithCp(parent, dir.filePath("copy")));
                    break;
                case Copied::Inside:
                    copy = project + "/backup";
                    ASSERT_TRUE(CopyInside(project));
                    break;
                }
                if (row.original == Original::OpenedFirst) {
                    ASSERT_EQ(ReadBoth(project, Order::AFirst, layout), QStringLiteral("a=1 b=1"));
                }
                if (row.original == Original::Removed) {
                    ASSERT_TRUE(QDir(parent).removeRecursively());
                }
                const QMap<QString, QByteArray> before = Snapshot(parent, copy);

                EXPECT_EQ(Sorted(ReadBoth(copy, order, layout)), QStringLiteral("a=1 b=1"));
                EXPECT_EQ(CommitLeftovers(copy), QStringList());
                EXPECT_EQ(Snapshot(parent, copy), before) << "a file at the original place changed";
                EXPECT_EQ(Sorted(ReadBoth(copy, Order::BFirst, layout)), QStringLiteral("a=1 b=1"));
            }
        }
    }
}

// Stopped before any one of its writes, the commit leaves the original and
// a copy of it (opened before the original and after, and one inside it)
// each as one commit left both databases: never one rolled back and the
// other not.
TEST(CopiedProject, AKillAtEveryWriteLeavesTheOriginalAndItsCopiesAlike)
{
    for (const Layout& layout : kLayouts) {
        int kills = 0;
        bool through = false;
        for (int n = 1; n < 400 && !through; ++n) {
            SCOPED_TRACE(std::string(layout.a) + " with " + layout.b + ", killed before write " + std::to_string(n));
            QTemporaryDir dir;
            const QString project = dir.filePath("project");
            MakeBoth(project, layout);
            if (!ob::test::KillAtWrite(project + layout.a, project + layout.b, kBoth, n)) {
                through = true;
                continue;
            }
            ++kills;
            ASSERT_TRUE(CopyWithCp(project, dir.filePath("first")));
            ASSERT_TRUE(CopyWithCp(project, dir.filePath("second")));
            ASSERT_TRUE(CopyInside(project));
            const QString first = ReadBoth(dir.filePath("first"), Order::BFirst, layout);
            const QString original = ReadBoth(project, Order::AFirst, layout);
            const QString second = ReadBoth(dir.filePath("second"), Order::BFirst, layout);
            const QString inside = ReadBoth(project + "/backup", Order::BFirst, layout);
            EXPECT_TRUE(original == QStringLiteral("a=1 b=1") || original == QStringLiteral("a=2 b=2"))
                << original.toStdString();
            EXPECT_EQ(Sorted(first).toStdString(), original.toStdString());
            EXPECT_EQ(Sorted(second).toStdString(), original.toStdString());
            EXPECT_EQ(Sorted(inside).toStdString(), original.toStdString());
        }
        EXPECT_TRUE(through) << "the commit never went through";
        EXPECT_GT(kills, 5);
    }
}

// A copy made without the super-journal its journals name, while that
// still stands at the original place, cannot be told whole: it is refused
// with what to do, no file is named for removal, and nothing changes.
TEST(CopiedProject, ACopyWithoutItsSuperJournalIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    MakeBoth(project);
    ASSERT_TRUE(ob::test::KillAtCommitPoint(project + "/a.dt", project + "/b.dt", kBoth));
    const QString copy = dir.filePath("copy");
    ASSERT_TRUE(CopyWithCp(project, copy));
    const QStringList supers = QDir(copy).entryList({QStringLiteral("a.dt-mj*")}, QDir::Files);
    ASSERT_EQ(supers.size(), 1);
    ASSERT_TRUE(QFile::remove(copy + "/" + supers.first()));
    const QMap<QString, QByteArray> original = Snapshot(project);
    const QMap<QString, QByteArray> copied = Snapshot(copy);

    EXPECT_EQ(ReadBoth(copy, Order::BFirst),
              QStringLiteral("refused '%1/b.dt-journal' は、このフォルダがコピーされる前の場所にある '%2/%3' とともに、"
                             "途中で止まった書き込みを残しています。このままではデータベースの内容がそろわないため、開けませんでした。"
                             "ファイルを取り除かずに、元の場所で一度開いてから、改めてコピーしてください。")
                  .arg(copy, project, supers.first()));
    EXPECT_EQ(Snapshot(project), original);
    EXPECT_EQ(Snapshot(copy), copied);
}
