// New projects made in a folder on a FUSE disk (bindfs), which keeps an open
// file that is unlinked as a hidden name: each leaves its project alone,
// nothing of its build folder, and tells nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FuseFolder.h"
#include "NewProjectLogic.h"
#include "NewProjectSample.h"
#include "PromptService.h"

using namespace ob;

TEST(NewProjectOnFuse, TwoCreationsLeaveNothingButTheirProjects)
{
    QTemporaryDir dir;
    test::FuseFolder fuse(dir.path());
    if (!fuse.Mounted())
        GTEST_SKIP() << fuse.Why().toStdString();
    const auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    EXPECT_EQ(CreateNewProject(test::SampleNewProject(dir.path(), "工事A"), "新しい工事データの作成"),
              CreateProjectResult::Created);
    EXPECT_EQ(entries(), QStringList{"工事A"});
    EXPECT_EQ(CreateNewProject(test::SampleNewProject(dir.path(), "工事B"), "新しい工事データの作成"),
              CreateProjectResult::Created);
    EXPECT_EQ(entries(), (QStringList{"工事A", "工事B"}));
    EXPECT_TRUE(QFileInfo(dir.path() + "/工事B/index.dt").isFile());
    // Nothing is told of a build folder left.
    for (const Prompt& p : prompts->shown)
        EXPECT_FALSE(p.text.contains(".~tmnew")) << p.text.toStdString();
    fuse.Unmount();
    EXPECT_EQ(entries(), (QStringList{"工事A", "工事B"}));
    SetPromptService(nullptr);
}
