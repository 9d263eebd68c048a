// The photo import wizard through its widgets: the captions of both kinds on
// every page, the destination options by the open project, the choice of a
// PHOTO.XML through the file dialog, and the cancel button before a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

#include "ChooserService.h"
#include "WaitForState.h"
#include "Cp932.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "TextCuts.h"
#include "basRegCtrl2.h"
#include "frmImportPHOTO.h"
#include "PhotoWizardUi.h"
#include "WizardProject.h"

using namespace ob;
using namespace ob::phototest;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

void writeXml(const QString& path, const QString& version, const QString& body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<photodata DTD_version=\"%1\">%2</photodata>\n")
                              .arg(version, body)));
}

class PhotoWizardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        chooser = std::make_shared<ScriptedChooserService>();
        SetChooserService(chooser);
        SetExportDisk(std::make_shared<FixedDisk>());
        WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), dir.path());
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetChooserService(nullptr);
        SetExportDisk(nullptr);
    }
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedChooserService> chooser;
};

} // namespace

TEST_F(PhotoWizardWindow, EveryPageOfBothKindsCarriesItsCaptions)
{
    struct Kind {
        int readType;
        const char* caption;
        const char* sourceHeading;
        const char* fileLabel;
        const char* frame;
        const char* info2;
        const char* importKoji;
        const char* finishTitle;
    } kinds[] = {
        {0, "写真提出データ読み込みウィザード", "メディアを挿入して、PHOTO.XMLを選択してください。", "選択されたPHOTO.XML(&F):",
         "XML情報", "ソフトウェア名:", "PHOTO.XMLに工事情報がある場合には読み込む(&K)",
         "写真提出データ読み込みウィザードを完了しました"},
        {1, "Lumetra データ読み込みウィザード", "読み込むLumetraデータを選択してください。", "選択されたPhoto.gxd(&F):",
         "工事情報", "工事開始日:", "Lumetraデータに工事情報がある場合には読み込む(&K)",
         "Lumetra データ読み込みウィザードを完了しました"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.readType);
        frmImportPHOTO form(k.readType);
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(k.caption));
        EXPECT_EQ(child<QLabel>(form, "lblTitle1")->text(), QString::fromUtf8(k.sourceHeading));
        EXPECT_EQ(child<QLabel>(form, "lblTitle5")->text(), QString::fromUtf8(k.finishTitle));
        EXPECT_EQ(child<QCheckBox>(form, "chkImportKoji")->text(), QString::fromUtf8(k.importKoji));
        EXPECT_TRUE(hasText<QLabel>(form, QString::fromUtf8(k.fileLabel)));
        EXPECT_TRUE(hasText<QLabel>(form, QString::fromUtf8(k.info2)));
        bool frame = false;
        for (QGroupBox* box : form.findChildren<QGroupBox*>())
            frame = frame || box->title() == QString::fromUtf8(k.frame);
        EXPECT_TRUE(frame);
        auto* stack = child<QStackedWidget>(form, "tabWizard");
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            shoot(form, QStringLiteral("photo%1_page%2").arg(k.readType).arg(page + 1));
        }
        stack->setCurrentIndex(0);
    }
    // The kind may change after the form is made: its captions follow.
    frmImportPHOTO form(0);
    form.SetReadType(1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Lumetra データ読み込みウィザード"));
    EXPECT_EQ(child<QLabel>(form, "lblTitle0")->text(), QStringLiteral("Lumetra データの読み込みウィザードを始めます。"));
}

