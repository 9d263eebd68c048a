// The import wizard through its widgets, over our own export of a fixture
// project; and the wizard's rules without windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "CExportXML.h"
#include "ChooserService.h"
#include "CImportWizard.h"
#include "Cp932.h"
#include "EvenLines.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "QuietOwner.h"
#include "TextCuts.h"
#include "WizardProject.h"
#include "XMLImport.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "frmImportXML.h"
#include "mdlImportWizard.h"
#include "mdlRunLeftovers.h"
#include "media/DiskChangeQuestion.h"

#include "ImportWizardFixture.h"

using namespace ob;
using namespace ob::test;

TEST_F(ImportWizardTest, IndexFileChecks)
{
    const QString dir = root.path();
    writeText(dir + QStringLiteral("/a/index_c.xml"),
              indexXml(QStringLiteral("02"),
                       QStringLiteral("<工事件名等><工事番号>12</工事番号><工事名称>北工区</工事名称></工事件名等>"
                                      "<発注者情報><発注者-大分類>国</発注者-大分類><発注者-中分類>地方</发注者-中分类>"
                                      "</発注者情報>")));
    // (the file above is malformed on purpose: a mismatched end tag)
    writeText(dir + QStringLiteral("/b/INDEX_C.XML"),
              indexXml(QStringLiteral("02"),
                       QStringLiteral("<工事件名等><工事番号>12</工事番号><工事名称>北工区</工事名称></工事件名等>"
                                      "<発注者情報><発注者-大分類>国</発注者-大分類><発注者-小分類>事務所</発注者-小分類></発注者情報>"
                                      "<請負者情報><請負者名>請負's</請負者名></請負者情報>"
                                      "<ソフトウェア情報><ソフトウェア名>作成ソフト</ソフトウェア名><バージョン情報>2.0</バージョン情報></ソフトウェア情報>")));
    writeText(dir + QStringLiteral("/c/index_ec.xml"), indexXml(QStringLiteral("02"), QString()));
    writeText(dir + QStringLiteral("/d/INDEX_C.XML"),
              indexXml(QStringLiteral("03"),
                       QStringLiteral("<工事件名等><工事名称>南工区</工事名称></工事件名等>"
                                      "<ソフトウェアメーカ情報><ソフトウェア名>新しいソフト</ソフトウェア名></ソフトウェアメーカ情報>")));
    writeText(dir + QStringLiteral("/e/INDEX_D.XML"), indexXml(QStringLiteral("02"), QString()));
    // Whole where the page reads it; cut far behind that.
    QString reserves;
    for (int i = 0; i < 5000; ++i)
        reserves += QStringLiteral("<予備>行%1</予備>\n").arg(i);
    writeText(dir + QStringLiteral("/f/INDEX_C.XML"),
              indexXml(QStringLiteral("03"),
                       QStringLiteral("<基礎情報/><工事件名等><工事番号>5</工事番号><工事名称>東工区</工事名称></工事件名等>"
                                      "<発注者情報><発注者-大分類>県</発注者-大分類></発注者情報>"
                                      "<請負者情報><請負者名>組</請負者名></請負者情報>\n")
                           + reserves + QStringLiteral("<予備>行"))
                  .chopped(int(QStringLiteral("</constdata>\n").size())));
    {
        // Larger than the import reads; sparse, so no disk is used.
        QDir().mkpath(dir + QStringLiteral("/g"));
        QFile big(dir + QStringLiteral("/g/INDEX_C.XML"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(256LL * 1024 * 1024 + 1));
    }

    QDir().mkpath(dir + QStringLiteral("/h/INDEX_C.XML"));
    writeText(dir + QStringLiteral("/i/INDEX_C.XML"),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<!DOCTYPE constdata [\n<!ENTITY x \"x\">\n]>\n"
                             "<constdata DTD_version=\"03\"><工事件名等><工事名称>&x;</工事名称></工事件名等></constdata>\n"));
    const QString notIndex =
        QStringLiteral("選択されたファイルは工事管理ファイルではありません。\r\nINDEX_C.XML、または INDEX_EC.XMLを選択してください。");
    struct Case {
        QString path;
        bool ok;
        QString message; // the start of the box's text; empty: no box
        IndexLabels labels;
    } cases[] = {
        // Named whole, as the checking program's wizard names it.
        {dir + QStringLiteral("/none/INDEX_C.XML"), false,
         QStringLiteral("ファイル '%1/none/INDEX_C.XML' が見つかりません。").arg(dir), {}},
        {dir + QStringLiteral("/h/INDEX_C.XML"), false,
         QStringLiteral("ファイル '%1/h/INDEX_C.XML' を読み込めませんでした。\r\nフォルダです。ファイルではありません。").arg(dir), {}},
        // Refused in the system's own sentence, not as a fault of form.
        {dir + QStringLiteral("/i/INDEX_C.XML"), false,
         QStringLiteral("ファイル '%1/i/INDEX_C.XML' を読み込めませんでした。\r\n(3 行目) DOCTYPE に実体の宣言（<!ENTITY>）があります。"
                        "実体を宣言したファイルは読み込みません。")
             .arg(dir),
         {}},
        {dir + QStringLiteral("/e/INDEX_D.XML"), false, notIndex, {}},
        {dir + QStringLiteral("/a/index_c.xml"), false, QStringLiteral("ファイル '") + dir + QStringLiteral("/a/index_c.xml"), {}},
        {dir + QStringLiteral("/b/INDEX_C.XML"), true, QString(),
         {QStringLiteral("12"), QStringLiteral("北工区"), QStringLiteral("国事務所"), QStringLiteral("請負's"),
          QStringLiteral("作成ソフト 2.0")}},
        {dir + QStringLiteral("/c/index_ec.xml"), true, QString(), {}},
        {dir + QStringLiteral("/d/INDEX_C.XML"), true, QString(), {QString(), QStringLiteral("南工区"), {}, {}, {}}},
        {dir + QStringLiteral("/f/INDEX_C.XML"), true, QString(),
         {QStringLiteral("5"), QStringLiteral("東工区"), QStringLiteral("県"), QStringLiteral("組"), {}}},
        {dir + QStringLiteral("/g/INDEX_C.XML"), false,
         QStringLiteral("管理ファイル 'INDEX_C.XML' は大きすぎるため読み込みませんでした (256 MB)。"), {}},
    };
    for (const Case& c : cases) {
        prompts->shown.clear();
        IndexLabels labels{QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old"),
                           QStringLiteral("old")};
        EXPECT_EQ(CheckIndexFile(c.path, &labels), c.ok) << c.path.toStdString();
        EXPECT_EQ(labels.number, c.labels.number) << c.path.toStdString();
        EXPECT_EQ(labels.name, c.labels.name) << c.path.toStdString();
        EXPECT_EQ(labels.orderer, c.labels.orderer) << c.path.toStdString();
        EXPECT_EQ(labels.contractor, c.labels.contractor) << c.path.toStdString();
        EXPECT_EQ(labels.software, c.labels.software) << c.path.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts->shown.empty()) << c.path.toStdString();
        } else {
            ASSERT_EQ(prompts->shown.size(), 1u) << c.path.toStdString();
            EXPECT_TRUE(prompts->shown[0].text.startsWith(c.message)) << prompts->shown[0].text.toStdString();
            EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
            EXPECT_EQ(prompts->shown[0].title, QStringLiteral("提出データ読み込みウィザード"));
        }
    }
}

