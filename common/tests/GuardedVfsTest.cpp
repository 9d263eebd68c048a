// What the engine may touch as it opens a database: a commit over two
// databases killed at its commit point leaves both a hot journal naming the
// super-journal beside them; each case then puts something at one name the
// engine asks for (its own neighbours, the super-journal, a journal the
// super-journal lists) or has a journal name a file elsewhere, and opens
// the database bare or by an attach, in a child the test waits for a
// bounded time. The user's files elsewhere survive byte for byte, the
// refusal names the file, and the engine's own files still roll back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "HotJournals.h"
#include "sql/DatabaseNeighbours.h"
#include "sql/Sqlite.h"

using namespace ob::sql;

namespace {

const QByteArray kUsers = "the user's own file\n";

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unread)");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void MakeDatabase(const QString& path)
{
    Database db;
    db.open(path, Database::Mode::Create);
    db.execScript("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1);");
}

enum class Kind { File, Absent, Fifo, LinkToFile, LinkToFolder, Folder, HardLink };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::File: return "file";
    case Kind::Absent: return "absent";
    case Kind::Fifo: return "FIFO";
    case Kind::LinkToFile: return "link to a file";
    case Kind::LinkToFolder: return "link to a folder";
    case Kind::Folder: return "folder";
    case Kind::HardLink: return "second name of the user's file";
    }
    return "";
}

// Puts kind at path (replacing what stands there); a link leads to the
// user's file or folder elsewhere. File keeps what stands, or makes an
// empty file.
void Plant(const QString& path, Kind kind, const QString& usersFile, const QString& usersFolder)
{
    if (kind == Kind::File) {
        if (!QFileInfo::exists(path))
            WriteAll(path, QByteArray());
        return;
    }
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo: ASSERT_EQ(::mkfifo(native.constData(), 0600), 0); break;
    case Kind::LinkToFile: ASSERT_TRUE(QFile::link(usersFile, path)); break;
    case Kind::LinkToFolder: ASSERT_TRUE(QFile::link(usersFolder, path)); break;
    case Kind::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
    case Kind::HardLink:
        ASSERT_EQ(::link(QFile::encodeName(usersFile).constData(), native.constData()), 0);
        break;
    default: break;
    }
}

} // namespace

