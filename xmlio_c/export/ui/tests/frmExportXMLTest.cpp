// The export wizard driven through its real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextBlock>
#include <QTextLayout>

#include <utility>

#include <sys/mount.h>
#include <sys/stat.h>

#include "BoundedChild.h"
#include "ChildMounts.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "EvenLines.h"
#include "ExportTestSupport.h"
#include "PromptService.h"
#include "TextCuts.h"
#include "WaitForState.h"
#include "WizardProject.h"
#include "basFileIO.h"
#include "basMoveForm.h"
#include "basRegCtrl2.h"
#include "frmExportXML.h"
#include "mdlExportLists.h"
#include "mdlSaveFolderCheck.h"
#include "xml/XmlDtdValidator.h"

using namespace ob;
using namespace ob::test;

namespace {

struct Wizard : ::testing::Test {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedExportDialogs> dialogs = std::make_shared<ScriptedExportDialogs>();
    QTemporaryDir out;
    QString save;

    void SetUp() override
    {
        SetPromptService(prompts);
        SetExportDialogs(dialogs);
        save = out.path() + QStringLiteral("/提出");
        QDir().mkpath(save);
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetExportDialogs(nullptr);
        SetExportDisk(nullptr);
    }

    template <class T>
    static T* child(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    QStringList texts() const
    {
        QStringList t;
        for (const Prompt& p : prompts->shown)
            t << p.text;
        return t;
    }

    // w on the project of the index file, shown.
    static void openWizard(frmExportXML& w, const QString& index)
    {
        w.SetCurrentEditOBFile(index);
        ASSERT_TRUE(w.Initialize());
        w.show();
    }

    // Pages 1 to 4, the save folder's, with the real buttons.
    void walkToSaveFolder(frmExportXML& w)
    {
        ASSERT_EQ(w.CurrentPage(), 1);
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 2);
        ASSERT_TRUE(child<QPushButton>(w, "cmdNext")->isEnabled());
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 3);
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 4) << Lines(QStringList(dialogs->confirmsShown.begin(), dialogs->confirmsShown.end()));
    }

    // Pages 1 to 6 with the real buttons; the save folder typed on page 4.
    void walkToConfirmation(frmExportXML& w, const QString& folder)
    {
        ASSERT_NO_FATAL_FAILURE(walkToSaveFolder(w));
        auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
        saveTo->setFocus();
        saveTo->selectAll();
        QTest_type(saveTo, folder);
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 5) << Lines(texts());
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 6);
    }

    // What the run of page 7 left in folder holds only what its management
    // files list, and all of it when the run ended without a finding.
    void audit(frmExportXML& w, const QString& folder)
    {
        AuditOptions options;
        options.complete = child<QPlainTextEdit>(w, "txtFinish")->toPlainText() == FinishText(QString());
        ExpectWholeDeliverable(folder, options);
    }

    // Typing key by key, as a user does (the filter sees each key).
    static void QTest_type(QLineEdit* box, const QString& text)
    {
        box->clear();
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
};

QStringList list(const std::vector<QString>& v)
{
    return QStringList(v.begin(), v.end());
}

} // namespace

