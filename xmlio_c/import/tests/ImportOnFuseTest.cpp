// Imports into save folders on a FUSE disk (bindfs), which keeps an open
// file that is unlinked as a hidden name: each import, and the clearing of
// the next, leaves nothing of its run folder and tells nothing of one.
#include "FuseFolder.h"
#include "ImportTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

class ImportOnFuse : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        fuse.emplace(root.path());
        if (!fuse->Mounted())
            GTEST_SKIP() << fuse->Why().toStdString();
    }
    void TearDown() override
    {
        fuse.reset();
        ImportTest::TearDown();
    }
    // The hidden names a run or FUSE leaves anywhere below the test folder.
    QStringList Leftovers() const
    {
        QStringList left;
        for (const QString& path : Tree(root.path())) {
            const QString name = path.section(QLatin1Char('/'), -1);
            if (name.startsWith(QLatin1String(".~")) || name.startsWith(QLatin1String(".fuse_hidden")))
                left << path;
        }
        return left;
    }

    std::optional<FuseFolder> fuse;
};

} // namespace

TEST_F(ImportOnFuse, TwoImportsLeaveNothingOfTheirRuns)
{
    const QString medium = root.path() + QStringLiteral("/cd");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"),
              QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数>"
                             "<その他フォルダ名>OTHRS</その他フォルダ名></基礎情報>"
                             "<工事件名等><工事名称>道路工事</工事名称></工事件名等>")));
    Write(medium + QStringLiteral("/PHOTO/PHOTO.XML"), Xml(QStringLiteral("photodata"), QStringLiteral("02"), {}));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        for (int i = 0; i < 5; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        const QString save = root.path() + QStringLiteral("/new") + QString::number(run);
        auto x = Driver(medium, save);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        for (const QString& line : Findings(*x))
            EXPECT_FALSE(line.contains(QStringLiteral("作業フォルダ"))) << line.toStdString();
        EXPECT_TRUE(QFileInfo(save + QStringLiteral("/index.dt")).isFile());
        EXPECT_EQ(Leftovers(), QStringList());
    }
    // Nor on the disk below the FUSE one.
    fuse->Unmount();
    EXPECT_EQ(Leftovers(), QStringList());
}
