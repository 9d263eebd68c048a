#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "sql/Sqlite.h"

using namespace ob::sql;

namespace {

// What a child tells of reading a database: "read <value>", "refused
// <sentence>" for a neighbour that is no regular file, "failed <message>"
// for any other failure; none when it hung (on a FIFO) and was killed.
std::optional<QByteArray> ReadInBoundedChild(const std::function<QByteArray()>& read)
{
    return ob::test::RunInBoundedChild([&] {
        try {
            return QByteArray("read ") + read();
        } catch (const SqlError& e) {
            return QByteArray(e.isForeignNeighbour() ? "refused " : "failed ") + e.message().toUtf8();
        }
    });
}

} // namespace

TEST(Sqlite, BoundValuesRoundTripAndSavepointRollsBack)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("t.db"), Database::Mode::Create);
    db.execScript("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT COLLATE NOCASE NOT NULL DEFAULT '', data BLOB)");
    db.exec("INSERT INTO t (id, name, data) VALUES (?1, ?2, ?3)", {1, QStringLiteral("工事'; DROP TABLE t;--"), QByteArray("\0\1", 2)});
    {
        Savepoint sp(db);
        db.exec("INSERT INTO t (id, name) VALUES (2, 'x')");
        EXPECT_TRUE(db.inTransaction());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT name FROM t WHERE name = ?1", {QStringLiteral("工事'; drop TABLE t;--")}).toString(),
              QStringLiteral("工事'; DROP TABLE t;--"));
    EXPECT_EQ(db.scalar("SELECT data FROM t").toByteArray(), QByteArray("\0\1", 2));
    EXPECT_TRUE(db.columnExists("T", "NAME"));
    EXPECT_FALSE(db.columnExists("t", "other"));
}

// A stored name that begins with U+FEFF is read back with it: dropping it
// would name another file (a registered "\uFEFFbom.pdf" delivered as "bom.pdf").
TEST(Sqlite, LeadingByteOrderMarkIsPartOfTheText)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("t.db"), Database::Mode::Create);
    db.execScript("CREATE TABLE t (name TEXT)");
    const QString name = QStringLiteral("\uFEFFbom.pdf");
    db.exec("INSERT INTO t (name) VALUES (?1)", {name});
    EXPECT_EQ(db.scalar("SELECT name FROM t").toString(), name);
    Statement st = db.prepare("SELECT name, length(name) FROM t");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), name);
    EXPECT_EQ(st.int64(1), 8);

    // The other texts: short ones, a byte order mark further on, an empty
    // text (empty, not null, unlike a Null column).
    const QString texts[] = {u"a"_qs, u"\u00EF"_qs, u"x\uFEFF"_qs, u"工事"_qs, u""_qs};
    Statement echo = db.prepare("SELECT ?1, NULL");
    for (const QString& text : texts) {
        echo.reset();
        echo.bind(1, text);
        ASSERT_TRUE(echo.step());
        EXPECT_EQ(echo.text(0), text);
        EXPECT_FALSE(echo.text(0).isNull());
        EXPECT_TRUE(echo.text(1).isNull());
    }
}

TEST(Sqlite, NotADatabaseFailsAtOpen)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("bad.dt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database file at all, not even close.................");
    f.close();
    Database db;
    EXPECT_THROW(db.open(dir.filePath("bad.dt")), SqlError);
    EXPECT_FALSE(db.isOpen());
}

// A repeated key is told apart from every other refusal of a row.
TEST(Sqlite, DuplicateKeyIsOnlyAKeyOrUniqueIndexTakenTwice)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("k.db"), Database::Mode::Create);
    db.execScript("CREATE TABLE k (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT NOT NULL, n INTEGER CHECK (n > 0));"
                  "CREATE TABLE w (a TEXT, b TEXT, PRIMARY KEY (a, b)) WITHOUT ROWID;"
                  "INSERT INTO k VALUES (1, 'A', 'x', 1); INSERT INTO w VALUES ('a', 'b');");
    const struct {
        const char* sql;
        bool duplicate;
    } rows[] = {
        {"INSERT INTO k VALUES (1, 'B', 'y', 1)", true},
        {"INSERT INTO k VALUES (2, 'A', 'y', 1)", true},
        {"INSERT INTO w VALUES ('a', 'b')", true},
        {"INSERT INTO k VALUES (3, 'C', NULL, 1)", false},
        {"INSERT INTO k VALUES (4, 'D', 'y', 0)", false},
        {"INSERT INTO nowhere VALUES (1)", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sql);
        try {
            db.exec(QString::fromLatin1(row.sql));
            ADD_FAILURE() << "the row was taken";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.isDuplicateKey(), row.duplicate) << e.code();
        }
    }
}

// A FIFO, a link or a folder where the engine looks for a database's
// journal, log or log index (an archive or a copy made with cp -a brings
// one): neither an open nor an attach of the database goes ahead, and the
// refusal names the file; a regular one beside it is the engine's own and
// opens as before. Each try runs in a child the test waits for a bounded
// time: an open held by the FIFO fails the test instead of hanging it.
TEST(Sqlite, AJournalThatIsNoRegularFileKeepsTheDatabaseUnopened)
{
    const struct {
        const char* suffix;
        const char* kind;
    } cases[] = {
        {"-journal", "fifo"}, {"-wal", "fifo"}, {"-shm", "fifo"},
        {"-journal", "link"}, {"-wal", "link"}, {"-journal", "folder"},
        {"-journal", "file"},
    };
    for (const bool attach : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(attach ? "attach, " : "open, ") + c.suffix + ", " + c.kind);
            QTemporaryDir dir;
            const QString file = dir.filePath("t.db");
            {
                Database db;
                db.open(file, Database::Mode::Create);
                db.execScript("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (7);");
            }
            // A database standing where a link would lead: never opened.
            const QString elsewhere = dir.filePath("elsewhere");
            QFile(elsewhere).open(QIODevice::WriteOnly);
            const QString neighbour = file + QLatin1String(c.suffix);
            const QByteArray native = QFile::encodeName(neighbour);
            const QString kind = QLatin1String(c.kind);
            if (kind == QLatin1String("fifo"))
                ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
            else if (kind == QLatin1String("link"))
                ASSERT_TRUE(QFile::link(elsewhere, neighbour));
            else if (kind == QLatin1String("folder"))
                ASSERT_TRUE(QDir().mkdir(neighbour));
            else
                QFile(neighbour).open(QIODevice::WriteOnly); // an empty journal: nothing to roll back
            const std::optional<QByteArray> told = ReadInBoundedChild([&] {
                Database db;
                if (attach) {
                    db.open(dir.filePath("main.db"), Database::Mode::Create);
                    db.attach(file, QStringLiteral("other"));
                    return db.scalar("SELECT v FROM other.t").toByteArray();
                }
                db.open(file, Database::Mode::ReadWrite);
                return db.scalar("SELECT v FROM t").toByteArray();
            });
            if (!told) {
                ADD_FAILURE() << "the open waited on the FIFO";
                continue;
            }
            if (kind == QLatin1String("file"))
                EXPECT_EQ(*told, QByteArray("read 7"));
            else
                EXPECT_EQ(QString::fromUtf8(*told),
                          QStringLiteral("refused '%1' は通常のファイルではないため、データベースを開けませんでした。").arg(neighbour));
            EXPECT_EQ(QFile(elsewhere).size(), 0);
        }
    }
}
