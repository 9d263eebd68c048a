// The user's whole path for each index code the new-project wizard offers:
// a new project, its construction information filled through the editor's
// own widgets and pickers, one drawing and one meeting record, the export,
// and the data check, which must find nothing in the index file.
#include <gtest/gtest.h>

#include "WizardUser.h"
#include "ShellTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>

#include "ChooserService.h"
#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmCreateNewC.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"
#include "text/mdlStringConv.h"
#include "TreePath.h"

namespace {

using obtest::spin;

// Gives null when no descendant of type T carries the name. fillConstructionInformation relies on
// this to pass over fields that the editor of a given index code does not have.
template <class T> T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

using obtest::whenModal;

// Opens file, creating it if it is missing, runs the optional script and then the rows in order.
// With an empty sqlFile the tables must already exist in file. If the script cannot be read, the
// assertion leaves before any row is inserted.
void runScript(const QString& file, const QString& sqlFile, const QStringList& rows)
{
    ob::sql::Database db;
    db.open(file, QFile::exists(file) ? ob::sql::Database::Mode::ReadWrite : ob::sql::Database::Mode::Create);
    if (!sqlFile.isEmpty()) {
        QFile f(sqlFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sqlFile.toStdString();
        db.execScript(QString::fromUtf8(f.readAll()));
    }
    for (const QString& row : rows)
        db.exec(row);
}

// The staged installation seen through links, with code databases of its own
// holding the few rows the pickers need (the shipped ones are empty).
struct CodeInstallation {
    // Both temporary folders are members, so they are deleted only after the destructor's body has
    // run and the path setting no longer points into app.
    QTemporaryDir app;
    QTemporaryDir home;
    // Initialised before the constructor's body, which reads it to build the copy. OB_APP_DIR has
    // to be set in the environment to the installation to mirror.
    const QString staged = QString::fromLocal8Bit(std::getenv("OB_APP_DIR"));

    CodeInstallation()
    {
        // These names are left out of the linking, because a write through a link would change the
        // staged installation itself.
        const QStringList own = {"Corins.dat", "Tecris.dat", "Address.dat", "Order3.dat", "Data"};
        for (const QFileInfo& e : QDir(staged).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!own.contains(e.fileName()))
                QFile::link(e.absoluteFilePath(), app.filePath(e.fileName()));
        // Data becomes a real folder with copies of the files, so whatever is written there during
        // a test stays in app. Subfolders of the staged Data are not carried over.
        QDir().mkpath(app.filePath("Data"));
        for (const QFileInfo& e : QDir(staged + "/Data").entryInfoList(QDir::Files))
            QFile::copy(e.absoluteFilePath(), app.filePath("Data/" + e.fileName()));
        // These two are copied with their tables, and Corins.dat then only needs rows. Address.dat
        // and Order3.dat are not copied but built from their SQL scripts, so they hold nothing
        // except the rows given here.
        for (const char* name : {"Corins.dat", "Tecris.dat"})
            QFile::copy(staged + "/" + name, app.filePath(name));
        const QString sql = ob::test::TreePath(OB_MASTER_SQL);
        // The pickers show the code and the name joined, so the row '01', '土工' is later chosen as
        // "01: 土工". A change to a row here has to be repeated in fillConstructionInformation.
        runScript(app.filePath("Corins.dat"), {},
                  {"INSERT INTO tKoshu (Code1, Koshu1) VALUES ('01', '土工')",
                   "INSERT INTO tKoho (Code1, code2, Koshu2) VALUES ('01', '001', '掘削')"});
        runScript(app.filePath("Address.dat"), sql + "/Address.sql",
                  {"INSERT INTO tAddress1 (code1, Address1) VALUES ('13', '東京都')",
                   "INSERT INTO tAddress2 (Code1, code2, Address2) VALUES ('13', '101', '千代田区')"});
        runScript(app.filePath("Order3.dat"), sql + "/Order3.sql",
                  {"INSERT INTO tOrder1 (Code1, Order1) VALUES ('1', '国')",
                   "INSERT INTO tOrder2 (Code1, Code2, Order2) VALUES ('1', '01', '国土交通省')",
                   "INSERT INTO tOrder3 (Code1, Code2, Code3, order3) VALUES ('1', '01', '01', '関東地方整備局')",
                   "INSERT INTO tOrder4 VALUES ('1', '01', '01', '001', '東京国道事務所', "
                   "'国土交通省関東地方整備局東京国道事務所', '10101001', '20001')"});
        // Points the per-user data folder at a temporary one, so the test neither reads nor
        // changes the data of the account running it.
        setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
        use(app.path());
    }
    ~CodeInstallation() { use(staged); }
    // The setting is written first and the cache reset after it. In the other order a value read
    // in between could bring the old folder back.
    static void use(const QString& folder)
    {
        ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), folder);
        ob::ResetAppCommonCache();
    }
};

