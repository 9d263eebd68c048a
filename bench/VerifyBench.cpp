// The checking program's driver over an exported deliverable of a generated
// project (10,000 photos with real JPEG headers, 3,000 meeting records with
// their original files): the index, meeting and photo files with every file
// they name, as the guideline says with the content checks off, against
// `xmllint --valid` of the management files plus one `stat` of every file
// they name. The two alternate so that both see the same cache state. Two
// projects: a complete one, which passes, and one whose records hold names
// only, which gives several findings per record (the reporting is timed too).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "CCheckXML.h"
#include "CExportXML.h"
#include "GeneratedProject.h"
#include "QuietCheckOwner.h"
#include "QuietOwner.h"
#include "ToolBaseline.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "check/ICheckOwner.h"
#include "media/DiskChangeQuestion.h"

namespace {

using namespace ob;
using namespace ob::verify;

constexpr int kPhotos = 10000;
constexpr int kDocuments = 3000;

// The deliverable of one case, exported once: its medium's root folder.
struct Deliverable {
    explicit Deliverable(bool complete)
        : project(kPhotos, kDocuments, 40 * 1024, 60 * 1024, true, complete)
    {
        medium = exportMedium();
    }
    QString exportMedium() const
    {
        const QString out = project.scratch() + QStringLiteral("/deliverable");
        QDir().mkpath(out);
        bench::QuietOwner owner;
        CExportXML x;
        x.Owner = &owner;
        x.KojiFolder = project.folder();
        x.SaveFolder = out;
        x.ExportXML();
        const QStringList index = bench::FilesUnder(out, {QStringLiteral("INDEX_C.XML")});
        return index.isEmpty() ? QString() : QFileInfo(index.first()).absolutePath();
    }
    bench::GeneratedProject project;
    QString medium;
};

void BM_VerifyVersusXmllint(benchmark::State& state)
{
    const bool complete = state.range(0) != 0;
    static std::unique_ptr<Deliverable> cases[2];
    if (!cases[complete])
        cases[complete] = std::make_unique<Deliverable>(complete);
    const QString medium = cases[complete]->medium;
    if (medium.isEmpty()) {
        state.SkipWithError("the export wrote no deliverable");
        return;
    }
    const QStringList xmls = bench::FilesUnder(medium, {QStringLiteral("*.XML")});
    QStringList named = bench::FilesUnder(medium + QStringLiteral("/MEET/ORG"));
    named += bench::FilesUnder(medium + QStringLiteral("/PHOTO/PIC"));

    // The guideline's settings with the content checks off.
    CheckSwitchOverlay overlay;
    for (SwitchCategory c : {SwitchCategory::IndexC, SwitchCategory::Meet, SwitchCategory::Photo})
        ApplyVerifyGuidelineDefaults(overlay, c, 3);
    for (const char* v : {vsw::ICContensCheck, vsw::MEContensCheck, vsw::PHContensCheck})
        overlay.Set(QString::fromLatin1(vsw::kSection), QString::fromLatin1(v), 0);

    double checkTotal = 0, toolTotal = 0;
    int round = 0, findings = 0;
    for (auto _ : state) {
        double checkTime = 0, toolTime = 0;
        auto runCheck = [&] {
            bench::QuietCheckOwner owner;
            CCheckXML driver;
            driver.SetOwner(&owner);
            driver.SetMediaDir(medium);
            driver.SetSwitchOverlay(&overlay);
            for (MediaFile f : {MediaFile::IndexC, MediaFile::Meet, MediaFile::Photo})
                driver.SetIsCheck(f, true);
            QElapsedTimer t;
            t.start();
            if (!driver.CheckXML())
                state.SkipWithError("the check did not run to its end");
            checkTime = static_cast<double>(t.nsecsElapsed()) / 1e9;
            findings = driver.ErrorLogs()->Count();
        };
        auto runTools = [&] { toolTime = bench::RunXmllintAndStat(xmls, named); };
        bench::Alternate(round, runCheck, runTools);
        checkTotal += checkTime;
        toolTotal += toolTime;
        state.SetIterationTime(checkTime);
    }
    state.counters["check_s"] = checkTotal / round;
    state.counters["xmllint_stat_s"] = toolTotal / round;
    state.counters["ratio"] = checkTotal / toolTotal;
    state.counters["findings"] = findings;
    state.counters["peak_MB"] = bench::PeakMegabytes();
    if (const double load = bench::LoadAverage(); load >= 0)
        state.counters["load1"] = load;
}
// 1: the complete project, 0: the one with findings.
BENCHMARK(BM_VerifyVersusXmllint)->ArgName("complete")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ob::bench::IsolateSettings(home.path());
    QCoreApplication app(argc, argv);
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
