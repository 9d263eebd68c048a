// The photo check reports to its window a few times a second rather than for
// every record, and Cancel still stops it at once. A clock of the test paces
// the run, so nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

#include "CCheckXML.h"
#include "Cp932.h"
#include "IndexFixture.h"
#include "ProgressPace.h"
#include "PromptService.h"
#include "VerifyMain.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/TestClock.h"
#include "check/testing/TestImages.h"
#include "frmCheckXMLWis.h"
#include "media/DiskChangeQuestion.h"

using namespace ob;
using namespace ob::verify;

namespace {

constexpr int kPhotos = 100;

// A medium whose PHOTO.XML lists kPhotos clean photos, each with its picture.
void writeMedium(const QString& medium)
{
    fixture::write(medium + "/INDEX_C.XML", Cp932::encode(fixture::IndexXml(QStringLiteral("K-1"), QString())));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">\r\n"
                                 "<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><適用要領基準>土木200406-01</適用要領基準></基礎情報>\r\n");
    const QByteArray jpeg = testimages::Jpeg(1280, 960);
    for (int n = 1; n <= kPhotos; ++n) {
        const QString name = QStringLiteral("P%1.JPG").arg(n, 7, 10, QLatin1Char('0'));
        xml += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                              "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                              "<写真区分>施工状況写真</写真区分><写真タイトル>写真%1</写真タイトル></撮影工種区分></写真情報>\r\n")
                   .arg(n)
                   .arg(name);
        fixture::write(medium + "/PHOTO/PIC/" + name, jpeg);
    }
    fixture::write(medium + "/PHOTO/PHOTO.XML", Cp932::encode(xml + QStringLiteral("</photodata>\r\n")));
}

using golden::TestClock;

// An owner whose every cancel question is as long as a step of the run.
class TimedOwner : public golden::ScriptedCheckOwner {
public:
    explicit TimedOwner(TestClock& clock, qint64 stepMs) : clock_(clock), stepMs_(stepMs) {}

protected:
    bool askCancel() override
    {
        clock_.now += stepMs_;
        return ScriptedCheckOwner::askCancel();
    }

private:
    TestClock& clock_;
    qint64 stepMs_;
};

} // namespace

TEST(PhotoPaceTest, StatusLinesFollowTheClockNotTheRecords)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    QTemporaryDir dir;
    const QString medium = dir.filePath("medium");
    writeMedium(medium);
    struct Row {
        const char* what;
        qint64 stepMs;
        int statuses;
    };
    // The driver's four lines and the photo check's two headings are always
    // there; the status of a record or file only when its time has come. A
    // run that stood still shows the last file once; one where every record
    // takes a second shows every record and file (100 + 100).
    const Row rows[] = {{"a clock that stands still", 0, 7}, {"a second per record", 1000, 206}};
    for (const Row& row : rows) {
        TestClock clock;
        TimedOwner owner(clock, row.stepMs);
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(MediaFile::Photo, true);
        ASSERT_TRUE(driver.CheckXML()) << row.what;
        EXPECT_EQ(driver.ErrorLogs()->Count(), 0) << row.what;
        EXPECT_EQ(owner.statuses.size(), row.statuses) << row.what;
        // Wherever the pace left off, the last file is what the window shows.
        ASSERT_GE(owner.statuses.size(), 2);
        EXPECT_EQ(owner.statuses[owner.statuses.size() - 2],
                  (QStringList{QString(), QStringLiteral("P0000100.JPGをチェックしています...")}))
            << row.what;
        EXPECT_EQ(owner.progress.last(), 100.0f) << row.what;
    }
    media::SetDiskChangeQuestion(nullptr);
}

// The bar of a whole run only moves forward: the photo check's share begins
// where the facility file's ended (it fell from 70 % to 61 %), and each
// file's share ends where the next begins, up to 100 %.
TEST(PhotoPaceTest, TheBarNeverGoesBackAcrossTheFiles)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    QTemporaryDir dir;
    const QString medium = dir.filePath("medium");
    writeMedium(medium);
    TestClock clock;
    TimedOwner owner(clock, 1000);
    CCheckXML driver;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.IsELCxml = false;
    driver.SetIsCheck(MediaFile::IndexC, true);
    driver.SetIsCheck(MediaFile::Photo, true);
    ASSERT_TRUE(driver.CheckXML());
    ASSERT_GE(owner.progress.size(), 10);
    // The driver's marks, then the photo check's own steps between 70 and 100.
    EXPECT_EQ(owner.progress.mid(0, 8), (QList<float>{0, 5, 15, 30, 40, 50, 60, 70}));
    EXPECT_EQ(owner.progress.last(), 100.0f);
    const QList<float> photo = owner.progress.mid(8, owner.progress.size() - 9);
    ASSERT_FALSE(photo.isEmpty());
    for (float p : photo) {
        EXPECT_GE(p, 70.0f);
        EXPECT_LT(p, 100.0f);
    }
    QString fell;
    for (qsizetype i = 1; i < owner.progress.size(); ++i)
        if (owner.progress[i] < owner.progress[i - 1])
            fell += QStringLiteral(" %1->%2").arg(owner.progress[i - 1]).arg(owner.progress[i]);
    EXPECT_TRUE(fell.isEmpty()) << fell.toStdString();
    media::SetDiskChangeQuestion(nullptr);
}

