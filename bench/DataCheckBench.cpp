// Data check of a generated project (10,000 photos, 3,000 meeting records with
// their original files, content checks off) through the check wrapper and the
// real data-check component, against `xmllint --valid` of the management files
// such a check writes plus one `stat` of every file they name. The two
// alternate so that both see the same cache state. Two projects: a complete
// one, which passes, and one whose records hold names only, which gives
// several findings per record (the reporting is timed too).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "CExportXML.h"
#include "GeneratedProject.h"
#include "PromptService.h"
#include "QuietOwner.h"
#include "ToolBaseline.h"
#include "XMLCheck.h"
#include "basRegCtrl2.h"

namespace {

using namespace ob;

constexpr int kPhotos = 10000;
constexpr int kDocuments = 3000;

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

// One case's project with the management files a check writes, kept for the
// comparison.
struct Case {
    explicit Case(bool complete)
        : project(kPhotos, kDocuments, 40 * 1024, 60 * 1024, false, complete)
    {
        reference = exportReference();
    }
    QString exportReference() const
    {
        const QString ref = project.scratch() + QStringLiteral("/reference");
        QDir().mkpath(ref);
        bench::QuietOwner owner;
        CExportXML x;
        x.Owner = &owner;
        x.KojiFolder = project.folder();
        x.SaveFolder = ref;
        x.DataCheck = true;
        x.ExportXML();
        return ref;
    }
    bench::GeneratedProject project;
    QString reference;
};

void BM_DataCheckVersusXmllint(benchmark::State& state)
{
    const bool complete = state.range(0) != 0;
    static std::unique_ptr<Case> cases[2];
    if (!cases[complete])
        cases[complete] = std::make_unique<Case>(complete);
    const bench::GeneratedProject& project = cases[complete]->project;
    const QString& reference = cases[complete]->reference;
    const QStringList xmls = bench::FilesUnder(reference, {QStringLiteral("*.XML")});
    QStringList named = bench::FilesUnder(project.folder() + QStringLiteral("/MEET/ORG"));
    named += bench::FilesUnder(project.folder() + QStringLiteral("/PHOTO/PIC"));

    XMLCheck check;
    check.SetStandardTypeIndexC(6);
    check.SetStandardTypeDrawingS(5);
    check.SetStandardTypeDrawingF(5);
    check.SetStandardTypePhoto(5);
    double checkTotal = 0, toolTotal = 0;
    int round = 0, findings = 0;
    for (auto _ : state) {
        double checkTime = 0, toolTime = 0;
        auto runCheck = [&] {
            QElapsedTimer t;
            t.start();
            check.Start(project.folder() + QStringLiteral("/index.dt"), {}, {}, 95, 0);
            checkTime = seconds(t);
            findings = check.ErrorLogsCount();
            if (!check.CheckRanToEnd())
                state.SkipWithError("the check did not run to its end");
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
BENCHMARK(BM_DataCheckVersusXmllint)->ArgName("complete")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ob::bench::IsolateSettings(home.path());
    QCoreApplication app(argc, argv);
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    // Content checks off: the rules of the values, not the reading of files.
    for (const char* v : {"ICDataCheck", "DSDataCheck", "MEDataCheck", "PLDataCheck", "DFDataCheck", "PHDataCheck",
                          "OTDataCheck", "FCDataCheck"})
        ob::WriteSetting(QStringLiteral("xmlchk"), QString::fromLatin1(v), QStringLiteral("0"));
    ob::WriteSetting(QStringLiteral("xmlchk/INDEX_C03"), QStringLiteral("Contents"), QStringLiteral("0"));
    ob::WriteSetting(QStringLiteral("xmlchk/MEET03"), QStringLiteral("MEContensCheck"), QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