TEST(GuardedVfs, TheEngineTouchesOnlyTheDatabasesOwnRegularFiles)
{
    enum class Name { Journal, Wal, Shm, SuperBeside, SuperOutside, SuperRelative, ListedBeside, ListedElsewhere };
    // Where the name stands as the case plants it, and what a regular file
    // or nothing there reads: the roll-back's 1, or the commit's 2 once the
    // journal or super-journal that would undo it is gone.
    const struct {
        Name name;
        const char* what;
        const char* file;
        const char* absent;
    } names[] = {
        {Name::Journal, "journal", "read 1", "read 2"},
        {Name::Wal, "-wal", "read 1", "read 1"},
        {Name::Shm, "-shm", "read 1", "read 1"},
        {Name::SuperBeside, "super-journal beside", "read 1", "read 2"},
        {Name::SuperOutside, "super-journal outside", nullptr, nullptr},
        {Name::SuperRelative, "super-journal by a relative name", nullptr, nullptr},
        {Name::ListedBeside, "listed journal beside", "read 1", "read 1"},
        {Name::ListedElsewhere, "listed journal elsewhere", nullptr, nullptr},
    };
    const Kind kinds[] = {Kind::File, Kind::Absent, Kind::Fifo, Kind::LinkToFile, Kind::LinkToFolder, Kind::Folder,
                          Kind::HardLink};
    for (const bool attach : {false, true}) {
        for (const auto& n : names) {
            for (const Kind kind : kinds) {
                SCOPED_TRACE(std::string(attach ? "attach, " : "open, ") + n.what + ", " + KindName(kind));
                QTemporaryDir dir;
                const QString project = dir.filePath("project");
                const QString outside = dir.filePath("outside");
                ASSERT_TRUE(QDir().mkpath(project) && QDir().mkpath(outside + "/folder"));
                const QString usersFile = outside + "/users.txt";
                const QString usersFolder = outside + "/folder";
                WriteAll(usersFile, kUsers);
                WriteAll(usersFolder + "/inside.txt", kUsers);
                const QString a = project + "/a.dt";
                const QString b = project + "/b.dt";
                MakeDatabase(a);
                MakeDatabase(b);
                ASSERT_TRUE(ob::test::KillAtCommitPoint(a, b, "UPDATE main.t SET v = 2; UPDATE b.t SET v = 2"));
                const QStringList supers = QDir(project).entryList({QStringLiteral("*-mj*")}, QDir::Files);
                ASSERT_EQ(supers.size(), 1);
                const QString super = project + "/" + supers.first();
                ASSERT_TRUE(super.startsWith(a + "-mj"));

                // The name planted at, and the file the refusal names it in
                // when it is refused for its place.
                QString planted;
                QString namedIn;
                QString told;
                switch (n.name) {
                case Name::Journal: planted = a + "-journal"; break;
                case Name::Wal: planted = a + "-wal"; break;
                case Name::Shm: planted = a + "-shm"; break;
                case Name::SuperBeside: planted = super; break;
                case Name::SuperOutside:
                    planted = outside + "/named";
                    ASSERT_TRUE(ob::test::NameSuperJournalIn(a + "-journal", QFile::encodeName(planted)));
                    namedIn = a + "-journal";
                    break;
                case Name::SuperRelative:
                    planted = outside + "/named";
                    told = QStringLiteral("../outside/named");
                    ASSERT_TRUE(ob::test::NameSuperJournalIn(a + "-journal", "../outside/named"));
                    namedIn = a + "-journal";
                    break;
                case Name::ListedBeside:
                case Name::ListedElsewhere:
                    planted = (n.name == Name::ListedBeside ? project : outside) + "/c.dt-journal";
                    WriteAll(super, QFile::encodeName(planted) + '\0' + ReadAll(super));
                    if (n.name == Name::ListedElsewhere)
                        namedIn = super;
                    break;
                }
                if (told.isEmpty())
                    told = planted;
                // A regular file: the engine's own journal and super-journal
                // as it left them, an empty one at its other names, and a
                // file of the user's at a name elsewhere.
                if (kind == Kind::File && !namedIn.isEmpty())
                    WriteAll(planted, kUsers);
                else
                    Plant(planted, kind, usersFile, usersFolder);
                const QString superBefore = QFileInfo(super).isFile() ? QString::fromLatin1(ReadAll(super).toHex()) : QString();

                const std::optional<QByteArray> result = ob::test::RunInBoundedChild([&] {
                    // A relative name is taken from the folder the program runs in.
                    if (::chdir(QFile::encodeName(project).constData()) != 0)
                        return QByteArray("no folder");
                    try {
                        Database db;
                        if (attach) {
                            // In a folder of its own, neither above nor beside the others.
                            QDir().mkpath(dir.filePath("main"));
                            db.open(dir.filePath("main/main.db"), Database::Mode::Create);
                            db.attach(a, QStringLiteral("other"));
                            return QByteArray("read ") + db.scalar("SELECT v FROM other.t").toByteArray();
                        }
                        db.open(a);
                        return QByteArray("read ") + db.scalar("SELECT v FROM t").toByteArray();
                    } catch (const SqlError& e) {
                        return QByteArray(e.isForeignNeighbour() ? "refused " : "failed ") + e.message().toUtf8();
                    }
                });
                if (!result)
                    ADD_FAILURE() << "the open waited, or its child died";

                QString expected;
                if (!namedIn.isEmpty())
                    expected = QStringLiteral("refused ") + ForeignNamedText(namedIn, told);
                else if (kind == Kind::File)
                    expected = QString::fromLatin1(n.file);
                else if (kind == Kind::Absent)
                    expected = QString::fromLatin1(n.absent);
                else
                    expected = QStringLiteral("refused ") + ForeignNeighbourText(planted);
                if (result) {
                    EXPECT_EQ(QString::fromUtf8(*result), expected);
                }

                // Whatever the engine was refused, nothing elsewhere changed.
                EXPECT_EQ(ReadAll(usersFile), kUsers);
                EXPECT_EQ(ReadAll(usersFolder + "/inside.txt"), kUsers);
                if (!namedIn.isEmpty() && kind == Kind::File) {
                    EXPECT_EQ(ReadAll(planted), kUsers);
                }
                if (!namedIn.isEmpty() && n.name != Name::ListedElsewhere) {
                    EXPECT_EQ(QFileInfo(super).isFile() ? QString::fromLatin1(ReadAll(super).toHex()) : QString(), superBefore)
                        << "the super-journal beside was touched while the journal names another";
                }
            }
        }
    }
}