// Picks text in the picker's list of level (1-based), then 選択 once all are picked.
void choose(QWidget* picker, int level, const QString& text)
{
    // The level becomes part of the object name, so level 2 looks for lstData2.
    auto* list = picker->findChild<QListWidget*>(QStringLiteral("lstData%1").arg(level));
    ASSERT_NE(list, nullptr) << level;
    // The whole entry has to match, including a code prefix such as "13: " where the list shows
    // one.
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

// Clicks opener and answers the picker that shows with act.
void throughPicker(QAbstractButton* opener, std::function<void(QWidget*)> act)
{
    bool acted = false;
    // Queued before the click because opener->click() does not return while the modal picker is
    // open. The timer then fires inside the picker's own event loop, and capturing locals by
    // reference works since the click returns before they go out of scope.
    QTimer::singleShot(0, [&] {
        QWidget* picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        act(picker);
        // Reached even when a choose() in act fails, because an assertion there leaves only
        // choose(). The picker is closed in that case too instead of holding up the test.
        child<QPushButton>(picker, "cmdAdd")->click();
        acted = true;
    });
    opener->click();
    EXPECT_TRUE(acted);
}

void setText(QWidget* editor, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(editor, name);
    ASSERT_NE(box, nullptr) << name;
    // Taking the focus makes the previously filled box lose it, so whatever the editor does on
    // leaving a field happens as it would for a user.
    box->setFocus();
    box->setText(text);
}

void setCombo(QWidget* editor, const char* name, const QString& text)
{
    auto* box = child<QComboBox>(editor, name);
    ASSERT_NE(box, nullptr) << name;
    box->setFocus();
    // Has an effect only on an editable combo box. The text does not need to be among the list's
    // entries.
    box->setEditText(text);
}

// Every field the index file requires, as a user fills it.
void fillConstructionInformation(QWidget* editor)
{
    auto* tabs = child<QTabWidget>(editor, "tabKojiInfo");
    tabs->setCurrentIndex(0);
    setText(editor, "txtKojiName", QStringLiteral("県道改良工事"));
    setText(editor, "txtKojiNo", QStringLiteral("12345678"));
    setCombo(editor, "cboKojiNendo", QStringLiteral("2004"));
    setCombo(editor, "cboKojiBunya", QStringLiteral("道路"));
    setCombo(editor, "cboKojiGyosyu", QStringLiteral("一般土木工事"));
    // The content field is a multi-line box in some editors and a single-line one in others. The
    // lookup is by type, so at most one of the branches applies.
    if (auto* naiyo = child<QPlainTextEdit>(editor, "txtKojiNaiyo"))
        naiyo->setPlainText(QStringLiteral("道路の改良"));
    else if (auto* line = child<QLineEdit>(editor, "txtKojiNaiyo"))
        line->setText(QStringLiteral("道路の改良"));
    // The name decides the date: dtpKojiBegin gets 2004-04-01 and dtpKojiEnd, which ends in "End",
    // gets 2005-03-31. Together they span the Japanese fiscal year 2004 entered above.
    for (const char* name : {"dtpKojiBegin", "dtpKojiEnd"})
        if (auto* d = child<QDateTimeEdit>(editor, name))
            d->setDate(QString::fromLatin1(name).endsWith("End") ? QDate(2005, 3, 31) : QDate(2004, 4, 1));

    // Walks the pages because their number and contents differ between the editors. A widget on a
    // page that is not in front reports isVisible() as false, so each block below acts only while
    // its own page is shown.
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        spin(2);
        if (auto* add = child<QPushButton>(editor, "cmdAddKosyu"); add && add->isVisible())
            throughPicker(add, [](QWidget* p) {
                choose(p, 1, QStringLiteral("01: 土工"));
                choose(p, 2, QStringLiteral("001: 掘削"));
            });
        if (auto* add = child<QPushButton>(editor, "cmdAddAddress"); add && add->isVisible())
            throughPicker(add, [](QWidget* p) {
                choose(p, 1, QStringLiteral("13: 東京都"));
                choose(p, 2, QStringLiteral("101: 千代田区"));
            });
        if (auto* reset = child<QPushButton>(editor, "cmdResetKyokai"); reset && reset->isVisible())
            reset->click();
        if (auto* box = child<QComboBox>(editor, "cboCorinsVer"); box && box->isVisible())
            setCombo(editor, "cboCorinsVer", QStringLiteral("5"));
        if (auto* box = child<QComboBox>(editor, "cboLand"); box && box->isVisible())
            setCombo(editor, "cboLand", QStringLiteral("01"));
        if (auto* order = child<QPushButton>(editor, "cmdOrder"); order && order->isVisible()) {
            // These lists show names without a code, unlike the two pickers above. Level 2 is not
            // touched, so the entry for level 3 has to be on offer after 国 alone is picked.
            throughPicker(order, [](QWidget* p) {
                choose(p, 1, QStringLiteral("国"));
                choose(p, 3, QStringLiteral("関東地方整備局"));
                choose(p, 4, QStringLiteral("東京国道事務所"));
            });
            setText(editor, "txtOrderChargeName", QStringLiteral("担当者"));
        }
        if (auto* comp = child<QComboBox>(editor, "cboCompName"); comp && comp->isVisible()) {
            comp->setFocus();
            comp->setEditText(QStringLiteral("山田建設株式会社"));
            auto* code = child<QComboBox>(editor, "cboCompCode");
            code->setFocus();
            code->setEditText(QStringLiteral("00012345"));
        }
    }
}

