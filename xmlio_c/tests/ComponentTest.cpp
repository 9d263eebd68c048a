#include <gtest/gtest.h>

#include <QObject>

#include "ComponentFactory.h"
#include "IXMLExport.h"
#include "IXMLImport.h"
#include "IPhotoImport.h"
#include "PromptService.h"

using namespace ob;

TEST(XMLComponent, LoadsThroughTheFactory)
{
    auto made = CreateObjectAs<IXMLExport>(QStringLiteral("obxmltools.XMLExport"));
    ASSERT_TRUE(made);
    made->SetCurrentEditOBFile(QStringLiteral("/p/index.dt"));
    made->SetCurrentEditGXFile(QStringLiteral("/p/photo.dt"));
    made->SetPortal(1);
    EXPECT_EQ(made->CurrentEditOBFile(), "/p/index.dt");
    EXPECT_EQ(made->CurrentEditGXFile(), "/p/photo.dt");
    EXPECT_EQ(made->Portal(), 1);
}

TEST(XMLComponent, MakesTheImports)
{
    auto made = CreateObjectAs<IXMLImport>(QStringLiteral("obxmltools.XMLImport"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ThisFile(), QString());
    auto photo = CreateObjectAs<IPhotoImport>(QStringLiteral("obxmltools.PhotoImport"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->ThisFile(), QString());
}

// A class the library does not make gives nothing, also one whose name only
// begins like one it makes.
TEST(XMLComponent, AClassTheLibraryDoesNotMakeGivesNothing)
{
    for (const char* name : {"obxmltools.NoSuchClass", "obxmltools.XMLImportX", "obxmltools.PhotoImpo"})
        EXPECT_FALSE(CreateObject(QString::fromLatin1(name))) << name;
}

// In portal mode a project that cannot be read fails the wizard's start,
// which is reported over no owner.
TEST(XMLComponent, WizardReportsAFailedInitialisation)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    auto made = CreateObjectAs<IXMLExport>(QStringLiteral("obxmltools.XMLExport"));
    ASSERT_TRUE(made);
    made->SetCurrentEditOBFile(QStringLiteral("/nonexistent/index.dt"));
    made->SetPortal(1);
    QObject notAWindow;
    made->StartWizard(&notAWindow);
    SetPromptService(nullptr);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("提出データ作成ウィザードの初期化に失敗しました。"));
    EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("提出データ作成ウィザード"));
}
