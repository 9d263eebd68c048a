// Reading a photo management file of 10,000 photos into a new photo.dt, for
// each edition: the older and newer editions' files as our writers make them
// of the generated photo project, the first edition's (which no writer of
// ours makes) generated with the same photos. Timed: parsing the file, the
// reader's run and the commit. Goal: under 1 s per edition.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "CExportXMLPHOTO_02.h"
#include "CExportXMLPHOTO_03.h"
#include "CImportXMLPHOTO_01.h"
#include "CImportXMLPHOTO_02.h"
#include "CImportXMLPHOTO_03.h"
#include "Cp932.h"
#include "GeneratedPhotoProject.h"
#include "ToolBaseline.h"
#include "sql/Sqlite.h"
#include "xml/XmlReader.h"

namespace {

using namespace ob;

// The generated project's photos in the first edition: flat photo elements
// with the items the project's rows hold.
bool WriteFirstEditionFile(const QString& path)
{
    QString body = QStringLiteral("<基礎情報><DTDバージョン>01</DTDバージョン></基礎情報>");
    for (int i = 1; i <= bench::kPhotos; ++i) {
        body += QStringLiteral("<写真情報><シリアル番号>%1</シリアル番号><写真ファイル名>P%2.JPG</写真ファイル名>"
                               "<メディア番号>1</メディア番号><写真-大分類>工事</写真-大分類><写真区分>施工状況</写真区分>"
                               "<写真タイトル>写真%1</写真タイトル><工種区分予備1>区分メモ</工種区分予備1>")
                    .arg(i)
                    .arg(i, 7, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            body += QStringLiteral("<参考図1>D%1.JPG</参考図1><付加情報予備>参考図メモ</付加情報予備>")
                        .arg(i, 7, 10, QLatin1Char('0'));
        body += QStringLiteral("<撮影箇所>No.10+5.0</撮影箇所><撮影年月日>2004-06-15</撮影年月日>"
                               "<施工管理値>50mm</施工管理値><写真MIME>image/jpeg</写真MIME></写真情報>");
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                                "<photodata DTD_version=\"01\">%1</photodata>\r\n")
                                     .arg(body))) > 0;
}

// The three files, written once per process.
struct PhotoFiles {
    PhotoFiles()
    {
        auto& project = bench::PhotoProject();
        ok = bench::WritePhotoXml<CExportXMLPHOTO_02>(project, 1, Path("02"))
            && bench::WritePhotoXml<CExportXMLPHOTO_03>(project, 5, Path("03")) && WriteFirstEditionFile(Path("01"));
    }
    QString Path(const char* edition) const { return dir.path() + QStringLiteral("/PHOTO%1.XML").arg(QLatin1String(edition)); }

    QTemporaryDir dir;
    bool ok = false;
};

const PhotoFiles& Files()
{
    static PhotoFiles files;
    return files;
}

template <class Reader>
void RunPhotoReader(benchmark::State& state, const char* edition)
{
    const PhotoFiles& files = Files();
    if (!files.ok) {
        state.SkipWithError("the photo files could not be written");
        return;
    }
    double parse = 0, read = 0;
    int round = 0;
    for (auto _ : state) {
        // A new project each round, made untimed.
        QTemporaryDir projectDir;
        const QString project = projectDir.path();
        QDir().mkpath(project + QStringLiteral("/PHOTO/DRA"));
        const QString photo = project + QStringLiteral("/photo.dt");
        QFile::copy(QStringLiteral(OB_APP_DIR "/photo.tpl"), photo);
        QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner);
        sql::Database db;
        db.open(photo, sql::Database::Mode::ReadWrite);

        QElapsedTimer t;
        t.start();
        const xml::ParseResult parsed = xml::LoadXmlFile(files.Path(edition));
        const double parseTime = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        bool ok = parsed.ok();
        {
            // The import run's transaction around the reader, as the drivers hold it.
            sql::Savepoint run(db, "category");
            Reader reader;
            reader.Database = &db;
            reader.DatabaseFile = photo;
            reader.PhotoFile = files.Path(edition);
            reader.FilePath = reader.PhotoFile;
            reader.Document = parsed.document.get();
            ok = ok && reader.ImportXML() && reader.ErrorLogs.Count() == 0 && reader.Files.Count() == bench::kPhotos * 11 / 10;
            run.release();
        }
        const double readTime = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(parseTime + readTime);
        parse += parseTime;
        read += readTime;
        ++round;
        ok = ok && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")).toInt() == bench::kPhotos;
        if (!ok)
            state.SkipWithError("the reader did not store every photo without findings");
    }
    state.counters["parse_ms"] = parse * 1000 / round;
    state.counters["read_ms"] = read * 1000 / round;
    state.SetItemsProcessed(state.iterations() * bench::kPhotos);
    // The process's peak: the generated project and the writers' runs included.
    state.counters["peak_MB"] = bench::PeakMegabytes();
    if (const double load = bench::LoadAverage(); load >= 0)
        state.counters["load1"] = load;
}

void BM_PhotoReader01(benchmark::State& state) { RunPhotoReader<import::CImportXMLPHOTO_01>(state, "01"); }
void BM_PhotoReader02(benchmark::State& state) { RunPhotoReader<import::CImportXMLPHOTO_02>(state, "02"); }
void BM_PhotoReader03(benchmark::State& state) { RunPhotoReader<import::CImportXMLPHOTO_03>(state, "03"); }

} // namespace

BENCHMARK(BM_PhotoReader01)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PhotoReader02)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PhotoReader03)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The readers let pending events run between photos, as in the program.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
