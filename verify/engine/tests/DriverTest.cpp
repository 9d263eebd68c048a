#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "CCheckXML.h"
#include "checkers/CCheckXMLMEET_03.h"
#include "VerifyCheckers.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/StubChecker.h"
#include "media/DiskChangeQuestion.h"
#include "rules/CErrorLogs.h"

#include "MediumTestFiles.h"

using namespace ob;
using namespace ob::verify;
using media::DiskChangeAnswer;

namespace {

using mediumtest::write;

// Stands in for a checker this program does not have yet: records what the
// driver handed it.
struct Handed {
    QString file;
    int dateMin = 0, dateMax = 0;
    bool ownerSet = false;
};
std::vector<Handed>& handed()
{
    static std::vector<Handed> h;
    return h;
}

class ProbeChecker : public golden::StubChecker, public IStandaloneChecker {
public:
    bool Check() override
    {
        handed().push_back({FileName(), DateMin(), DateMax(), Owner() != nullptr});
        return true;
    }
    int CategoryCode() const override { return 3; }
};

class VerifyDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        media::SetDiskChangeQuestion(question);
        driver.SetOwner(&owner);
        driver.SetMediaDir(dir.path() + "/");
        handed().clear();
        RegisterVerifyChecker("CCheckXMLMEET_03", [] { return std::make_unique<ProbeChecker>(); });
    }
    void TearDown() override
    {
        // The program's own meeting checker again, for the tests that follow.
        RegisterVerifyChecker("CCheckXMLMEET_03", [] { return std::make_unique<verify::CCheckXMLMEET_03>(); });
        media::SetDiskChangeQuestion(nullptr);
    }
    QStringList findings() const { return golden::FindingLines(*driver.ErrorLogs()); }

    QTemporaryDir dir;
    CCheckXML driver;
    golden::ScriptedCheckOwner owner;
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
};

} // namespace

TEST_F(VerifyDriverTest, NothingChosenStillReportsEveryStep)
{
    EXPECT_EQ(driver.MediaDir(), dir.path());
    EXPECT_TRUE(driver.CheckXML());
    EXPECT_EQ(owner.progress, (QList<float>{0, 5, 15, 30, 40, 50, 60, 70, 100}));
    ASSERT_GE(owner.statuses.size(), 3);
    EXPECT_EQ(owner.statuses.first(), (QStringList{"提出データチェックの準備をしています...", " "}));
    EXPECT_EQ(owner.statuses.last(), (QStringList{"終了処理中です...", " "}));
    EXPECT_TRUE(findings().isEmpty());
    EXPECT_TRUE(question->asked.empty());
}

