// The checking program through its start, along the user's path: real widgets,
// scripted message boxes, chooser and disk-change answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QAction>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "ChooserService.h"
#include "IndexFixture.h"
#include "Cp932.h"
#include "EvenLines.h"
#include "PromptService.h"
#include "QtDiskChangeQuestion.h"
#include "TextCuts.h"
#include "VerifyMain.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "checkers/MediaOriginalPass.h"
#include "checkers/PhotoPictureRead.h"
#include "check/testing/TestClock.h"
#include "check/testing/TestImages.h"
#include "frmCheckXMLWis.h"
#include "frmReplaceDiskEx.h"
#include "media/DiskChangeQuestion.h"
#include "report/ui/frmDataCheckReportTree.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;

namespace {

const QString kIndex = fixture::IndexXml(QStringLiteral("K-1"), QStringLiteral("改良"));
using fixture::write;

QByteArray settingsBytes()
{
    QFile f(SettingsFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the disk-change question with a procedure of the test.
class CallbackQuestion : public media::IDiskChangeQuestion {
public:
    std::function<media::DiskChangeReply(const QString& path)> answer;
    int asked = 0;
    media::DiskChangeReply Ask(const QString&, const QString& path, bool) override
    {
        ++asked;
        return answer(path);
    }
};

class CheckWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ScriptedPromptService>();
        chooser = std::make_shared<ScriptedChooserService>();
        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        SetPromptService(prompts);
        SetChooserService(chooser);
        media::SetDiskChangeQuestion(question);
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(QLatin1String(vsw::kSection));
        s.sync();
        medium = dir.filePath("medium");
        write(medium + "/INDEX_C.XML", Cp932::encode(kIndex));
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetChooserService(nullptr);
        media::SetDiskChangeQuestion(nullptr);
    }

    std::unique_ptr<frmCheckXMLWis> start(const QStringList& args)
    {
        QStringList all{"obverify"};
        all << args;
        return StartVerify(all, false);
    }
    // Only the boxes named stay checked on the targets page.
    static void keepTargets(frmCheckXMLWis& w, std::initializer_list<int> keep)
    {
        for (int i = 0; i < 8; ++i) {
            const bool wanted = std::find(keep.begin(), keep.end(), i) != keep.end();
            if (w.chkXMLFile[i]->isVisible() && w.chkXMLFile[i]->isChecked() != wanted)
                w.chkXMLFile[i]->click();
        }
    }
    static void toTheEnd(frmCheckXMLWis& w)
    {
        while (w.ActivePage() < frmCheckXMLWis::kFinish && w.cmdNext->isVisible() && w.cmdNext->isEnabled()) {
            const int before = w.ActivePage();
            w.cmdNext->click();
            if (w.ActivePage() == before)
                break;
        }
    }

    QTemporaryDir dir;
    QString medium;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedChooserService> chooser;
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
};

} // namespace