// A name of the engine's super-journal shape is near a database only a
// folder or two above or below it, judged by the folder it reaches: a hot
// journal naming one further up (the user's home, the root) is refused as
// the journal of a folder copied from there, no file named for removal; one
// through a link inside the project to a folder far away is refused as a
// file elsewhere; a name that cannot be looked at is refused, never left to
// the engine. The user's file stays as it was.
TEST(GuardedVfs, ASuperJournalNameFarAwayThroughALinkOrUnlookedIsRefused)
{
    enum class Place { FarAbove, ThroughLink, TooLong };
    const struct {
        Place place;
        const char* what;
    } rows[] = {
        {Place::FarAbove, "far above the project"},
        {Place::ThroughLink, "through a link inside the project"},
        {Place::TooLong, "a name too long to look at"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString project = dir.filePath("x/y/z/project");
        const QString far = dir.filePath("far/away/folder");
        ASSERT_TRUE(QDir().mkpath(project) && QDir().mkpath(far));
        const QString a = project + "/a.dt";
        MakeDatabase(a);
        MakeDatabase(project + "/b.dt");
        ASSERT_TRUE(ob::test::KillAtCommitPoint(a, project + "/b.dt", "UPDATE main.t SET v = 2; UPDATE b.t SET v = 2"));
        QString named;
        QString users;
        QString expected;
        switch (row.place) {
        case Place::FarAbove:
            named = users = dir.filePath("a.dt-mj0123459AB");
            expected = QStringLiteral("refused '%1-journal' は、このフォルダがコピーされる前の場所にある '%2' とともに、"
                                      "途中で止まった書き込みを残しています。このままではデータベースの内容がそろわないため、"
                                      "開けませんでした。ファイルを取り除かずに、元の場所で一度開いてから、改めてコピーしてください。")
                           .arg(a, named);
            break;
        case Place::ThroughLink:
            ASSERT_TRUE(QFile::link(far, project + "/link"));
            users = far + "/a.dt-mj0123459AB";
            named = project + "/link/a.dt-mj0123459AB";
            expected = QStringLiteral("refused '%1-journal' がデータベースのファイルではない '%2' を指しているため、"
                                      "データベースを開けませんでした。")
                           .arg(a, named);
            break;
        case Place::TooLong:
            named = project + "/" + QString(300, QLatin1Char('n')) + "-mj0123459AB";
            expected = QStringLiteral("refused '%1' を確かめられないため、データベースを開けませんでした。").arg(named);
            break;
        }
        if (!users.isEmpty())
            WriteAll(users, kUsers);
        ASSERT_TRUE(ob::test::NameSuperJournalIn(a + "-journal", QFile::encodeName(named)));

        const std::optional<QByteArray> result = ob::test::RunInBoundedChild([&] {
            try {
                Database db;
                db.open(a);
                return QByteArray("read ") + db.scalar("SELECT v FROM t").toByteArray();
            } catch (const SqlError& e) {
                return QByteArray(e.isForeignNeighbour() ? "refused " : "failed ") + e.message().toUtf8();
            }
        });
        ASSERT_TRUE(result) << "the open waited, or its child died";
        EXPECT_EQ(QString::fromUtf8(*result), expected);
        if (!users.isEmpty()) {
            EXPECT_EQ(ReadAll(users), kUsers);
        }
    }
}

// The other database of a commit killed at its commit point rolls back as
// well when opened later on its own, and a commit over two databases
// through the file system goes through whole when nothing stops it.
TEST(GuardedVfs, BothDatabasesOfAKilledCommitRollBackAndACommitGoesThrough)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.dt");
    const QString b = dir.filePath("b.dt");
    MakeDatabase(a);
    MakeDatabase(b);
    ASSERT_TRUE(ob::test::KillAtCommitPoint(a, b, "UPDATE main.t SET v = 2; UPDATE b.t SET v = 2"));
    for (const QString& file : {b, a}) {
        Database db;
        db.open(file);
        EXPECT_EQ(db.scalar("SELECT v FROM t").toInt(), 1) << file.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-mj*"), QStringLiteral("*-journal")}, QDir::Files), QStringList());

    Database db;
    db.open(a);
    db.attach(b, QStringLiteral("b"));
    db.execScript("BEGIN; UPDATE main.t SET v = 3; UPDATE b.t SET v = 3; COMMIT;");
    EXPECT_EQ(db.scalar("SELECT main.t.v + b.t.v FROM main.t, b.t").toInt(), 6);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-mj*"), QStringLiteral("*-journal")}, QDir::Files), QStringList());
}

// A name of another file system of the engine's would open what this one
// refuses: such a name is not opened.
TEST(GuardedVfs, ANameOfAnotherFileSystemIsNotOpened)
{
    QTemporaryDir dir;
    MakeDatabase(dir.filePath("a.dt"));
    const QString uri = QStringLiteral("file:%1?vfs=unix").arg(dir.filePath("a.dt"));
    Database db;
    EXPECT_THROW(db.open(uri), SqlError);
    db.open(dir.filePath("main.db"), Database::Mode::Create);
    EXPECT_THROW(db.attach(uri, QStringLiteral("other")), SqlError);
}