TEST_F(Wizard, ExportsTheOpenProjectThroughEveryPage)
{
    WizardProject p;
    p.FillEverything();
    const QStringList logBefore = ReadExportLog(ExportLogPath());

    frmExportXML w;
    w.SetCurrentEditOBFile(p.IndexPath());
    w.SetCurrentEditGXFile(p.PhotoPath());
    ASSERT_TRUE(w.Initialize());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("提出データ作成ウィザード"));
    EXPECT_FALSE(child<QPushButton>(w, "cmdBack")->isVisible());
    EXPECT_TRUE(child<QRadioButton>(w, "optKoji0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "optKoji1")->isEnabled());
    EXPECT_EQ(child<QLabel>(w, "lblKojiNameValue")->text(), QStringLiteral("道路改良工事"));
    EXPECT_EQ(child<QLabel>(w, "lblKokiBeginValue")->text(), QStringLiteral("2024/04/01"));
    // Defaults: every category checked, the stylesheet of the newer edition,
    // division by the first preset.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("chkInclude%1").arg(i))->isChecked()) << i;
    EXPECT_FALSE(child<QCheckBox>(w, "chkInclude0")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(w, "chkStyleSheet")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkStyleSheetEx")->isChecked());
    EXPECT_EQ(child<QComboBox>(w, "cboDivide")->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>(w, "optDivide1")->isChecked());
    EXPECT_EQ(w.Wizard().DiskSize(), 640000000);
    EXPECT_EQ(w.Wizard().SectorSize(), 2048);

    walkToConfirmation(w, save);
    // Every file the run writes: two drawings, four originals, a photo and
    // its reference drawing as large as they are, and the management files,
    // the installation's DTDs and the stylesheets chosen.
    EXPECT_EQ(child<QLabel>(w, "lblMediaNeedValue")->text(), QStringLiteral("約 43.42 KB"));
    EXPECT_EQ(child<QLabel>(w, "lblMediaTypeValue")->text(), QStringLiteral("ハード ディスク"));
    const QString summary = child<QPlainTextEdit>(w, "txtConfirm")->toPlainText();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("工事名称 : 道路改良工事\n工事箇所 : 国道1号\n保存先 : ") + save))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("データ分割: する\nデータ分割方式: CD-R (650MB) 形式")));

    // Page 7 runs the export and shows page 8.
    std::vector<int> progress;
    auto show = w.Wizard().ShowProgress;
    w.Wizard().ShowProgress = [&](int v) {
        progress.push_back(v);
        show(v);
    };
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 8);
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtFinish")->toPlainText(), QStringLiteral("提出データの作成は正常に終了しました。"));
    EXPECT_EQ(child<QPushButton>(w, "cmdCancel")->text(), QStringLiteral("完了(&F)"));
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, "cmdBack")->isVisible());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(child<QProgressBar>(w, "pbrStatus")->value(), 100);
    audit(w, save);

    // Divided on a fixed disk: the first medium is DISK1.
    const QString disk = save + QStringLiteral("/DISK1");
    const std::pair<const char*, const char*> files[] = {
        {"INDEX_EC.XML", "IND_EC03.DTD"},         {"DRAWINGS/DRAWINGS.XML", "DRAW_E03.DTD"},
        {"DRAWINGF/DRAWINGF.XML", "DRAW_E03.DTD"}, {"MEET/MEET.XML", "MEET03.DTD"},
        {"PLAN/PLAN.XML", "PLAN03.DTD"},           {"OTHRS/OTHRS.XML", "OTHRS03.DTD"},
        {"FACILITY/FACILITY.XML", "FCL03.DTD"},    {"PHOTO/PHOTO.XML", "PHOTO03.DTD"},
    };
    for (const auto& [file, dtd] : files) {
        const auto v = xml::ValidateFileAgainstDtd(disk + QLatin1Char('/') + QString::fromLatin1(file),
                                                   AppPath() + QStringLiteral("/define/KKC/") + QString::fromLatin1(dtd));
        EXPECT_TRUE(v.valid) << file << ": " << v.errors.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(QFileInfo(disk + QStringLiteral("/PHOTO/PIC/P0000001.JPG")).isFile());
    EXPECT_TRUE(QFileInfo(disk + QStringLiteral("/MEET/ORG/M0001_01.DOC")).isFile());
    EXPECT_TRUE(QFileInfo(p.folder + QStringLiteral("/xmlFileList.log")).isFile());
    const QStringList logAfter = ReadExportLog(ExportLogPath());
    ASSERT_FALSE(logAfter.isEmpty());
    EXPECT_TRUE(logAfter.back().endsWith(save)) << logAfter.back().toStdString();
    EXPECT_TRUE(logAfter != logBefore);

    // 完了 keeps the folder choice and closes without a question.
    child<QCheckBox>(w, "chkFolderOpen")->setChecked(false);
    click(w, "cmdCancel");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ReadSetting(QStringLiteral("Common"), QStringLiteral("ExportFolderOpen"), 1).toInt(), 0);
    EXPECT_TRUE(texts().isEmpty()) << Lines(texts());
}

// A save folder that holds an earlier export is refused on page 4 with the
// sentence naming what stands there, and so is a new folder inside it;
// going back and forward again, page 4 proposes a new folder outside it (a
// folder inside would be delivered with the earlier one, listed by none of
// its management files); an earlier deliverable put there before page 6 is
// refused there; the export then fills the proposal alone and the earlier
// deliverable stays as it was.
TEST_F(Wizard, AFolderHoldingAnEarlierExportIsRefusedAndANewOneProposed)
{
    WizardProject p;
    p.FillEverything();
    {
        frmExportXML first;
        ASSERT_NO_FATAL_FAILURE(openWizard(first, p.IndexPath()));
        walkToConfirmation(first, save);
        click(first, "cmdNext");
        ASSERT_EQ(first.CurrentPage(), 8);
        audit(first, save);
        click(first, "cmdCancel");
    }
    const QStringList earlier = FolderListing(save);
    ASSERT_TRUE(earlier.contains(QStringLiteral("DISK1/")));
    prompts->shown.clear();

    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    ASSERT_NO_FATAL_FAILURE(walkToSaveFolder(w));
    auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
    saveTo->setFocus();
    QTest_type(saveTo, save);
    click(w, "cmdNext");
    EXPECT_EQ(w.CurrentPage(), 4);
    ASSERT_EQ(texts(), QStringList{save + QStringLiteral("/DISK1 にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。")});
    EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("提出データ作成ウィザード"));

    prompts->shown.clear();
    QTest_type(saveTo, save + QStringLiteral("/提出データ"));
    click(w, "cmdNext");
    EXPECT_EQ(w.CurrentPage(), 4);
    EXPECT_EQ(texts(), QStringList{save + QStringLiteral(" は提出データのフォルダです。\r\n提出データのフォルダの中には提出データを作成できません。"
                                                         "別の保存先を選択してください。")});
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/提出データ")));
    QTest_type(saveTo, save);

    prompts->shown.clear();
    click(w, "cmdBack");
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 4);
    const QString proposal = saveTo->text();
    EXPECT_TRUE(proposal.startsWith(QDir::homePath() + QStringLiteral("/提出データ"))) << proposal.toStdString();
    EXPECT_EQ(saveTo->selectedText(), proposal);
    prompts->Answer(vbYes); // make the proposed folder
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 5) << Lines(texts());
    EXPECT_TRUE(QFileInfo(proposal).isDir());
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 6);

    // Another program copies a deliverable into the folder meanwhile.
    QDir().mkpath(proposal + QStringLiteral("/DISK1"));
    QFile(proposal + QStringLiteral("/DISK1/INDEX_EC.XML")).open(QIODevice::WriteOnly);
    prompts->shown.clear();
    click(w, "cmdNext");
    EXPECT_EQ(w.CurrentPage(), 6);
    EXPECT_EQ(texts(), QStringList{proposal + QStringLiteral("/DISK1 にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。")});
    QDir(proposal + QStringLiteral("/DISK1")).removeRecursively();

    prompts->shown.clear();
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 8);
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtFinish")->toPlainText(), QStringLiteral("提出データの作成は正常に終了しました。"));
    EXPECT_TRUE(texts().isEmpty()) << Lines(texts());
    audit(w, proposal);
    EXPECT_EQ(Lines(FolderListing(save)), Lines(earlier));
    click(w, "cmdCancel");
    QDir(proposal).removeRecursively();
}