TEST_F(CheckWizardTest, TheCommandLineOpensTheTargetsAndTheRunFindsErrors)
{
    auto w = start({medium + "/INDEX_C.XML"});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("提出データ チェック ウィザード"));
    EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
    EXPECT_FALSE(w->cmdBack->isVisible());
    EXPECT_EQ(w->lblKojiNameValue->text(), QStringLiteral("国道改良工事"));
    EXPECT_EQ(w->lblOrderNameValue->text(), QStringLiteral("国土交通省関東事務所"));
    EXPECT_EQ(gstrKojiName(), QStringLiteral("国道改良工事"));
    EXPECT_EQ(w->MediaDir(), medium);
    EXPECT_FALSE(w->chkXMLFile[7]->isVisible()); // INDEX_C.XML: no facility row
    EXPECT_FALSE(w->chkXMLFile[7]->isChecked());
    keepTargets(*w, {0});
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kMethod);
    EXPECT_TRUE(w->chkFileSetting[0]->isEnabled());
    EXPECT_FALSE(w->chkFileSetting[1]->isEnabled());
    EXPECT_FALSE(w->cmdSetting[1]->isEnabled());
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kConfirm);
    EXPECT_EQ(w->txtConfirm->toPlainText(),
              QStringLiteral("工事番号: K-1\n工事名称: 国道改良工事\n発注者: 国土交通省関東事務所\n請負者: タルヴァーン建設\n\n読込元 : ")
                  + medium + "/INDEX_C.XML\n");
    // The box's own pop-up offers nothing to do, and the box is usable after it.
    QStringList menuItems;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
                for (QAction* a : menu->actions())
                    menuItems << a->text() + (a->isEnabled() ? "+" : "-");
                EXPECT_FALSE(w->txtConfirm->isEnabled());
                menu->close();
            }
    });
    emit w->txtConfirm->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(menuItems, (QStringList{"コピー-", "貼り付け-"}));
    EXPECT_TRUE(w->txtConfirm->isEnabled());
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
    // 工事番号 K-1 breaks the guideline's number type 1.
    EXPECT_EQ(w->lblCheck->text(),
              QStringLiteral("エラーが見つかりました。\n詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。"));
    EXPECT_EQ(w->cmdCancel->text(), QStringLiteral("完了(&F)"));
    // The findings open by themselves in the result window, modal over the wizard.
    EXPECT_TRUE(w->cmdReport->isEnabled());
    ASSERT_NE(w->ReportWindow(), nullptr);
    report::frmDataCheckReportTree* report = w->ReportWindow();
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowModality(), Qt::WindowModal);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("チェック結果"));
    EXPECT_EQ(report->Tree()->topLevelItem(0)->text(0), QStringLiteral("国道改良工事"));
    EXPECT_EQ(report->SelectedKey(), QStringLiteral("root"));
    w->cmdReport->click(); // one window at a time
    EXPECT_EQ(w->ReportWindow(), report);
    report->Tool("IDM_CLOSE")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->ReportWindow(), nullptr);
    w->cmdReport->click();
    ASSERT_NE(w->ReportWindow(), nullptr);
    w->ReportWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->pbrStatus->value(), 1000);
    EXPECT_EQ(w->lblStatus1->text(), QStringLiteral("終了処理中です..."));
    EXPECT_TRUE(w->lblStatus2->text().isEmpty()); // cleared by a single blank
    EXPECT_EQ(w->LastRun()->KojiBeginDate, 20040601);
    // The guideline's own values, after the run, are written only where missing.
    EXPECT_EQ(ReadVerifySetting(vsw::ICKojiNumberType, "x"), "1");
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(CheckWizardTest, WithoutArgumentsTheUserChoosesTheIndexFile)
{
    auto w = start({});
    EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kStart);
    EXPECT_FALSE(w->cmdBack->isVisible());
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    chooser->Answer(medium + "/INDEX_C.XML");
    w->cmdKoji->click();
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].kind, ChooserKind::OpenFile);
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("工事管理ファイルの選択"));
    EXPECT_TRUE(chooser->requests[0].filter.startsWith(QStringLiteral("すべての工事管理ファイル (INDEX_C.XML; INDEX_EC.XML)|")));
    EXPECT_EQ(w->txtIndexCXML->text(), medium + "/INDEX_C.XML");
    EXPECT_EQ(w->lblKojiNumberValue->text(), "K-1");
    EXPECT_TRUE(w->cmdNext->isEnabled());
    // A chosen file that is no index file leaves the box as it was.
    write(dir.filePath("other/MEET.XML"), "<meetdata/>");
    chooser->Answer(dir.filePath("other/MEET.XML"));
    w->cmdKoji->click();
    EXPECT_EQ(w->txtIndexCXML->text(), medium + "/INDEX_C.XML");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(QStringLiteral("ファイルは工事完成図書の工事管理ファイルではありません。")));
    // Enter in the path box reads the typed file and stays on the page.
    QTemporaryDir other;
    write(other.filePath("INDEX_C.XML"), Cp932::encode(QString(kIndex).replace("K-1", "K-2")));
    w->txtIndexCXML->setText(other.filePath("INDEX_C.XML"));
    QTest::keyClick(w->txtIndexCXML, Qt::Key_Return);
    EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
    EXPECT_EQ(w->lblKojiNumberValue->text(), "K-2");
    EXPECT_EQ(w->txtIndexCXML->text(), other.filePath("INDEX_C.XML"));
    w->txtIndexCXML->setText(medium + "/INDEX_C.XML");
    w->cmdNext->click();
    EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
    EXPECT_TRUE(w->cmdBack->isVisible());
    w->cmdBack->click();
    EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
    // Closing before a run asks first; No keeps the window.
    prompts->Answer(vbNo);
    w->cmdCancel->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("提出データ チェック ウィザードは完了していません。\r\nチェックを中止しますか？"));
    EXPECT_EQ(prompts->shown.back().defaultResult(), vbNo);
    prompts->Answer(vbYes);
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
}

// A medium may show its names in lower case: the edition follows the name in
// any letter case.
// The chooser starts in the documents folder, then in the folder last
// chosen, also in the next run of the program.
TEST_F(CheckWizardTest, TheIndexChooserStartsInTheDocumentsThenWhereTheLastWasChosen)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    auto w = start({});
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
    chooser->Answer(medium + "/INDEX_C.XML");
    w->cmdKoji->click();
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].startPath, documents + "/INDEX_C.XML");
    w.reset();

    auto again = start({});
    again->cmdNext->click();
    ASSERT_EQ(again->ActivePage(), frmCheckXMLWis::kSource);
    again->cmdKoji->click(); // cancelled
    ASSERT_EQ(chooser->requests.size(), 2u);
    EXPECT_EQ(chooser->requests[1].startPath, medium + "/INDEX_C.XML");
}

TEST_F(CheckWizardTest, TheFacilityRowFollowsTheName)
{
    struct Row {
        const char* name;
        bool facility;
    };
    for (const Row& row : {Row{"index_ec.xml", true}, Row{"INDEX_EC.XML", true}, Row{"index_c.xml", false}}) {
        SCOPED_TRACE(row.name);
        QTemporaryDir other;
        write(other.filePath(row.name), Cp932::encode(kIndex));
        auto w = start({other.filePath(row.name)});
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
        EXPECT_EQ(w->IsELCxml(), row.facility);
        EXPECT_EQ(w->chkXMLFile[7]->isVisible(), row.facility);
        keepTargets(*w, {0});
        w->cmdSelectAll[0]->click();
        int checked = 0;
        for (QCheckBox* b : w->chkXMLFile)
            checked += b->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, row.facility ? 8 : 7);
        w->hide();
    }
}

TEST_F(CheckWizardTest, TheMethodPageReadsTheEditionsOfDrawingsAndPhotos)
{
    write(medium + "/photo/photo.xml", "<photodata DTD_version=\"1.0\"/>");
    write(medium + "/DRAWINGS/DRAWINGS.XML", "<drawingdata dtd_version=\"03\"/>");
    auto w = start({medium + "/INDEX_C.XML"});
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kMethod);
    EXPECT_EQ(w->DTDVersionPH(), "1.0");
    EXPECT_EQ(w->DTDVersionDS(), "03");
    EXPECT_EQ(w->DTDVersionDF(), "");
    EXPECT_EQ(w->DTDVersion(), "");
    // AllFileCheck is written at once, as the box is clicked.
    EXPECT_FALSE(w->chkAllFileCheck->isChecked());
    w->chkAllFileCheck->click();
    EXPECT_EQ(ReadVerifySetting(vsw::AllFileCheck, "0"), "1");
    w->chkAllFileCheck->click();
    EXPECT_EQ(ReadVerifySetting(vsw::AllFileCheck, "x"), "0");
    // A method box follows its target box.
    w->cmdBack->click();
    w->chkXMLFile[2]->click();
    w->cmdNext->click();
    EXPECT_FALSE(w->chkFileSetting[2]->isEnabled());
    EXPECT_TRUE(w->chkFileSetting[3]->isEnabled());
    w->hide();
}

