// 提出データの読み込み from the running main window: our own export of a
// project read back through the XML component's import wizard, page by page
// through its real widgets, into the project the main window then shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "FullProject.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "ShellTestSupport.h"
#include "WizardUser.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSelectTask.h"
#include "mdlAppCommon.h"

namespace {

using namespace ob;
using obtest::press;
using obtest::spin;

const QString kCreateQuestionEnd = QStringLiteral("' は存在しません。新しくフォルダを作成しますか？");

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The user at the import wizard: the scripted chooser answers 選択, the
// proposed folder is taken, and 完了 leaves 開く as openResult says.
class ImportUser : public obtest::WizardUser {
public:
    ImportUser() : WizardUser(QStringLiteral("frmImportXML"), 5) {}
    bool openResult = true;
    QString number;
    QString name;
    QString proposal;
    QString confirmText;

protected:
    void step(QWidget* w, int page) override
    {
        switch (page) {
        case 2:
            press(w, "cmdSelect");
            number = child<QLabel>(w, "lblKojiNumberValue")->text();
            name = child<QLabel>(w, "lblKojiNameValue")->text();
            break;
        case 3:
            proposal = child<QLineEdit>(w, "txtSaveTo")->text();
            break;
        case 4:
            confirmText = child<QPlainTextEdit>(w, "txtConfirm")->toPlainText();
            break;
        case 6:
            finishText = child<QPlainTextEdit>(w, "txtFinish")->toPlainText();
            child<QCheckBox>(w, "chkOpenThisFile")->setChecked(openResult);
            press(w, "cmdCancel");
            return;
        default:
            break;
        }
        press(w, "cmdNext");
    }
};

// Each node of the folder tree with its caption (which carries the count of
// its documents) and the number of its children.
QStringList treeShape(const QTreeWidget* tree)
{
    QStringList shape;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        shape << QString(depth, QLatin1Char(' ')) + ItemKey(item) + QLatin1Char(' ') + item->text(0) + QLatin1Char(' ')
                + QString::number(item->childCount());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return shape;
}

struct MainWindowImport : ::testing::Test {
    obtest::ModalGuard guard; // a modal window no step answers fails the test
    obtest::EveryCheckPointATurn turns; // the user acts in the middle of short runs
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<ScriptedChooserService> chooser = std::make_shared<ScriptedChooserService>();
    std::unique_ptr<frmMain> window;
    QString source;   // the exported project
    QString index;    // its deliverable's INDEX_C.XML
    QString projects; // where the wizard proposes new projects
    QStringList sourceShape;
    QStringList discQuestions;
    QTimer discWatch;

