// The checking program's driver over an exported deliverable of a generated
// project (10,000 photos with real JPEG headers, 3,000 meeting records with
// their original files): the index, meeting and photo files with every file
// they name, as the guideline says with the content checks off, against
// `xmllint --valid` of the management files plus one `stat` of every file
// they name. The two alternate so that both see the same cache state. Two
// projects: a complete one, which passes, and one whose records hold names
// only, which gives several findings per record (the reporting is timed too).
// And the photo check of the complete project's 10,000 photo records through
// the wizard (offscreen, as the user starts it) against the same check through
// the driver alone: the window's share of the run (goal: at most 1.2 times).
// Two more media of the complete project, which the photo check's pictures
// read ahead must serve as well as the first: every name in lower case (a
// disc so mounted), and one picture missing (the disc question answered
// 無視).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "CCheckXML.h"
#include "CExportXML.h"
#include "GeneratedProject.h"
#include "QuietCheckOwner.h"
#include "QuietOwner.h"
#include "ToolBaseline.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "WizardRun.h"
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

const Deliverable& deliverable(bool complete)
{
    static std::unique_ptr<Deliverable> cases[2];
    if (!cases[complete])
        cases[complete] = std::make_unique<Deliverable>(complete);
    return *cases[complete];
}

enum MediumKind { kWithFindings = 0, kComplete = 1, kLowerCase = 2, kOnePictureMissing = 3 };

// The complete medium again, each file a hard link of its own (made once):
// every name in lower case, or without the picture in the middle of PIC.
QString derivedMedium(MediumKind kind)
{
    static QString made[4];
    if (!made[kind].isEmpty())
        return made[kind];
    const QString from = deliverable(true).medium;
    if (from.isEmpty())
        return {};
    const bool lower = kind == kLowerCase;
    const QString to = deliverable(true).project.scratch() + (lower ? QStringLiteral("/lower") : QStringLiteral("/onegone"));
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        QString relative = source.mid(from.size());
        if (lower)
            relative = relative.toLower();
        if (it.fileInfo().isDir())
            QDir().mkpath(to + relative);
        else if (::link(QFile::encodeName(source).constData(), QFile::encodeName(to + relative).constData()) != 0)
            return {};
    }
    if (kind == kOnePictureMissing) {
        const QStringList pictures = bench::FilesUnder(to + QStringLiteral("/PHOTO/PIC"));
        if (pictures.isEmpty() || !QFile::remove(pictures.at(pictures.size() / 2)))
            return {};
    }
    return made[kind] = to;
}

QString mediumOf(MediumKind kind)
{
    switch (kind) {
    case kWithFindings: return deliverable(false).medium;
    case kComplete: return deliverable(true).medium;
    default: return derivedMedium(kind);
    }
}

void BM_VerifyVersusXmllint(benchmark::State& state)
{
    const auto kind = MediumKind(state.range(0));
    const QString medium = mediumOf(kind);
    if (medium.isEmpty()) {
        state.SkipWithError("the export wrote no deliverable");
        return;
    }
    const bool lower = kind == kLowerCase;
    const QStringList xmls = bench::FilesUnder(medium, {QStringLiteral("*.XML")});
    QStringList named = bench::FilesUnder(medium + (lower ? QStringLiteral("/meet/org") : QStringLiteral("/MEET/ORG")));
    named += bench::FilesUnder(medium + (lower ? QStringLiteral("/photo/pic") : QStringLiteral("/PHOTO/PIC")));
    const auto question = std::dynamic_pointer_cast<media::ScriptedDiskChangeQuestion>(media::DiskChangeQuestion());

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
            // The missing picture is skipped as the user would skip it.
            if (question && kind == kOnePictureMissing)
                question->answers = {{media::DiskChangeAnswer::Ignore, {}}};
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
// 1: the complete project, 0: the one with findings, 2: the complete one on a
// medium of lower-case names, 3: the complete one with a picture missing.
BENCHMARK(BM_VerifyVersusXmllint)
    ->ArgName("medium")
    ->Arg(kComplete)
    ->Arg(kWithFindings)
    ->Arg(kLowerCase)
    ->Arg(kOnePictureMissing)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(4);

// The photo file alone, as the guideline says, through the wizard's pages
// (the run is the click that enters the progress page) and through the driver.
void BM_PhotoCheckWizardVersusEngine(benchmark::State& state)
{
    const QString medium = deliverable(true).medium;
    if (medium.isEmpty()) {
        state.SkipWithError("the export wrote no deliverable");
        return;
    }
    bench::PhotoCheckWizardVersusEngine(state, medium);
    state.counters["goal_ratio"] = 1.2;
}
BENCHMARK(BM_PhotoCheckWizardVersusEngine)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(4);

// The same wizard run, watched: how long Cancel could wait, and the bar.
void BM_PhotoCheckWizardAnswers(benchmark::State& state)
{
    const QString medium = deliverable(true).medium;
    if (medium.isEmpty()) {
        state.SkipWithError("the export wrote no deliverable");
        return;
    }
    bench::PhotoCheckWizardAnswers(state, medium);
}
BENCHMARK(BM_PhotoCheckWizardAnswers)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ob::bench::IsolateSettings(home.path());
    // The wizard's case needs windows, shown nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