// The method page reads the editions from the disc in the drive when it is
// entered: Back, another disc in the same drive (spelling its names in other
// letter case), Next reads the new disc's files.
TEST_F(CheckWizardTest, TheMethodPageReadsTheEditionsOfTheDiscNowInTheDrive)
{
    const QString other = dir.filePath("other");
    const QString first = dir.filePath("first");
    write(medium + "/photo/photo.xml", "<photodata DTD_version=\"03\"/>");
    write(medium + "/drawings/drawings.xml", "<drawingdata DTD_version=\"02\"/>");
    write(other + "/INDEX_C.XML", Cp932::encode(kIndex));
    write(other + "/PHOTO/PHOTO.XML", "<photodata DTD_version=\"1.0\"/>");
    write(other + "/DRAWINGS/DRAWINGS.XML", "<drawingdata DTD_version=\"03\"/>");
    auto w = start({medium + "/INDEX_C.XML"});
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kMethod);
    EXPECT_EQ(w->DTDVersionPH(), "03");
    EXPECT_EQ(w->DTDVersionDS(), "02");
    w->cmdBack->click();
    // The first disc out of the drive, the other one in.
    ASSERT_TRUE(QDir().rename(medium, first));
    ASSERT_TRUE(QDir().rename(other, medium));
    w->cmdNext->click();
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kMethod);
    EXPECT_EQ(w->DTDVersionPH(), "1.0");
    EXPECT_EQ(w->DTDVersionDS(), "03");
    // And back again.
    w->cmdBack->click();
    ASSERT_TRUE(QDir().rename(medium, other));
    ASSERT_TRUE(QDir().rename(first, medium));
    w->cmdNext->click();
    EXPECT_EQ(w->DTDVersionPH(), "03");
    EXPECT_EQ(w->DTDVersionDS(), "02");
    w->hide();
}

// A command line naming an index file that cannot be read shows why and
// leaves the user on the page where the file is chosen, with its path: Next
// is refused there with the same reason until a readable file is chosen, and
// then Back leads there again from the targets.
TEST_F(CheckWizardTest, AnIndexFileThatCannotBeReadKeepsTheUserWhereItIsChosen)
{
    write(dir.filePath("broken/INDEX_C.XML"), "<constdata>\r\n</const>");
    QDir().mkpath(dir.filePath("folder/INDEX_C.XML"));
    struct Row {
        const char* what;
        QString path;
        QString reason;
    };
    // The box names the file, whole, as it was given.
    const Row rows[] = {
        // the quotes are part of the path
        {"missing", "\"" + medium + "/INDEX_C.XML\"", QStringLiteral("ファイル '\"%1/INDEX_C.XML\"' が見つかりません。").arg(medium)},
        {"a folder", dir.filePath("folder/INDEX_C.XML"),
         QStringLiteral("ファイル '%1' を読み込めませんでした。\r\nフォルダです。ファイルではありません。").arg(dir.filePath("folder/INDEX_C.XML"))},
        {"not XML", dir.filePath("broken/INDEX_C.XML"),
         QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n(2 行目) 開始タグ <constdata> と終了タグ </const> が対応していません。")
             .arg(dir.filePath("broken/INDEX_C.XML"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        prompts->shown.clear();
        auto w = start({row.path});
        EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
        EXPECT_EQ(w->txtIndexCXML->text(), row.path);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, row.reason);
        w->cmdNext->click();
        EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kSource); // refused, with the reason again
        ASSERT_EQ(prompts->shown.size(), 2u);
        EXPECT_EQ(prompts->shown[1].text, prompts->shown[0].text);
        EXPECT_EQ(w->LastRun(), nullptr);
        w->txtIndexCXML->setText(medium + "/INDEX_C.XML");
        w->cmdNext->click();
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
        EXPECT_EQ(w->lblKojiNumberValue->text(), "K-1");
        EXPECT_TRUE(w->cmdBack->isVisible());
        w->cmdBack->click();
        EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kSource);
        w->hide();
    }
}

TEST_F(CheckWizardTest, CancelDuringTheRun)
{
    WriteVerifySetting(vsw::ICKojiNumberType, "2");
    WriteVerifySetting(vsw::MEMaker, "0");
    struct Row {
        int answer;
        QString result;
    };
    const Row rows[] = {
        {vbNo, QStringLiteral("エラーが見つかりました。\n詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。")},
        {vbYes, QStringLiteral("チェックは中断されました。")},
    };
    for (const Row& row : rows) {
        auto w = start({medium + "/INDEX_C.XML"});
        const QByteArray before = settingsBytes();
        keepTargets(*w, {0, 2, 3});
        auto q = std::make_shared<CallbackQuestion>();
        // MEET.XML is missing: while its question is open the user presses the
        // wizard's Cancel, then skips the file.
        q->answer = [&](const QString&) {
            if (q->asked == 1)
                w->cmdCancel->click();
            return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
        };
        media::SetDiskChangeQuestion(q);
        prompts->Answer(row.answer);
        const size_t shown = prompts->shown.size();
        toTheEnd(*w);
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
        EXPECT_EQ(w->lblCheck->text(), row.result);
        ASSERT_EQ(prompts->shown.size(), shown + 1);
        EXPECT_TRUE(prompts->shown.back().text.endsWith(QStringLiteral("提出データのチェックを中断しますか?")));
        EXPECT_EQ(prompts->shown.back().defaultResult(), vbNo);
        // No went on to PLAN.XML; Yes stopped before it.
        EXPECT_EQ(q->asked, row.answer == vbNo ? 2 : 1);
        if (row.answer == vbYes) {
            EXPECT_EQ(settingsBytes(), before); // the user's switches are as they were
        }
        EXPECT_EQ(ReadVerifySetting(vsw::ICKojiNumberType, "x"), "2");
        w->cmdCancel->click();
    }
}

