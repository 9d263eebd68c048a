// Creation of project folders.
#include <QFileInfo>

#include "DbTestUtil.h"
#include "mdlDBAccess.h"

namespace ob::test {
namespace {

using namespace ob::mdlDBAccess;

class FoldersTest : public DbTest {};

TEST_F(FoldersTest, CreatesTheTreeAndTheDatabases)
{
    EXPECT_EQ(ProjectSubFolders(),
              (QStringList{"DRAWINGS", "DRAWINGS/SPEC", "MEET", "MEET/ORG", "PLAN", "PLAN/ORG", "DRAWINGF", "PHOTO",
                           "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG", "OTHRS", "OTHRS/ORG", "FACILITY", "FACILITY/ORG"}));
    const QString folder = tmp.path() + QStringLiteral("/a/b/工事1");
    ASSERT_TRUE(CreateProjectFolders(folder));
    for (const QString& sub : ProjectSubFolders())
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + sub).isDir()) << sub.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"DRAWINGF", "DRAWINGS", "FACILITY", "MEET", "OTHRS", "PHOTO", "PLAN"}));
    EXPECT_EQ(LayoutDiff(LayoutOf(AppPath() + QStringLiteral("/index.tpl")), LayoutOf(folder + QStringLiteral("/index.dt"))), "");
    EXPECT_EQ(LayoutDiff(LayoutOf(AppPath() + QStringLiteral("/photo.tpl")), LayoutOf(folder + QStringLiteral("/photo.dt"))), "");
    EXPECT_TRUE(prompts->shown.empty());

    ASSERT_TRUE(OpenProject(folder));
    EXPECT_EQ(CountRows(*ProjectDatabase(), QStringLiteral("tSYSINFO")), 1);
}

TEST_F(FoldersTest, AnExistingEmptyFolderIsUsed)
{
    const QString folder = tmp.path() + QStringLiteral("/empty");
    QDir().mkpath(folder);
    EXPECT_TRUE(CreateProjectFolders(folder));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/photo.dt")));
}

TEST_F(FoldersTest, AnExistingSubFolderStopsTheCreation)
{
    const QString folder = tmp.path() + QStringLiteral("/used");
    QDir().mkpath(folder + QStringLiteral("/MEET"));
    EXPECT_FALSE(CreateProjectFolders(folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/DRAWINGS/SPEC")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/MEET/ORG")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/index.dt")));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, ErrorText(errPathFileAccess));
}

TEST_F(FoldersTest, AMissingTemplateIsAMissingFile)
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), tmp.path() + QStringLiteral("/noinstall"));
    ResetAppCommonCache();
    const QString folder = tmp.path() + QStringLiteral("/p");
    EXPECT_FALSE(CreateProjectFolders(folder));
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QString::fromLocal8Bit(qgetenv("OB_APP_DIR")));
    ResetAppCommonCache();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/FACILITY/ORG")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/index.dt")));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ファイルが見つかりません。"));
}

} // namespace
} // namespace ob::test