// A save folder holding anything of the user's, and the project's own parent
// folder, are refused on page 4 with the sentence naming the folder, and a
// file of the user's put into the folder before page 6 is refused there:
// each would be delivered, listed by no management file. The export then
// fills an empty folder alone, and nothing else is touched.
TEST_F(Wizard, AFolderHoldingTheUsersFilesOrTheProjectIsRefused)
{
    WizardProject p;
    p.FillEverything();
    const QString parent = QFileInfo(p.folder).path();
    const QString holds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");
    QFile memo(save + QStringLiteral("/メモ.txt"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write("memo");
    memo.close();
    const QStringList users = FolderListing(save);

    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    ASSERT_NO_FATAL_FAILURE(walkToSaveFolder(w));
    auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
    // Each refusal names the first entry that refused the folder.
    const auto named = [&](const QString& folder, const QString& entry) {
        return folder + holds + QStringLiteral("\r\nファイル/フォルダ ") + folder + QLatin1Char('/') + entry
            + QStringLiteral(" があります。");
    };
    for (const auto& [folder, entry] : {std::pair{save, QStringLiteral("メモ.txt")}, std::pair{parent, QStringLiteral("工事")}}) {
        prompts->shown.clear();
        saveTo->setFocus();
        QTest_type(saveTo, folder);
        click(w, "cmdNext");
        EXPECT_EQ(w.CurrentPage(), 4);
        EXPECT_EQ(texts(), QStringList{named(folder, entry)});
    }

    const QString fresh = out.path() + QStringLiteral("/新規");
    QDir().mkpath(fresh);
    prompts->shown.clear();
    QTest_type(saveTo, fresh);
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 5) << Lines(texts());
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 6);
    QFile(fresh + QStringLiteral("/下書き.doc")).open(QIODevice::WriteOnly);
    click(w, "cmdNext");
    EXPECT_EQ(w.CurrentPage(), 6);
    EXPECT_EQ(texts(), QStringList{named(fresh, QStringLiteral("下書き.doc"))});
    QFile::remove(fresh + QStringLiteral("/下書き.doc"));

    prompts->shown.clear();
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 8);
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtFinish")->toPlainText(), QStringLiteral("提出データの作成は正常に終了しました。"));
    audit(w, fresh);
    EXPECT_EQ(Lines(FolderListing(save)), Lines(users));
    click(w, "cmdCancel");
}

// A save "folder" where a file or a FIFO stands is refused on page 4, the
// sentence naming what stands there, instead of passing pages 4 to 6 and
// failing once the management files are built.
TEST_F(Wizard, PageFourRefusesAPathThatIsNoFolder)
{
    WizardProject p;
    p.FillEverything();
    const QString file = out.path() + QStringLiteral("/メモ.txt");
    QFile memo(file);
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.close();
    const QString fifo = out.path() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    ASSERT_NO_FATAL_FAILURE(walkToSaveFolder(w));
    auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
    const QString tail = QStringLiteral("です。\r\n保存先にはフォルダを指定してください。");
    for (const auto& [path, said] : {std::pair{file, file + QStringLiteral(" はファイル") + tail},
                                     std::pair{fifo, fifo + QStringLiteral(" は名前付きパイプ (FIFO)") + tail}}) {
        prompts->shown.clear();
        saveTo->setFocus();
        QTest_type(saveTo, path);
        click(w, "cmdNext");
        EXPECT_EQ(w.CurrentPage(), 4);
        EXPECT_EQ(texts(), QStringList{said});
    }
    click(w, "cmdCancel");
}

// The driver, whoever starts it, refuses the project's parent folder before
// it writes anything: it would deliver the whole project (the databases and
// every original), listed by nothing.
TEST_F(Wizard, TheRunRefusesTheProjectsParentFolder)
{
    WizardProject p;
    p.FillEverything();
    const QString parent = QFileInfo(p.folder).path();
    const QStringList before = FolderListing(parent);
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder;
    run.SaveFolder = parent;
    EXPECT_FALSE(AuditedExport(run));
    QStringList findings;
    for (const auto& log : run.ErrorLogs())
        findings << log->ErrCustomMessage;
    EXPECT_EQ(findings, QStringList{parent + QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"
                                                            "\r\nファイル/フォルダ ")
                                    + parent + QStringLiteral("/工事 があります。")});
    EXPECT_EQ(Lines(FolderListing(parent)), Lines(before));
}

