// The system-information command where the desktop has no such program.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "PromptService.h"
#include "basMSSysInfo.h"

// With PATH reduced to an empty folder, the program lookup comes back empty and ShowSystemInfo
// must raise exactly one prompt, which a scripted service records.
TEST(SystemInfo, WithoutAProgramTheUserIsToldUnderTheProgramsTitle)
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    auto prompts = std::make_shared<ob::ScriptedPromptService>();
    ob::SetPromptService(prompts);
    EXPECT_TRUE(ob::GetSystemInfoPath().isEmpty());
    ob::ShowSystemInfo();
    // Service and PATH are put back before the ASSERT, which leaves the test at once on failure;
    // the local pointer keeps the record readable.
    ob::SetPromptService(nullptr);
    qputenv("PATH", path);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, "システム情報を使用できません。");
    EXPECT_EQ(prompts->shown[0].title, "Orbisk 2.0");
    EXPECT_EQ(prompts->shown[0].style, ob::vbOKOnly | ob::vbExclamation);
}