// Yes at the cancel question the photo check asks ends the run as the
// user's stop, not as a run that left files unchecked; what was found before
// stays with the run.
TEST_F(CheckWizardTest, YesDuringThePhotoCheckStopsTheRun)
{
    auto photo = [](int n) {
        return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>P000000%1.JPG"
                              "</写真ファイル名></写真ファイル情報></写真情報>\r\n")
            .arg(n);
    };
    write(medium + "/PHOTO/PHOTO.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                       "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">\r\n")
                        + photo(1) + photo(2) + QStringLiteral("</photodata>\r\n")));
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {5});
    auto q = std::make_shared<CallbackQuestion>();
    // P0000001.JPG is missing: while its question is open the user presses
    // the wizard's Cancel, then skips the file; the photo check asks before
    // the next photo.
    q->answer = [&](const QString&) {
        w->cmdCancel->click();
        return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
    };
    media::SetDiskChangeQuestion(q);
    prompts->Answer(vbYes);
    toTheEnd(*w);
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
    EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。"));
    EXPECT_EQ(q->asked, 1); // P0000002.JPG was not looked for
    ASSERT_NE(w->LastRun(), nullptr);
    QStringList messages;
    for (const auto& e : *w->LastRun()->ErrorLogs())
        messages << e->DisplayMessage();
    EXPECT_TRUE(messages.contains(QStringLiteral("写真ファイル[P0000001.JPG]が見つかりません。")))
        << messages.join(u'\n').toStdString();
    w->cmdCancel->click();
}

TEST_F(CheckWizardTest, ClosingDuringTheRunWaitsForItsEnd)
{
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {0, 2, 3});
    auto q = std::make_shared<CallbackQuestion>();
    q->answer = [&](const QString&) {
        w->close(); // the close box while the question is open
        EXPECT_TRUE(w->isVisible());
        return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
    };
    media::SetDiskChangeQuestion(q);
    prompts->Answer(vbYes);
    toTheEnd(*w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(q->asked, 1); // PLAN.XML was not looked for
    EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。"));
    EXPECT_EQ(prompts->shown.size(), 1u); // only the close question
}

namespace {

// The pictures this run opens, counted by the check's own open of each
// (another process opening them counts nothing): how many since the last
// look.
class PictureOpens {
public:
    void note() { count_.fetch_add(1); }
    int opens() { return count_.exchange(0); }

private:
    std::atomic<int> count_{0};
};

// Counts the opens of the pictures while the close question stands, then
// answers as scripted.
class WatchingPrompts : public ScriptedPromptService {
public:
    explicit WatchingPrompts(PictureOpens& opens) : opens_(opens) {}
    int Show(const Prompt& prompt) override
    {
        if (prompt.text.endsWith(QStringLiteral("チェックを中止しますか？"))) {
            opens_.opens();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            whileAsked += opens_.opens();
        }
        return ScriptedPromptService::Show(prompt);
    }
    int whileAsked = 0;

private:
    PictureOpens& opens_;
};

} // namespace

// The close box while the photo check reads its pictures ahead: the run asks
// at its check point, where the readers are held, so no picture is opened
// while the question stands nor after its yes.
TEST_F(CheckWizardTest, ClosingDuringThePhotoCheckOpensNoPictureWhileAskedNorAfter)
{
    // More pictures than the readers keep ahead.
    const int n = 300;
    QString photos;
    for (int i = 1; i <= n; ++i)
        photos += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>P%2.JPG"
                                 "</写真ファイル名></写真ファイル情報></写真情報>\r\n")
                      .arg(i)
                      .arg(i, 7, 10, QLatin1Char('0'));
    write(medium + "/PHOTO/PHOTO.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                       "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">\r\n")
                        + photos + QStringLiteral("</photodata>\r\n")));
    // The first picture is missing; the others are there.
    for (int i = 2; i <= n; ++i)
        write(medium + QStringLiteral("/PHOTO/PIC/P%1.JPG").arg(i, 7, 10, QLatin1Char('0')), testimages::Jpeg(1280, 960));
    // The readers ahead take a while over each picture, as on a disc, so that
    // they are still at work when the question comes; each open is counted
    // as it is made, after that while.
    PictureOpens opens;
    const std::thread::id pass = std::this_thread::get_id();
    SetPictureOpenWatch([pass, &opens](const QString&) {
        if (std::this_thread::get_id() != pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        opens.note();
    });
    struct EndWatch {
        ~EndWatch() { SetPictureOpenWatch({}); }
    } endWatch;
    auto watching = std::make_shared<WatchingPrompts>(opens);
    SetPromptService(watching);
    // Every check point lets the window's events run.
    golden::TestClock clock;
    clock.onRead = [&clock](int) { clock.now += ProgressPace::kDisplayMs; };
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {5});
    auto q = std::make_shared<CallbackQuestion>();
    // Skipped at its question, the first picture's pass goes on with the
    // readers ahead; the close box is pressed there.
    q->answer = [&](const QString&) {
        QTimer::singleShot(0, w.get(), [&w] { w->close(); });
        return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
    };
    media::SetDiskChangeQuestion(q);
    watching->Answer(vbYes);
    toTheEnd(*w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(q->asked, 1);
    ASSERT_EQ(watching->shown.size(), 1u);
    EXPECT_EQ(watching->shown[0].text, QStringLiteral("提出データ チェック ウィザードは完了していません。\r\nチェックを中止しますか？"));
    EXPECT_EQ(watching->whileAsked, 0);
    EXPECT_EQ(opens.opens(), 0); // after the yes
    EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。"));
}

