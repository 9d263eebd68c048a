// Adding the photo program's data file of 5,000 photos with their files (a
// generated project's photo database and PHOTO folder, dressed as the photo
// program's) to a project, against `cp -r` of that PHOTO folder, the two
// alternating so that both see the same cache state.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "BenchMain.h"
#include "GeneratedProject.h"
#include "QuietOwner.h"
#include "PhotoProgramImport.h"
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

} // namespace

int main(int argc, char** argv)
{
    return ob::bench::RunBenchmarks(argc, argv, OB_APP_DIR);
}