struct IndexCodeCase {
    const char* entry; // as the wizard's 工事管理等 list shows it
    // Compared with the IndexC setting once the project exists, used to tell which index file the
    // export writes, and made part of the test's name. Two cases must therefore not share a code.
    int code;
};

const IndexCodeCase kIndexCodes[] = {
    {"工事完成図書の電子納品要領(案) 平成13年8月 国土交通省", 1},
    {"工事完成図書の電子納品要領(案) 平成16年6月 国土交通省", 6},
    {"工事完成図書の電子納品要領(案) 電気通信設備編 平成15年7月 国土交通省", 2},
    {"工事完成図書の電子納品要領(案) 電気通信設備編 平成16年6月 国土交通省", 7},
};

struct NewProjectToCheck : ::testing::TestWithParam<IndexCodeCase> {
    // Declared first, so the installation path is already switched when SetUp builds the window,
    // and it is switched back only after the other members are gone.
    CodeInstallation install;
    QTemporaryDir dir;
    std::shared_ptr<ob::ScriptedPromptService> prompts = std::make_shared<ob::ScriptedPromptService>();
    std::shared_ptr<ob::ScriptedChooserService> chooser = std::make_shared<ob::ScriptedChooserService>();
    std::unique_ptr<ob::frmMain> window;

