// Import of an exported generated project (1,000 meeting records with one
// original file each and 5,000 photos) against `cp -r` of the whole
// deliverable, the two alternating so that both see the same cache state.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>

#include "CExportXML.h"
#include "CImportXML.h"
#include "BenchMain.h"
#include "GeneratedProject.h"
#include "ToolBaseline.h"
#include "IImportOwner.h"
#include "QuietOwner.h"
#include "basRegCtrl2.h"
#include "media/DiskChangeQuestion.h"

namespace {

using namespace ob;

constexpr int kDocuments = 1000;
constexpr int kPhotos = 5000;

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

struct Deliverable {
    Deliverable() : project(kPhotos, kDocuments)
    {
        folder = project.scratch() + QStringLiteral("/deliverable");
        QDir().mkpath(folder);
        bench::QuietOwner owner;
        CExportXML x;
        x.Owner = &owner;
        x.KojiFolder = project.folder();
        x.SaveFolder = folder;
        exported = x.ExportXML();
    }
    bench::GeneratedProject project;
    QString folder;
    bool exported = false;
};

void BM_ImportVersusCopy(benchmark::State& state)
{
    static Deliverable deliverable;
    if (!deliverable.exported) {
        state.SkipWithError("export failed");
        return;
    }
    bench::QuietImportOwner owner;
    double importTotal = 0;
    double copyTotal = 0;
    int round = 0;
    for (auto _ : state) {
        const QString out = deliverable.project.scratch() + QStringLiteral("/imported");
        const QString copy = deliverable.project.scratch() + QStringLiteral("/copy");
        QDir().mkpath(copy);
        double importTime = 0;
        double copyTime = 0;
        auto runImport = [&] {
            // Every category the deliverable lacks is skipped.
            auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
            for (int i = 0; i < 8; ++i)
                question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
            media::SetDiskChangeQuestion(question);
            import::CImportXML x;
            x.Owner = &owner;
            x.INDEXCFileName = QStringLiteral("INDEX_C.XML");
            x.SetMediaDir(deliverable.folder);
            x.SaveFolder = out;
            QElapsedTimer t;
            t.start();
            if (!x.ImportXML())
                state.SkipWithError("import failed");
            importTime = seconds(t);
        };
        auto runCopy = [&] {
            QElapsedTimer t;
            t.start();
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), deliverable.folder, copy});
            copyTime = seconds(t);
        };
        bench::Alternate(round, runImport, runCopy);
        importTotal += importTime;
        copyTotal += copyTime;
        state.SetIterationTime(importTime);
        QDir(out).removeRecursively();
        QDir(copy).removeRecursively();
    }
    state.counters["cp_s"] = copyTotal / round;
    state.counters["import_s"] = importTotal / round;
    state.counters["ratio"] = importTotal / copyTotal;
    bench::AddMachineCounters(state);
}
BENCHMARK(BM_ImportVersusCopy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    return ob::bench::RunBenchmarks(argc, argv, OB_APP_DIR);
}