TEST_F(ImportWizardTest, SaveFolderChecks)
{
    const QString dir = root.path();
    QDir().mkpath(dir + QStringLiteral("/empty"));
    QDir().mkpath(dir + QStringLiteral("/photoOnly/photo"));
    QDir().mkpath(dir + QStringLiteral("/data/DATA"));
    writeText(dir + QStringLiteral("/file/.hidden"), QStringLiteral("x"));
    QDir().mkpath(dir + QStringLiteral("/dead/.~tmimp-999999999"));
    writeText(dir + QStringLiteral("/plain"), QStringLiteral("x"));
    struct Case {
        QString typed;
        std::vector<int> answers;
        bool ok;
        QString message; // the last box; empty: none
    } cases[] = {
        {QStringLiteral("  "), {}, false, QStringLiteral("フォルダ名が入力されていません。")},
        {QStringLiteral("/a:b"), {}, false, QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |")},
        {QStringLiteral("/a\\b"), {}, false, QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |")},
        {QStringLiteral("rel/x"), {}, false, QStringLiteral("rel/x は有効なフォルダではありません。")},
        {dir + QStringLiteral("/file/"), {}, false,
         dir + QStringLiteral("/file にはファイルが存在しています。空のフォルダを選択してください。")},
        {dir + QStringLiteral("/data"), {}, false,
         dir + QStringLiteral("/data にはフォルダが存在しています。空のフォルダを選択してください。")},
        {dir + QStringLiteral("/photoOnly"), {}, true, QString()},
        {dir + QStringLiteral("/empty/"), {}, true, QString()},
        {dir + QStringLiteral("/dead"), {}, true, QString()},
        {dir + QStringLiteral("/new/deep"), {vbNo}, false,
         QStringLiteral("'") + dir + QStringLiteral("/new/deep' は存在しません。新しくフォルダを作成しますか？")},
        {dir + QStringLiteral("/new/deep"), {vbYes}, true,
         QStringLiteral("'") + dir + QStringLiteral("/new/deep' は存在しません。新しくフォルダを作成しますか？")},
        {dir + QStringLiteral("/plain/sub"), {vbYes}, false,
         QStringLiteral("フォルダを作成できませんでした。\r\n同じ名前のファイルがあります。")},
        // 86 kanji: 258 bytes, more than a folder's name takes.
        {dir + QLatin1Char('/') + QString(86, QChar(0x5DE5)), {vbYes}, false,
         QStringLiteral("フォルダを作成できませんでした。\r\nフォルダ名が長すぎます。名前は 255 バイト (全角でおよそ 85 文字) までです。")},
    };
    for (const Case& c : cases) {
        prompts->shown.clear();
        for (int a : c.answers)
            prompts->Answer(a);
        EXPECT_EQ(CheckSaveFolder(c.typed), c.ok) << c.typed.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts->shown.empty()) << c.typed.toStdString();
        } else {
            ASSERT_FALSE(prompts->shown.empty()) << c.typed.toStdString();
            EXPECT_EQ(prompts->shown.back().text, c.message) << c.typed.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/new/deep")).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/dead/.~tmimp-999999999")));

    // A leftover the clearing must leave alone is told before the folder is
    // refused for holding it.
    writeText(dir + QStringLiteral("/kept/.~tmimp-999999999/.~moves"), QStringLiteral("not a note\n"));
    prompts->shown.clear();
    EXPECT_FALSE(CheckSaveFolder(dir + QStringLiteral("/kept")));
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("作業フォルダ '") + dir
                  + QStringLiteral("/kept/.~tmimp-999999999' の記録は読み込みが残すものと合わないため、そのまま残しました。"));
    EXPECT_EQ(prompts->shown[1].text, dir + QStringLiteral("/kept にはフォルダが存在しています。空のフォルダを選択してください。"));
}