TEST_F(CheckWizardTest, AFileOnAnotherDiscIsFoundThroughTheDialog)
{
    const QString disc2 = dir.filePath("disc2");
    write(disc2 + "/DRAWINGS.XML", "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\"><drawingdata DTD_version=\"03\"/>");
    media::SetDiskChangeQuestion(std::make_shared<media::QtDiskChangeQuestion>());
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {1});
    chooser->Answer(disc2);
    int dialogs = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<media::frmReplaceDiskEx*>(top); d && d->isVisible()) {
                ++dialogs;
                EXPECT_TRUE(d->Message().startsWith(medium + "/DRAWINGS/DRAWINGS.XMLが見つかりません。"));
                d->cmdFolder->click();
                EXPECT_EQ(d->Path(), disc2);
                d->cmdResume->click();
            }
    });
    poll.start(10);
    toTheEnd(*w);
    poll.stop();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].startPath, medium); // the nearest existing folder
    // The file found there was checked: its two missing groups, nothing missing on disc.
    QStringList messages;
    for (const auto& log : *w->LastRun()->ErrorLogs())
        messages << log->DisplayMessage();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("共通情報を記入して下さい。"), QStringLiteral("図面情報を記入して下さい。")}));
    w->hide();
}

// A deliverable divided over two discs: the management files on the first,
// the drawings (older order drawings, 2004 completion drawings) on the
// second; the meeting records' originals were on the first when MEET.XML was
// read, and the second disc was put in before their pass.
// Each kind is asked for once (with 全て無視 offered), the folder chosen
// through the dialog's folder button; the next file is found there unasked.
TEST_F(CheckWizardTest, ADividedDeliverablePassesByAnsweringTheDiscRequests)
{
    const QString disc2 = dir.filePath("disc2");
    const auto meetRecord = [](int serial) {
        const QString n = QString::number(serial);
        return QStringLiteral("<打合せ簿情報><シリアル番号>") + n + QStringLiteral("</シリアル番号><打合せ簿種類>協議</打合せ簿種類>"
               "<打合せ簿名称>協議書</打合せ簿名称><作成者>現場代理人</作成者><提出先>監督員</提出先>"
               "<発行日付>2004-06-0") + n + QStringLiteral("</発行日付><受理日付>2004-06-0") + n + QStringLiteral("</受理日付>"
               "<オリジナルファイル情報><打合せ簿オリジナルファイル名>M000") + n + QStringLiteral("_01.PDF</打合せ簿オリジナルファイル名>"
               "<打合せ簿オリジナルファイル作成ソフトバージョン情報>Writer 1.0</打合せ簿オリジナルファイル作成ソフトバージョン情報>"
               "<オリジナルファイル内容>協議書</オリジナルファイル内容></オリジナルファイル情報></打合せ簿情報>\r\n");
    };
    write(medium + "/MEET/MEET.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\">\r\n"
                                       "<meetdata DTD_version=\"03\">\r\n")
                        + meetRecord(1) + meetRecord(2) + QStringLiteral("</meetdata>\r\n")));
    const auto drawing = [](int n) {
        return QStringLiteral("<図面情報><図面名>構造図</図面名><図面ファイル名>D0ST00") + QString::number(n)
               + QStringLiteral("Z.P21</図面ファイル名><作成者名>タルヴァーン建設</作成者名>"
                                "<図面ファイル作成ソフトウェア名>CAD 1.0</図面ファイル作成ソフトウェア名><縮尺>1:100</縮尺><図面番号>")
               + QString::number(n) + QStringLiteral("</図面番号><対象工種-数値>101</対象工種-数値></図面情報>\r\n");
    };
    write(medium + "/DRAWINGF/DRAWINGF.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n"
                                       "<drawingdata DTD_version=\"03\"><共通情報><適用要領基準>土木200406-01</適用要領基準>"
                                       "<対象工種-数値>101</対象工種-数値><追加工種><追加対象工種-数値>101</追加対象工種-数値>"
                                       "<追加対象工種-概要>仮設工</追加対象工種-概要></追加工種></共通情報>\r\n")
                        + drawing(1) + drawing(2) + QStringLiteral("</drawingdata>\r\n")));
    // The order drawings in the older edition, their files checked after the walk.
    write(medium + "/DRAWINGS/DRAWINGS.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE drawingdata SYSTEM \"DRAW02.DTD\">\r\n"
                                       "<drawingdata DTD_version=\"02\">"
                                       "<図面情報><図面名>構造図</図面名><図面ファイル名>D0ST001Z.P21</図面ファイル名><作成者名>建設</作成者名>"
                                       "<図面ファイル作成ソフトウェア名>CAD</図面ファイル作成ソフトウェア名><図面尺度>1:100</図面尺度><図面番号>1</図面番号></図面情報>"
                                       "<図面情報><図面名>構造図</図面名><図面ファイル名>D0ST002Z.P21</図面ファイル名><作成者名>建設</作成者名>"
                                       "<図面ファイル作成ソフトウェア名>CAD</図面ファイル作成ソフトウェア名><図面尺度>1:100</図面尺度><図面番号>2</図面番号></図面情報>"
                                       "</drawingdata>\r\n")));
    for (const char* f : {"/MEET/ORG/M0001_01.PDF", "/MEET/ORG/M0002_01.PDF", "/DRAWINGF/D0ST001Z.P21", "/DRAWINGF/D0ST002Z.P21",
                          "/DRAWINGS/D0ST001Z.P21", "/DRAWINGS/D0ST002Z.P21"})
        write(disc2 + f, "x");
    for (const char* f : {"/MEET/ORG/M0001_01.PDF", "/MEET/ORG/M0002_01.PDF"})
        write(medium + f, "x");
    SetBeforeOriginalPass([this] { QDir(medium + "/MEET/ORG").removeRecursively(); });

    media::SetDiskChangeQuestion(std::make_shared<media::QtDiskChangeQuestion>());
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {1, 2, 4});
    chooser->Answer(disc2 + "/DRAWINGS");
    chooser->Answer(disc2 + "/MEET/ORG");
    chooser->Answer(disc2 + "/DRAWINGF");
    QStringList asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<media::frmReplaceDiskEx*>(top); d && d->isVisible()) {
                asked << d->Message().section(QStringLiteral("が見つかりません。"), 0, 0);
                EXPECT_TRUE(d->cmdIgnoreAll->isVisible());
                EXPECT_EQ(d->cmdIgnoreAll->text(), QStringLiteral("全て無視(&A)"));
                d->cmdFolder->click();
                d->cmdResume->click();
            }
    });
    poll.start(10);
    toTheEnd(*w);
    poll.stop();
    SetBeforeOriginalPass({});
    EXPECT_EQ(asked, (QStringList{medium + "/DRAWINGS/D0ST001Z.P21", medium + "/MEET/ORG/M0001_01.PDF",
                                  medium + "/DRAWINGF/D0ST001Z.P21"}));
    EXPECT_EQ(chooser->requests.size(), 3u);
    QStringList messages;
    for (const auto& log : *w->LastRun()->ErrorLogs())
        messages << log->DisplayMessage();
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains(QStringLiteral("見つかりません"))) << m.toStdString();
    // The records the result window lists.
    EXPECT_NE(w->LastRun()->Records(MediaFile::Meet), nullptr);
    EXPECT_NE(w->LastRun()->Records(MediaFile::DrawingF), nullptr);
    EXPECT_NE(w->LastRun()->Records(MediaFile::DrawingS), nullptr);
    w->hide();
}