TEST_F(Wizard, CancelDuringTheRunAsksAndYesStopsIt)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        WizardProject p;
        p.FillEverything();
        const QString folder = save + (yes ? QStringLiteral("/yes") : QStringLiteral("/no"));
        QDir().mkpath(folder);
        const QStringList logBefore = ReadExportLog(ExportLogPath());
        prompts->shown.clear();
        frmExportXML w;
        ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
        walkToConfirmation(w, folder);
        click(w, "optDivide0");
        click(w, "cmdBack");
        click(w, "cmdNext");
        // キャンセル pressed while the run reports its progress.
        QPushButton* cancel = child<QPushButton>(w, "cmdCancel");
        int page = 0;
        bool pressed = false;
        auto show = w.Wizard().ShowProgress;
        w.Wizard().ShowProgress = [&](int v) {
            show(v);
            page = w.CurrentPage();
            if (!pressed && v >= 14) {
                pressed = true;
                QTimer::singleShot(0, cancel, &QPushButton::click);
            }
        };
        prompts->Answer(yes ? vbYes : vbNo);
        click(w, "cmdNext");
        EXPECT_TRUE(pressed);
        EXPECT_EQ(page, 7);
        ASSERT_EQ(w.CurrentPage(), 8);
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, CancelQuestionText());
        audit(w, folder);
        const QString finish = child<QPlainTextEdit>(w, "txtFinish")->toPlainText();
        if (yes) {
            EXPECT_EQ(finish, QStringLiteral("提出データの作成中にエラーが発生しました。\n\n"
                                             "ユーザーにより提出データの作成が中断されました。"));
            EXPECT_FALSE(QFileInfo::exists(p.folder + QStringLiteral("/xmlFileList.log")));
            EXPECT_EQ(ReadExportLog(ExportLogPath()), logBefore);
        } else {
            EXPECT_EQ(finish, QStringLiteral("提出データの作成は正常に終了しました。"));
            EXPECT_TRUE(QFileInfo::exists(p.folder + QStringLiteral("/xmlFileList.log")));
            EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/INDEX_EC.XML")).isFile());
        }
        click(w, "cmdCancel");
    }
}

TEST_F(Wizard, ClosingBeforeTheEndAsks)
{
    WizardProject p;
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    click(w, "cmdNext");
    prompts->Answer(vbNo);
    click(w, "cmdCancel");
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("提出データ作成ウィザードは完了していません。\r\n作成を中止しますか？"));
    EXPECT_EQ(prompts->shown[0].icon(), vbInformation);
    EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    // The close box asks the same; Escape acts as キャンセル.
    prompts->Answer(vbNo);
    w.close();
    EXPECT_TRUE(w.isVisible());
    prompts->Answer(vbYes);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompts->shown.size(), 3u);
}

// Escape reaches the focused box first: whatever has the focus on pages 1 to
// 6, it asks the close question as キャンセル does, and Yes closes.
TEST_F(Wizard, EscapeFromAnyFocusedWidgetAsksAsCancelDoes)
{
    const QString question = QStringLiteral("提出データ作成ウィザードは完了していません。\r\n作成を中止しますか？");
    WizardProject p;
    p.FillEverything();
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    auto* pages = child<QStackedWidget>(w, "tabWizard");
    int pressed = 0;
    for (int page = 1; page <= 6; ++page) {
        ASSERT_EQ(w.CurrentPage(), page) << Lines(QStringList(dialogs->confirmsShown.begin(), dialogs->confirmsShown.end()));
        QList<QWidget*> focusable;
        const QList<QWidget*> candidates = pages->currentWidget()->findChildren<QWidget*>()
                                           + QList<QWidget*>{child<QWidget>(w, "cmdBack"), child<QWidget>(w, "cmdNext"),
                                                             child<QWidget>(w, "cmdCancel")};
        for (QWidget* c : candidates)
            if (c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus && !c->focusProxy())
                focusable << c;
        ASSERT_FALSE(focusable.isEmpty()) << page;
        for (QWidget* c : focusable) {
            c->setFocus();
            prompts->Answer(vbNo);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(c, &escape);
            ++pressed;
            ASSERT_EQ(int(prompts->shown.size()), pressed) << page << " " << c->metaObject()->className() << " "
                                                           << c->objectName().toStdString();
            EXPECT_EQ(prompts->shown.back().text, question);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.CurrentPage(), page);
        }
        if (page == 4) {
            auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
            saveTo->setFocus();
            QTest_type(saveTo, save);
        }
        if (page < 6)
            click(w, "cmdNext");
    }
    ASSERT_NE(w.focusWidget(), nullptr);
    prompts->Answer(vbYes);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.focusWidget(), &escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(int(prompts->shown.size()), pressed + 1);
}

