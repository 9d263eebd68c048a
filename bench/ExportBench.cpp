// Export of a generated project (5,000 photos, 1,000 registered documents)
// against `cp -r` of the same files, the two alternating so that both see the
// same cache state. The export runs the driver with the component's own
// writers: the management files are built, laid out, copied and listed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>

#include "CExportXML.h"
#include "ExportDialogs.h"
#include "GeneratedProject.h"
#include "WizardVersusRun.h"
#include "ToolBaseline.h"
#include "QuietOwner.h"
#include "mdlRegistrationCheck.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmExportXML.h"
#include "mdlAppCommon.h"

namespace {

using namespace ob;

constexpr int kPhotos = 5000;
constexpr int kDocuments = 1000;

// Never cancels; notes when the run reaches the media layout (progress 70)
// and the copy phase (100), so that the phases can be told apart.
class TimedOwner : public bench::QuietOwner {
public:
    void Start()
    {
        clock.start();
        layoutAt = copyAt = -1;
    }
    void UpdateProgress(float p) override
    {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (p >= 70 && layoutAt < 0)
            layoutAt = now;
        if (p >= 100 && copyAt < 0)
            copyAt = now;
    }

    QElapsedTimer clock;
    double layoutAt = -1;
    double copyAt = -1;
};

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

bench::GeneratedProject& Project()
{
    static bench::GeneratedProject project(kPhotos, kDocuments);
    return project;
}

void BM_ExportVersusCopy(benchmark::State& state)
{
    bench::GeneratedProject& project = Project();
    TimedOwner owner;
    double exportTotal = 0;
    double copyTotal = 0;
    double buildTotal = 0;  // management files (progress 0 to 70)
    double layoutTotal = 0; // sizes, layout and index per medium (70 to 100)
    int round = 0;
    for (auto _ : state) {
        const QString out = project.scratch() + QStringLiteral("/out");
        const QString copy = project.scratch() + QStringLiteral("/copy");
        QDir().mkpath(out);
        QDir().mkpath(copy);
        double exportTime = 0;
        double copyTime = 0;
        auto runExport = [&] {
            CExportXML x;
            x.Owner = &owner;
            x.KojiFolder = project.folder();
            x.SaveFolder = out;
            QElapsedTimer t;
            t.start();
            owner.Start();
            if (!x.ExportXML()) {
                for (const auto& log : x.ErrorLogs())
                    fprintf(stderr, "%s\n", qPrintable(log->ErrCustomMessage));
                state.SkipWithError("export failed");
            }
            exportTime = seconds(t);
            buildTotal += owner.layoutAt;
            layoutTotal += owner.copyAt - owner.layoutAt;
        };
        auto runCopy = [&] {
            QElapsedTimer t;
            t.start();
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), project.folder() + QStringLiteral("/MEET"),
                                                     project.folder() + QStringLiteral("/PHOTO"), copy});
            copyTime = seconds(t);
        };
        if (round++ % 2 == 0) {
            runExport();
            runCopy();
        } else {
            runCopy();
            runExport();
        }
        exportTotal += exportTime;
        copyTotal += copyTime;
        state.SetIterationTime(exportTime);
        QDir(out).removeRecursively();
        QDir(copy).removeRecursively();
    }
    state.counters["cp_s"] = copyTotal / round;
    state.counters["export_s"] = exportTotal / round;
    state.counters["build_s"] = buildTotal / round;
    state.counters["layout_s"] = layoutTotal / round;
    state.counters["filecopy_s"] = (exportTotal - buildTotal - layoutTotal) / round;
    state.counters["ratio"] = exportTotal / copyTotal;
    state.counters["peak_MB"] = bench::PeakMegabytes();
    // The copies of the export run on a few threads: a busy machine slows
    // them more than the single `cp`, so the load goes with the figures.
    if (const double load = bench::LoadAverage(); load >= 0)
        state.counters["load1"] = load;
}
BENCHMARK(BM_ExportVersusCopy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

// The wizard's look at the registers before the save folder is asked for:
// one query per table and one lstat per file.
IncludeChoice MeetAndPhotos()
{
    IncludeChoice c{};
    c[kIncludeIndex] = c[kIncludeMeet] = c[kIncludePhoto] = true;
    return c;
}

void BM_WizardCheckRegistrations(benchmark::State& state)
{
    const QString index = Project().folder() + QStringLiteral("/index.dt");
    ScriptedExportDialogs dialogs;
    for (auto _ : state)
        if (!CheckRegistrations(index, MeetAndPhotos(), dialogs))
            state.SkipWithError("the generated project has a problem");
}
BENCHMARK(BM_WizardCheckRegistrations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WizardRequiredSpace(benchmark::State& state)
{
    const QString index = Project().folder() + QStringLiteral("/index.dt");
    for (auto _ : state) {
        const auto bytes = ComputeRequiredSpace(index, MeetAndPhotos());
        if (!bytes || *bytes == 0)
            state.SkipWithError("no size");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WizardRequiredSpace)->Unit(benchmark::kMillisecond)->Iterations(5);

// The export wizard walked as the user walks it, the save folder typed on
// page 4, up to the confirmation on page 6.
struct ExportWalk {
    std::unique_ptr<frmExportXML> form;
    bool onConfirmation = false;
    int stoppedAt = 0; // the page the walk could not leave
};

ExportWalk WalkExportWizard(const QString& index, const QString& save)
{
    ExportWalk walk;
    walk.form = std::make_unique<frmExportXML>();
    frmExportXML& w = *walk.form;
    w.SetCurrentEditOBFile(index);
    if (!w.Initialize())
        return walk;
    w.show();
    auto* next = w.findChild<QPushButton*>(QStringLiteral("cmdNext"));
    // The generated project has meeting records and photos only: the other
    // categories are unticked, as the user does when the wizard says so.
    const IncludeChoice wanted = MeetAndPhotos();
    for (int i = 0; i < 8; ++i)
        if (auto* box = w.findChild<QCheckBox*>(QStringLiteral("chkInclude%1").arg(i));
            box && box->isEnabled() && box->isChecked() != wanted[i])
            box->click();
    while (w.CurrentPage() < 4 && next->isEnabled()) {
        const int page = w.CurrentPage();
        next->click();
        if (w.CurrentPage() == page) {
            walk.stoppedAt = page;
            return walk;
        }
    }
    w.findChild<QLineEdit*>(QStringLiteral("txtSaveTo"))->setText(save);
    while (w.CurrentPage() < 6 && next->isEnabled()) {
        const int page = w.CurrentPage();
        next->click();
        if (w.CurrentPage() == page) {
            walk.stoppedAt = page;
            return walk;
        }
    }
    walk.onConfirmation = w.CurrentPage() == 6;
    walk.stoppedAt = w.CurrentPage();
    return walk;
}

// The export through its wizard (the click on page 6 that runs it on the
// progress page) against the same run with the wizard's choices and no
// window, alternating: the progress page costs what its run costs.
void BM_ExportWizardVersusRun(benchmark::State& state)
{
    bench::GeneratedProject& project = Project();
    const QString index = project.folder() + QStringLiteral("/index.dt");
    auto prompts = std::make_shared<ScriptedPromptService>();
    auto dialogs = std::make_shared<ScriptedExportDialogs>();
    SetPromptService(prompts);
    SetExportDialogs(dialogs);
    // What the wizard's pages choose by default, taken from a walk.
    CExportWizard choices;
    IncludeChoice include{};
    bool styleSheet = false, styleSheetEx = false;
    {
        const QString probe = project.scratch() + QStringLiteral("/probe");
        QDir().mkpath(probe);
        ExportWalk walk = WalkExportWizard(index, probe);
        if (!walk.onConfirmation) {
            QString said;
            for (const Prompt& p : prompts->shown)
                said += p.text + u'\n';
            for (const QString& c : dialogs->confirmsShown)
                said += c + u'\n';
            fprintf(stderr, "page %d: %s\n", walk.stoppedAt, qPrintable(said));
            state.SkipWithError("the wizard did not reach its confirmation");
            SetPromptService(nullptr);
            SetExportDialogs(nullptr);
            return;
        }
        const CExportWizard& chosen = walk.form->Wizard();
        choices.ProjectFile = chosen.ProjectFile;
        choices.MediumSize = chosen.MediumSize;
        choices.ChosenSectorSize = chosen.ChosenSectorSize;
        choices.Divide = chosen.Divide;
        choices.MediaInfo = chosen.MediaInfo;
        frmExportXML& form = *walk.form;
        auto box = [&form](const QString& name) {
            const auto* b = form.findChild<QCheckBox*>(name);
            return b && b->isChecked() && b->isEnabledTo(&form);
        };
        for (int i = 0; i < 8; ++i)
            include[i] = box(QStringLiteral("chkInclude%1").arg(i));
        include[kIncludeIndex] = true;
        styleSheet = box(QStringLiteral("chkStyleSheet"));
        styleSheetEx = box(QStringLiteral("chkStyleSheetEx"));
        walk.form->hide();
        QDir(probe).removeRecursively();
    }
    bench::WizardVersusRunTotals totals;
    for (auto _ : state) {
        const QString wizardOut = project.scratch() + QStringLiteral("/wizard");
        const QString runOut = project.scratch() + QStringLiteral("/run");
        QDir().mkpath(wizardOut);
        QDir().mkpath(runOut);
        double wizardTime = 0, runTime = 0;
        auto runWizard = [&] {
            ExportWalk walk = WalkExportWizard(index, wizardOut);
            if (!walk.onConfirmation) {
                state.SkipWithError("the wizard did not reach its confirmation");
                return;
            }
            QElapsedTimer t;
            t.start();
            walk.form->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            wizardTime = seconds(t);
            const auto* finish = walk.form->findChild<QPlainTextEdit*>(QStringLiteral("txtFinish"));
            if (walk.form->CurrentPage() != 8 || finish->toPlainText() != QStringLiteral("提出データの作成は正常に終了しました。"))
                state.SkipWithError("the wizard's export did not end well");
            walk.form->hide();
        };
        auto runAlone = [&] {
            CExportWizard run;
            run.ProjectFile = choices.ProjectFile;
            run.MediumSize = choices.MediumSize;
            run.ChosenSectorSize = choices.ChosenSectorSize;
            run.Divide = choices.Divide;
            run.MediaInfo = choices.MediaInfo;
            run.SaveFolder = runOut;
            QElapsedTimer t;
            t.start();
            if (!run.RunExport(include, styleSheet, styleSheetEx))
                state.SkipWithError("the export alone did not end well");
            runTime = seconds(t);
        };
        bench::Alternate(totals.rounds, runWizard, runAlone);
        totals.Add(wizardTime, runTime);
        state.SetIterationTime(wizardTime);
        QDir(wizardOut).removeRecursively();
        QDir(runOut).removeRecursively();
    }
    totals.Report(state);
    SetPromptService(nullptr);
    SetExportDialogs(nullptr);
}
BENCHMARK(BM_ExportWizardVersusRun)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return ob::bench::RunWidgetBenchmarks(argc, argv, OB_APP_DIR);
}