TEST_F(VerifyDriverTest, MissingFilesGiveTheirFindings)
{
    struct Row {
        const char* name;
        MediaFile file;
        bool elc;
        DiskChangeAnswer answer;
        bool result;
        QString finding;
    };
    const Row rows[] = {
        {"index ignored", MediaFile::IndexC, false, DiskChangeAnswer::Ignore, true,
         "1\t0\t0\t0\t99\t工事管理ファイル[INDEX_C.XML]は見つかりませんでした。"},
        {"telecom index ignored", MediaFile::IndexC, true, DiskChangeAnswer::Ignore, true,
         "1\t0\t0\t0\t99\t工事管理ファイル[INDEX_EC.XML]は見つかりませんでした。"},
        {"order drawings ignored", MediaFile::DrawingS, false, DiskChangeAnswer::Ignore, true,
         "2\t0\t0\t0\t99\t発注図面管理ファイル[DRAWINGS.XML]は見つかりませんでしたが、発注者から発注図が電子データとして"
         "提供されていない場合は必要ありません。電子データで提供されている場合は必ず作成が必要です。"},
        {"completion drawings ignored", MediaFile::DrawingF, false, DiskChangeAnswer::Ignore, true,
         "5\t0\t0\t0\t99\t完成図面管理ファイル[DRAWINGF.XML]は見つかりませんでした。"},
        {"facility cancelled", MediaFile::Facility, true, DiskChangeAnswer::Cancel, false,
         "35\t0\t0\t0\t99\t設備図書管理ファイル[FACILITY.XML]が見つかりません。チェックを中止しました。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCheckXML d;
        golden::ScriptedCheckOwner o;
        d.SetOwner(&o);
        d.SetMediaDir(dir.path());
        d.IsELCxml = row.elc;
        d.SetIsCheck(row.file, true);
        d.SetIsCheck(MediaFile::Photo, true);
        question->answers = {{row.answer, {}}, {DiskChangeAnswer::Ignore, {}}};
        question->asked.clear();
        EXPECT_EQ(d.CheckXML(), row.result);
        EXPECT_EQ(golden::FindingLines(*d.ErrorLogs()).value(0), row.finding);
        // After a cancel the photo file is not looked for; after an ignore it is.
        EXPECT_EQ(int(question->asked.size()), row.result ? 2 : 1);
        EXPECT_FALSE(question->asked[0].useIgnoreAll);
        EXPECT_EQ(o.cancelPresses, 0); // no owner for the search of these files
    }
}

TEST_F(VerifyDriverTest, CancelInTheIndexQuestionAsksTheOwner)
{
    driver.SetIsCheck(MediaFile::IndexC, true);
    question->answers = {{DiskChangeAnswer::Cancel, {}}, {DiskChangeAnswer::Cancel, {}}};
    owner.cancelAnswers = {false, true};
    EXPECT_FALSE(driver.CheckXML());
    EXPECT_EQ(owner.cancelPresses, 2);
    EXPECT_EQ(question->asked.size(), 2u);
    EXPECT_EQ(findings(), QStringList{"1\t0\t0\t0\t99\t工事管理ファイル[INDEX_C.XML]が見つかりません。チェックを中止しました。"});
}

TEST_F(VerifyDriverTest, AStopBetweenFilesEndsTheRun)
{
    write(dir.filePath("MEET/MEET.XML"), "<meetdata/>");
    driver.SetIsCheck(MediaFile::Meet, true);
    driver.SetIsCheck(MediaFile::Photo, true);
    owner.canceled = true; // Cancel pressed before the first check point
    owner.cancelAnswers = {true};
    EXPECT_FALSE(driver.CheckXML());
    EXPECT_EQ(owner.progress, (QList<float>{0, 5}));
    EXPECT_TRUE(handed().empty());
    EXPECT_TRUE(question->asked.empty()); // the photo file was never looked for
}

TEST_F(VerifyDriverTest, APeriodBoundNeverReadStaysOpen)
{
    write(dir.filePath("meet/meet.xml"), "<meetdata/>");
    struct Row {
        int begin, end;
        int dateMin, dateMax;
    };
    const Row rows[] = {
        {0, 0, -99999999, 99999999},
        {20040601, 0, 20040601, 99999999},
        {0, 20050331, -99999999, 20050331},
        {20040601, 20050331, 20040601, 20050331},
    };
    for (const Row& row : rows) {
        handed().clear();
        CCheckXML d;
        d.SetMediaDir(dir.path());
        d.SetOwner(&owner);
        d.KojiBeginDate = row.begin;
        d.KojiEndDate = row.end;
        d.SetIsCheck(MediaFile::Meet, true);
        EXPECT_TRUE(d.CheckXML());
        ASSERT_EQ(handed().size(), 1u);
        EXPECT_EQ(handed()[0].dateMin, row.dateMin);
        EXPECT_EQ(handed()[0].dateMax, row.dateMax);
        EXPECT_EQ(handed()[0].file, dir.filePath("meet/meet.xml")); // found ignoring case
        EXPECT_TRUE(handed()[0].ownerSet);
    }
}

TEST_F(VerifyDriverTest, TheEditionChoosesTheChecker)
{
    struct Row {
        QByteArray xml;
        QString version;
    };
    const Row rows[] = {
        {"<photodata DTD_version=\"02\"/>", "02"},
        {"<photodata dtd_VERSION=\"03\"/>", "03"},
        {"<photodata/>", ""},
        {"<photodata DTD_version=\"1.0\"", ""}, // cut inside the root's start tag
    };
    for (const Row& row : rows) {
        write(dir.filePath("PHOTO.XML"), row.xml);
        EXPECT_EQ(CCheckXML::GetDTDVersionString(dir.filePath("PHOTO.XML")), row.version) << row.xml.constData();
    }
    EXPECT_EQ(CCheckXML::GetDTDVersionString(dir.filePath("none.xml")), QString());
    // Only the root's start tag is read: a file cut far behind it still tells
    // its edition (the checker then reads it whole and says where it breaks).
    QByteArray cut = "<?xml version=\"1.0\"?>\r\n<photodata DTD_version=\"03\">\r\n";
    for (int i = 0; i < 5000; ++i)
        cut += "<photo><serial>" + QByteArray::number(i) + "</serial></photo>\r\n";
    write(dir.filePath("PHOTO.XML"), cut + "<photo><ser");
    EXPECT_EQ(CCheckXML::GetDTDVersionString(dir.filePath("PHOTO.XML")), "03");

    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::Photo, "03"), "CCheckXMLPhoto3");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::Photo, "02"), "CCheckXMLPhoto2");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::Photo, "1.0"), "CCheckXMLPhoto1");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::Photo, ""), "CCheckXMLPhoto1");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::DrawingS, "03"), "CCheckXMLDRAWING_03");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::DrawingF, "02"), "CCheckXMLDrawing");
    EXPECT_EQ(CCheckXML::CheckerClassFor(MediaFile::Facility, ""), "CCheckXMLFACILITY_03");
}