TEST_F(Wizard, PortalOffersOnlyTheOpenProject)
{
    WizardProject p(2, 1, 2);
    frmExportXML w;
    w.SetCurrentEditOBFile(p.IndexPath());
    w.SetPortal(1);
    ASSERT_TRUE(w.Initialize());
    EXPECT_TRUE(child<QRadioButton>(w, "optKoji0")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, "optKoji1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "cmdKojiSel")->isEnabled());
    // Index code 2: facility offered, no stylesheets; photo code 1: medium text.
    EXPECT_TRUE(child<QCheckBox>(w, "chkInclude4")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "chkStyleSheet")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "chkStyleSheet")->isChecked());
    EXPECT_FALSE(child<QLabel>(w, "lblStyleSheetInfo")->isHidden());
    EXPECT_TRUE(child<QLineEdit>(w, "txtMediaInfo")->isEnabled());

    // In portal mode a project that cannot be exported fails the start.
    WizardProject old(5, 5, 5);
    frmExportXML refused;
    refused.SetCurrentEditOBFile(old.IndexPath());
    refused.SetPortal(1);
    EXPECT_FALSE(refused.Initialize());
}

TEST_F(Wizard, AnotherProjectIsChosenAndARefusedOneSaysWhy)
{
    WizardProject open(6, 5, 5);
    WizardProject older(5, 5, 5);
    WizardProject other(1, 3, 2);
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, older.IndexPath()));
    EXPECT_FALSE(child<QRadioButton>(w, "optKoji0")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(w, "optKoji1")->isChecked());
    click(w, "cmdNext");
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
    // The open project of an older edition: the page says why it is not offered.
    EXPECT_TRUE(child<QLabel>(w, "lblKojiNote")->text().startsWith(QStringLiteral("工事の適用要領・基準が選択されていないか")));
    // The chooser is cancelled: nothing happens.
    click(w, "cmdKojiSel");
    EXPECT_EQ(list(dialogs->choosersShown), QStringList{QStringLiteral("工事データの選択|Orbisk ファイル (index.dt)|index.dt")});
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
    EXPECT_TRUE(texts().isEmpty());
    // An older project is refused with the run's message on the page.
    dialogs->chooserAnswers.push_back(older.IndexPath());
    click(w, "cmdKojiSel");
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
    EXPECT_TRUE(child<QLabel>(w, "lblKojiNote")->text().startsWith(QStringLiteral("工事の適用要領・基準が選択されていないか")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ファイルを正しく読み込めません。製品バージョンが異なるかファイルが破損している可能性があります。")});
    // Another project of index code 1.
    dialogs->chooserAnswers.push_back(other.IndexPath());
    click(w, "cmdKojiSel");
    EXPECT_TRUE(child<QPushButton>(w, "cmdNext")->isEnabled());
    EXPECT_TRUE(child<QLabel>(w, "lblKojiNote")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(w, "txtKojiFile")->text(), other.IndexPath());
    EXPECT_EQ(w.Wizard().ProjectFile, other.IndexPath());
    EXPECT_FALSE(child<QCheckBox>(w, "chkInclude4")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "chkInclude4")->isChecked());
    // すべて解除 leaves the index box alone.
    click(w, "cmdNext");
    click(w, "cmdReleaseAll");
    EXPECT_TRUE(child<QCheckBox>(w, "chkInclude0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkInclude7")->isChecked());
    click(w, "cmdIncludeAll");
    EXPECT_TRUE(child<QCheckBox>(w, "chkInclude7")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkInclude4")->isChecked()); // disabled stays
}

TEST_F(Wizard, DivisionOnlyOnAFixedDiskAndEnterActsAsNext)
{
    auto disk = std::make_shared<FakeDisk>();
    QTemporaryDir usb, net;
    disk->drives.push_back({usb.path(), {kDriveRemovable, true, 1000000, 512}});
    disk->drives.push_back({net.path(), {kDriveNetwork, true, 1000000, 512}});
    SetExportDisk(disk);
    WizardProject p;
    p.FillEverything();
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    // Enter on any control acts as Next.
    for (int page = 1; page <= 3; ++page) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(child<QPushButton>(w, "cmdCancel"), &enter);
    }
    ASSERT_EQ(w.CurrentPage(), 4);
    // The proposal is a new folder under the documents folder.
    EXPECT_TRUE(child<QLineEdit>(w, "txtSaveTo")->text().contains(QStringLiteral("提出データ")));
    // Typed characters a folder name cannot hold are ignored.
    auto* saveTo = child<QLineEdit>(w, "txtSaveTo");
    QTest_type(saveTo, usb.path() + QStringLiteral("|*"));
    EXPECT_EQ(saveTo->text(), usb.path());
    // The folder browser gives a folder.
    dialogs->chooserAnswers.push_back(net.path());
    click(w, "cmdSaveTo");
    EXPECT_EQ(saveTo->text(), net.path());
    EXPECT_EQ(child<QLabel>(w, "lblMediaTypeValue")->text(), QStringLiteral("ネットワーク ドライブ"));
    for (const QString& folder : {usb.path(), net.path()}) {
        saveTo->setText(folder);
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 5);
        EXPECT_FALSE(child<QRadioButton>(w, "optDivide1")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(w, "optDivide0")->isChecked());
        EXPECT_FALSE(child<QComboBox>(w, "cboDivide")->isEnabled());
        click(w, "cmdNext");
        EXPECT_FALSE(w.Wizard().UserDivide());
        EXPECT_TRUE(child<QPlainTextEdit>(w, "txtConfirm")->toPlainText().contains(QStringLiteral("データ分割: しない")));
        click(w, "cmdBack");
        click(w, "cmdBack");
    }
    // An emptied folder disables Next.
    saveTo->clear();
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
    EXPECT_TRUE(child<QLabel>(w, "lblMediaTypeValue")->text().isEmpty());
}

