/*
 * Runs the index checker over one golden fixture for each of two editions and fails with the
 * difference as its message, the runner adding two values read from the checker itself.
 */
#include <gtest/gtest.h>

#include "check/checkers/CCheckXMLINDEXC.h"
#include "check/testing/GoldenFindings.h"
#include "TreePath.h"

using namespace ob;

namespace {

golden::Runner indexRunner()
{
    return golden::CheckerRunner([](const CCheckXMLBase& checker, QMap<QString, QString>& values) {
        // The cast is to a reference, so a checker of another class throws std::bad_cast instead
        // of giving values that are not its own.
        const auto& index = dynamic_cast<const CCheckXMLINDEXC&>(checker);
        values.insert(QStringLiteral("MediaMax"), QString::number(index.MediaMax()));
        values.insert(QStringLiteral("ReportKojiName"), index.ReportKojiName());
    });
}

} // namespace

TEST(IndexCheckerGoldenTest, NewerEdition)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/index_c03.golden"), indexRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST(IndexCheckerGoldenTest, OlderEdition)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/index_c02.golden"), indexRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