// Cancel pressed in the wizard, in the middle of the records or of the
// picture pass, is asked within a tenth of a second of the test's clock, and
// Yes ends the run there; meanwhile the bar never stands still for a second.
TEST(PhotoPaceTest, CancelInTheWizardAnswersWithinATenthOfASecond)
{
    // The prompt of the cancel question notes the test clock's time.
    class TimedPrompts : public ScriptedPromptService {
    public:
        explicit TimedPrompts(TestClock& clock) : clock_(clock) {}
        int Show(const Prompt& prompt) override
        {
            shownAt.push_back(clock_.now);
            return ScriptedPromptService::Show(prompt);
        }
        std::vector<qint64> shownAt;

    private:
        TestClock& clock_;
    };
    QTemporaryDir dir;
    const QString medium = dir.filePath("medium");
    writeMedium(medium);
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(QLatin1String(vsw::kSection));
    }
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    // The records pass names each record's picture file "の情報を", the
    // picture pass the file itself.
    const QRegularExpression recordLine(QStringLiteral("^P\\d{7}\\.JPGの情報をチェックしています"));
    const QRegularExpression pictureLine(QStringLiteral("^P(\\d{7})\\.JPGをチェックしています"));
    struct Row {
        const char* where;
        bool inPictures;
    };
    for (const Row row : {Row{"in the records", false}, Row{"in the picture pass", true}}) {
        TestClock clock;
        auto prompts = std::make_shared<TimedPrompts>(clock);
        prompts->Answer(vbYes);
        SetPromptService(prompts);
        auto w = StartVerify({"obverify", medium + "/INDEX_C.XML"}, false);
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets) << row.where;
        for (int i = 0; i < 8; ++i)
            if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 5))
                w->chkXMLFile[i]->click();
        // Each look at the clock is 10 ms of work; once the status line names
        // a record (or a picture) of the pass, the user presses Cancel.
        qint64 pressedAt = -1;
        QString pressedOn;
        // Where the bar stood still longest before the press, on the clock.
        int barValue = -1;
        qint64 barMovedAt = 0, longestStill = 0;
        bool inPass = false;
        clock.onRead = [&](int) {
            clock.now += 10;
            if (pressedAt >= 0 || !w->pbrStatus || !w->lblStatus2)
                return;
            const QString line = w->lblStatus2->text();
            const QRegularExpressionMatch picture = pictureLine.match(line);
            if (picture.hasMatch() && !inPass) {
                inPass = true;
                barValue = w->pbrStatus->value();
                barMovedAt = clock.now;
            }
            if (inPass && w->pbrStatus->value() != barValue) {
                barValue = w->pbrStatus->value();
                barMovedAt = clock.now;
            }
            longestStill = std::max(longestStill, inPass ? clock.now - barMovedAt : 0);
            // Not at the last picture: the pass is to stop before its end.
            const bool there = row.inPictures ? picture.hasMatch() && picture.captured(1).toInt() >= 20
                                                    && picture.captured(1).toInt() < kPhotos / 2
                                              : recordLine.match(line).hasMatch();
            if (there) {
                pressedAt = clock.now;
                pressedOn = line;
                QMetaObject::invokeMethod(w->cmdCancel, &QPushButton::click, Qt::QueuedConnection);
            }
        };
        while (w->ActivePage() < frmCheckXMLWis::kFinish && w->cmdNext->isEnabled()) {
            const int before = w->ActivePage();
            w->cmdNext->click();
            if (w->ActivePage() == before)
                break;
        }
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish) << row.where;
        ASSERT_GE(pressedAt, 0) << row.where;
        // Yes there: the user's stop.
        EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。")) << row.where;
        ASSERT_EQ(prompts->shownAt.size(), 1u) << row.where;
        EXPECT_TRUE(prompts->shown[0].text.endsWith(QStringLiteral("提出データのチェックを中断しますか?")));
        EXPECT_LE(prompts->shownAt[0] - pressedAt, 100) << row.where << " " << pressedOn.toStdString();
        EXPECT_LE(longestStill, 1000) << row.where;
        // It stopped there: the pass never reached its last picture.
        EXPECT_NE(w->lblStatus2->text(), QStringLiteral("P0000100.JPGをチェックしています...")) << row.where;
        EXPECT_LT(w->pbrStatus->value(), 990) << row.where;
        w->hide();
        SetPromptService(nullptr);
    }
    media::SetDiskChangeQuestion(nullptr);
}