TEST_F(Wizard, ChoosingAPresetSetsTheSizes)
{
    WizardProject p;
    frmExportXML w;
    w.SetCurrentEditOBFile(p.IndexPath());
    ASSERT_TRUE(w.Initialize());
    auto* combo = child<QComboBox>(w, "cboDivide");
    combo->setCurrentIndex(4);
    emit combo->activated(4);
    EXPECT_EQ(w.Wizard().DiskSize(), 520000000);
    EXPECT_EQ(w.Wizard().SectorSize(), 512);
    EXPECT_FALSE(child<QPushButton>(w, "cmdDivide")->isEnabled());
    combo->setCurrentIndex(7);
    emit combo->activated(7);
    EXPECT_TRUE(child<QPushButton>(w, "cmdDivide")->isEnabled());
    EXPECT_EQ(w.Wizard().DiskSize(), 520000000); // カスタマイズ keeps the sizes
    click(w, "optDivide0");
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "cmdDivide")->isEnabled());
}

namespace {

// Buttons and one-line labels of the page shown are not narrower than their
// text needs.
QStringList cutOff(QWidget& page)
{
    QStringList cut;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        const bool oneLine = (label && !label->wordWrap() && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w);
        if (oneLine && w->width() < w->sizeHint().width() && w->objectName() != QLatin1String("lblStatus2"))
            cut << w->objectName() + QLatin1Char(':') + (label ? label->text() : qobject_cast<QAbstractButton*>(w)->text());
        // Nothing squeezed below the height it needs.
        const QSize least = w->minimumSizeHint();
        if (least.isValid() && w->height() < least.height())
            cut << w->objectName() + QStringLiteral(" (height ") + QString::number(w->height()) + QLatin1Char('<')
                    + QString::number(least.height()) + QLatin1Char(')');
    }
    return cut;
}

void grabPage(frmExportXML& w, int page)
{
    const QString dir = qEnvironmentVariable("OB_SCREENSHOT_DIR");
    const QPixmap shot = w.grab();
    EXPECT_FALSE(shot.isNull());
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/export-wizard-page%1.png").arg(page));
}

} // namespace

// Every page as the user sees it (saved as PNG files when OB_SCREENSHOT_DIR
// names a folder), page 7 in the middle of the run.
TEST_F(Wizard, EveryPageShowsItsTextWhole)
{
    WizardProject p;
    p.FillEverything();
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    QApplication::processEvents();
    auto* stack = child<QStackedWidget>(w, "tabWizard");
    const auto check = [&](int page) {
        QApplication::processEvents();
        EXPECT_EQ(w.CurrentPage(), page);
        EXPECT_EQ(Lines(cutOff(*stack->currentWidget())), "") << "page " << page;
        grabPage(w, page);
    };
    for (int page = 1; page <= 6; ++page) {
        check(page);
        if (page == 4)
            child<QLineEdit>(w, "txtSaveTo")->setText(save);
        if (page < 6)
            click(w, "cmdNext");
    }
    bool grabbed = false;
    auto show = w.Wizard().ShowProgress;
    w.Wizard().ShowProgress = [&](int v) {
        show(v);
        if (!grabbed && v >= 40) {
            grabbed = true;
            check(7);
        }
    };
    click(w, "cmdNext");
    EXPECT_TRUE(grabbed);
    check(8);
}

// The project page of an older project: the reason stands whole under the
// summary.
TEST_F(Wizard, RefusedProjectPageShowsItsReasonWhole)
{
    WizardProject older(5, 5, 5);
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, older.IndexPath()));
    click(w, "cmdNext");
    QApplication::processEvents();
    auto* stack = child<QStackedWidget>(w, "tabWizard");
    EXPECT_EQ(Lines(cutOff(*stack->currentWidget())), "");
    auto* note = child<QLabel>(w, "lblKojiNote");
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    grabPage(w, 20);
}

// The close box during the run does not leave the run half way: it asks the
// run's cancel question, as キャンセル does.
TEST_F(Wizard, TheCloseBoxDuringTheRunAsksTheCancelQuestion)
{
    WizardProject p;
    p.FillEverything();
    frmExportXML w;
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    walkToConfirmation(w, save);
    bool closed = false;
    auto show = w.Wizard().ShowProgress;
    w.Wizard().ShowProgress = [&](int v) {
        show(v);
        if (!closed && v >= 14) {
            closed = true;
            QTimer::singleShot(0, &w, &QWidget::close);
        }
    };
    prompts->Answer(vbYes);
    click(w, "cmdNext");
    EXPECT_TRUE(closed);
    ASSERT_EQ(w.CurrentPage(), 8);
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, CancelQuestionText());
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtFinish")->toPlainText().endsWith(UserCancelledText()));
    audit(w, save);
}