    void SetUp() override
    {
        // The real component, whatever an earlier test registered in its place.
        UnregisterInProcessClass("obxmltools.XMLImport");
        SetPromptService(prompts);
        SetChooserService(chooser);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
        WriteSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), true);
        for (int n = 1; n <= 9; ++n) {
            WriteSetting(QStringLiteral("Recentc"), QStringLiteral("File%1").arg(n), QString());
            WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder%1").arg(n), QString());
        }
        projects = dir.path() + QStringLiteral("/projects");
        QDir().mkpath(projects);
        WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), projects);
        // A disc question would mean a category the export did not write:
        // noted and passed, never left waiting.
        discWatch.setInterval(5);
        QObject::connect(&discWatch, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w->windowTitle() != QStringLiteral("ディスクの交換"))
                return;
            QStringList texts;
            for (const QLabel* label : w->findChildren<QLabel*>())
                texts << label->text();
            discQuestions << texts.join(QString());
            for (auto* b : w->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("無視(&I)"))
                    b->click();
        });
        discWatch.start();

        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        // Photos of the edition the import reads (02).
        source = obtest::makeFullProject(dir.path() + QStringLiteral("/src"), 6, 5, 2);
        window->OpenProjectFolder(source);
        ASSERT_EQ(window->ProjectOpen(), 1);
        sourceShape = treeShape(window->FolderTree());
        const QString cd = dir.path() + QStringLiteral("/cd");
        QDir().mkpath(cd);
        obtest::WizardUser exporter;
        exporter.saveFolder = cd;
        exporter.start();
        run(QStringLiteral("FILE_XMLEXPORT"));
        ASSERT_EQ(exporter.finishText, QStringLiteral("提出データの作成は正常に終了しました。"));
        index = cd + QStringLiteral("/INDEX_C.XML");
        ASSERT_TRUE(QFileInfo(index).isFile());
        prompts->shown.clear();
    }
    void TearDown() override
    {
        discWatch.stop();
        window->close();
        window.reset();
        SetChooserService(nullptr);
        SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const Prompt& p : prompts->shown)
            texts << p.text;
        return texts;
    }
    // The whole path of a successful import into the proposed folder, and
    // the main window on the new project.
    void expectImportedAndOpen(const ImportUser& user)
    {
        const QString made = projects + QStringLiteral("/道路改良工事");
        EXPECT_EQ(user.stuckAt, 0);
        EXPECT_EQ(user.pagesSeen, (QList<int>{1, 2, 3, 4, 6}));
        EXPECT_EQ(user.number, QStringLiteral("1"));
        EXPECT_EQ(user.name, QStringLiteral("道路改良工事"));
        EXPECT_EQ(user.proposal, made);
        EXPECT_TRUE(user.confirmText.startsWith(QStringLiteral("工事番号: 1\n工事名称: 道路改良工事\n")))
            << user.confirmText.toStdString();
        EXPECT_TRUE(user.confirmText.contains(QStringLiteral("読込元 : ") + index));
        EXPECT_TRUE(user.confirmText.contains(QStringLiteral("保存先 : ") + made));
        EXPECT_EQ(user.finishText, QStringLiteral("提出データの読み込みは正常に終了しました。")) << user.finishText.toStdString();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("'") + made + kCreateQuestionEnd});
        EXPECT_EQ(discQuestions, QStringList());
        ASSERT_EQ(chooser->requests.size(), 1u);
        EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("INDEX_C.XMLの選択"));

        EXPECT_EQ(window->ProjectOpen(), 1);
        EXPECT_EQ(window->Database().ProjectFolder(), made);
        EXPECT_EQ(window->windowTitle(), Title() + QStringLiteral(" - 道路改良工事"));
        EXPECT_EQ(treeShape(window->FolderTree()), sourceShape);
        EXPECT_EQ(ReadSetting(QStringLiteral("Recentc"), QStringLiteral("File1"), QString()).toString(), made);
        EXPECT_EQ(ReadSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), QString()).toString(), projects);
    }
    // The main window still on the exported project, and no project made.
    void expectNothingChanged(const QString& saveFolder)
    {
        EXPECT_EQ(window->ProjectOpen(), 1);
        EXPECT_EQ(window->Database().ProjectFolder(), source);
        EXPECT_EQ(treeShape(window->FolderTree()), sourceShape);
        EXPECT_EQ(ReadSetting(QStringLiteral("Recentc"), QStringLiteral("File1"), QString()).toString(), QString());
        EXPECT_FALSE(QFileInfo::exists(saveFolder + QStringLiteral("/index.dt")));
    }
};

} // namespace

TEST_F(MainWindowImport, MenuCommandImportsIntoTheOpenedProject)
{
    chooser->Answer(index);
    prompts->Answer(vbYes); // the proposed folder is made
    ImportUser user;
    user.start();
    run(QStringLiteral("FILE_XMLIMPORT"));
    expectImportedAndOpen(user);
    EXPECT_TRUE(ReadSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), false).toBool());
}

