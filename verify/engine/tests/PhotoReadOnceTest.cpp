// PHOTO.XML is read once. Whether it is well formed is known only at the end
// of that read, so a file that breaks late (cut, or padded with NULs after
// thousands of records) must still give the verdict of a broken file: the
// file's fault and nothing of the records read before the break.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CCheckXML.h"
#include "Cp932.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/OpenWatch.h"
#include "media/DiskChangeQuestion.h"
#include "photo/CPicInfo2s.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::verify;

namespace {

constexpr int kRecords = 3000;
constexpr int kBreakAfter = 2990; // records whole before the break

// The head, one line per record (each with an empty 写真タイトル, a finding
// of its own: 入力されていません) and the root's end; where the line after record kBreakAfter
// starts.
QByteArray photoFile(qsizetype* breakAt)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                       "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n"
                       "<photodata DTD_version=\"03\">\r\n";
    bytes += Cp932::encode(QStringLiteral(
        " <基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"
        "<適用要領基準>土木200406-01</適用要領基準></基礎情報>\r\n"));
    for (int i = 1; i <= kRecords; ++i) {
        if (i == kBreakAfter + 1)
            *breakAt = bytes.size();
        bytes += Cp932::encode(
            QStringLiteral(" <写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>P%2.JPG</写真ファイル名>"
                           "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                           "<写真区分>施工状況写真</写真区分><工種>舗装工</工種><写真タイトル></写真タイトル></撮影工種区分>"
                           "<撮影情報><撮影年月日>2004-07-01</撮影年月日></撮影情報></写真情報>\r\n")
                .arg(i)
                .arg(i, 7, 10, QLatin1Char('0')));
    }
    bytes += "</photodata>\r\n";
    return bytes;
}

struct Outcome {
    QStringList findings;
    int records = -1; // -1: no record list
    int opens = -1;
};

Outcome check(const QString& medium)
{
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    question->answers.push_back({media::DiskChangeAnswer::IgnoreAll, {}}); // the pictures are not written
    media::SetDiskChangeQuestion(question);
    Outcome run;
    CCheckXML driver;
    golden::ScriptedCheckOwner owner;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.SetIsCheck(MediaFile::Photo, true);
    ob::test::OpenWatch watch(medium + QStringLiteral("/PHOTO/PHOTO.XML"));
    EXPECT_TRUE(watch.watching());
    driver.CheckXML();
    run.opens = watch.opens();
    run.findings = golden::FindingLines(*driver.ErrorLogs());
    if (auto records = std::static_pointer_cast<CPicInfo2s>(driver.Records(MediaFile::Photo)))
        run.records = records->Count();
    media::SetDiskChangeQuestion(nullptr);
    return run;
}

} // namespace

TEST(VerifyPhotoReadOnce, AFileThatBreaksLateIsOnlyTheFilesFault)
{
    qsizetype breakAt = 0;
    const QByteArray whole = photoFile(&breakAt);
    const QString interrupted = QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList findings; // empty: the well-formed file, judged by its counts
    } cases[] = {
        {"well formed", whole, {}},
        {"cut inside a record", whole.left(breakAt + 40),
         {QStringLiteral("6\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。(2995 行目) "
                         "タグ <写真ファイル情報> が閉じられないまま、ファイルが終わっています。"),
          interrupted}},
        {"NULs after the records read", whole.left(breakAt) + QByteArray(whole.size() - breakAt, '\0'),
         {QStringLiteral("6\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。(2995 行目) "
                         "タグ <photodata> が閉じられないまま、ファイルが終わっています。"),
          interrupted}},
        {"a second root after the end", whole + "<photodata/>\r\n",
         {QStringLiteral("6\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。(3006 行目) ルート要素の後に余分な内容があります。"),
          interrupted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir medium;
        QDir().mkpath(medium.filePath(QStringLiteral("PHOTO")));
        QFile f(medium.filePath(QStringLiteral("PHOTO/PHOTO.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        const Outcome run = check(medium.path());
        if (c.findings.isEmpty()) {
            // Each record has its finding and stays listed for it.
            EXPECT_EQ(run.findings.filter(QStringLiteral("\t入力されていません。")).size(), kRecords);
            EXPECT_EQ(run.records, kRecords);
        } else {
            EXPECT_EQ(run.findings.join(u'\n').toStdString(), c.findings.join(u'\n').toStdString());
            EXPECT_EQ(run.records, -1);
        }
        // The head is peeked at for its document type; the whole is read once.
        EXPECT_EQ(run.opens, 2);
    }
}