// Every text of every page, at the wizard's own size and at 1024x768, keeps
// its lines whole: the explanations and the end page's findings leave no
// character alone on a line and split no word (page 2's "編集|中でない場合"),
// and a long construction name wraps inside 工事情報 rather than run past
// its frame.
TEST_F(Wizard, NoTextOfAnyPageIsCut)
{
    for (const QSize size : {QSize(), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        WizardProject p;
        p.Index(QStringLiteral("UPDATE tKOJI SET KojiName = ?"),
                {QStringLiteral("一級河川大淀川水系本庄川河川改修工事（第三工区）護岸整備及び付帯する排水構造物設置工事")});
        const QString folder = save + QStringLiteral("/%1").arg(size.width());
        QDir().mkpath(folder);
        // The empty project's registration check: go on past every note.
        dialogs->confirmAnswers = {0};
        frmExportXML w;
        w.SetCurrentEditOBFile(p.IndexPath());
        ASSERT_TRUE(w.Initialize());
        if (size.isValid())
            w.resize(size);
        w.show();
        QStringList cuts;
        const auto look = [&] {
            const QString where = QStringLiteral("page %1").arg(w.CurrentPage());
            cuts << ob::testing::SettledCutTexts(&w, where);
            cuts << ob::testing::SettledSplitWords(&w, where);
        };
        for (int page = 1; page <= 5; ++page) {
            ASSERT_EQ(w.CurrentPage(), page) << Lines(texts()) << Lines(list(dialogs->confirmsShown));
            if (page == 4)
                QTest_type(child<QLineEdit>(w, "txtSaveTo"), folder);
            look();
            click(w, "cmdNext");
        }
        ASSERT_EQ(w.CurrentPage(), 6);
        look();
        auto show = w.Wizard().ShowProgress;
        bool looked = false;
        w.Wizard().ShowProgress = [&](int v) {
            show(v);
            if (!std::exchange(looked, true))
                look();
        };
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 8) << Lines(texts());
        // The empty project's findings: a sentence per file not made.
        ASSERT_TRUE(child<QPlainTextEdit>(w, "txtFinish")->toPlainText().contains(QStringLiteral("作成されませんでした。")));
        audit(w, folder);
        look();
        EXPECT_TRUE(cuts.isEmpty()) << Lines(cuts);
        click(w, "cmdCancel");
    }
}

// A wizard the user moved or sized by hand stays where the user put it,
// also when 次へ lays out the next page: only a growth the wizard makes
// itself is kept on the screen. It jumped back inside the screen, and for
// two seconds after 次へ a move the user made was undone.
TEST_F(Wizard, AWizardTheUserMovedOrSizedStaysWhereTheUserPutIt)
{
    qint64 now = 0;
    ob::SetScreenWatchClock([&] { return now; });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Where the frame stands: the offscreen platform shifts a window whose
    // inside would start left of the frame's width by that width.
    const auto standsAt = [](const QWidget& w, QPoint at) {
        const QPoint frame = w.frameGeometry().topLeft();
        const int border = w.geometry().x() - frame.x();
        return frame.y() == at.y() && frame.x() >= at.x() && frame.x() <= at.x() + border;
    };
    const struct Case {
        const char* what;
        int widerBy;    // how much wider the user makes it
        QPoint frameAt; // where the user puts the frame, from the area's top left
    } cases[] = {
        {"widened past the right edge", 300, {200, 40}},
        {"moved partly past the left edge", 0, {-150, 40}},
        {"moved partly below the bottom", 0, {20, area.height() - 100}},
        {"widened inside the screen", 60, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WizardProject p;
        frmExportXML w;
        now = 0; // the wizard shows at 0
        ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
        QApplication::processEvents();
        const QSize own = w.size();
        const QSize sized(own.width() + c.widerBy, own.height());
        const QPoint put = area.topLeft() + c.frameAt;
        // The user comes to the wizard a while after it showed.
        now = 10000;
        w.resize(sized);
        QApplication::processEvents();
        w.move(put);
        QApplication::processEvents();
        EXPECT_TRUE(standsAt(w, put));
        EXPECT_EQ(w.size(), sized);
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 2);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(standsAt(w, put));
        EXPECT_EQ(w.size(), sized);
        // Half a second after 次へ the user drags it partly past the left edge.
        now = 10500;
        const QPoint dragged(area.left() - 100, area.top() + 30);
        w.move(dragged);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(standsAt(w, dragged));
    }

    // The wizard's own growth is still kept on the screen: a long
    // construction name that takes more lines on the next page makes the
    // wizard taller, and a wizard the user left at the screen's bottom moves
    // up for it.
    WizardProject p;
    p.Index(QStringLiteral("UPDATE tKOJI SET KojiName = ?"),
            {QStringLiteral("令和８年度一級河川大淀川水系本庄川河川改修工事（第三工区）護岸整備及び付帯する排水構造物設置工事並びに"
                            "市道本庄線舗装補修工事及び本庄橋橋梁補修工事その他関連工事一式（債務負担行為・ゼロ市債）（第２期）")});
    frmExportXML w;
    now = 0; // the wizard shows at 0
    ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
    QApplication::processEvents();
    now = 10000;
    w.move(area.left() + 20, area.bottom() + 1 - w.frameGeometry().height());
    QApplication::processEvents();
    const int height = w.height();
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 2);
    EXPECT_TRUE(obtest::waitFor([&] { return w.height() > height; }));
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry().left(), area.left() + 20);
    EXPECT_EQ(w.frameGeometry().bottom(), area.bottom());
    ob::SetScreenWatchClock({});
}