TEST_F(MainWindowImport, StartPageTaskImportsIntoTheOpenedProject)
{
    chooser->Answer(index);
    prompts->Answer(vbYes);
    bool seen = false;
    obtest::whenModal(
        QStringLiteral("工事の選択"),
        [](QWidget* w) {
            auto* page = dynamic_cast<frmSelectTask*>(w);
            ASSERT_NE(page, nullptr);
            page->TaskButton(3)->click();
            page->Link(0)->Click();
        },
        &seen);
    ImportUser user;
    user.start();
    run(QStringLiteral("FILE_OPEN"));
    ASSERT_TRUE(seen);
    expectImportedAndOpen(user);
}

// キャンセル during the run answered はい: the error report, no project, and
// the main window as it was.
TEST_F(MainWindowImport, CancelDuringTheRunKeepsTheOpenProject)
{
    chooser->Answer(index);
    prompts->Answer(vbYes); // the proposed folder is made
    prompts->Answer(vbYes); // the run is ended
    bool pressed = false;
    QTimer canceller;
    canceller.setInterval(0);
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        QWidget* w = obtest::wizard(QStringLiteral("frmImportXML"));
        if (pressed || !w || obtest::pageOf(w) != 5 || child<QLabel>(w, "lblStatus1")->text().isEmpty())
            return;
        pressed = true;
        press(w, "cmdCancel");
    });
    canceller.start();
    ImportUser user;
    user.start();
    run(QStringLiteral("FILE_XMLIMPORT"));
    canceller.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(user.stuckAt, 0);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_TRUE(prompts->shown[1].text.endsWith(QStringLiteral("提出データの読み込みを中断しますか?")));
    EXPECT_TRUE(user.finishText.startsWith(QStringLiteral("提出データの読み込み中にエラーが発生しました。")))
        << user.finishText.toStdString();
    EXPECT_TRUE(user.finishText.endsWith(QStringLiteral("工事データは作成されませんでした。")));
    expectNothingChanged(user.proposal);
}

// The close box on page 3 asks, and はい leaves without a project.
TEST_F(MainWindowImport, CloseBoxOnTheSaveFolderPage)
{
    chooser->Answer(index);
    ImportUser user;
    user.onPage = [&](QWidget* w, int page) {
        if (page != 3)
            return;
        prompts->Answer(vbYes);
        w->close();
    };
    user.start();
    run(QStringLiteral("FILE_XMLIMPORT"));
    EXPECT_EQ(user.pagesSeen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("提出データの読み込みは完了していません。\r\n作業を中止しますか？")});
    expectNothingChanged(projects + QStringLiteral("/道路改良工事"));
}

// 開く cleared at 完了: the project is made but not opened, the choice is
// stored, and the next wizard shows the box ticked again.
TEST_F(MainWindowImport, OpenClearedIsStoredAndTickedAgainNextTime)
{
    chooser->Answer(index);
    prompts->Answer(vbYes);
    {
        ImportUser user;
        user.openResult = false;
        user.start();
        run(QStringLiteral("FILE_XMLIMPORT"));
        EXPECT_EQ(user.finishText, QStringLiteral("提出データの読み込みは正常に終了しました。")) << user.finishText.toStdString();
        EXPECT_TRUE(QFileInfo(user.proposal + QStringLiteral("/index.dt")).isFile());
    }
    EXPECT_FALSE(ReadSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), true).toBool());
    EXPECT_EQ(window->Database().ProjectFolder(), source);

    bool ticked = false;
    ImportUser again;
    again.onPage = [&](QWidget* w, int) {
        ticked = child<QCheckBox>(w, "chkOpenThisFile")->isChecked();
        prompts->Answer(vbYes);
        press(w, "cmdCancel");
    };
    again.start();
    run(QStringLiteral("FILE_XMLIMPORT"));
    EXPECT_EQ(again.pagesSeen, QList<int>{1});
    EXPECT_TRUE(ticked);
    EXPECT_EQ(window->Database().ProjectFolder(), source);
}
