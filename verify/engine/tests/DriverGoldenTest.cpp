#include <gtest/gtest.h>

#include "CCheckXML.h"
#include "VerifySettings.h"
#include "check/testing/GoldenFindings.h"
#include "media/DiskChangeQuestion.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;

namespace {

// The index file alone through the driver, as the wizard runs it: the header
// says whether the medium is the telecom edition ("elc: 1") and whether the
// index file is checked as the guideline says ("guideline: 1").
golden::Runner driverRunner()
{
    return [](const golden::Fixture& fx, const golden::Case&, const QString& root, const QString&) {
        golden::Outcome out;
        CCheckXML driver;
        golden::ScriptedCheckOwner owner;
        CheckSwitchOverlay overlay;
        if (fx.header.value(QStringLiteral("guideline")) == QLatin1String("1"))
            ApplyVerifyGuidelineDefaults(overlay, SwitchCategory::IndexC, 1);
        driver.SetOwner(&owner);
        driver.SetMediaDir(root);
        driver.SetSwitchOverlay(&overlay);
        driver.IsELCxml = fx.header.value(QStringLiteral("elc")) == QLatin1String("1");
        driver.SetIsCheck(MediaFile::IndexC, true);
        const bool result = driver.CheckXML();
        out.findings = golden::FindingLines(*driver.ErrorLogs());
        out.values.insert(QStringLiteral("CheckXML"), result ? QStringLiteral("True") : QStringLiteral("False"));
        out.values.insert(QStringLiteral("KojiBeginDate"), QString::number(driver.KojiBeginDate));
        out.values.insert(QStringLiteral("KojiEndDate"), QString::number(driver.KojiEndDate));
        return out;
    };
}

} // namespace

TEST(VerifyDriverGoldenTest, IndexFile)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_VERIFY_GOLDEN_DIR "/index_c03.golden"), driverRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    media::SetDiskChangeQuestion(nullptr);
}
