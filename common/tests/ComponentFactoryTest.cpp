#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ComponentFactory.h"
#include "ProbeComponent.h"
#include "PromptService.h"
#include "mdlAppCommon.h"

using namespace ob;

namespace {
// The in-process class the tests register.
class Local : public IComponent {
public:
    int value = 5;
};
} // namespace


TEST(ComponentFactoryTest, FixedTableAndLibraryFolder)
{
    EXPECT_EQ(ComponentLibraryFile("obxmltools.XMLExport"), "libobxmltools.so");
    EXPECT_EQ(ComponentLibraryFile("obxmltools.PhotoImport"), "libobxmltools.so");
    EXPECT_EQ(ComponentLibraryFile("obdatacheck.DataCheck"), "libobdatacheck.so");
    EXPECT_EQ(ComponentLibraryFile("obmgmtinfo.Info"), "libobmgmtinfo.so");
    EXPECT_EQ(ComponentLibraryFile("obphotoed.GXStart"), "libobphotoed.so");
    EXPECT_EQ(ComponentLibraryFile("obxmltools.xmlexport"), ""); // identifiers are exact
    EXPECT_EQ(ComponentLibraryFile("evil.Thing"), "");
    // The folder is where libobcommon itself lies: the staged installation's lib.
    EXPECT_EQ(ComponentLibraryFolder(), QFileInfo(QString::fromLocal8Bit(qgetenv("OB_APP_DIR")) + "/lib").canonicalFilePath());
    EXPECT_TRUE(ComponentLibraryPath("obmgmtinfo.Info").endsWith("/lib/libobmgmtinfo.so"));
    EXPECT_EQ(CreateObject("no.Such"), nullptr);
}

TEST(ComponentFactoryTest, InProcessClasses)
{
    RegisterInProcessClass("obtest.Local", [] { return std::make_shared<Local>(); });
    auto local = CreateObjectAs<Local>("obtest.Local");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->value, 5);
    EXPECT_EQ(CreateObjectAs<test::IProbe>("obtest.Local"), nullptr); // wrong interface
    EXPECT_TRUE(EnsureRegistered("/nonexistent/lib.so", "obtest.Local"));
    UnregisterInProcessClass("obtest.Local");
    EXPECT_EQ(CreateObject("obtest.Local"), nullptr);
}

TEST(ComponentFactoryTest, LoadsOnlyBareNamesFromTheLibraryFolder)
{
    auto obj = CreateObjectFromLibrary("libobtestprobe.so", "Probe");
    ASSERT_NE(obj, nullptr);
    auto probe = std::dynamic_pointer_cast<test::IProbe>(obj);
    ASSERT_NE(probe, nullptr); // the cast works across the library boundary
    EXPECT_EQ(probe->Answer(), 42);
    EXPECT_EQ(CreateObjectFromLibrary("libobtestprobe.so", "Other"), nullptr);
    EXPECT_EQ(CreateObjectFromLibrary("libmissing.so", "Probe"), nullptr);

    // A copy outside the library folder is never loaded, by a path or through "..".
    QTemporaryDir dir;
    const QString outside = dir.filePath("libobtestprobe.so");
    ASSERT_TRUE(QFile::copy(ComponentLibraryFolder() + "/libobtestprobe.so", outside));
    EXPECT_EQ(CreateObjectFromLibrary(outside, "Probe"), nullptr);
    EXPECT_EQ(CreateObjectFromLibrary(QDir(ComponentLibraryFolder()).relativeFilePath(outside), "Probe"), nullptr);
    EXPECT_EQ(CreateObjectFromLibrary("..", "Probe"), nullptr);
}

TEST(ComponentFactoryTest, EnsureRegisteredMessages)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);

    QTemporaryDir dir;
    EXPECT_FALSE(EnsureRegistered(dir.filePath("libobtestmissing.so"), "obtestmissing.Nothing"));
    EXPECT_TRUE(prompts->shown.empty()); // missing library: no message

    const QString present = dir.filePath("libbroken.so");
    QFile f(present);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(EnsureRegistered(present, "obtestmissing.Nothing"));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, AppPath());
    EXPECT_EQ(prompts->shown[0].text,
              "このアプリケーションを正常に動作させるために必要なファイル 'libbroken.so' "
              "が見つからないか登録されていません。\r\nアプリケーションを再インストールして下さい。");
    EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
    SetPromptService(nullptr);
}