// A management file that is a FIFO or a folder on a damaged copy: the run is
// never held waiting for a writer, and each file's finding says what is
// wrong (with no line, where there is none), with the interruption that
// follows it. A folder is named in one sentence whichever file it stands for;
// the index file's ends the run there.
TEST_F(VerifyDriverTest, AManagementFileThatIsAFifoOrAFolderIsReportedNotWaitedOn)
{
    RegisterVerifyChecker("CCheckXMLMEET_03", [] { return std::make_unique<verify::CCheckXMLMEET_03>(); });
    struct Row {
        const char* what;
        MediaFile file;
        QString path;
        char kind; // 'p' a FIFO, 'd' a folder, 'l' a link to itself
        QStringList expected;
        bool finished = true;
    };
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const QString notRegular = QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。");
    const Row rows[] = {
        {"MEET.XML a FIFO", MediaFile::Meet, "MEET/MEET.XML", 'p',
         {"3\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。" + notRegular, "3\t0\t0\t0\t99\t" + interrupted}},
        {"MEET.XML a folder", MediaFile::Meet, "MEET/MEET.XML", 'd',
         {"3\t0\t0\t0\t99\t'MEET.XML' はファイルではなくフォルダです。", "3\t0\t0\t0\t99\t" + interrupted}},
        {"PLAN.XML a folder", MediaFile::Plan, "PLAN/PLAN.XML", 'd',
         {"4\t0\t0\t0\t99\t'PLAN.XML' はファイルではなくフォルダです。", "4\t0\t0\t0\t99\t" + interrupted}},
        {"OTHRS.XML a folder", MediaFile::Othrs, "OTHRS/OTHRS.XML", 'd',
         {"7\t0\t0\t0\t99\t'OTHRS.XML' はファイルではなくフォルダです。", "7\t0\t0\t0\t99\t" + interrupted}},
        {"DRAWINGS.XML a folder", MediaFile::DrawingS, "DRAWINGS/DRAWINGS.XML", 'd',
         {"2\t0\t0\t0\t99\t'DRAWINGS.XML' はファイルではなくフォルダです。", "2\t0\t0\t0\t99\t" + interrupted}},
        {"INDEX_C.XML a folder", MediaFile::IndexC, "INDEX_C.XML", 'd',
         {"1\t0\t0\t0\t99\t'INDEX_C.XML' はファイルではなくフォルダです。"}, false},
        {"PHOTO.XML a FIFO", MediaFile::Photo, "PHOTO/PHOTO.XML", 'p',
         {"6\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。" + notRegular, "6\t0\t0\t0\t99\t" + interrupted}},
        {"MEET.XML a link to itself", MediaFile::Meet, "MEET/MEET.XML", 'l',
         {"3\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。ファイルを開けません。"
          "フォルダやファイルがあるべき所にリンクがあります。",
          "3\t0\t0\t0\t99\t" + interrupted}},
        {"PHOTO.XML a folder", MediaFile::Photo, "PHOTO/PHOTO.XML", 'd',
         {"6\t0\t0\t0\t99\t'PHOTO.XML' はファイルではなくフォルダです。", "6\t0\t0\t0\t99\t" + interrupted}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir medium;
        const QString path = medium.filePath(row.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (row.kind == 'p')
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (row.kind == 'l')
            ASSERT_TRUE(QFile::link(path, path));
        else
            ASSERT_TRUE(QDir().mkpath(path));
        CCheckXML d;
        golden::ScriptedCheckOwner o;
        d.SetOwner(&o);
        d.SetMediaDir(medium.path());
        d.SetIsCheck(row.file, true);
        ::alarm(60); // a run that waits on the FIFO ends the test binary here
        EXPECT_EQ(d.CheckXML(), row.finished);
        ::alarm(0);
        EXPECT_EQ(golden::FindingLines(*d.ErrorLogs()), row.expected) << golden::FindingLines(*d.ErrorLogs()).join(u'|').toStdString();
        EXPECT_TRUE(question->asked.empty());
    }
}

// A management file that is not well formed, or that declares an entity, is
// worded by every checker of this program as the wizards and the imports word
// it: the reason in Japanese after its line, and the refusal of an entity in
// the system's own sentence.
TEST_F(VerifyDriverTest, AnUnreadableManagementFileIsWordedInJapaneseByEveryChecker)
{
    RegisterVerifyChecker("CCheckXMLMEET_03", [] { return std::make_unique<verify::CCheckXMLMEET_03>(); });
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const QString head = QStringLiteral("XML ファイルを読み込めませんでした。");
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray entity = "<!DOCTYPE x [\n<!ENTITY e \"e\">\n]>\n";
    const QString refusal = QStringLiteral("DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。");
    struct Row {
        const char* what;
        MediaFile file;
        const char* path;
        QByteArray xml;
        QStringList expected;
        bool finished = true;
    };
    const Row rows[] = {
        {"INDEX_C.XML with a second root", MediaFile::IndexC, "INDEX_C.XML", decl + "<constdata/>\n<constdata/>\n",
         {"1\t3\t0\t0\t99\t" + head + QStringLiteral("(3 行目) ルート要素の後に余分な内容があります。")}, false},
        {"INDEX_C.XML declaring an entity", MediaFile::IndexC, "INDEX_C.XML", decl + entity + "<constdata>&e;</constdata>\n",
         {"1\t3\t0\t0\t99\t" + head + "(3 行目) " + refusal}, false},
        {"MEET.XML cut", MediaFile::Meet, "MEET/MEET.XML", decl + "<meetdata DTD_version=\"03\">\n<打合せ簿情報>\n",
         {"3\t0\t0\t0\t99\t" + head + QStringLiteral("(4 行目) タグ <打合せ簿情報> が閉じられないまま、ファイルが終わっています。"),
          "3\t0\t0\t0\t99\t" + interrupted}},
        {"MEET.XML declaring an entity", MediaFile::Meet, "MEET/MEET.XML", decl + entity + "<meetdata>&e;</meetdata>\n",
         {"3\t0\t0\t0\t99\t" + head + "(3 行目) " + refusal, "3\t0\t0\t0\t99\t" + interrupted}},
        // No edition can be read of a broken drawing file: the older checker
        // takes it.
        {"DRAWINGS.XML with mismatched tags", MediaFile::DrawingS, "DRAWINGS/DRAWINGS.XML",
         decl + "<drawingdata>\n<a></b>\n</drawingdata>\n",
         {"2\t0\t0\t0\t99\t" + head + QStringLiteral("(3 行目) 開始タグ <a> と終了タグ </b> が対応していません。"),
          "2\t0\t0\t0\t99\t" + interrupted}},
        {"DRAWINGS.XML declaring an entity", MediaFile::DrawingS, "DRAWINGS/DRAWINGS.XML",
         decl + entity + "<drawingdata>&e;</drawingdata>\n",
         {"2\t0\t0\t0\t99\t" + head + "(3 行目) " + refusal, "2\t0\t0\t0\t99\t" + interrupted}},
        {"PHOTO.XML cut", MediaFile::Photo, "PHOTO/PHOTO.XML", decl + "<photodata DTD_version=\"03\">\n<写真情報>\n",
         {"6\t0\t0\t0\t99\t" + head + QStringLiteral("(4 行目) タグ <写真情報> が閉じられないまま、ファイルが終わっています。"),
          "6\t0\t0\t0\t99\t" + interrupted}},
        {"PHOTO.XML declaring an entity", MediaFile::Photo, "PHOTO/PHOTO.XML", decl + entity + "<photodata>&e;</photodata>\n",
         {"6\t0\t0\t0\t99\t" + head + "(3 行目) " + refusal, "6\t0\t0\t0\t99\t" + interrupted}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir medium;
        write(medium.filePath(row.path), row.xml);
        CCheckXML d;
        golden::ScriptedCheckOwner o;
        d.SetOwner(&o);
        d.SetMediaDir(medium.path());
        d.SetIsCheck(row.file, true);
        EXPECT_EQ(d.CheckXML(), row.finished);
        EXPECT_EQ(golden::FindingLines(*d.ErrorLogs()), row.expected) << golden::FindingLines(*d.ErrorLogs()).join(u'\n').toStdString();
    }
}

namespace {

// Presses Cancel as the driver starts one management file, so that the first
// cancel question is the one its checker asks inside its own loop.
class CancelInFile : public golden::ScriptedCheckOwner {
public:
    explicit CancelInFile(QString status) : status_(std::move(status)) {}
    void UpdateStatus(const QString& status1, const QString& status2) override
    {
        ScriptedCheckOwner::UpdateStatus(status1, status2);
        if (status2 == status_) {
            SetCanceled(true);
            cancelAnswers = {true};
        }
    }

private:
    QString status_;
};

} // namespace

// Yes at the cancel question a drawing or photo checker asks itself ends the
// whole run as the user's stop: the files after it are not checked, and what
// was found so far stays.
TEST_F(VerifyDriverTest, YesAtTheCancelQuestionInsideACheckerEndsTheRun)
{
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const QString othrsCut =
        QStringLiteral("7\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。(2 行目) タグ <a> が閉じられないまま、ファイルが終わっています。");
    struct Row {
        const char* what;
        MediaFile file;
        const char* path;
        QByteArray xml;
        QString status;
        QStringList expected;
    };
    const Row rows[] = {
        {"completion drawings, before OTHRS.XML", MediaFile::DrawingF, "DRAWINGF/DRAWINGF.XML",
         "<drawingdata DTD_version=\"02\"><a/><b/></drawingdata>",
         QStringLiteral("完成図面管理ファイルの内容をチェックしています..."),
         {"5\t0\t0\t0\t99\tDRAWINGF.XML に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。",
          "5\t0\t0\t0\t99\t" + interrupted}},
        {"photos, the last file", MediaFile::Photo, "PHOTO/PHOTO.XML",
         "<photodata DTD_version=\"03\"><a/><b/></photodata>",
         QStringLiteral("写真属性情報ファイルの内容をチェックしています..."),
         {othrsCut, "7\t0\t0\t0\t99\t" + interrupted, "6\t0\t0\t0\t99\tPHOTO.XML に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。",
          "6\t0\t0\t0\t99\t" + interrupted}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir medium;
        write(medium.filePath(row.path), row.xml);
        write(medium.filePath("OTHRS/OTHRS.XML"), "<otherdata>\n<a>");
        CCheckXML d;
        CancelInFile o(row.status);
        d.SetOwner(&o);
        d.SetMediaDir(medium.path());
        d.SetIsCheck(row.file, true);
        d.SetIsCheck(MediaFile::Othrs, true);
        EXPECT_FALSE(d.CheckXML());
        EXPECT_EQ(o.questions, 1);
        EXPECT_EQ(d.StopReason(), QString()); // the user's stop: nothing more to say
        EXPECT_EQ(golden::FindingLines(*d.ErrorLogs()), row.expected);
    }
}