// A save folder that cannot be listed (the process out of descriptors) is
// not known to be empty: it is refused, its files and folders left alone,
// and the user is told why once, though the clearing before the check meets
// the same failure.
TEST_F(ImportWizardTest, ASaveFolderThatCannotBeListedIsNoEmptyOne)
{
    const QString held = root.path() + QStringLiteral("/held");
    writeText(held + QStringLiteral("/index.dt"), QStringLiteral("the user's"));
    QDir().mkpath(held + QStringLiteral("/MEET"));
    prompts->shown.clear();
    bool ok = true;
    {
        struct rlimit saved {};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        struct rlimit none = saved;
        none.rlim_cur = 3; // standard input, output and error only
        ::setrlimit(RLIMIT_NOFILE, &none);
        ok = CheckSaveFolder(held);
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    EXPECT_FALSE(ok);
    std::vector<QString> shown;
    for (const auto& p : prompts->shown)
        shown.push_back(p.text);
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("'%1' を開けませんでした。同時に開いているファイルが多すぎます。").arg(held)});
    // With descriptors again, the folder is refused for what it holds.
    prompts->shown.clear();
    EXPECT_FALSE(CheckSaveFolder(held));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, held + QStringLiteral(" にはファイルが存在しています。空のフォルダを選択してください。"));
}

