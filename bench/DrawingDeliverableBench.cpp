// The whole check of a deliverable with 200 photos (JPEG headers) and 20
// reference drawings (OB_BENCH_DRAWINGS others, e.g. 300), each an A1
// drawing at 400 dpi in G4 as a scanner's libtiff writes it: the data check
// through the check wrapper and its component, and the checking program's
// driver over the exported medium, with the guideline's settings (the
// pictures' format and size looked into), the content checks off. The
// picture reader decodes every TIFF drawing, so the drawings weigh on both
// runs as they do on the user's. The driver is measured beside the same
// libtiff decode of the medium's drawings spread over as many forked
// processes as the machine has cores (each decoding every strip of its
// share, mapped, as libtiff's own tools read a file).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include "CCheckXML.h"
#include "CExportXML.h"
#include "GeneratedProject.h"
#include "LibtiffDrawings.h"
#include "QuietCheckOwner.h"
#include "QuietOwner.h"
#include "ToolBaseline.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "WizardRun.h"
#include "XMLCheck.h"
#include "check/files/LibTiffPicture.h"
#include "basRegCtrl2.h"
#include "media/DiskChangeQuestion.h"
#include "sql/Sqlite.h"

namespace {

using namespace ob;
using namespace ob::verify;

constexpr int kPhotos = 200;

int drawingCount()
{
    const int asked = qEnvironmentVariableIntValue("OB_BENCH_DRAWINGS");
    return asked > 0 ? asked : 20;
}
const int kDrawings = drawingCount();

double seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

struct Deliverable {
    Deliverable()
        : project(kPhotos, 0, 40 * 1024, 60 * 1024, true, true)
    {
        const QString drawing = project.scratch() + QStringLiteral("/a1.tif");
        if (!bench::WriteA1DrawingG4(drawing))
            return;
        sql::Database photo;
        photo.open(project.folder() + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
        for (int i = 1; i <= kDrawings; ++i) {
            const QString name = QStringLiteral("D%1.TIF").arg(i, 7, 10, QLatin1Char('0'));
            // Spread over the photos, more than one a photo when there are
            // more drawings than photos.
            photo.exec(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle)"
                                      " VALUES (?1, ?2, ?3, ?4, '位置図')"),
                       {i, 1 + (i - 1) % kPhotos, 1 + (i - 1) / kPhotos, name});
            // The project's drawings are links of one file (little disk);
            // the export copies each into the medium, a file of its own.
            const QString to = project.folder() + QStringLiteral("/PHOTO/DRA/") + name;
            if (::link(QFile::encodeName(drawing).constData(), QFile::encodeName(to).constData()) != 0)
                return;
        }
        const QString out = project.scratch() + QStringLiteral("/deliverable");
        QDir().mkpath(out);
        bench::QuietOwner owner;
        CExportXML x;
        x.Owner = &owner;
        x.KojiFolder = project.folder();
        x.SaveFolder = out;
        x.ExportXML();
        const QStringList index = bench::FilesUnder(out, {QStringLiteral("INDEX_C.XML")});
        medium = index.isEmpty() ? QString() : QFileInfo(index.first()).absolutePath();
        drawings = bench::FilesUnder(medium + QStringLiteral("/PHOTO/DRA")).size();
    }
    bench::GeneratedProject project;
    QString medium;
    int drawings = 0;
};

const Deliverable& deliverable()
{
    static const std::unique_ptr<Deliverable> made = std::make_unique<Deliverable>();
    return *made;
}