    void SetUp() override
    {
        ob::SetPromptService(prompts);
        ob::SetChooserService(chooser);
        ob::WriteSetting("Options", "ShowFirstOpen", 0);
        ob::WriteSetting("Common", "DataPath", dir.path());
        ob::mdlDBAccess::InitDatabaseEngine(false);
        ob::mdlStringConv::CreateStringConverter();
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->resize(1000, 700);
        window->show();
        spin(20);
    }
    void TearDown() override
    {
        // The window is destroyed while the scripted services and the substitute installation are
        // still in place.
        window->close();
        window.reset();
        ob::SetChooserService(nullptr);
        ob::SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
    void tool(const char* key)
    {
        // Goes through the action and insists that it is enabled, as a user would need it to be.
        // run() hands its key straight to the dispatcher without that check.
        QAction* a = window->Tool(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << key;
        a->trigger();
        spin(5);
    }
    void click(const QString& key)
    {
        QTreeWidgetItem* node = ob::FindNode(window->FolderTree(), key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        window->FolderTree()->setFocus();
        // The current node decides where a following DATA_FILEADD puts its file. The test also
        // comes back here after adding, to have the document list shown for the node.
        window->FolderTree()->setCurrentItem(node);
        spin(5);
    }
    QString file(const QString& name, const QByteArray& body)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        // The path is taken before f goes out of scope, and its destructor then closes the file,
        // so the body is on disk by the time the caller uses the path.
        return f.fileName();
    }
    // The findings the check's report lists under the index file's groups.
    QStringList indexFindings(int* groups)
    {
        *groups = 0;
        QWidget* report = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QStringLiteral("チェック結果") && w->isVisible())
                report = w;
        // An empty list with *groups left at 0 means that no report was open, which the caller
        // must tell apart from a report without findings.
        if (!report)
            return {};
        auto* tree = report->findChild<QTreeWidget*>();
        QStringList found;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Only the lowest nodes are visited, so a finding is not collected again through its
            // parent group.
            if (!(*it)->data(0, Qt::UserRole).toString().startsWith("index") || (*it)->childCount() > 0)
                continue;
            ++*groups;
            tree->setCurrentItem(*it);
            emit tree->itemClicked(*it, 0);
            for (QTableWidget* t : report->findChildren<QTableWidget*>()) {
                if (!t->isVisible())
                    continue;
                for (int r = 0; r < t->rowCount(); ++r) {
                    QStringList cells;
                    // Missing cells are kept as empty text, so the columns stay in place: a row
                    // with only its first and third cell filled reads "a||c".
                    for (int c = 0; c < t->columnCount(); ++c)
                        cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
                    found << cells.join(QLatin1Char('|'));
                }
            }
        }
        return found;
    }
};

} // namespace