TEST_F(ImportWizardTest, FolderProposal)
{
    const QString base = root.path();
    EXPECT_EQ(ProposeImportFolderIn(base, QStringLiteral("北工区")), base + QStringLiteral("/北工区"));
    QDir().mkpath(base + QStringLiteral("/北工区"));
    EXPECT_EQ(ProposeImportFolderIn(base, QStringLiteral("北工区")), base + QStringLiteral("/北工区1"));
    writeText(base + QStringLiteral("/北工区1"), QStringLiteral("a file counts too"));
    EXPECT_EQ(ProposeImportFolderIn(base, QStringLiteral("北工区")), base + QStringLiteral("/北工区2"));
    EXPECT_EQ(ProposeImportFolderIn(base + QLatin1Char('/'), QString()), base + QStringLiteral("/工事"));
    // The stored last folder is the base when it exists.
    WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), base);
    EXPECT_EQ(ProposeImportFolder(QStringLiteral("北工区")), base + QStringLiteral("/北工区2"));
    WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), base + QStringLiteral("/gone"));
    QTemporaryDir home;
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString proposal = ProposeImportFolder(QStringLiteral("北工区"));
    qputenv("HOME", saved);
    EXPECT_TRUE(proposal.startsWith(home.path())) << proposal.toStdString();
    EXPECT_TRUE(proposal.endsWith(QStringLiteral("/工事データ/北工区"))) << proposal.toStdString();
    EXPECT_TRUE(QFileInfo(ParentOf(proposal)).isDir());
}

// A construction name longer than a folder's name can be gives a proposal
// cut between characters to 255 bytes, with room for the number that tells
// it from a folder already there; the folder proposed can be made.
TEST_F(ImportWizardTest, FolderProposalOfALongNameCanBeMade)
{
    const QString base = root.path();
    const QString kanji90(90, QChar(0x5DE5));                              // 工 × 90: 270 bytes
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");                 // 𠮷: 4 bytes, two halves
    const QString dakuten = QStringLiteral("\u30A2\u3099");                  // ア + a combining mark
    struct Case {
        const char* what;
        QString name;
        QString existing; // made before the proposal; empty: none
        QString proposed;
    } cases[] = {
        {"85 kanji fit", kanji90, {}, QString(85, QChar(0x5DE5))},
        {"the number takes a kanji's room", kanji90, QString(85, QChar(0x5DE5)),
         QString(84, QChar(0x5DE5)) + QStringLiteral("1")},
        {"no half of a pair", QStringLiteral("a") + yoshi.repeated(70), {}, QStringLiteral("a") + yoshi.repeated(63)},
        {"no mark without its letter", QString(84, QChar(0x6CB3)) + dakuten + QStringLiteral("工事"), {},
         QString(84, QChar(0x6CB3))},
        {"no blank at the end", QString(84, QChar(0x5DDD)) + QStringLiteral("  ") + QString(5, QChar(0x5DDD)), {},
         QString(84, QChar(0x5DDD))},
        {"a short name stays", QStringLiteral("北工区"), {}, QStringLiteral("北工区")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = base + QLatin1Char('/') + QString::fromUtf8(c.what);
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!c.existing.isEmpty()) {
            ASSERT_TRUE(QDir(folder).mkdir(c.existing));
        }
        const QString proposal = ProposeImportFolderIn(folder, c.name);
        EXPECT_EQ(proposal, folder + QLatin1Char('/') + c.proposed);
        prompts->shown.clear();
        prompts->Answer(vbYes);
        EXPECT_TRUE(CheckSaveFolder(proposal));
        EXPECT_TRUE(QFileInfo(proposal).isDir());
        ASSERT_EQ(prompts->shown.size(), 1u); // the question only
    }
}