TEST_F(PhotoWizardWindow, DestinationsFollowTheOpenProject)
{
    frmImportPHOTO form(0);
    form.show();
    // No project: only a new project, with its folder.
    form.SetCurrentKojiFile(dir.path() + QStringLiteral("/none/index.dt"));
    EXPECT_FALSE(child<QRadioButton>(form, "optKoji0")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(form, "optKoji1")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(form, "optKoji2")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(form, "txtSaveTo")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(form, "chkOpenThisFile")->isEnabled());

    // A project open: its photos are replaced unless the user says otherwise;
    // the result is always opened again.
    QFile index(dir.path() + QStringLiteral("/index.dt"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    form.SetCurrentKojiFile(index.fileName());
    EXPECT_TRUE(child<QRadioButton>(form, "optKoji0")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(form, "txtSaveTo")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form, "cmdSaveTo")->isEnabled());
    auto* open = child<QCheckBox>(form, "chkOpenThisFile");
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(open->isChecked());
    child<QRadioButton>(form, "optKoji2")->click();
    EXPECT_TRUE(child<QLineEdit>(form, "txtSaveTo")->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    open->setChecked(false);
    child<QRadioButton>(form, "optKoji1")->click();
    EXPECT_TRUE(open->isChecked());
    EXPECT_FALSE(open->isEnabled());
}

TEST_F(PhotoWizardWindow, ChosenManagementFileDecidesTheConstructionBox)
{
    const QString v03 = dir.path() + QStringLiteral("/a/PHOTO.XML");
    const QString v02 = dir.path() + QStringLiteral("/b/photo.xml");
    writeXml(v03, QStringLiteral("03"), QStringLiteral("<写真情報/>"));
    writeXml(v02, QStringLiteral("02"),
             QStringLiteral("<工事情報><工事件名等><工事番号>5</工事番号><工事名称>橋梁工事</工事名称></工事件名等></工事情報>"));
    frmImportPHOTO form(0);
    form.show();
    auto* file = child<QLineEdit>(form, "txtFileName");
    auto* next = child<QPushButton>(form, "cmdNext");
    next->click();
    ASSERT_EQ(form.CurrentPage(), 2);
    EXPECT_FALSE(next->isEnabled());

    // A cancelled dialog changes nothing; the dialog looks for the one name.
    click(form, "cmdSelect");
    EXPECT_TRUE(file->text().isEmpty());
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("PHOTO.XMLの選択"));
    EXPECT_EQ(chooser->requests[0].filter, QStringLiteral("PHOTO.XML ファイル (PHOTO.XML)|PHOTO.XML"));

    auto* koji = child<QCheckBox>(form, "chkImportKoji");
    chooser->Answer(v03);
    click(form, "cmdSelect");
    EXPECT_EQ(file->text(), v03);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(child<QLabel>(form, "lblInfoValue0")->text(),
              QStringLiteral("（選択したファイルの適用基準には、工事情報は含まれていません。）"));
    // The note stays on its line: the page widens for it.
    const QLabel* note = child<QLabel>(form, "lblInfoValue0");
    const int noteNeeds = note->fontMetrics().horizontalAdvance(note->text());
    EXPECT_TRUE(obtest::waitFor([&] { return note->contentsRect().width() >= noteNeeds; }, 5000))
        << note->contentsRect().width() << " for " << noteNeeds;
    EXPECT_FALSE(koji->isEnabled());
    EXPECT_FALSE(koji->isChecked());
    // The next dialog starts where the last file was.
    chooser->Answer(v02);
    click(form, "cmdSelect");
    EXPECT_EQ(chooser->requests.back().startPath, dir.path() + QStringLiteral("/a"));
    EXPECT_EQ(file->text(), v02);
    EXPECT_TRUE(koji->isEnabled());
    EXPECT_FALSE(koji->isChecked());
    EXPECT_EQ(child<QLabel>(form, "lblInfoValue1")->text(), QStringLiteral("橋梁工事"));

    // Leaving the page proposes the new project's folder by the name.
    next->click();
    ASSERT_EQ(form.CurrentPage(), 3);
    EXPECT_EQ(child<QLineEdit>(form, "txtSaveTo")->text(), dir.path() + QStringLiteral("/橋梁工事"));
    EXPECT_EQ(child<QLabel>(form, "lblMediaTypeValue")->text(), QStringLiteral("ハード ディスク"));
    EXPECT_EQ(child<QLabel>(form, "lblMediaNeedValue")->text(), QStringLiteral("0 バイト"));
    EXPECT_TRUE(prompts->shown.empty());
    // A folder that holds a file is refused and the page stays.
    QFile(dir.path() + QStringLiteral("/b/x.txt")).open(QIODevice::WriteOnly);
    child<QLineEdit>(form, "txtSaveTo")->setText(dir.path() + QStringLiteral("/b"));
    next->click();
    EXPECT_EQ(form.CurrentPage(), 3);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("写真提出データ読み込みウィザード"));
    EXPECT_TRUE(prompts->shown[0].text.endsWith(QStringLiteral(" にはファイルが存在しています。空のフォルダを選択してください。")));
    child<QLineEdit>(form, "txtSaveTo")->setText(dir.path() + QStringLiteral("/新しい工事"));
    prompts->Answer(vbYes); // create it
    next->click();
    ASSERT_EQ(form.CurrentPage(), 4);
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/新しい工事")).isDir());
    EXPECT_EQ(child<QPlainTextEdit>(form, "txtConfirm")->toPlainText(),
              QStringLiteral("工事番号: 5\n工事名称: 橋梁工事\n\nソフトウェア名: \n\n読込元 : ") + v02
                  + QStringLiteral("\n保存先 : ") + dir.path() + QStringLiteral("/新しい工事\n"));
}

