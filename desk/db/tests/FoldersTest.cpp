// Creation of project folders.
#include <QFileInfo>

#include <sys/stat.h>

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

// A new project's databases take what the mask makes of a new file, never
// the installed templates' mode: the same mode every program gives them.
TEST_F(FoldersTest, TheDatabasesTakeTheProjectModeUnderTheMask)
{
    const struct {
        mode_t mask;
        unsigned mode;
    } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const QString folder = tmp.path() + QStringLiteral("/mode%1").arg(c.mask);
        const mode_t saved = ::umask(c.mask);
        const bool made = CreateProjectFolders(folder);
        ::umask(saved);
        ASSERT_TRUE(made);
        for (const char* name : {"index.dt", "photo.dt"}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode) << name;
        }
    }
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