TEST_F(CheckWizardTest, RendersEveryPage)
{
    QDir().mkpath(ob::test::TreePath(OB_RENDER_DIR));
    QTemporaryDir other;
    write(other.filePath("INDEX_EC.XML"), Cp932::encode(kIndex));
    auto w = start({});
    w->txtIndexCXML->setText(other.filePath("INDEX_EC.XML"));
    w->ReadIndexFile(w->txtIndexCXML->text());
    for (int page = frmCheckXMLWis::kStart; page <= frmCheckXMLWis::kFinish; ++page) {
        if (page == frmCheckXMLWis::kProgress) {
            w->tabWizard->setCurrentIndex(page - 1);
            w->UpdateStatus(QStringLiteral("提出データをチェックしています..."),
                            QStringLiteral("工事管理ファイルの内容をチェックしています..."));
            w->UpdateProgress(30);
        } else if (page == frmCheckXMLWis::kFinish) {
            for (int i = 1; i < 8; ++i)
                w->chkXMLFile[i]->setChecked(false);
            w->SelectPage(frmCheckXMLWis::kProgress);
        } else {
            w->SelectPage(page);
        }
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(ob::test::TreePath(OB_RENDER_DIR "/frmCheckXMLWis_page%1.png").arg(page)));
    }
    EXPECT_TRUE(w->lblCheck->text().startsWith(QStringLiteral("エラーが見つかりました。")));
    w->hide();
}

// A button name a page's text mentions wraps whole: the source page broke
// inside "［選択(S)...]".
TEST_F(CheckWizardTest, ButtonNamesInThePageTextsWrapWhole)
{
    auto w = start({});
    w->SelectPage(frmCheckXMLWis::kSource);
    QApplication::processEvents();
    // The texts (without the joiners a text may carry) cut where a line starts
    // inside brackets.
    QStringList split;
    int named = 0;
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->wordWrap())
            continue;
        QString text = label->text();
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            const QString before = text.left(line.textStart()).remove(QChar(0x2060));
            if (before.count(u'［') + before.count(u'[') > before.count(u'］') + before.count(u']'))
                split << before.right(6) + u'|' + text.mid(line.textStart(), 6).remove(QChar(0x2060));
        }
        layout.endLayout();
        if (text.remove(QChar(0x2060)).contains(QStringLiteral("［選択(S)...]")))
            ++named;
    }
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(split.isEmpty()) << split.join(QStringLiteral(" / ")).toStdString();
}