// The photo program's Photo.gxd lies on the user's own disk: its chooser
// starts in the documents folder, then where the last one was chosen, also
// in a wizard opened later, and back in the documents folder once that
// folder has gone. PHOTO.XML keeps looking on the medium first.
TEST_F(PhotoWizardWindow, PhotoProgramFileChooserStartsInDocumentsThenTheLastFolder)
{
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    WriteSetting(QStringLiteral("Import"), QStringLiteral("PhotoProgramFolder"), QString());
    const QString kept = dir.path() + QStringLiteral("/lumetra");
    ASSERT_TRUE(QDir().mkpath(kept));
    const struct Step {
        const char* what;
        int readType;
        bool newForm;    // a wizard opened afresh
        bool removeKept; // the kept folder removed before
        QString answer;  // empty: cancelled
        QString start;
    } steps[] = {
        {"first choice", 1, true, false, kept + QStringLiteral("/Photo.gxd"), documents},
        {"the same wizard", 1, false, false, {}, kept},
        {"a wizard opened later", 1, true, false, {}, kept},
        {"the kept folder gone", 1, true, true, {}, documents},
    };
    std::unique_ptr<frmImportPHOTO> form;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.removeKept) {
            ASSERT_TRUE(QDir(kept).removeRecursively());
        }
        if (step.newForm) {
            form = std::make_unique<frmImportPHOTO>(step.readType);
            form->show();
            click(*form, "cmdNext");
            ASSERT_EQ(form->CurrentPage(), 2);
        }
        if (!step.answer.isEmpty())
            chooser->Answer(step.answer);
        click(*form, "cmdSelect");
        ASSERT_FALSE(chooser->requests.empty());
        EXPECT_EQ(chooser->requests.back().prompt, QStringLiteral("Photo.gxdの選択"));
        EXPECT_EQ(chooser->requests.back().startPath, step.start);
    }
}

TEST_F(PhotoWizardWindow, CancelBeforeARunAsksAndStaysOnNo)
{
    frmImportPHOTO form(1);
    form.show();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        prompts->shown.clear();
        prompts->Answer(vbNo);
        click(form, "cmdCancel");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.CurrentPage(), page);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, QStringLiteral("Lumetraデータの読み込みは完了していません。\r\n作業を中止しますか？"));
        EXPECT_EQ(prompts->shown[0].icon(), vbInformation);
        EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
        child<QStackedWidget>(form, "tabWizard")->setCurrentIndex(page);
    }
    prompts->Answer(vbYes);
    click(form, "cmdCancel");
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.ResultFolder().isEmpty());
}

