// Adding the photo program's data file of 5,000 photos with their files (a
// generated project's photo database and PHOTO folder, dressed as the photo
// program's) to a project, against `cp -r` of that PHOTO folder, the two
// alternating so that both see the same cache state.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRadioButton>

#include "BenchMain.h"
#include "CImportPhotoWizard.h"
#include "ChooserService.h"
#include "GeneratedProject.h"
#include "WizardVersusRun.h"
#include "QuietOwner.h"
#include "PhotoProgramImport.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmImportPHOTO.h"
#include "mdlAppCommon.h"
#include "sql/Sqlite.h"

namespace {

using namespace ob;

constexpr int kPhotos = 5000;

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

// The generated project's photo.dt becomes Photo.gxd beside its PHOTO folder.
struct DataFile {
    DataFile() : project(kPhotos, 0)
    {
        path = project.folder() + QStringLiteral("/Photo.gxd");
        QFile::copy(project.folder() + QStringLiteral("/photo.dt"), path);
        sql::Database db;
        db.open(path);
        db.execScript(QStringLiteral("UPDATE tSYSINFO SET UseAppName = 'Lumetra', Major = 4, Minor = 0;"
                                     "UPDATE tPicInfoFolder SET Namae = '工事写真';"));
    }
    bench::GeneratedProject project;
    QString path;
};

QString FreshProject(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/PHOTO/PIC"));
    for (const char* name : {"index", "photo"}) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".dt");
        QFile::copy(AppPath() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tpl"), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return folder + QStringLiteral("/index.dt");
}

void BM_AddDataFileVersusCopy(benchmark::State& state)
{
    static DataFile data;
    bench::QuietImportOwner owner;
    double importTotal = 0;
    double copyTotal = 0;
    int round = 0;
    for (auto _ : state) {
        const QString target = data.project.scratch() + QStringLiteral("/target");
        const QString copy = data.project.scratch() + QStringLiteral("/copy");
        photo::PhotoProgramImportRequest request;
        request.dataFile = data.path;
        request.option = photo::PhotoImportOption::Add;
        request.currentIndexFile = FreshProject(target);
        QDir().mkpath(copy);
        double importTime = 0;
        double copyTime = 0;
        auto runImport = [&] {
            QElapsedTimer t;
            t.start();
            const photo::PhotoProgramImportResult result = photo::RunPhotoProgramImport(request, owner);
            importTime = seconds(t);
            if (result.failed || !result.log.isEmpty())
                state.SkipWithError("import failed");
        };
        auto runCopy = [&] {
            QElapsedTimer t;
            t.start();
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), data.project.folder() + QStringLiteral("/PHOTO"), copy});
            copyTime = seconds(t);
        };
        bench::Alternate(round, runImport, runCopy);
        importTotal += importTime;
        copyTotal += copyTime;
        state.SetIterationTime(importTime);
        QDir(target).removeRecursively();
        QDir(copy).removeRecursively();
    }
    state.counters["cp_s"] = copyTotal / round;
    state.counters["import_s"] = importTotal / round;
    state.counters["ratio"] = importTotal / copyTotal;
    bench::AddMachineCounters(state);
}
BENCHMARK(BM_AddDataFileVersusCopy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(6);

// The photo program's data file added to the open project through its
// wizard (the file chosen on page 2, 追加 on page 3, the click on the
// confirmation page that runs it on the progress page) against the same run
// with no window, alternating: the progress page costs what its run costs.
void BM_AddDataFileWizardVersusRun(benchmark::State& state)
{
    static DataFile data;
    auto prompts = std::make_shared<ScriptedPromptService>();
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetPromptService(prompts);
    SetChooserService(chooser);
    bench::WizardVersusRunTotals totals;
    bool readKoji = false;
    for (auto _ : state) {
        const QString wizardTarget = data.project.scratch() + QStringLiteral("/wizard");
        const QString runTarget = data.project.scratch() + QStringLiteral("/run");
        double wizardTime = 0, runTime = 0;
        auto runWizard = [&] {
            frmImportPHOTO w(1);
            w.SetCurrentKojiFile(FreshProject(wizardTarget));
            w.show();
            auto* next = w.findChild<QPushButton*>(QStringLiteral("cmdNext"));
            next->click();
            chooser->Answer(data.path);
            w.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
            next->click();
            if (w.CurrentPage() != 3) {
                state.SkipWithError("the wizard did not take the data file");
                return;
            }
            w.findChild<QRadioButton*>(QStringLiteral("optKoji1"))->click();
            next->click();
            if (w.CurrentPage() != 4) {
                state.SkipWithError("the wizard did not reach its confirmation");
                return;
            }
            const auto* koji = w.findChild<QCheckBox*>(QStringLiteral("chkImportKoji"));
            readKoji = koji && koji->isEnabled() && koji->isChecked();
            QElapsedTimer t;
            t.start();
            next->click();
            wizardTime = seconds(t);
            const auto* finish = w.findChild<QPlainTextEdit*>(QStringLiteral("txtFinish"));
            if (w.CurrentPage() != 6
                || !finish->toPlainText().startsWith(QStringLiteral("データの読み込みは正常に終了しました。")))
                state.SkipWithError("the wizard's import did not end well");
            w.hide();
        };
        auto runAlone = [&] {
            PhotoRunRequest request;
            request.sourceFile = data.path;
            request.currentKojiFile = FreshProject(runTarget);
            request.destination = PhotoDestination::Add;
            request.readKoji = readKoji;
            CImportPhotoWizard run(1);
            QElapsedTimer t;
            t.start();
            run.Run(request);
            runTime = seconds(t);
            if (!run.Succeeded())
                state.SkipWithError("the import alone did not end well");
        };
        bench::Alternate(totals.rounds, runWizard, runAlone);
        totals.Add(wizardTime, runTime);
        state.SetIterationTime(wizardTime);
        QDir(wizardTarget).removeRecursively();
        QDir(runTarget).removeRecursively();
    }
    SetPromptService(nullptr);
    SetChooserService(nullptr);
    totals.Report(state);
}
BENCHMARK(BM_AddDataFileWizardVersusRun)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return ob::bench::RunWidgetBenchmarks(argc, argv, OB_APP_DIR);
}