TEST_F(ImportWizardTest, ReportTexts)
{
    const QString br = QStringLiteral("\r\n");
    const QString ok = QStringLiteral("提出データの読み込みは正常に終了しました。");
    const QString error = QStringLiteral("提出データの読み込み中にエラーが発生しました。");
    const QString none = QStringLiteral("工事データは作成されませんでした。");
    const QString cut = QStringLiteral("255文字を超える文字列を切り詰めて読み込みました。");
    const QString unread = QStringLiteral("読み込めなかった管理ファイルがあります。");
    const QString log = br + QStringLiteral("ファイル A のコピーに失敗しました。");
    const QString taken = QStringLiteral("提出データの値から使用できない文字を削除しました。\r\n工事名称: 制御文字 (U+007F)");
    struct Case {
        ImportOutcome outcome;
        QString text;
    } cases[] = {
        {{true, true, false, false, QString(), QString()}, ok},
        {{true, true, false, false, log, QString()}, ok + log},
        {{true, false, false, false, log, QString()}, error + br + br + log + br + none},
        {{true, true, true, false, log, QString()}, cut + log},
        {{true, true, false, true, log, QString()}, unread + log},
        {{true, true, true, true, log, QString()}, unread + br + cut + log},
        {{false, false, false, false, ImportUserCancelledText(), QString()},
         error + br + br + ImportUserCancelledText() + br + none},
        {{true, true, true, false, log, taken}, cut + br + taken + log},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportReportText(c.outcome), c.text);
}

TEST_F(ImportWizardTest, CancelQuestion)
{
    CImportWizard w;
    EXPECT_FALSE(w.QuestionCancel());
    EXPECT_TRUE(prompts->shown.empty());
    for (int answer : {vbNo, vbYes}) {
        w.SetCanceled(true);
        prompts->Answer(answer);
        EXPECT_EQ(w.QuestionCancel(), answer == vbYes);
        EXPECT_FALSE(w.Canceled());
    }
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].text, ImportCancelQuestionText());
    EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    EXPECT_EQ(w.CreateLog, QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
}

// The user's path: the index file of our export, the proposed folder, the
// confirmation, the run and the report; the component names the project.
TEST_F(ImportWizardTest, ImportsOurOwnExport)
{
    const QString index = Deliverable();
    const QString base = root.path() + QStringLiteral("/projects");
    QDir().mkpath(base);
    WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), base);
    WriteSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), false);
    disk->type = kDriveCdRom;

    frmImportXML w;
    w.show();
    shoot(w, QStringLiteral("import-wizard-page1"));
    EXPECT_FALSE(child<QPushButton>(w, "cmdBack")->isVisible());
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 2);
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isEnabled());
    chooser->Answer(index);
    click(w, "cmdSelect");
    EXPECT_EQ(Shown(), QStringList());
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].prompt, QStringLiteral("INDEX_C.XMLの選択"));
    EXPECT_EQ(child<QLineEdit>(w, "txtIndexCXML")->text(), index);
    EXPECT_EQ(child<QLabel>(w, "lblKojiNameValue")->text(), QStringLiteral("北工区改良工事"));
    EXPECT_FALSE(child<QLabel>(w, "lblSoftwareValue")->text().isEmpty());
    EXPECT_TRUE(child<QPushButton>(w, "cmdNext")->isEnabled());
    shoot(w, QStringLiteral("import-wizard-page2"));
    // The next choice starts in the folder of this one.
    click(w, "cmdSelect");
    EXPECT_EQ(chooser->requests[1].startPath, root.path() + QStringLiteral("/cd"));

    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 3);
    const QString proposal = base + QStringLiteral("/北工区改良工事");
    EXPECT_EQ(child<QLineEdit>(w, "txtSaveTo")->text(), proposal);
    EXPECT_EQ(child<QLabel>(w, "lblMediaTypeValue")->text(), QStringLiteral("CD-ROM"));
    EXPECT_TRUE(child<QLabel>(w, "lblMediaFreeValue")->text().contains(QStringLiteral("1,234,567 バイト")));
    shoot(w, QStringLiteral("import-wizard-page3"));
    prompts->Answer(vbYes); // create the folder
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 4);
    const QString confirm = child<QPlainTextEdit>(w, "txtConfirm")->toPlainText();
    EXPECT_TRUE(confirm.contains(QStringLiteral("工事名称: 北工区改良工事"))) << confirm.toStdString();
    EXPECT_TRUE(confirm.contains(QStringLiteral("読込元 : ") + index));
    EXPECT_TRUE(confirm.contains(QStringLiteral("保存先 : ") + proposal));
    shoot(w, QStringLiteral("import-wizard-page4"));

    // Page 5 mid-run.
    bool shot = false;
    w.Wizard().ShowStatus = [&](const QString& s1, const QString&) {
        if (!shot && !s1.isEmpty()) {
            shot = true;
            child<QLabel>(w, "lblStatus1")->setText(s1);
            shoot(w, QStringLiteral("import-wizard-page5"));
        }
    };
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 6);
    EXPECT_TRUE(shot);
    const QString report = child<QPlainTextEdit>(w, "txtFinish")->toPlainText();
    EXPECT_TRUE(report.startsWith(QStringLiteral("提出データの読み込みは正常に終了しました。"))) << report.toStdString();
    EXPECT_TRUE(QFileInfo(proposal + QStringLiteral("/index.dt")).isFile());
    EXPECT_TRUE(w.Imported());
    EXPECT_EQ(w.FolderSaveTo(), proposal);
    EXPECT_EQ(child<QPushButton>(w, "cmdCancel")->text(), QStringLiteral("完了(&F)"));
    EXPECT_TRUE(child<QCheckBox>(w, "chkOpenThisFile")->isChecked());
    shoot(w, QStringLiteral("import-wizard-page6"));
    click(w, "cmdCancel");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(ReadSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), false).toBool());
}