void BM_DataCheck(benchmark::State& state)
{
    const Deliverable& d = deliverable();
    if (d.drawings != kDrawings) {
        state.SkipWithError("the deliverable was not made");
        return;
    }
    XMLCheck check;
    check.SetStandardTypeIndexC(6);
    check.SetStandardTypeDrawingS(5);
    check.SetStandardTypeDrawingF(5);
    check.SetStandardTypePhoto(5);
    int findings = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        check.Start(d.project.folder() + QStringLiteral("/index.dt"), {}, {}, 95, 0);
        state.SetIterationTime(seconds(t));
        findings = check.ErrorLogsCount();
        if (!check.CheckRanToEnd())
            state.SkipWithError("the check did not run to its end");
    }
    state.counters["findings"] = findings;
    state.counters["peak_MB"] = bench::PeakMegabytes();
}
BENCHMARK(BM_DataCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckingProgramEngine(benchmark::State& state)
{
    const Deliverable& d = deliverable();
    if (d.drawings != kDrawings || d.medium.isEmpty()) {
        state.SkipWithError("the deliverable was not made");
        return;
    }
    CheckSwitchOverlay overlay;
    for (SwitchCategory c : {SwitchCategory::IndexC, SwitchCategory::Photo})
        ApplyVerifyGuidelineDefaults(overlay, c, 3);
    for (const char* v : {vsw::ICContensCheck, vsw::PHContensCheck})
        overlay.Set(QString::fromLatin1(vsw::kSection), QString::fromLatin1(v), 0);
    int findings = 0;
    std::atomic<int> decodes{0};
    SetLibTiffDecodeWatch([&decodes] { decodes.fetch_add(1); });
    for (auto _ : state) {
        bench::QuietCheckOwner owner;
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(d.medium);
        driver.SetSwitchOverlay(&overlay);
        for (MediaFile f : {MediaFile::IndexC, MediaFile::Photo})
            driver.SetIsCheck(f, true);
        QElapsedTimer t;
        t.start();
        if (!driver.CheckXML())
            state.SkipWithError("the check did not run to its end");
        state.SetIterationTime(seconds(t));
        findings = driver.ErrorLogs()->Count();
    }
    SetLibTiffDecodeWatch({});
    state.counters["findings"] = findings;
    state.counters["tiffs_per_run"] = double(decodes.load()) / double(state.iterations());
    state.counters["peak_MB"] = bench::PeakMegabytes();
    state.counters["load"] = bench::LoadAverage();
}
BENCHMARK(BM_CheckingProgramEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The photo file alone through the wizard, as the user starts it, and through
// the driver, alternating (the window's share of the run).
void BM_PhotoCheckWizardVersusEngine(benchmark::State& state)
{
    const Deliverable& d = deliverable();
    if (d.drawings != kDrawings || d.medium.isEmpty()) {
        state.SkipWithError("the deliverable was not made");
        return;
    }
    bench::PhotoCheckWizardVersusEngine(state, d.medium);
}
BENCHMARK(BM_PhotoCheckWizardVersusEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The same wizard run, watched: how long Cancel could wait, and the bar.
void BM_PhotoCheckWizardAnswers(benchmark::State& state)
{
    const Deliverable& d = deliverable();
    if (d.drawings != kDrawings || d.medium.isEmpty()) {
        state.SkipWithError("the deliverable was not made");
        return;
    }
    bench::PhotoCheckWizardAnswers(state, d.medium);
}
BENCHMARK(BM_PhotoCheckWizardAnswers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every strip of every page of a TIFF decoded by libtiff, the file mapped.
bool decodeWithLibtiff(const QByteArray& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFF* tif = TIFFOpenExt(path.constData(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return false;
    bool whole = true;
    std::vector<char> buffer;
    do {
        const tmsize_t size = TIFFStripSize(tif);
        buffer.resize(std::size_t(std::max<tmsize_t>(size, 1)));
        for (tstrip_t k = 0; whole && k < TIFFNumberOfStrips(tif); ++k)
            whole = TIFFReadEncodedStrip(tif, k, buffer.data(), size) > 0;
    } while (whole && TIFFReadDirectory(tif));
    TIFFClose(tif);
    return whole;
}

// The medium's drawings decoded by as many forked processes as cores, each
// taking every n-th file.
void BM_LibtiffForkedOverCores(benchmark::State& state)
{
    const Deliverable& d = deliverable();
    if (d.drawings != kDrawings || d.medium.isEmpty()) {
        state.SkipWithError("the deliverable was not made");
        return;
    }
    std::vector<QByteArray> paths;
    for (const QString& path : bench::FilesUnder(d.medium + QStringLiteral("/PHOTO/DRA")))
        paths.push_back(QFile::encodeName(path));
    const int cores = int(std::max(std::thread::hardware_concurrency(), 1u));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        std::vector<pid_t> children;
        for (int r = 0; r < cores; ++r) {
            const pid_t child = fork();
            if (child == 0) {
                bool whole = true;
                for (std::size_t i = std::size_t(r); i < paths.size(); i += std::size_t(cores))
                    whole = decodeWithLibtiff(paths[i]) && whole;
                _exit(whole ? 0 : 1);
            }
            if (child > 0)
                children.push_back(child);
        }
        bool whole = int(children.size()) == cores;
        for (const pid_t child : children) {
            int status = 0;
            whole = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && whole;
        }
        state.SetIterationTime(seconds(t));
        if (!whole)
            state.SkipWithError("a process did not decode its drawings");
    }
    state.counters["processes"] = cores;
    state.counters["load"] = bench::LoadAverage();
}
BENCHMARK(BM_LibtiffForkedOverCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    ob::bench::IsolateSettings(home.path());
    // The wizard's case needs windows, shown nowhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    for (const char* v : {"ICDataCheck", "DSDataCheck", "MEDataCheck", "PLDataCheck", "DFDataCheck", "PHDataCheck",
                          "OTDataCheck", "FCDataCheck"})
        ob::WriteSetting(QStringLiteral("xmlchk"), QString::fromLatin1(v), QStringLiteral("0"));
    ob::WriteSetting(QStringLiteral("xmlchk/INDEX_C03"), QStringLiteral("Contents"), QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
