// An import killed at several points leaves no project in the save folder,
// and the next run clears what the dead one left.
#include "ImportTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

const char* const kChildVariable = "OB_IMPORT_KILL_CHILD";

} // namespace

// The child's part: runs only when the parent starts it.
TEST(ImportKillChild, Run)
{
    const QString spec = qEnvironmentVariable(kChildVariable);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by ImportKill only";
    RunImportAsKillChild(spec);
}

class ImportKill : public ImportTest {};

TEST_F(ImportKill, KilledRunLeavesNoProjectAndNextRunClearsUp)
{
    const QString medium = root.path() + QStringLiteral("/cd");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
    QString body;
    for (int i = 1; i <= 20; ++i) {
        body += QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報><打合せ簿オリジナルファイル名>%1.doc"
                               "</打合せ簿オリジナルファイル名></オリジナルファイル情報></打合せ簿情報>").arg(i);
        WriteBytes(medium + QStringLiteral("/MEET/ORG/%1.doc").arg(i), QByteArray(1000, 'x'));
    }
    Write(medium + QStringLiteral("/MEET/MEET.XML"), Xml(QStringLiteral("meetdata"), QStringLiteral("03"), body));

    // Kill points: after the index, in the middle of the copies, and when
    // the project is about to move into the save folder.
    const QStringList points = {QStringLiteral("progress 5"), QStringLiteral("progress 10"),
                                QStringLiteral("status 　|終了処理中です...")};
    for (const QString& point : points) {
        SCOPED_TRACE(point.toStdString());
        const QString save = root.path() + QStringLiteral("/new");
        QByteArray seen;
        ASSERT_TRUE(KillChildAt(QStringLiteral("ImportKillChild.Run"), kChildVariable, medium + QLatin1Char('|') + save,
                                point, &seen))
            << seen.toStdString();
        EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/index.dt")));
        EXPECT_FALSE(Tree(save).filter(QStringLiteral(".~tmimp-")).isEmpty()) << "the dead run's staging folder stays";

        // The next run clears the dead run's staging folder and makes the project.
        question->answers.clear();
        for (int i = 0; i < 5; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        auto x = Driver(medium, save);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_EQ(Tree(save).filter(QStringLiteral(".~tm")), QStringList());
        EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT COUNT(*) FROM tMEET_ORGFILES")),
                  QStringList{QStringLiteral("20")});
        QDir(save).removeRecursively();
    }
}
