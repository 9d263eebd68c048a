// The check of a chosen data file: what is accepted, what is refused with a
// box saying why, and what is refused silently.
#include "PhotoDataFile.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace ob::test {
namespace {

using photo::CheckPhotoProgramFile;
using photo::PhotoProgramInfo;

class CheckPhotoProgramFileTest : public PhotoProgramTest {};

TEST_F(CheckPhotoProgramFileTest, VersionRecordAndFileNameDecide)
{
    struct Case {
        const char* name;
        const char* fileName;
        const char* sql;
        bool accepted;
        const char* box; // the start of the box text, "" for none
    };
    const Case cases[] = {
        {"plain", "Photo.gxd", "", true, ""},
        {"name in other case", "PHOTO.GXD", "", true, ""},
        {"minor 1", "Photo.gxd", "UPDATE tSYSINFO SET Minor = 1", false, ""},
        {"major 3", "Photo.gxd", "UPDATE tSYSINFO SET Major = 3", false, ""},
        {"name in lower case", "Photo.gxd", "UPDATE tSYSINFO SET UseAppName = 'lumetra'", false, ""},
        {"empty version table", "Photo.gxd", "DELETE FROM tSYSINFO", false, ""},
        {"no version table", "Photo.gxd", "DROP TABLE tSYSINFO", false, ""},
        {"another file name", "Photo.mdb", "", false, "ファイルは Photo.gxd ではありません。\r\nPhoto.gxdを選択してください。"},
        {"trigger", "Photo.gxd",
         "CREATE TRIGGER t AFTER INSERT ON tPicInfo BEGIN DELETE FROM tPicInfo; END", false, "ファイルに トリガー 't'"},
        {"view", "Photo.gxd", "CREATE VIEW v AS SELECT * FROM tPicInfo", false, "ファイルに ビュー 'v'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->shown.clear();
        const QString folder = Path(QString::fromUtf8(c.name));
        const QString made = MakeDataFile(folder, QString::fromUtf8(c.sql));
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(c.fileName);
        if (made != path) {
            ASSERT_TRUE(QFile::rename(made, path));
        }
        EXPECT_EQ(CheckPhotoProgramFile(path, QStringLiteral("写真の読み込み")), c.accepted);
        if (*c.box) {
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_TRUE(prompts->shown[0].text.startsWith(QString::fromUtf8(c.box))) << prompts->shown[0].text.toStdString();
            EXPECT_EQ(prompts->shown[0].title, QStringLiteral("写真の読み込み"));
        } else {
            EXPECT_TRUE(prompts->shown.empty());
        }
    }
}

// A FIFO, or a folder, under the data file's name or its -wal's is named in
// the box at once: nothing waits on it. A name that cannot be looked at (a
// link to itself) is told with why, never as missing.
TEST_F(CheckPhotoProgramFileTest, AFifoOrFolderAmongTheDataFilesIsNamed)
{
    enum Kind { Fifo, Folder, Loop };
    const struct {
        const char* name;
        const char* suffix;  // which name is not a file: "", "-wal" or "-journal"
        Kind kind;
        const char* reason;
    } cases[] = {
        {"data file a fifo", "", Fifo, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {"wal a fifo", "-wal", Fifo, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {"journal a fifo", "-journal", Fifo, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {"wal a folder", "-wal", Folder, "フォルダです。ファイルではありません。"},
        {"data file a folder", "", Folder, "フォルダです。ファイルではありません。"},
        {"data file a loop", "", Loop, "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。"},
        {"wal a loop", "-wal", Loop, "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->shown.clear();
        const QString folder = Path(QString::fromUtf8(c.name));
        QString path = MakeDataFile(folder);
        if (!*c.suffix) {
            ASSERT_TRUE(QFile::remove(path));
        }
        const QString odd = path + QLatin1String(c.suffix);
        if (c.kind == Fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(odd).constData(), 0644), 0);
        } else if (c.kind == Folder) {
            ASSERT_TRUE(QDir().mkpath(odd));
        } else {
            ASSERT_TRUE(QFile::link(odd, odd));
        }
        EXPECT_FALSE(CheckPhotoProgramFile(path, QStringLiteral("写真の読み込み")));
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ファイル '%1' を読み込めません。").arg(odd) + QString::fromUtf8(c.reason));
    }
}

// A data file in WAL mode is checked without anything appearing beside it,
// and the rows a -wal beside it holds are read.
TEST_F(CheckPhotoProgramFileTest, WalModeFileLeavesItsFolderAsItWasAndItsWalIsRead)
{
    for (const bool withWal : {false, true}) {
        SCOPED_TRACE(withWal ? "with -wal" : "without -wal");
        const QString folder = Path(withWal ? QStringLiteral("wal") : QStringLiteral("plain"));
        const QString path = MakeDataFile(folder);
        {
            sql::Database writer;
            writer.open(path);
            writer.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
            writer.exec(QStringLiteral("INSERT INTO tManageInfo (ID, KojiName) VALUES (1, '橋梁工事')"));
            // The rows stay in the -wal: the last connection does not fold it in.
            if (withWal)
                sqlite3_db_config(writer.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (withWal)
            ASSERT_TRUE(before.contains(QStringLiteral("Photo.gxd-wal")));
        else
            ASSERT_EQ(before, QStringList{QStringLiteral("Photo.gxd")});
        PhotoProgramInfo info;
        EXPECT_TRUE(CheckPhotoProgramFile(path, QStringLiteral("t"), &info));
        EXPECT_EQ(info.kojiName, QStringLiteral("橋梁工事"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before);
    }
}

TEST_F(CheckPhotoProgramFileTest, MissingFileIsToldAndNothingIsMade)
{
    EXPECT_FALSE(CheckPhotoProgramFile(Path("Photo.gxd"), QStringLiteral("t")));
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("ファイルが見つかりません。")});
    EXPECT_FALSE(QFileInfo::exists(Path("Photo.gxd")));
}

TEST_F(CheckPhotoProgramFileTest, ConstructionValuesWithDatesAsShown)
{
    const QString path = MakeDataFile(Path("a"), QStringLiteral(
        "INSERT INTO tManageInfo (ID, KojiNo, KojiName, KojiBegin, KojiEnd) VALUES (1, '0042', '橋梁工事', '20040315', '')"));
    PhotoProgramInfo info;
    info.kojiEnd = QStringLiteral("stale");
    ASSERT_TRUE(CheckPhotoProgramFile(path, QStringLiteral("t"), &info));
    EXPECT_EQ(info.kojiNo, QStringLiteral("0042"));
    EXPECT_EQ(info.kojiName, QStringLiteral("橋梁工事"));
    EXPECT_EQ(info.kojiBegin, QStringLiteral("2004年03月15日"));
    EXPECT_EQ(info.kojiEnd, QStringLiteral("年月日")); // an empty date keeps its three marks

    // The photo program shows an empty start date as its three marks alone.
    const QString noBegin = MakeDataFile(Path("c"), QStringLiteral(
        "INSERT INTO tManageInfo (ID, KojiNo, KojiName, KojiBegin, KojiEnd) VALUES (1, '7', 'x', '', '20050331')"));
    PhotoProgramInfo shown;
    ASSERT_TRUE(CheckPhotoProgramFile(noBegin, QStringLiteral("t"), &shown));
    EXPECT_EQ(shown.kojiBegin, QStringLiteral("年月日"));
    EXPECT_EQ(shown.kojiEnd, QStringLiteral("2005年03月31日"));

    PhotoProgramInfo empty;
    empty.kojiName = QStringLiteral("stale");
    ASSERT_TRUE(CheckPhotoProgramFile(MakeDataFile(Path("b")), QStringLiteral("t"), &empty));
    EXPECT_EQ(empty.kojiName, QString());
}

TEST_F(CheckPhotoProgramFileTest, DamagedOrForeignFilesAreRefusedSaying)
{
    // A page of the tables overwritten: the quick check fails.
    const QString path = MakeDataFile(Path("broken"));
    {
        sql::Database db;
        db.open(path);
        db.execScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                     "INSERT INTO tPicInfo (PicInfoID, PicFileName) SELECT i, printf('P%07d.JPG', i) FROM n"));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    f.seek(size - 3 * 4096 + 100);
    f.write(QByteArray(2000, '\x5a'));
    f.close();
    EXPECT_FALSE(CheckPhotoProgramFile(path, QStringLiteral("t")));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(QStringLiteral("ファイルが壊れています"))) << prompts->shown[0].text.toStdString();

    // A file that is no SQLite database at all (a Jet file) gets the database
    // layer's own box.
    prompts->shown.clear();
    WriteFile(Path("jet/Photo.gxd"), QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, '\0'));
    EXPECT_FALSE(CheckPhotoProgramFile(Path("jet/Photo.gxd"), QStringLiteral("t")));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_NE(prompts->shown[0].title, QStringLiteral("t"));
}

} // namespace
} // namespace ob::test