// The project the main window opens after the wizard: a new project only
// when it was made, the open project after any run into it (so that it is
// read again), nothing when no run started.
TEST_F(PhotoWizardWindow, ResultNamesOnlyAProjectThatCanBeOpened)
{
    test::WizardProject project(6, 2, 5);
    const QString photoXml = dir.path() + QStringLiteral("/cd/PHOTO/PHOTO.XML");
    writeXml(photoXml, QStringLiteral("02"),
             QStringLiteral("<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名></基礎情報>"
                            "<工事情報><工事件名等><発注年度>2004</発注年度><工事名称>橋梁工事</工事名称></工事件名等></工事情報>"));
    struct Case {
        const char* option;
        bool cancelBeforeRun;
        bool expectFolder;
        const char* finishStart;
    } cases[] = {
        {"optKoji2", true, false, "データの読み込み中にエラーが発生しました。\n\nユーザーにより写真提出データの読み込みが中断されました。"},
        {"optKoji0", true, true, "データの読み込み中にエラーが発生しました。"},
        {"optKoji2", false, true, "データの読み込みは正常に終了しました。"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const QString save = dir.path() + QStringLiteral("/new%1").arg(++n);
        frmImportPHOTO form(0);
        form.SetCurrentKojiFile(project.IndexPath());
        form.show();
        click(form, "cmdNext");
        chooser->Answer(photoXml);
        click(form, "cmdSelect");
        click(form, "cmdNext");
        ASSERT_EQ(form.CurrentPage(), 3);
        child<QRadioButton>(form, c.option)->click();
        child<QLineEdit>(form, "txtSaveTo")->setText(save);
        prompts->Answer(vbYes); // create the new project's folder
        click(form, "cmdNext");
        ASSERT_EQ(form.CurrentPage(), 4);
        if (n == 3)
            shoot(form, QStringLiteral("photo0_page4_filled"));
        if (c.cancelBeforeRun) {
            form.Wizard().SetCanceled(true);
            prompts->Answer(vbYes);
        }
        click(form, "cmdNext");
        ASSERT_EQ(form.CurrentPage(), 6);
        shoot(form, QStringLiteral("photo0_page6_case%1").arg(n));
        const QString finish = child<QPlainTextEdit>(form, "txtFinish")->toPlainText();
        EXPECT_TRUE(finish.startsWith(QString::fromUtf8(c.finishStart))) << finish.toStdString();
        const QString expected = !c.expectFolder ? QString()
            : QString::fromLatin1(c.option) == QLatin1String("optKoji2") ? save
                                                                           : project.folder;
        EXPECT_EQ(form.ResultFolder(), expected);
        // The open-the-result choice is stored at the end.
        click(form, "cmdCancel");
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(ReadSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), false).toBool());
    }
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/new3/photo.dt")).isFile());
}

// Every page of both kinds, at the wizard's own size and at 1024x768, keeps
// its texts whole: page 2's "…挿入してくださ / い。" and "[開く]をク /
// リックしてください。" broke at the label's edge, no word is split (the
// photo program's "作|成した" on page 1, "メディ|ア" on page 2), and a long
// construction name of the chosen file wraps inside its frame.
TEST_F(PhotoWizardWindow, NoTextOfAnyPageIsCut)
{
    const QString file = dir.path() + QStringLiteral("/c/PHOTO.XML");
    writeXml(file, QStringLiteral("02"),
             QStringLiteral("<工事情報><工事件名等><工事番号>5</工事番号><工事名称>一級河川大淀川水系本庄川河川改修工事"
                            "（第三工区）護岸整備及び付帯する排水構造物設置工事</工事名称></工事件名等></工事情報>"));
    QStringList cuts;
    for (int readType : {0, 1}) {
        for (const QSize size : {QSize(), QSize(1024, 768)}) {
            frmImportPHOTO form(readType);
            if (size.isValid())
                form.resize(size);
            form.show();
            if (readType == 0) {
                click(form, "cmdNext");
                chooser->Answer(file);
                click(form, "cmdSelect");
                ASSERT_EQ(child<QLabel>(form, "lblInfoValue1")->text().left(4), QStringLiteral("一級河川"));
            }
            auto* stack = child<QStackedWidget>(form, "tabWizard");
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                const QString where = QStringLiteral("kind %1 at %2, page %3").arg(readType).arg(size.width()).arg(page + 1);
                cuts << ob::testing::SettledCutTexts(&form, where);
                cuts << ob::testing::SettledSplitWords(&form, where);
            }
            stack->setCurrentIndex(0);
        }
    }
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

// Return on the first page of both kinds moves on as 次へ does, wherever
// the focus is on that page.
TEST_F(PhotoWizardWindow, ReturnOnTheFirstPageMovesOn)
{
    for (int readType : {0, 1}) {
        SCOPED_TRACE(readType);
        frmImportPHOTO form(readType);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_EQ(form.CurrentPage(), 1);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(focus, &press);
        EXPECT_EQ(form.CurrentPage(), 2) << focus->objectName().toStdString();
        EXPECT_TRUE(prompts->shown.empty());
    }
}
