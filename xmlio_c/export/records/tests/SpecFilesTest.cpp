/*
 * Tests the builder that gives specification files their output names, stores the names in the
 * database and collects the files to deliver. The cases cover numbering by id, a file name that
 * cannot be used, the end of the available numbers, the list written for a data check, and empty
 * or absent input. A builder is configured with its mode, save folder and database path before it
 * is started.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CExportSPECFiles.h"
#include "Cp932.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SpecFiles, NamesFollowTheIdOrderAndAreStoredBack)
{
    Project p;
    // Ids and vno disagree: the numbering follows the ids.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, OutputFileName, vno) VALUES"
                          " (3, 'c', '', 1), (1, 'a.pdf', '', 3), (2, 'b.Doc', '', 2), (4, 'x/y.pdf', 'OLD', 4)"));
    // These four bytes are the whole of the expected NeedSpace, since the other two files are
    // empty.
    p.touch(QStringLiteral("DRAWINGS/SPEC/a.pdf"), "1234");
    p.touch(QStringLiteral("DRAWINGS/SPEC/b.Doc"), QByteArray());
    p.touch(QStringLiteral("DRAWINGS/SPEC/c"), QByteArray());
    const QString save = p.folder() + QStringLiteral("/deliver");
    CExportSPECFiles builder;
    builder.SetDataCheck(false);
    builder.SetSaveFolder(save);
    builder.SetDatabaseFile(p.database());
    ASSERT_TRUE(builder.CreateSPECFiles());
    // Extensions are upper-cased, and a name without one gets no dot. The trailing comma is row 4:
    // its unusable name takes no number and its old output name is cleared.
    EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(OutputFileName, ',') FROM (SELECT OutputFileName FROM tDRAWING_S_SPECFILES ORDER BY id)")),
              QStringLiteral("SPEC01.PDF,SPEC02.DOC,SPEC03,"));
    EXPECT_EQ(Entries(builder.Files(), p.folder()),
              (QStringList{QStringLiteral("/DRAWINGS/SPEC/SPEC01.PDF|<P>/DRAWINGS/SPEC/a.pdf|4|0|1|1"),
                           QStringLiteral("/DRAWINGS/SPEC/SPEC02.DOC|<P>/DRAWINGS/SPEC/b.Doc|0|0|1|1"),
                           QStringLiteral("/DRAWINGS/SPEC/SPEC03|<P>/DRAWINGS/SPEC/c|0|0|1|1")}));
    EXPECT_EQ(builder.NeedSpace(), 4);
    EXPECT_EQ(Messages(builder.ErrorLogs()),
              QStringList{QStringLiteral("発注図面の特記仕様書ファイル 'x/y.pdf' はファイル名として使えないため、提出データに含まれませんでした。")});
    // An ordinary export writes no list.
    EXPECT_FALSE(QFile::exists(save + QStringLiteral("/DRAWINGS/SPEC/xmlSpecFileList.log")));
}

TEST(SpecFiles, DataCheckListAndTheEndOfTheLetters)
{
    Project p;
    // Groups the 361 inserts into one unit. It is released before the builder gets the database by
    // path, because another connection would not see uncommitted rows.
    sql::Savepoint fill(p.db(), "fill");
    // Goes two past 359, the last number with a name, so that more than one failure is reported.
    for (int id = 1; id <= 361; ++id)
        p.exec(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (?, ?, ?)"),
               {id, id == 1 ? QStringLiteral("仕様書.pdf") : QStringLiteral("s%1.pdf").arg(id), id});
    fill.release();
    const QString save = p.folder() + QStringLiteral("/deliver");
    CExportSPECFiles builder;
    builder.SetDataCheck(true);
    builder.SetSaveFolder(save);
    builder.SetDatabaseFile(p.database());
    ASSERT_TRUE(builder.CreateSPECFiles());
    // From 100 on, the tens above 100 choose the letter and the last digit stays: 100 is A0, 110
    // is B0, and 359 is 25 tens further, Z9.
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tDRAWING_S_SPECFILES WHERE id = 100")), QStringLiteral("SPECA0.PDF"));
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tDRAWING_S_SPECFILES WHERE id = 110")), QStringLiteral("SPECB0.PDF"));
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tDRAWING_S_SPECFILES WHERE id = 359")), QStringLiteral("SPECZ9.PDF"));
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tDRAWING_S_SPECFILES WHERE id = 360")), QString());
    EXPECT_EQ(Messages(builder.ErrorLogs()),
              (QStringList{QStringLiteral("発注図面の特記仕様書ファイル 's360.pdf' の提出データ用ファイル名を作成できませんでした。"),
                           QStringLiteral("発注図面の特記仕様書ファイル 's361.pdf' の提出データ用ファイル名を作成できませんでした。")}));

    // The list is compared as raw bytes, which also fixes its encoding, the tab between source
    // path and new name, and the CR LF endings.
    const QByteArray list = ReadBytes(save + QStringLiteral("/DRAWINGS/SPEC/xmlSpecFileList.log"));
    const QString spec = p.folder() + QStringLiteral("/DRAWINGS/SPEC/");
    EXPECT_TRUE(list.startsWith(Cp932::encode(spec + QStringLiteral("仕様書.pdf\tSPEC01.PDF\r\n") + spec
                                              + QStringLiteral("s2.pdf\tSPEC02.PDF\r\n"))));
    // 361 rows less the two without a name leave 359 lines.
    EXPECT_EQ(list.count("\r\n"), 359);
    EXPECT_TRUE(list.endsWith(Cp932::encode(spec + QStringLiteral("s359.pdf\tSPECZ9.PDF\r\n"))));
}

TEST(SpecFiles, EmptyTableWritesNoListAndNoFolder)
{
    Project p;
    const QString save = p.folder() + QStringLiteral("/deliver");
    CExportSPECFiles builder;
    builder.SetDataCheck(true);
    builder.SetSaveFolder(save);
    builder.SetDatabaseFile(p.database());
    // An empty table counts as success, with no folder made even though the data check is on.
    ASSERT_TRUE(builder.CreateSPECFiles());
    EXPECT_FALSE(QDir(save + QStringLiteral("/DRAWINGS/SPEC")).exists());
    EXPECT_EQ(builder.Files().Count(), 0);

    // A database file that does not exist makes the call return false, unlike the empty table
    // above.
    CExportSPECFiles missing;
    missing.SetDatabaseFile(p.folder() + QStringLiteral("/none.dt"));
    EXPECT_FALSE(missing.CreateSPECFiles());
}
