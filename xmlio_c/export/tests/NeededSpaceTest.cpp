// Page 4's needed space against what a real run then writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "CExportXML.h"
#include "ExportTestSupport.h"
#include "PromptService.h"
#include "WizardProject.h"
#include "mdlRegistrationCheck.h"

using namespace ob;
using namespace ob::test;

namespace {

// The bytes of every file below folder, and their count.
std::pair<qint64, int> writtenBytes(const QString& folder)
{
    qint64 total = 0;
    int files = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
        ++files;
    }
    return {total, files};
}

} // namespace

// Six SXF drawings, each with the TIFF drawing beside it that the run copies
// as its raster companion, besides one record of every other category, with
// the stylesheets and their extras as the wizard offers them: the estimate
// counts every file the run writes (the companions, the management files,
// their DTDs and stylesheets), not only the registered ones, and stays
// within a tenth of what the run then writes.
TEST(NeededSpace, TheEstimateStaysNearWhatARunWrites)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    WizardProject p;
    p.FillEverything();
    for (int n = 2; n <= 7; ++n) {
        p.Index(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, vno)"
                               " VALUES (%1, '%1', '図面%1', 'z%1.p21', 'D0GN00%1Z.P21', %1)")
                    .arg(n));
        p.AddFile(QStringLiteral("DRAWINGS/z%1.p21").arg(n), 3000);
        p.AddFile(QStringLiteral("DRAWINGS/z%1.tif").arg(n), 24000);
    }
    IncludeChoice all{};
    all.fill(true);
    const std::optional<qint64> estimate = ComputeRequiredSpace(p.IndexPath(), all, true, true);
    ASSERT_TRUE(estimate.has_value());

    QTemporaryDir out;
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder;
    run.SaveFolder = out.path() + QStringLiteral("/提出");
    run.ExportStyleSheet = true;
    run.ExportStyleSheetEx = true;
    QDir().mkpath(run.SaveFolder);
    ASSERT_TRUE(run.ExportXML());
    const auto [bytes, files] = writtenBytes(run.SaveFolder);
    // Six drawings, six companions and the files of every category.
    EXPECT_GT(files, 30);
    EXPECT_GE(*estimate, bytes * 9 / 10);
    EXPECT_LE(*estimate, bytes * 11 / 10);
    SetPromptService(nullptr);
}
