/*
 * Runs the plan, specification, drawing and original-file registers through the default host on a
 * real project in a temporary folder. The fixture creates and opens that project for each test,
 * and a scripted prompt service answers questions in place of the user. The tests check returned
 * ids, list cells and copied files, and that the project database is idle after writes.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "DeskRegisterHost.h"
#include "mdlDBAccess.h"
#include "mdlRuleDrawing.h"
#include "mdlRuleFiles.h"
#include "mdlRulePlan.h"
#include "mdlRuleSpec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ob;

namespace {

// The registers on a project opened by the database layer, from the
// installation's template, with the process converter and the user's histories.
class DeskRegisterHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed first, so that a prompt raised while the engine starts or the project opens
        // already reaches the script.
        SetPromptService(prompts);
        mdlDBAccess::InitDatabaseEngine(false);   // opens the master database too
        folder = tmp.path() + "/project";
        ASSERT_TRUE(mdlDBAccess::CreateProjectFolders(folder));
        ASSERT_TRUE(mdlDBAccess::OpenProject(folder));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the prompt service goes last, so that closing the project can
        // still use it.
        mdlDBAccess::CloseProject();
        mdlDBAccess::ResetDatabaseState();
        SetPromptService(nullptr);
    }

    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    // The folder is removed with the fixture object, which is after TearDown has closed the
    // project inside it.
    QTemporaryDir tmp;
    QString folder;
};

TEST_F(DeskRegisterHostTest, PlanRegisterOnAnOpenedProject)
{
    IRegisterHost& host = DefaultRegisterHost();
    EXPECT_EQ(host.ProjectFolder(), folder);
    mdlRulePlan plan(host);
    ListViewModel list;
    plan.FillDocumentList(&list);
    EXPECT_EQ(list.columns.size(), 3);
    // An empty name makes the register use its default text with a number, checked below as
    // 新しい施工計画書1.
    EXPECT_EQ(plan.AddDocument(nullptr, &list, ""), 1);
    EXPECT_EQ(plan.AddDocument(nullptr, &list, QStringLiteral("仮設計画")), 2);
    EXPECT_EQ(plan.CountDocuments(), 2);
    EXPECT_EQ(list.Cell("docplan1", "planname"), QStringLiteral("新しい施工計画書1"));
    EXPECT_EQ(list.Cell("docplan2", "planname"), QStringLiteral("仮設計画"));
    // The typed name went into the user's plan-name history.
    plan.LoadHistoryLists();
    EXPECT_TRUE(plan.CachedHistoryList().contains(QStringLiteral("|仮設計画"))) << plan.CachedHistoryList().toStdString();

    // Writes stay within the layer's transaction depth: nothing is left open.
    EXPECT_TRUE(mdlDBAccess::ProjectIsIdle());
    // The answer has to be queued before the call, because DeleteDocument asks its question while
    // it runs.
    prompts->Answer(vbYes);
    EXPECT_TRUE(plan.DeleteDocument(1, nullptr, &list));
    // Deleting plan 1 moves plan 2 up, so the key docplan1 now shows the second plan's name.
    EXPECT_EQ(list.Cell("docplan1", "planname"), QStringLiteral("仮設計画"));
    EXPECT_TRUE(mdlDBAccess::ProjectIsIdle());
    ASSERT_EQ(prompts->shown.size(), 1u);   // the question only
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("削除確認"));
}

TEST_F(DeskRegisterHostTest, SpecFilesGoToTheProjectsSpecFolder)
{
    mdlRuleSpec spec(DefaultRegisterHost());
    const QString source = tmp.path() + "/仕様書.pdf";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_EQ(spec.AddFiles({source}, nullptr), 1);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/DRAWINGS/SPEC/仕様書.pdf")));
    EXPECT_EQ(spec.CountDocuments(), 1);
}

TEST_F(DeskRegisterHostTest, DrawingsAndOriginalFilesOnAnOpenedProject)
{
    // The concrete type is needed for SetOrgFileInfoDialog further down.
    auto& host = static_cast<DeskRegisterHost&>(DefaultRegisterHost());
    const QString source = tmp.path() + "/plan.dwg";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    mdlRuleDrawing drawings(host, 27);
    ListViewModel list;
    drawings.FillDocumentList(&list);
    const qint32 id = drawings.AddDocument(&list, "plan", "");
    ASSERT_EQ(id, 1);
    ASSERT_TRUE(drawings.SetDrawingFile(id, source, nullptr));
    EXPECT_TRUE(QFile::exists(folder + "/DRAWINGS/plan.dwg"));
    EXPECT_TRUE(mdlDBAccess::ProjectIsIdle());

    mdlRulePlan plan(host);
    ASSERT_EQ(plan.AddDocument(nullptr, nullptr, ""), 1);
    mdlRuleFiles files(host);
    // The same source file is used a second time, so this also depends on SetDrawingFile having
    // copied it and not moved it.
    ASSERT_EQ(files.AddFiles(kOrgFilesPlan, 1, {source}, &list), 1);
    EXPECT_TRUE(QFile::exists(folder + "/PLAN/ORG/plan.dwg"));

    // Without window code the information dialog is never confirmed; an installed one is used.
    EXPECT_EQ(files.EditFileInfo(kOrgFilesPlan, 1), 0);
    host.SetOrgFileInfoDialog([](OrgFileInfoRequest& r) {
        r.contents = QStringLiteral("平面図");
        return true;
    });
    EXPECT_EQ(files.EditFileInfo(kOrgFilesPlan, 1), 1);
    // The other tests here use the default host too, so the dialog is taken out again.
    host.SetOrgFileInfoDialog({});
    files.FillFileList(kOrgFilesPlan, 1, &list);
    EXPECT_EQ(list.Cell("fileplan1", "Naiyo"), QStringLiteral("平面図"));
    EXPECT_TRUE(mdlDBAccess::ProjectIsIdle());
}

} // namespace