// キャンセル, Esc or the close box during the run are one request: the run
// asks its question, はい ends it with the error report that says why, the
// wizard stays open on its last page instead of leaving under the run, and
// the chosen folder is as it was.
TEST_F(ImportWizardTest, CancelDuringTheRunLeavesTheFolder)
{
    const QString index = Deliverable();
    struct Way {
        const char* name;
        std::function<void(frmImportXML&)> act;
    };
    const Way ways[] = {
        {"cancel button", [](frmImportXML& w) { child<QPushButton>(w, "cmdCancel")->click(); }},
        {"escape", [](frmImportXML& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](frmImportXML& w) { w.close(); }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString save = root.path() + QStringLiteral("/save") + QString::number(++n);
        QDir().mkpath(save);
        frmImportXML w;
        w.show();
        ToConfirmation(w, index, save);
        bool pressed = false;
        w.Wizard().ShowStatus = [&](const QString& s1, const QString&) {
            // The user acts once the run has begun.
            if (!pressed && !s1.isEmpty()) {
                pressed = true;
                QTimer::singleShot(0, &w, [&] { way.act(w); });
            }
        };
        prompts->shown.clear();
        prompts->Answer(vbYes);
        click(w, "cmdNext");
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(w.CurrentPage(), 6);
        EXPECT_EQ(Shown(), QStringList{ImportCancelQuestionText()});
        const QString report = child<QPlainTextEdit>(w, "txtFinish")->toPlainText();
        EXPECT_TRUE(report.startsWith(QStringLiteral("提出データの読み込み中にエラーが発生しました。"))) << report.toStdString();
        EXPECT_TRUE(report.contains(ImportUserCancelledText())) << report.toStdString();
        EXPECT_TRUE(report.endsWith(QStringLiteral("工事データは作成されませんでした。")));
        EXPECT_FALSE(w.Imported());
        EXPECT_TRUE(QDir(save).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

// A run may name every file it copies. Ten thousand new status lines on the
// progress page lay none of the wizard's other wrapped labels out again, and
// the lines end on what the run said last.
TEST_F(ImportWizardTest, TenThousandStatusLinesLayNoOtherLabelOutAgain)
{
    const QString index = Deliverable();
    const QString save = root.path() + QStringLiteral("/save-lines");
    QDir().mkpath(save);
    frmImportXML w;
    w.show();
    ToConfirmation(w, index, save);
    const auto* status1 = child<QLabel>(w, "lblStatus1");
    const auto* status2 = child<QLabel>(w, "lblStatus2");
    std::vector<std::pair<QString, int>> laidOutAgain;
    std::size_t labels = 0;
    QString shownLast;
    const std::function<void(const QString&, const QString&)> show = w.Wizard().ShowStatus;
    bool done = false;
    w.Wizard().ShowStatus = [&](const QString& s1, const QString& s2) {
        show(s1, s2);
        if (done)
            return;
        done = true;
        std::map<const EvenLinesLabel*, int> before;
        for (const EvenLinesLabel* label : w.findChildren<EvenLinesLabel*>())
            if (label != status1 && label != status2)
                before[label] = label->Reflows();
        for (int n = 1; n <= 10000; ++n) {
            show(QString(), QStringLiteral("P%1.JPGをコピーしています...").arg(n, 7, 10, QLatin1Char('0')));
            QApplication::processEvents();
        }
        // The last line comes at the lines' pace, without another after it.
        (void)QTest::qWaitFor([&] { return status2->text().startsWith(QStringLiteral("P0010000")); }, 5000);
        shownLast = status2->text();
        labels = before.size();
        for (const EvenLinesLabel* label : w.findChildren<EvenLinesLabel*>())
            if (const auto it = before.find(label); it != before.end() && label->Reflows() - it->second > 1)
                laidOutAgain.emplace_back(label->text(), label->Reflows() - it->second);
    };
    prompts->Answer(vbYes);
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 6);
    ASSERT_TRUE(done);
    EXPECT_EQ(shownLast, QStringLiteral("P0010000.JPGをコピーしています..."));
    EXPECT_GE(labels, 5u);
    for (const auto& [text, reflows] : laidOutAgain)
        ADD_FAILURE() << reflows << " wraps of " << text.toStdString();
    EXPECT_TRUE(child<QPlainTextEdit>(w, "txtFinish")->toPlainText().startsWith(
        QStringLiteral("提出データの読み込みは正常に終了しました。")));
}

// Closing the wizard before the run asks; はい names no project.
TEST_F(ImportWizardTest, CloseBeforeTheRun)
{
    XMLImport component;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<frmImportXML*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        click(*w, "cmdNext");
        prompts->Answer(vbNo);
        w->close(); // いいえ keeps it open
        EXPECT_TRUE(w->isVisible());
        prompts->Answer(vbYes);
        click(*w, "cmdCancel");
        asked = true;
    });
    component.StartWizard(nullptr);
    EXPECT_TRUE(asked);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[1].text, QStringLiteral("提出データの読み込みは完了していません。\r\n作業を中止しますか？"));
    EXPECT_EQ(prompts->shown[1].defaultResult(), vbNo);
    EXPECT_EQ(component.ThisFile(), QString());
}

