#include <gtest/gtest.h>

#include "DataCheck.h"
#include "check/testing/GoldenFindings.h"
#include "TreePath.h"

using namespace ob;

namespace {

// The whole check of DataCheck on the case's deliverable: flags from the
// header, the project folder as the source root, the index code from the header
// for the rule settings.
golden::Runner driverRunner()
{
    return [](const golden::Fixture& fx, const golden::Case&, const QString& root, const QString& project) {
        golden::Outcome out;
        DataCheck dc;
        dc.SetStandardTypeIndexC(fx.header.value(QStringLiteral("code"), QStringLiteral("7")).toInt());
        dc.SetSourceFolder(project);
        dc.Start(root, {}, {}, fx.header.value(QStringLiteral("flags")).toInt());
        out.findings = golden::FindingLines(*dc.Driver()->ErrorLogs());
        out.values.insert(QStringLiteral("Completed"), dc.CheckCompleted() ? QStringLiteral("True") : QStringLiteral("False"));
        out.values.insert(QStringLiteral("ReportKojiName"), dc.Driver()->ReportKojiName);
        out.values.insert(QStringLiteral("KojiBeginDate"), QString::number(dc.Driver()->KojiBeginDate));
        return out;
    };
}

} // namespace

TEST(DriverGoldenTest, TelecommunicationEditionThroughTheDriver)
{
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/driver_index_ec.golden"), driverRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