// The finish page in larger and larger type, where its texts wrap: no line
// of the closing sentence or of the findings starts inside a word
// ("ファイ|ル", "くだ|さい"); each starts where a phrase, a button name or a
// word after a space starts.
TEST_F(Wizard, TheFinishPageSplitsNoWord)
{
    WizardProject p;
    int wrapped = 0;
    for (int scale = 12; scale <= 30; ++scale) {
        SCOPED_TRACE(scale);
        frmExportXML w;
        QFont large = w.font();
        large.setPointSizeF(large.pointSizeF() * scale / 10);
        w.setFont(large);
        ASSERT_NO_FATAL_FAILURE(openWizard(w, p.IndexPath()));
        child<QStackedWidget>(w, "tabWizard")->setCurrentIndex(7);
        auto* log = child<QPlainTextEdit>(w, "txtFinish");
        log->setPlainText(FinishText(QStringLiteral("保存先のフォルダにファイルをコピーできませんでしたので"
                                                    "空き容量とアクセス権を確認してからもう一度作成してください。")));
        QApplication::processEvents();
        EvenLinesLabel* closing = nullptr;
        for (EvenLinesLabel* l : w.findChildren<EvenLinesLabel*>())
            if (l->isVisible() && l->text().contains(QStringLiteral("完")))
                closing = l;
        ASSERT_NE(closing, nullptr);
        const QStringList lines = closing->Lines();
        wrapped += int(lines.size()) - 1;
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(QStringLiteral("閉[をク").contains(lines[i].at(0))) << Lines(lines);
        for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next()) {
            for (int i = 1; b.layout() && i < b.layout()->lineCount(); ++i) {
                ++wrapped;
                const QChar start = b.text().at(b.layout()->lineAt(i).textStart());
                EXPECT_TRUE(QStringLiteral("フコ空容ア権確一").contains(start)) << b.text().toStdString() << " at " << i;
            }
        }
    }
    EXPECT_GT(wrapped, 0);
}

// The medium the save folder lies on is pulled once page 4 took the folder,
// its mount point left as a writable plain folder of the computer's disk.
// 作成 on page 6 passes the folder (it stands there, empty), and the run of
// page 7 refuses to start: the finish page names the folder and nothing of
// the deliverable lands there. For a stick, a fixed disk and a divided disk.
TEST_F(Wizard, AMediumPulledAfterPageFourGetsNothingAndTheRunSaysWhy)
{
    WizardProject p;
    p.FillEverything();
    const struct {
        const char* name;
        int type;
        bool divided;
    } rows[] = {
        {"a stick", kDriveRemovable, false},
        {"a fixed disk", kDriveFixed, false},
        {"a divided disk", kDriveFixed, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The wizard runs in a child with mounts of its own; it says which
        // page it reached at each step, the finish text, and what stands at
        // the mount point then.
        const std::optional<QByteArray> said = RunInBoundedChild(
            [&]() -> QByteArray {
                if (!MountMemoryFolder(save, "64m"))
                    return "skip: no memory file system";
                auto disk = std::make_shared<FakeDisk>();
                disk->drives.push_back({save, {row.type, true, 1LL << 30, 512}});
                SetExportDisk(disk);
                QStringList out;
                frmExportXML w;
                w.SetCurrentEditOBFile(p.IndexPath());
                if (!w.Initialize())
                    return "the project was not loaded";
                // The painter's worker threads stayed behind in the parent:
                // the wizard is shown, never painted.
                w.setUpdatesEnabled(false);
                w.show();
                for (int i = 0; i < 3; ++i)
                    click(w, "cmdNext");
                out << QString::number(w.CurrentPage());
                QTest_type(child<QLineEdit>(w, "txtSaveTo"), save);
                click(w, "cmdNext");
                out << QString::number(w.CurrentPage());
                ::umount2(QFile::encodeName(save).constData(), MNT_DETACH);
                click(w, row.divided ? "optDivide1" : "optDivide0");
                click(w, "cmdNext");
                out << QString::number(w.CurrentPage()) << QString::number(w.Wizard().UserDivide());
                click(w, "cmdNext");
                out << QString::number(w.CurrentPage());
                out << child<QPlainTextEdit>(w, "txtFinish")->toPlainText() << QStringLiteral("--");
                out += FolderListing(save);
                return out.join(QLatin1Char('\n')).toUtf8();
            },
            60000);
        ASSERT_TRUE(said.has_value());
        if (said->startsWith("skip: "))
            GTEST_SKIP() << said->toStdString();
        EXPECT_EQ(said->toStdString(),
                  (QStringLiteral("4\n5\n6\n") + QString::number(row.divided)
                   + QStringLiteral("\n8\n提出データの作成中にエラーが発生しました。\n\n保存先 '") + save
                   + QStringLiteral("' は、保存先に選んだときのフォルダではありません。メディアが取り外されたか入れ替えられたか、"
                                    "フォルダが移動されたため、提出データの作成を開始しませんでした。\n--"))
                      .toStdString());
        EXPECT_EQ(Lines(FolderListing(save)), Lines(QStringList()));
        EXPECT_FALSE(QFileInfo::exists(p.folder + QStringLiteral("/xmlFileList.log")));
    }
}