// Every text of every page, at the wizard's own size and at 1024x768, keeps
// its lines whole: a long construction name wraps inside XML情報, the
// explanations and the report leave no character alone on a line and split
// no word.
TEST_F(ImportWizardTest, NoTextOfAnyPageIsCut)
{
    const QString index = Deliverable(
        {}, QStringLiteral("一級河川大淀川水系本庄川河川改修工事（第三工区）護岸整備及び付帯する排水構造物設置工事"));
    for (const QSize size : {QSize(), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        const QString save = root.path() + QStringLiteral("/save%1").arg(size.width());
        frmImportXML w;
        if (size.isValid())
            w.resize(size);
        w.show();
        QStringList cuts;
        const auto look = [&] {
            const QString where = QStringLiteral("page %1").arg(w.CurrentPage());
            cuts << ob::testing::SettledCutTexts(&w, where);
            cuts << ob::testing::SettledSplitWords(&w, where);
        };
        look();
        click(w, "cmdNext");
        chooser->Answer(index);
        click(w, "cmdSelect");
        ASSERT_EQ(w.CurrentPage(), 2);
        look();
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 3);
        child<QLineEdit>(w, "txtSaveTo")->setText(save);
        look();
        prompts->Answer(vbYes); // create the folder
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 4) << Shown().join(u'\n').toStdString();
        look();
        bool looked = false;
        w.Wizard().ShowStatus = [&](const QString&, const QString&) {
            if (!std::exchange(looked, true))
                look();
        };
        click(w, "cmdNext");
        ASSERT_EQ(w.CurrentPage(), 6);
        look();
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
        click(w, "cmdCancel");
    }
}
