/*
 * Writes small index files into temporary folders, reads each with ReadIndexSummary and compares
 * the summary it returns. The first test checks the values taken from two good files read one
 * after the other, the second the status and message of each way a read can fail, the third how
 * far into a long file the reading goes. The tests share no state: each makes its own folder, and
 * a file has to be written and closed before it is read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Cp932.h"
#include "ReadIndexFile.h"

using namespace ob::verify;

namespace {

// The body goes inside a constdata root and is encoded as CP932 to agree with the Shift_JIS
// declaration. The bytes are complete for the reader because f closes when the function returns.
QString writeIndex(const QTemporaryDir& dir, const QString& name, const QString& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ob::Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<constdata DTD_version=\"03\">")
                              + body + QStringLiteral("</constdata>\r\n")));
    return path;
}

} // namespace

TEST(ReadIndexFileTest, EachReadStandsOnItsOwn)
{
    QTemporaryDir dir;
    // The end date has a one-digit month on purpose: 2005-3-31 must still give 20050331. The
    // client has no middle level here, so orderName joins just the two parts given, 国 and 事務所.
    const QString full = writeIndex(
        dir, "INDEX_C.XML",
        QStringLiteral("<工事件名等><工事番号>123</工事番号><工事名称>河川改修</工事名称><工期開始日>2004-06-01</工期開始日>"
                       "<工期終了日>2005-3-31</工期終了日></工事件名等><発注者情報><発注者-大分類>国</発注者-大分類>"
                       "<発注者-小分類>事務所</発注者-小分類></発注者情報><請負者情報><請負者名>建設</請負者名></請負者情報>"));
    IndexFileSummary s = ReadIndexSummary(full);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.kojiNumber, "123");
    EXPECT_EQ(s.kojiName, QStringLiteral("河川改修"));
    EXPECT_EQ(s.reportKojiName, QStringLiteral("河川改修"));
    EXPECT_EQ(s.orderName, QStringLiteral("国事務所"));
    EXPECT_EQ(s.compName, QStringLiteral("建設"));
    EXPECT_EQ(s.kojiBeginDate, 20040601);
    EXPECT_EQ(s.kojiEndDate, 20050331);

    // A second file without period or name keeps nothing of the first.
    QTemporaryDir other;
    // Two ways to have no date: the begin date is text that is no date (未定), the end date has no
    // element at all. Both must give 0.
    const QString bare = writeIndex(other, "index_ec.xml", QStringLiteral("<工事件名等><工事名称></工事名称><工期開始日>未定</工期開始日></工事件名等>"));
    s = ReadIndexSummary(bare);
    ASSERT_TRUE(s.ok()); // the name test ignores case
    EXPECT_EQ(s.kojiBeginDate, 0);
    EXPECT_EQ(s.kojiEndDate, 0);
    EXPECT_EQ(s.reportKojiName, QStringLiteral("(工事名称未記入)"));
    EXPECT_TRUE(s.kojiNumber.isEmpty());
    // The edition follows the name in any letter case, as a medium shows it.
    EXPECT_TRUE(IsELCIndexName(bare));
    // No file of this name was written to dir, so the edition is told from the path alone.
    EXPECT_TRUE(IsELCIndexName(dir.filePath("INDEX_EC.XML")));
    EXPECT_FALSE(IsELCIndexName(dir.filePath("index_c.xml")));
}

TEST(ReadIndexFileTest, FailuresSayWhy)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("INDEX_C.XML");
    QFile f(broken);
    f.open(QIODevice::WriteOnly);
    f.write("<constdata>\r\n<a>\r\n");
    f.close();
    // Well formed, so that its name is what gets it refused.
    const QString other = writeIndex(dir, "MEET.XML", {});
    const QString folder = dir.filePath("folder/INDEX_C.XML");
    // Makes a folder that bears the index file's own name.
    QDir().mkpath(folder);
    const QString entity = dir.filePath("entity/INDEX_C.XML");
    QDir().mkpath(dir.filePath("entity"));
    QFile e(entity);
    e.open(QIODevice::WriteOnly);
    e.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE constdata [\r\n<!ENTITY x \"x\">\r\n]>\r\n<constdata>&x;</constdata>\r\n");
    e.close();
    const QString self = dir.filePath("self/INDEX_C.XML");
    QDir().mkpath(dir.filePath("self"));
    // A link that points to itself: something is there, yet it leads to no file, so the result
    // must be Unreadable and not Missing.
    QFile::link(self, self);
    struct Row {
        QString path;
        IndexFileSummary::Status status;
        QString message;
    };
    // The wizard's box names the file it looked for, as the imports' wizard
    // names it, and gives the reason in the words every program uses.
    const Row rows[] = {
        {dir.filePath("none/INDEX_C.XML"), IndexFileSummary::Status::Missing,
         QStringLiteral("ファイル '%1' が見つかりません。").arg(dir.filePath("none/INDEX_C.XML"))},
        {"\"" + broken + "\"", IndexFileSummary::Status::Missing, QStringLiteral("ファイル '\"%1\"' が見つかりません。").arg(broken)},
        {self, IndexFileSummary::Status::Unreadable,
         QStringLiteral("ファイル '%1' を調べられませんでした。フォルダやファイルがあるべき所にリンクがあります。").arg(self)},
        {other, IndexFileSummary::Status::NotAnIndexFile,
         QStringLiteral("ファイルは工事完成図書の工事管理ファイルではありません。\r\nINDEX_C.XML 又は INDEX_EC.XML を選択してください。")},
        {folder, IndexFileSummary::Status::Unreadable,
         QStringLiteral("ファイル '%1' を読み込めませんでした。\r\nフォルダです。ファイルではありません。").arg(folder)},
        {broken, IndexFileSummary::Status::Unreadable,
         QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n(3 行目) タグ <a> が閉じられないまま、ファイルが終わっています。").arg(broken)},
        {entity, IndexFileSummary::Status::Unreadable,
         QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n(3 行目) DOCTYPE に実体の宣言（<!ENTITY>）があります。"
                        "実体を宣言したファイルは読み込みません。")
             .arg(entity)},
    };
    // The row with quotation marks around an existing path expects Missing: the quotes count as
    // part of the name and are not stripped.
    for (const Row& row : rows) {
        const IndexFileSummary s = ReadIndexSummary(row.path);
        EXPECT_EQ(s.status, row.status) << row.path.toStdString();
        EXPECT_EQ(s.message, row.message);
    }
}

// The summary reads only what the page shows: a file cut far behind it still
// gives it, where a file cut before it does not.
TEST(ReadIndexFileTest, TheSummaryStopsWhereItsValuesAre)
{
    QTemporaryDir dir;
    QString reserves;
    for (int i = 0; i < 5000; ++i)
        reserves += QStringLiteral("<予備>行%1</予備>\r\n").arg(i);
    const QString head = QStringLiteral("<基礎情報/><工事件名等><工事番号>77</工事番号><工事名称>北工区</工事名称>"
                                        "<工期開始日>2004-06-01</工期開始日><工期終了日>2005-03-31</工期終了日></工事件名等>"
                                        "<場所情報/><発注者情報><発注者-大分類>国</発注者-大分類><発注者-中分類>局</発注者-中分類>"
                                        "<発注者-小分類>事務所</発注者-小分類></発注者情報><請負者情報><請負者名>建設</請負者名></請負者情報>\r\n");
    // Unlike writeIndex, this leaves the last element and the root open, so each file it writes is
    // broken at its very end.
    const auto cut = [&](const QString& name, const QString& body) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ob::Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<constdata DTD_version=\"03\">")
                                  + body + QStringLiteral("<予備>行")));
        return path;
    };
    const IndexFileSummary s = ReadIndexSummary(cut(QStringLiteral("INDEX_C.XML"), head + reserves));
    ASSERT_TRUE(s.ok()) << s.message.toStdString();
    EXPECT_EQ(s.kojiNumber, "77");
    EXPECT_EQ(s.kojiName, QStringLiteral("北工区"));
    EXPECT_EQ(s.orderName, QStringLiteral("国局事務所"));
    EXPECT_EQ(s.compName, QStringLiteral("建設"));
    EXPECT_EQ(s.kojiBeginDate, 20040601);
    EXPECT_EQ(s.kojiEndDate, 20050331);

    QDir().mkpath(dir.filePath(QStringLiteral("late")));
    const IndexFileSummary late = ReadIndexSummary(cut(QStringLiteral("late/INDEX_C.XML"), reserves + head));
    EXPECT_EQ(late.status, IndexFileSummary::Status::Unreadable);
    EXPECT_EQ(late.message, QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n(5003 行目) タグ <予備> が閉じられないまま、ファイルが終わっています。")
                                .arg(dir.filePath(QStringLiteral("late/INDEX_C.XML"))));
}
