#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "mdlRulePlan.h"

#include <QFileInfo>

using namespace ob;

namespace {

// A host that keeps every default: questions, errors and the trash go to the
// process-wide services.
class DefaultHost : public IRegisterHost {
public:
    sql::Database* ProjectDatabase() override { return fixture.open ? &fixture.db : nullptr; }
    QString ProjectFolder() override { return fixture.folder; }
    int StandardTypeIndexC() override { return 6; }

    ob::testing::TestHost fixture;
};

class RegisterHostTest : public ::testing::Test {
protected:
    void SetUp() override { SetPromptService(prompts); }
    void TearDown() override { SetPromptService(nullptr); }
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
};

TEST_F(RegisterHostTest, QuestionsErrorsAndTrashGoThroughTheProcessServices)
{
    DefaultHost host;
    mdlRulePlan reg(host);
    ASSERT_EQ(reg.AddDocument(nullptr, nullptr, ""), 1);
    const QString file = host.fixture.MakeFile("PLAN/ORG/a.pdf");
    host.fixture.db.exec("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, 'a.pdf', 1)");

    prompts->Answer(vbYes);
    ASSERT_TRUE(reg.DeleteDocument(1, nullptr, nullptr));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("削除確認"));
    EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    EXPECT_FALSE(QFileInfo::exists(file));   // in the user's trash

    host.fixture.open = false;
    EXPECT_EQ(reg.AddDocument(nullptr, nullptr, ""), 0);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[1].text, QStringLiteral("データベースが初期化されていません。"));
    EXPECT_EQ(prompts->shown[1].icon(), vbExclamation);
}

} // namespace