// Every page keeps its texts whole: page 3's "…選んでく / ださい。" and "…つけま / す。" broke at the
// label's edge, and a long construction name ran past the XML情報 frame.
TEST_F(CheckWizardTest, NoTextOfAnyPageIsCut)
{
    QString index = kIndex;
    index.replace(QStringLiteral("<工事名称>国道改良工事</工事名称>"),
                  QStringLiteral("<工事名称>一級河川大淀川水系本庄川河川改修工事（第三工区）護岸整備及び付帯する"
                                 "排水構造物設置工事</工事名称>"));
    write(medium + "/INDEX_C.XML", Cp932::encode(index));
    QStringList cuts;
    // The wizard keeps its own size on every screen.
    for (const QSize size : {QSize()}) {
        auto w = start({});
        w->txtIndexCXML->setText(medium + "/INDEX_C.XML");
        w->ReadIndexFile(w->txtIndexCXML->text());
        ASSERT_TRUE(w->lblKojiNameValue->text().startsWith(QStringLiteral("一級河川")));
        const auto look = [&](int page) {
            cuts << ob::testing::SettledCutTexts(w.get(), QStringLiteral("page %1 at %2").arg(page).arg(size.width()));
        };
        for (int page = frmCheckXMLWis::kStart; page <= frmCheckXMLWis::kFinish; ++page) {
            if (page == frmCheckXMLWis::kProgress) {
                w->tabWizard->setCurrentIndex(page - 1);
                w->UpdateStatus(QStringLiteral("提出データをチェックしています..."),
                                QStringLiteral("工事管理ファイルの内容をチェックしています..."));
            } else if (page == frmCheckXMLWis::kFinish) {
                for (int i = 1; i < 8; ++i)
                    w->chkXMLFile[i]->setChecked(false);
                w->SelectPage(frmCheckXMLWis::kProgress);
                if (w->ReportWindow())
                    w->ReportWindow()->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else {
                w->SelectPage(page);
            }
            look(page);
        }
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
        w->hide();
    }
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

// A meeting record names an original that the medium's MEET/ORG lacks: a
// finding of the record, and the check goes on to its end without asking
// for another disc (the question is for a file gone after the walk).
TEST_F(CheckWizardTest, AMissingOriginalIsAFindingAndNoDiscIsAskedFor)
{
    write(medium + "/MEET/MEET.XML",
          Cp932::encode(QStringLiteral(
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\">\r\n"
              "<meetdata DTD_version=\"03\">\r\n<打合せ簿情報><シリアル番号>1</シリアル番号><打合せ簿種類>協議</打合せ簿種類>"
              "<打合せ簿名称>協議書</打合せ簿名称><作成者>現場代理人</作成者><提出先>監督員</提出先>"
              "<発行日付>2004-06-01</発行日付><受理日付>2004-06-01</受理日付>"
              "<オリジナルファイル情報><打合せ簿オリジナルファイル名>M0001_01.PDF</打合せ簿オリジナルファイル名>"
              "<打合せ簿オリジナルファイル作成ソフトバージョン情報>Writer 1.0</打合せ簿オリジナルファイル作成ソフトバージョン情報>"
              "<オリジナルファイル内容>協議書</オリジナルファイル内容></オリジナルファイル情報></打合せ簿情報>\r\n"
              "</meetdata>\r\n")));
    QDir().mkpath(medium + "/MEET/ORG");
    write(medium + "/MEET/ORG/M0002_01.PDF", "x"); // another record's file
    auto q = std::make_shared<CallbackQuestion>();
    q->answer = [](const QString&) { return media::DiskChangeReply{media::DiskChangeAnswer::Cancel, {}}; };
    media::SetDiskChangeQuestion(q);
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {2});
    toTheEnd(*w);
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
    EXPECT_EQ(q->asked, 0);
    EXPECT_EQ(w->lblCheck->text(),
              QStringLiteral("エラーが見つかりました。\n詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。"));
    QStringList lines;
    for (const auto& log : *w->LastRun()->ErrorLogs())
        lines << QStringLiteral("%1 %2 %3 %4").arg(log->ErrTagID).arg(log->ErrSubTagID).arg(log->ErrInfoID).arg(log->DisplayMessage());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("3 0 1 ファイル 'M0001_01.PDF' が見つかりません。")}));
    if (w->ReportWindow())
        w->ReportWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->cmdCancel->click();
}

// Escape does what the キャンセル button does on every page: before the
// run it asks whether to close, during the run it asks whether to stop, and
// on the last page it closes.
TEST_F(CheckWizardTest, EscapeIsTheCancelButton)
{
    {
        auto w = start({});
        w->show();
        QApplication::processEvents();
        prompts->Answer(vbNo);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text,
                  QStringLiteral("提出データ チェック ウィザードは完了していません。\r\nチェックを中止しますか？"));
        EXPECT_TRUE(w->isVisible());
        // From the index file's box as well, which keeps Return for itself.
        w->SelectPage(frmCheckXMLWis::kSource);
        w->txtIndexCXML->setFocus();
        prompts->Answer(vbYes);
        QTest::keyClick(w->txtIndexCXML, Qt::Key_Escape);
        EXPECT_EQ(prompts->shown.size(), 2u);
        EXPECT_FALSE(w->isVisible());
    }
    {
        // During the run: MEET.XML is missing, and while its question is open
        // the user presses Escape; Yes stops the run.
        auto w = start({medium + "/INDEX_C.XML"});
        w->show();
        keepTargets(*w, {0, 2, 3});
        auto q = std::make_shared<CallbackQuestion>();
        q->answer = [&](const QString&) {
            QTest::keyClick(w.get(), Qt::Key_Escape);
            return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
        };
        media::SetDiskChangeQuestion(q);
        prompts->Answer(vbYes);
        const size_t shown = prompts->shown.size();
        toTheEnd(*w);
        ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
        EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。"));
        ASSERT_EQ(prompts->shown.size(), shown + 1);
        EXPECT_TRUE(prompts->shown.back().text.endsWith(QStringLiteral("提出データのチェックを中断しますか?")));
        EXPECT_EQ(q->asked, 1);
        // The last page: Escape closes, asking nothing.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(prompts->shown.size(), shown + 1);
        EXPECT_FALSE(w->isVisible());
    }
}

