// Import of an exported generated project (1,000 meeting records with one
// original file each and 5,000 photos) against `cp -r` of the whole
// deliverable, the two alternating so that both see the same cache state;
// once as exported and once with every name in lower case, as a disc
// mounted with lower-case names shows it (every name is then found only
// without regard to case).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>

#include "CExportXML.h"
#include "CImportWizard.h"
#include "CImportXML.h"
#include "BenchMain.h"
#include "GeneratedProject.h"
#include "WizardVersusRun.h"
#include "ToolBaseline.h"
#include "IImportOwner.h"
#include "QuietOwner.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmImportXML.h"
#include "media/DiskChangeQuestion.h"

namespace {

using namespace ob;

constexpr int kDocuments = 1000;
constexpr int kPhotos = 5000;

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

// A copy of from in to with every name in lower case.
void CopyLowerCase(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName().toLower();
        if (entry.isDir())
            CopyLowerCase(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

int FilesIn(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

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
        lowerCase = project.scratch() + QStringLiteral("/lower");
        if (exported)
            CopyLowerCase(folder, lowerCase);
    }
    bench::GeneratedProject project;
    QString folder;
    QString lowerCase;
    bool exported = false;
};

void BM_ImportVersusCopy(benchmark::State& state)
{
    static Deliverable deliverable;
    if (!deliverable.exported) {
        state.SkipWithError("export failed");
        return;
    }
    const bool lower = state.range(0) != 0;
    const QString medium = lower ? deliverable.lowerCase : deliverable.folder;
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
            // The wizard hands over the name as the medium spells it.
            x.INDEXCFileName = lower ? QStringLiteral("index_c.xml") : QStringLiteral("INDEX_C.XML");
            x.SetMediaDir(medium);
            x.SaveFolder = out;
            QElapsedTimer t;
            t.start();
            if (!x.ImportXML())
                state.SkipWithError("import failed");
            importTime = seconds(t);
            if (FilesIn(out + QStringLiteral("/MEET/ORG")) != kDocuments || FilesIn(out + QStringLiteral("/PHOTO/PIC")) != kPhotos)
                state.SkipWithError("not every file was imported");
        };
        auto runCopy = [&] {
            QElapsedTimer t;
            t.start();
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), medium, copy});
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
BENCHMARK(BM_ImportVersusCopy)->ArgName("lower_case")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(6);

// Every category the deliverable lacks is skipped at its disc question.
void IgnoreMissingCategories()
{
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    for (int i = 0; i < 8; ++i)
        question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    media::SetDiskChangeQuestion(question);
}

const QString kImported = QStringLiteral("提出データの読み込みは正常に終了しました。");

// The import through its wizard (the click on the confirmation page that
// runs it on the progress page; the index file typed on page 2, the new
// project's folder on page 3, made when the wizard asks) against the same
// run with no window, alternating: the progress page costs what its run costs.
void BM_ImportWizardVersusRun(benchmark::State& state)
{
    static Deliverable deliverable;
    if (!deliverable.exported) {
        state.SkipWithError("export failed");
        return;
    }
    const QString index = deliverable.folder + QStringLiteral("/INDEX_C.XML");
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    bench::WizardVersusRunTotals totals;
    for (auto _ : state) {
        const QString wizardOut = deliverable.project.scratch() + QStringLiteral("/wizard");
        const QString runOut = deliverable.project.scratch() + QStringLiteral("/run");
        double wizardTime = 0, runTime = 0;
        auto runWizard = [&] {
            frmImportXML w;
            w.show();
            auto* next = w.findChild<QPushButton*>(QStringLiteral("cmdNext"));
            next->click();
            w.findChild<QLineEdit*>(QStringLiteral("txtIndexCXML"))->setText(index);
            next->click();
            w.findChild<QLineEdit*>(QStringLiteral("txtSaveTo"))->setText(wizardOut);
            prompts->answers.clear();
            prompts->Answer(vbYes); // the folder is made
            next->click();
            if (w.CurrentPage() != 4) {
                state.SkipWithError("the wizard did not reach its confirmation");
                return;
            }
            IgnoreMissingCategories();
            QElapsedTimer t;
            t.start();
            next->click();
            wizardTime = seconds(t);
            const auto* finish = w.findChild<QPlainTextEdit*>(QStringLiteral("txtFinish"));
            if (w.CurrentPage() != 6 || !finish->toPlainText().startsWith(kImported))
                state.SkipWithError("the wizard's import did not end well");
            w.hide();
        };
        auto runAlone = [&] {
            QDir().mkpath(runOut);
            IgnoreMissingCategories();
            CImportWizard run;
            QElapsedTimer t;
            t.start();
            if (!run.RunImport(index, runOut))
                state.SkipWithError("the import alone did not end well");
            runTime = seconds(t);
        };
        bench::Alternate(totals.rounds, runWizard, runAlone);
        totals.Add(wizardTime, runTime);
        state.SetIterationTime(wizardTime);
        QDir(wizardOut).removeRecursively();
        QDir(runOut).removeRecursively();
    }
    media::SetDiskChangeQuestion(nullptr);
    SetPromptService(nullptr);
    totals.Report(state);
}
BENCHMARK(BM_ImportWizardVersusRun)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return ob::bench::RunWidgetBenchmarks(argc, argv, OB_APP_DIR);
}
