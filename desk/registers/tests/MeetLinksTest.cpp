/*
 * Exercises the links that meeting records keep to drawings and photos, against a real SQLite
 * database. Drawing links are saved as "type.id" keys and read back as keys or as joined file
 * names; photo links are edited through a grid cell as comma-separated serial numbers. The last
 * tests write a binary log of old and new photo numbers, let the register apply it to the photo
 * links, and check both the rows and whether the log file is still there. The register finds links
 * through the link ids in tMEET, so those rows must exist first.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "sql/Sqlite.h"
#include "mdlRuleMeet.h"
#include "PhotoRenumberLogFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace ob;
using ob::testing::TestHost;

namespace {

// Gives each test its own host, register and grid, plus helpers that seed and read the link tables
// directly, so results are not checked through the code under test alone.
class MeetLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            host.db.exec("INSERT INTO tMEET (meetid, serialno, vno, meetname, DrawLinkID, PhotoLinkID) VALUES (?, ?, ?, ?, ?, ?)",
                         {i, QString::number(i), i, QStringLiteral("m%1").arg(i), i, i});
        // Records 1 and 2 use their own number as both link ids. Record 3 gets 0 for both, which
        // stands for a record that cannot hold links.
        host.db.exec("UPDATE tMEET SET DrawLinkID = 0, PhotoLinkID = 0 WHERE meetid = 3");
    }
    // Returns the first column of each row as text, in the query's order, so the SQL needs an
    // ORDER BY when several rows are compared.
    QStringList Column(const QString& sql)
    {
        QStringList out;
        auto st = host.db.prepare(sql);
        while (st.step())
            out << st.text(0);
        return out;
    }
    // The first argument is a PhotoLinkID, not a meetid; the two are equal only because of how
    // SetUp numbers the rows.
    void Photo(int link, const QString& serial, int vno)
    {
        // COALESCE makes the first id 1 when the table is empty, because MAX over no rows is NULL.
        const int id = host.db.scalar("SELECT COALESCE(MAX(ReferrerID), 0) + 1 FROM tMEET_REFERRER_PHOTO").toInt();
        host.db.exec("INSERT INTO tMEET_REFERRER_PHOTO (ReferrerID, LinkID, SerialNo, vno) VALUES (?, ?, ?, ?)",
                     {id, link, serial, vno});
    }
    // Gives "link:serial" sorted by link and then position. Renumbering changes a serial but not
    // its vno, so an altered photo keeps its place in the expected lists.
    QStringList Photos()
    {
        return Column("SELECT LinkID || ':' || SerialNo FROM tMEET_REFERRER_PHOTO ORDER BY LinkID, vno");
    }
    // Writes the log as 8-byte records, old number then new number, both little-endian 32-bit: {4,
    // 2} becomes 04 00 00 00 02 00 00 00. extraBytes adds zeros to spoil the record length.
    QString WriteLog(const QList<QPair<qint32, qint32>>& records, int extraBytes = 0)
    {
        QByteArray bytes;
        for (const auto& [from, to] : records) {
            char b[8];
            qToLittleEndian<qint32>(from, b);
            qToLittleEndian<qint32>(to, b + 4);
            bytes.append(b, 8);
        }
        bytes.append(QByteArray(extraBytes, '\0'));
        const QString path = host.folder + "/PhotoRen.log";
        QFile f(path);
        // An ASSERT cannot be used in a function that returns a value. The file is flushed and
        // closed when f goes out of scope, before the caller applies the log.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Members are constructed in this order, and reg is built on host, so host has to stay first.
    TestHost host;
    mdlRuleMeet reg{host};
    DetailGridModel grid;
};

// A key without a dot, or with parts that are not numbers, yields 0 for both halves. Anything
// after a second dot is ignored, so "1.2.3" reads as type 1, id 2.
TEST_F(MeetLinksTest, DrawingKeys)
{
    struct Case { QString key; qint32 type; qint32 id; };
    const Case cases[] = {
        {"2.15", 2, 15}, {"1.12", 1, 12}, {"215", 0, 0}, {"a.b", 0, 0}, {"", 0, 0}, {"1.2.3", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(mdlRuleMeet::ZumenTypeOfKey(c.key), c.type);
        EXPECT_EQ(mdlRuleMeet::ZumenIDOfKey(c.key), c.id);
    }
    EXPECT_EQ(mdlRuleMeet::MakeZumenKey(2, 15), "2.15");
}

TEST_F(MeetLinksTest, DrawLinksSaveReadAndText)
{
    // Type 1 is looked up in tDRAWING_S and type 2 in tDRAWING_F, so id 1 names two different
    // drawings. Drawing 1.2 exists but has no file name.
    host.db.exec("INSERT INTO tDRAWING_S (zumenid, OutputFileName) VALUES (1, 'D0PL001Z.P21'), (2, '')");
    host.db.exec("INSERT INTO tDRAWING_F (zumenid, OutputFileName) VALUES (1, 'C0PL001Z.P21')");
    EXPECT_EQ(reg.GetDrawingOutputFileName(1, 1), "D0PL001Z.P21");
    EXPECT_EQ(reg.GetDrawingOutputFileName(2, 1), "C0PL001Z.P21");
    EXPECT_EQ(reg.GetDrawingOutputFileName(3, 1), "");

    // A missing drawing first and last: no separator in front, ", " at the end.
    CString keys;
    // The five names come out as "", D0PL001Z.P21, C0PL001Z.P21, "", "". The leading gap vanishes,
    // while the two at the end each leave a separator.
    for (const char* k : {"1.9", "1.1", "2.1", "1.2", "2.7"})
        keys.Add(QString::fromLatin1(k));
    ASSERT_TRUE(reg.SaveDrawLinks(1, &keys));
    EXPECT_EQ(reg.GetDrawLinkText(1), "D0PL001Z.P21, C0PL001Z.P21, , ");
    // The keys come back in the order given, including those with no drawing behind them, so
    // saving does not check that a drawing exists.
    EXPECT_EQ(reg.GetDrawLinks(1)->NewEnum(), (QStringList{"1.9", "1.1", "2.1", "1.2", "2.7"}));
    EXPECT_EQ(Column("SELECT ReferrerID || ':' || vno FROM tMEET_REFERRER_DRAW ORDER BY vno"),
              (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5"}));

    // DrawLinkID 0: false and nothing changed; no keys at all for such a record.
    EXPECT_FALSE(reg.SaveDrawLinks(3, &keys));
    // No value means the record cannot have links. A record that merely has none returns an empty
    // list, as record 1 does at the end.
    EXPECT_FALSE(reg.GetDrawLinks(3).has_value());
    EXPECT_EQ(reg.GetDrawLinkText(3), "");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM tMEET_REFERRER_DRAW"), QStringList{"5"});

    // A failing insert keeps the old links.
    host.db.execScript("CREATE TRIGGER fail BEFORE INSERT ON tMEET_REFERRER_DRAW WHEN NEW.ZumenID = 99 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    CString bad;
    // The first key inserts without trouble and the second is refused. The five old links survive
    // only if the removal and the inserts are undone together.
    bad.Add("1.1");
    bad.Add("1.99");
    EXPECT_FALSE(reg.SaveDrawLinks(1, &bad));
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(reg.GetDrawLinks(1)->Count(), 5);

    // No keys empties the list.
    EXPECT_TRUE(reg.SaveDrawLinks(1, nullptr));
    EXPECT_EQ(reg.GetDrawLinks(1)->Count(), 0);
}

TEST_F(MeetLinksTest, PhotoLinkRowSavesTrimmedPieces)
{
    reg.FillDetailGrid(&grid, 1);
    // A photo of record 2, there to show that saving or clearing record 1 leaves other links
    // alone.
    Photo(2, "77", 1);
    int cancel = 0;
    QString v = QStringLiteral(" 12 , , 34");
    // Row 7 is the photo link row. v is both input and output: " 12 , , 34" is split at commas,
    // trimmed and stripped of empty pieces, then handed back as "12, 34". Positions are numbered
    // after that, so the dropped piece leaves no gap in vno.
    reg.SaveDetailCell(&grid, 1, 7, v, cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(v, "12, 34");
    EXPECT_EQ(Column("SELECT SerialNo || ':' || vno FROM tMEET_REFERRER_PHOTO WHERE LinkID = 1 ORDER BY vno"),
              (QStringList{"12:1", "34:2"}));
    reg.FillDetailGrid(&grid, 1);
    EXPECT_EQ(grid.rows[7].value, "12, 34");

    // An empty value deletes the links of this record only.
    v.clear();
    reg.SaveDetailCell(&grid, 1, 7, v, cancel);
    EXPECT_EQ(v, "");
    EXPECT_EQ(Photos(), QStringList{"2:77"});

    // A record without a photo link id stores nothing and keeps the value.
    v = QStringLiteral("5");
    reg.SaveDetailCell(&grid, 3, 7, v, cancel);
    EXPECT_EQ(v, "5");
    EXPECT_EQ(Photos(), QStringList{"2:77"});
}

TEST_F(MeetLinksTest, SerialNumbersOfOtherRecords)
{
    reg.SetLowerSerialNo(2, "1");
    reg.SetUpperSerialNo(9, "1");   // no such row: nothing
    EXPECT_EQ(reg.GetLowerSerialNo(2), "1");
    EXPECT_EQ(reg.GetUpperSerialNo(2), "");
    EXPECT_EQ(reg.GetUpperSerialNo(9), "");
    // Setting a serial number on a missing row must not create one, so the count stays at the
    // three seeded rows.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM tMEET"), QStringList{"3"});
}

TEST_F(MeetLinksTest, JoinRule)
{
    // A separator is added only once the result holds some text: "", "", "a", "a, ", "a, , b".
    EXPECT_EQ(JoinLinkTexts({"", "", "a", "", "b"}), "a, , b");
    EXPECT_EQ(JoinLinkTexts({}), "");
}

TEST_F(MeetLinksTest, PhotoRenumberLog)
{
    struct Case {
        const char* name;
        QList<QPair<qint32, qint32>> records;
        int extraBytes;
        QStringList photos;   // after seeding 1:4, 1:5, 2:9, 2:6, 1:6, 2:3
    };
    // Records apply in order until one has a zero old number or a new number that is negative or
    // reaches ten million; that record and those after it are skipped, while earlier changes stay.
    // With {5, 3} then {3, 1}, photo 5 becomes 3 and then 1, together with the photo that was 3
    // already. A new number of 0 deletes the links instead.
    const Case cases[] = {
        {"stops at a zero old number", {{4, 2}, {0, 7}, {9, 3}}, 0, {"1:2", "1:5", "1:6", "2:9", "2:6", "2:3"}},
        {"later records see earlier ones", {{5, 3}, {3, 1}}, 0, {"1:4", "1:1", "1:6", "2:9", "2:6", "2:1"}},
        {"zero removes every link", {{6, 0}}, 0, {"1:4", "1:5", "2:9", "2:3"}},
        {"ten million stops", {{4, 10000000}, {5, 1}}, 0, {"1:4", "1:5", "1:6", "2:9", "2:6", "2:3"}},
        {"negative new number stops", {{9, 8}, {5, -1}, {4, 1}}, 0, {"1:4", "1:5", "1:6", "2:8", "2:6", "2:3"}},
        {"twelve bytes are not applied", {{4, 2}}, 4, {"1:4", "1:5", "1:6", "2:9", "2:6", "2:3"}},
        {"empty file", {}, 0, {"1:4", "1:5", "1:6", "2:9", "2:6", "2:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.db.exec("DELETE FROM tMEET_REFERRER_PHOTO");
        Photo(1, "4", 1);
        Photo(1, "5", 2);
        Photo(2, "9", 1);
        Photo(2, "6", 2);
        Photo(1, "6", 3);
        Photo(2, "3", 3);
        const QString path = WriteLog(c.records, c.extraBytes);
        reg.ApplyPhotoRenumberLog();
        EXPECT_EQ(Photos(), c.photos);
        // The log goes in each of these cases, even when it stopped early, was empty or had a
        // length that is no multiple of 8.
        EXPECT_FALSE(QFile::exists(path));
    }
    // Without a log nothing happens.
    reg.ApplyPhotoRenumberLog();
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(MeetLinksTest, PhotoRenumberLogKeptWhenNotCommitted)
{
    Photo(1, "4", 1);
    // A failure that takes the whole transaction with it: nothing was applied, so the log must stay.
    host.db.execScript("CREATE TRIGGER gone BEFORE UPDATE ON tMEET_REFERRER_PHOTO BEGIN SELECT RAISE(ROLLBACK, 'disk gone'); END;");
    const QString path = WriteLog({{4, 2}});
    reg.ApplyPhotoRenumberLog();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Photos(), QStringList{"1:4"});

    host.db.execScript("DROP TRIGGER gone;");
    // With the trigger gone, the log that was kept applies normally, which is why it had to stay.
    reg.ApplyPhotoRenumberLog();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Photos(), QStringList{"1:2"});

    // A single failing statement is passed over; the rest of the log applies and the log goes.
    Photo(1, "5", 2);
    // RAISE(ABORT) undoes only its own statement and leaves the transaction open. So 2 → 3 is
    // refused, 5 → 1 still goes through, and the commit succeeds.
    host.db.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON tMEET_REFERRER_PHOTO WHEN OLD.SerialNo = '2' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    WriteLog({{2, 3}, {5, 1}});
    reg.ApplyPhotoRenumberLog();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Photos(), (QStringList{"1:2", "1:1"}));
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(MeetLinksTest, PhotoRenumberLogKeptWhenItCannotApply)
{
    // Declared outside the table because the lock taken in one arrange step must last while the
    // log is applied; the clean-up at the end of the loop closes it.
    sql::Database other;   // another writer of the project
    struct Case {
        const char* name;
        // Runs after the photos and the log are written and just before the log is applied, so it
        // can spoil a state that was good.
        std::function<void()> arrange;
        bool logStays;
        QStringList photos;   // after seeding 1:4, 1:5 and the log 4 → 2, 5 → 1
        QStringList told;     // what the one message says; empty: nothing is said
    };
    const QString log = host.folder + "/PhotoRen.log";
    // Photos change while the log stays only when removal fails, and the message then warns of a
    // repeat. The oversized log has 67108864 + 8 = 67108872 bytes, still a multiple of 8, so it is
    // refused for its size and not for a broken record.
    const Case cases[] = {
        {"applied", [] {}, false, {"1:2", "1:1"}, {}},
        {"read-only project",
         [&] {
             host.db.close();
             host.db.open(host.folder + "/index.dt", sql::Database::Mode::ReadOnly);
         },
         true, {"1:4", "1:5"}, {}},
        {"another writer holds the database",
         [&] {
             other.open(host.folder + "/index.dt");
             // BEGIN IMMEDIATE takes the write lock at once but still lets others read, so
             // Photos() keeps working. The zero timeout makes the register's attempt fail
             // immediately instead of waiting.
             other.execScript("BEGIN IMMEDIATE;");
             sqlite3_busy_timeout(host.db.handle(), 0);
         },
         true, {"1:4", "1:5"}, {"データベースは他のプログラムが使用中です。", "PhotoRen.log) は残してあり"}},
        {"one record refused",
         [&] {
             host.db.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON tMEET_REFERRER_PHOTO WHEN OLD.SerialNo = '4' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         false, {"1:4", "1:1"}, {}},
        {"a folder at the log's name",
         [&] {
             QFile::remove(log);
             // The folder also satisfies QFileInfo::exists, so logStays is true here although the
             // log file itself was removed.
             QDir().mkdir(log);
         },
         true, {"1:4", "1:5"}, {"を読み込めませんでした。ファイルがあるべき所にフォルダがあります。", "は残してあり"}},
        {"log cannot be opened",
         [] { SetPhotoLogSeam([](PhotoLogStep step) { return step == PhotoLogStep::Open ? EACCES : 0; }); },
         true, {"1:4", "1:5"}, {"を読み込めませんでした。アクセスが拒否されました。", "は残してあり"}},
        {"read fails part-way",
         [] {
             SetPhotoLogSeam([reads = 0](PhotoLogStep step) mutable {
                 // The counter rises only on Read steps, because && stops before it for the
                 // others, so just the first read reports EIO.
                 return step == PhotoLogStep::Read && ++reads == 1 ? EIO : 0;
             });
         },
         true, {"1:4", "1:5"}, {"を読み込めませんでした。読み書き中に入出力エラーが発生しました。", "は残してあり"}},
        {"a FIFO at the log's name",
         [&] {
             QFile::remove(log);
             // Opening a FIFO for reading normally blocks until a writer appears, so code that
             // opened the log that way would hang the test.
             ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
         },
         true, {"1:4", "1:5"}, {"を読み込めませんでした。通常のファイルではありません（FIFO、デバイスなど）。", "は残してあり"}},
        {"a length that is no whole number of records",
         [&] {
             QFile f(log);
             // An ASSERT inside a lambda leaves only the lambda; the case still runs on. The log
             // grows from 16 to 19 bytes here, which is no multiple of 8.
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("abc");
         },
         false, {"1:4", "1:5"}, {}},
        {"a log above the limit",
         [&] { ASSERT_TRUE(QFile(log).resize(qint64(64) * 1024 * 1024 + 8)); },
         true, {"1:4", "1:5"}, {"を読み込めませんでした。記録が大きすぎます（67108872 バイト。64 MiB までしか読みません）。", "は残してあり"}},
        {"log cannot be removed",
         [] { SetPhotoLogSeam([](PhotoLogStep step) { return step == PhotoLogStep::Remove ? EACCES : 0; }); },
         true, {"1:2", "1:1"},
         {"反映しましたが、記録 '", "を削除できませんでした。アクセスが拒否されました。", "同じ付け替えがもう一度反映されます"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.db.exec("DELETE FROM tMEET_REFERRER_PHOTO");
        Photo(1, "4", 1);
        Photo(1, "5", 2);
        WriteLog({{4, 2}, {5, 1}});
        // host and reg live through the whole table, so earlier messages must be cleared before
        // the count is checked. Each new failure still has to be told even though reg has reported
        // others.
        host.prompts.clear();
        c.arrange();

        reg.ApplyPhotoRenumberLog();
        EXPECT_EQ(Photos(), c.photos);
        EXPECT_EQ(QFileInfo::exists(log), c.logStays);
        EXPECT_EQ(host.prompts.size(), c.told.isEmpty() ? 0u : 1u);
        for (const QString& part : c.told) {
            // The size check above does not stop the test, so this guards prompts[0] against an
            // empty list.
            if (!host.prompts.empty()) {
                EXPECT_TRUE(host.prompts[0].text.contains(part)) << host.prompts[0].text.toStdString();
            }
        }
        EXPECT_TRUE(host.errors.empty());
        // Shown again (the log is applied whenever a record is shown), the
        // same failure is not told again.
        reg.ApplyPhotoRenumberLog();
        EXPECT_EQ(host.prompts.size(), c.told.isEmpty() ? 0u : 1u);

        // The hook is set through a free function and not held by the fixture, so it would
        // otherwise reach into the next case and other tests.
        SetPhotoLogSeam({});
        // Closing the second connection rolls back its open transaction and frees the write lock,
        // which the next case needs for its DELETE.
        if (other.isOpen())
            other.close();
        // The database must be writable again before the trigger can be dropped and the next case
        // seeded.
        if (host.db.isReadOnly()) {
            host.db.close();
            host.db.open(host.folder + "/index.dt");
        }
        sqlite3_busy_timeout(host.db.handle(), 5000);
        host.db.execScript("DROP TRIGGER IF EXISTS refuse;");
        // The path may now be a folder, a FIFO, a file or nothing. rmdir handles the folder and
        // remove the rest; the call that does not fit simply fails.
        QDir().rmdir(log);
        QFile::remove(log);
    }
}

} // namespace