// A run stopped at a disc question (MEET.XML missing, Cancel) shows the
// findings it had; the summary says that PLAN.XML, chosen but never
// reached, was not checked, instead of counting 0 findings for it.
TEST_F(CheckWizardTest, TheSummaryOfAStoppedRunMarksTheFilesItNeverReached)
{
    WriteVerifySetting(vsw::ICKojiNumberType, "2");
    auto q = std::make_shared<CallbackQuestion>();
    q->answer = [](const QString&) { return media::DiskChangeReply{media::DiskChangeAnswer::Cancel, {}}; };
    media::SetDiskChangeQuestion(q);
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {0, 2, 3});
    toTheEnd(*w);
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
    EXPECT_TRUE(w->lblCheck->text().startsWith(QStringLiteral("チェックは中断されました。\n打合せ簿管理ファイル[")));
    ASSERT_NE(w->ReportWindow(), nullptr);
    QTableWidget* summary = w->ReportWindow()->SummaryGrid();
    // Index (rows 2-10) and meeting records (16-18) were checked; the plans
    // (20-22) never were; the order drawings (12-14) were not chosen.
    EXPECT_TRUE(summary->item(2, 3)->text().endsWith(QStringLiteral("個")));
    EXPECT_EQ(summary->item(16, 4)->text(), QStringLiteral("1個"));
    for (int row = 20; row <= 22; ++row)
        EXPECT_EQ(summary->item(row, 3)->text(), QStringLiteral("未チェック")) << row;
    EXPECT_EQ(summary->item(20, 4)->text(), QStringLiteral("未チェック"));
    EXPECT_EQ(summary->item(12, 3)->text(), QStringLiteral("0個"));
    w->ReportWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->cmdCancel->click();
}

// No page breaks a word where its texts wrap: page 1 broke "『国土 / 交通省",
// page 2 "くだ / さい" and "工事管理ファイ / ル", page 4 "チェッ / クマーク".
TEST_F(CheckWizardTest, NoPageBreaksAWord)
{
    const QStringList words = {QStringLiteral("国土交通省"), QStringLiteral("ください"), QStringLiteral("工事管理ファイル"),
                               QStringLiteral("チェックマーク"), QStringLiteral("メディア"), QStringLiteral("ウィザード"),
                               QStringLiteral("フォルダ"), QStringLiteral("データチェック"), QStringLiteral("クリック")};
    auto w = start({});
    w->show();
    QStringList broken;
    for (int page = frmCheckXMLWis::kStart; page <= frmCheckXMLWis::kConfirm; ++page) {
        w->SelectPage(page);
        QApplication::processEvents();
        // EvenLinesLabel has no meta-object of its own: a cast finds it.
        for (const QLabel* plain : w->tabWizard->currentWidget()->findChildren<QLabel*>()) {
            const auto* label = dynamic_cast<const EvenLinesLabel*>(plain);
            if (!label || !label->isVisible())
                continue;
            const QStringList lines = label->Lines();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QString before = QString(lines[i - 1]).remove(QChar(0x2060));
                const QString after = QString(lines[i]).remove(QChar(0x2060));
                for (const QString& word : words)
                    for (int cut = 1; cut < word.size(); ++cut)
                        if (before.endsWith(word.left(cut)) && after.startsWith(word.mid(cut)))
                            broken << QStringLiteral("page %1: %2 / %3").arg(page).arg(word.left(cut), word.mid(cut));
            }
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    w->hide();
}

// The photo check names every picture it passes. On the progress page ten
// thousand new status lines, each shown and laid out, lay none of the
// wizard's wrapped labels out again: each has its lines per text and width.
// The run then ends on the driver's last line, and nothing of the pass comes
// after it.
TEST_F(CheckWizardTest, TenThousandStatusLinesLayNoLabelOutAgain)
{
    write(medium + "/PHOTO/PHOTO.XML",
          Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                       "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">\r\n"
                                       "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>P0000001.JPG"
                                       "</写真ファイル名></写真ファイル情報></写真情報>\r\n</photodata>\r\n")));
    // Every look at the clock is a pace's whole interval: each line is
    // shown as it is given, and the window's events run at every check point.
    golden::TestClock clock;
    clock.onRead = [&clock](int) { clock.now += ProgressPace::kDisplayMs; };
    auto w = start({medium + "/INDEX_C.XML"});
    keepTargets(*w, {5});
    // The labels of the window other than the status lines themselves, and
    // how often each wrapped its text while the lines changed.
    std::vector<std::pair<QString, int>> laidOutAgain;
    std::size_t labels = 0;
    QString shownLast;
    auto q = std::make_shared<CallbackQuestion>();
    // P0000001.JPG is missing: its question comes in the picture pass.
    q->answer = [&](const QString&) {
        std::map<const EvenLinesLabel*, int> before;
        for (const EvenLinesLabel* label : w->findChildren<EvenLinesLabel*>())
            if (label != w->lblStatus1 && label != w->lblStatus2)
                before[label] = label->Reflows();
        for (int n = 1; n <= 10000; ++n) {
            w->UpdateStatus(QString(), QStringLiteral("P%1.JPGをチェックしています...").arg(n, 7, 10, QLatin1Char('0')));
            QApplication::processEvents();
        }
        shownLast = w->lblStatus2->text();
        labels = before.size();
        for (const EvenLinesLabel* label : w->findChildren<EvenLinesLabel*>())
            if (const auto it = before.find(label); it != before.end() && label->Reflows() - it->second > 1)
                laidOutAgain.emplace_back(label->text(), label->Reflows() - it->second);
        return media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}};
    };
    media::SetDiskChangeQuestion(q);
    toTheEnd(*w);
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
    ASSERT_EQ(q->asked, 1);
    EXPECT_EQ(shownLast, QStringLiteral("P0010000.JPGをチェックしています..."));
    ASSERT_GE(labels, 10u);
    for (const auto& [text, reflows] : laidOutAgain)
        ADD_FAILURE() << reflows << " wraps of " << text.toStdString();
    // The run's last lines are shown, and stay.
    EXPECT_EQ(w->lblStatus1->text(), QStringLiteral("終了処理中です..."));
    EXPECT_TRUE(w->lblStatus2->text().isEmpty());
    QTest::qWait(150);
    EXPECT_EQ(w->lblStatus1->text(), QStringLiteral("終了処理中です..."));
    EXPECT_TRUE(w->lblStatus2->text().isEmpty());
}
