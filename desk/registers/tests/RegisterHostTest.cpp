#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "mdlRulePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// A trash that cannot take an entry (its "info" a file): the record is still
// deleted, each file is tried, and the files left where they are are told
// once, since the question said they would go to the trash.
TEST_F(RegisterHostTest, FilesTheTrashRefusesAreToldOnce)
{
    QTemporaryDir data;
    QDir().mkpath(data.path() + QStringLiteral("/Trash/files"));
    QFile info(data.path() + QStringLiteral("/Trash/info"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.close();
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

    DefaultHost host;
    mdlRulePlan reg(host);
    ASSERT_EQ(reg.AddDocument(nullptr, nullptr, ""), 1);
    const QString a = host.fixture.MakeFile("PLAN/ORG/a.pdf");
    const QString b = host.fixture.MakeFile("PLAN/ORG/b.pdf");
    host.fixture.db.exec("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, 'a.pdf', 1), (2, 1, 'b.pdf', 2)");

    prompts->Answer(vbYes);
    const bool deleted = reg.DeleteDocument(1, nullptr, nullptr);
    qputenv("XDG_DATA_HOME", before);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(host.fixture.db.scalar("SELECT count(*) FROM tPLAN_ORGFILES").toInt(), 0);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    ASSERT_EQ(prompts->shown.size(), 2u);
    const QString told = prompts->shown[1].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("'") + a + QStringLiteral("' をごみ箱に移せませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\r\n'") + b + QStringLiteral("' をごみ箱に移せませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("\r\nファイルは削除されていません。"))) << told.toStdString();
    EXPECT_EQ(prompts->shown[1].icon(), vbExclamation);
}

} // namespace