TEST_P(NewProjectToCheck, FilledInformationLeavesNoFindingOnTheIndexFile)
{
    const IndexCodeCase c = GetParam();
    bool edited = false;
    whenModal(QStringLiteral("新しい工事データの作成"), [&](QWidget* w) {
        auto* wizard = qobject_cast<ob::frmCreateNewC*>(w);
        wizard->NameBox()->insert(QStringLiteral("県道改良工事"));
        chooser->Answer(dir.path());
        child<QPushButton>(w, "cmdSaveTo")->click();
        child<QPushButton>(w, "cmdNext")->click();
        auto* index = child<QComboBox>(w, "cboIndex");
        index->setCurrentIndex(index->findText(QString::fromUtf8(c.entry)));
        // findText gives -1 for an entry the list lacks. Stopping here names the missing entry
        // instead of going on with no index code chosen.
        ASSERT_GE(index->currentIndex(), 0) << c.entry;
        whenModal(QStringLiteral("工事情報"), [&](QWidget* editor) {
            fillConstructionInformation(editor);
            // Tells only that the editor was filled in, as it is set before OK is pressed. Whether
            // the project came about is left to the ProjectOpen and IndexC checks after the wait.
            edited = true;
            QTest::mouseClick(child<QPushButton>(editor, "cmdOK"), Qt::LeftButton);
        });
        child<QPushButton>(w, "cmdNext")->click();
    });
    run("FILE_NEW");
    ASSERT_TRUE(obtest::waitFor([&] { return edited; }));
    ASSERT_EQ(window->ProjectOpen(), 1);
    EXPECT_EQ(ob::mdlDBAccess::GetGuidelineSettings().IndexC, c.code);

    // One drawing and one meeting record, each with its file.
    click(QStringLiteral("drawingf"));
    // The answer is queued before the tool asks for a file. The body holds just the opening and
    // closing marks of a STEP file, and the PDF below just its header.
    chooser->Answer(file(QStringLiteral("plan.p21"), "ISO-10303-21;\nEND-ISO-10303-21;\n"));
    tool("DATA_FILEADD");
    click(QStringLiteral("drawingf"));
    EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 1);
    click(QStringLiteral("meet_kyogi"));
    chooser->Answer(file(QStringLiteral("minutes.pdf"), "%PDF-1.4\n"));
    tool("DATA_FILEADD");
    click(QStringLiteral("meet_kyogi"));
    EXPECT_EQ(window->DocumentView()->topLevelItemCount(), 1);

    // The export the check reads.
    const QString save = dir.filePath(QStringLiteral("提出データ"));
    QDir().mkpath(save);
    obtest::WizardUser user;
    user.saveFolder = save;
    // Started before the export because run() below does not come back until the export's windows
    // have been answered. The user and the timer both work from inside that call.
    user.start();
    // The registration questions of the export (no order drawings in this
    // project) are answered 無視 as a user who goes on would.
    QStringList questions;
    QTimer ignorer;
    ignorer.setInterval(5);
    QObject::connect(&ignorer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // While the export's wizard is up the timer keeps out of the way and leaves the answering
        // to user.
        if (!modal || !modal->isVisible() || obtest::wizard())
            return;
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("無視(&I)") && b->isVisible()) {
                QStringList texts;
                for (QLabel* l : modal->findChildren<QLabel*>())
                    texts << l->text();
                // The question is read before the click, since its labels may go away with the
                // window. The return after the click is needed for the same reason: the list of
                // buttons may no longer be valid.
                questions << texts.join(QLatin1Char(' '));
                b->click();
                return;
            }
    });
    ignorer.start();
    run(QStringLiteral("FILE_XMLEXPORT"));
    // Stopped before the data check, so the timer cannot press a button in a window that belongs
    // to the check.
    ignorer.stop();
    EXPECT_LE(questions.size(), 6) << questions.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(user.stuckAt, 0);
    // The export may note categories without data; the index file is written.
    EXPECT_FALSE(user.finishText.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(save + "/MEET/MEET.XML")) << user.finishText.toStdString();
    // A drawing made from a file has no deliverable file name until the user
    // composes one, so the export names it and leaves it out.
    EXPECT_TRUE(user.finishText.contains(QStringLiteral("の図面名 'plan' の図面ファイル名が設定されていないため、提出データに含まれませんでした。")))
        << user.finishText.toStdString();
    // Only code 7 is expected to write INDEX_EC.XML. Code 2 is also an 電気通信設備編 edition but writes
    // INDEX_C.XML like codes 1 and 6.
    EXPECT_TRUE(QFileInfo::exists(save + (c.code == 7 ? "/INDEX_EC.XML" : "/INDEX_C.XML")))
        << user.finishText.toStdString();

    run("TOOL_DATACHK");
    spin(20);
    int groups = 0;
    const QStringList findings = indexFindings(&groups);
    // Without this the next check would pass for nothing if the report had not opened or listed no
    // index groups.
    EXPECT_GT(groups, 0) << "the report lists the index file's groups";
    EXPECT_TRUE(findings.isEmpty()) << c.code << "\n" << findings.join(QLatin1Char('\n')).toStdString();
}

// Names the cases Code1, Code6, Code2 and Code7. GoogleTest requires these suffixes to be unique
// and made of letters, digits or underscores, so the Japanese entry text could not serve.
INSTANTIATE_TEST_SUITE_P(IndexCodes, NewProjectToCheck, ::testing::ValuesIn(kIndexCodes),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });
