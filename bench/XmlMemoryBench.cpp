// Peak memory of reading large management files, each case in a child
// process of its own (this program, started again with --child) so that its
// peak is its own:
//  - the import wizard's checks and the import of a deliverable whose
//    INDEX_C.XML is 100 MB (goal: under 1 GB);
//  - the checking program's summary of the index file and edition test of a
//    300 MB PHOTO.XML, as its wizard reads them (goal: under 50 MB);
//  - the checking program's whole check of that PHOTO.XML and its pictures
//    (goal: under twice its size).
// The files are generated here, in a temporary folder, and removed after.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "BenchMain.h"
#include "CCheckXML.h"
#include "CImportXML.h"
#include "Cp932.h"
#include "QuietCheckOwner.h"
#include "QuietOwner.h"
#include "ReadIndexFile.h"
#include "ToolBaseline.h"
#include "basRegCtrl2.h"
#include "check/ICheckOwner.h"
#include "check/testing/TestImages.h"
#include "media/DiskChangeQuestion.h"
#include "mdlImportWizard.h"

namespace {

using namespace ob;

constexpr qint64 kIndexBytes = 100LL * 1024 * 1024;
constexpr qint64 kPhotoBytes = 300LL * 1024 * 1024;

QByteArray sjis(const char* utf8) { return Cp932::encode(QString::fromUtf8(utf8)); }

// An index file of the newer edition: the head a medium has, then reserve
// lines up to the size.
bool writeIndex(const QString& path, qint64 size, const char* mediaCount)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE constdata SYSTEM \"INDE_C03.DTD\">\r\n"
                      "<constdata DTD_version=\"03\">\r\n";
    head += sjis(" <基礎情報>\r\n  <メディア番号>1</メディア番号>\r\n  <メディア総枚数>") + mediaCount
        + sjis("</メディア総枚数>\r\n  <適用要領基準>土木200406-01</適用要領基準>\r\n  <写真フォルダ名>PHOTO</写真フォルダ名>\r\n"
               " </基礎情報>\r\n <工事件名等>\r\n  <発注年度>2004</発注年度>\r\n  <工事番号>0012345</工事番号>\r\n"
               "  <工事名称>一般国道改良工事</工事名称>\r\n  <工期開始日>2004-06-01</工期開始日>\r\n"
               "  <工期終了日>2005-03-31</工期終了日>\r\n </工事件名等>\r\n <場所情報>\r\n  <測地系>01</測地系>\r\n </場所情報>\r\n"
               " <発注者情報>\r\n  <発注者-大分類>国土交通省</発注者-大分類>\r\n  <発注者-中分類>地方整備局</発注者-中分類>\r\n"
               "  <発注者-小分類>工事事務所</発注者-小分類>\r\n </発注者情報>\r\n <請負者情報>\r\n  <請負者名>建設株式会社</請負者名>\r\n"
               " </請負者情報>\r\n");
    f.write(head);
    const QByteArray open = sjis(" <予備>工事の記録 第"), close = sjis("号 (補足事項を記入する欄)</予備>\r\n");
    const QByteArray tail = "</constdata>\r\n";
    qint64 written = head.size();
    QByteArray chunk;
    for (qint64 n = 1; written + tail.size() < size; ++n) {
        const QByteArray line = open + QByteArray::number(n) + close;
        chunk += line;
        written += line.size();
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    f.write(tail);
    return f.error() == QFile::NoError;
}

// A photo file of the newer edition as our writers lay it out, photos up to
// the size; the number of photos, 0 when it could not be written.
qint64 writePhoto(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n"
                            "<photodata DTD_version=\"03\">\r\n"
        + sjis(" <基礎情報>\r\n  <写真フォルダ名>PHOTO/PIC</写真フォルダ名>\r\n  <参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>\r\n"
               "  <適用要領基準>土木200406-01</適用要領基準>\r\n </基礎情報>\r\n");
    f.write(head);
    const QByteArray a = sjis(" <写真情報>\r\n  <写真ファイル情報>\r\n   <シリアル番号>");
    const QByteArray b = sjis("</シリアル番号>\r\n   <写真ファイル名>P");
    const QByteArray c = sjis(".JPG</写真ファイル名>\r\n   <メディア番号>1</メディア番号>\r\n  </写真ファイル情報>\r\n"
                              "  <撮影工種区分>\r\n   <写真-大分類>工事</写真-大分類>\r\n   <写真区分>施工状況写真</写真区分>\r\n"
                              "   <工種>道路土工</工種>\r\n   <種別>掘削工</種別>\r\n   <細別>土砂掘削</細別>\r\n"
                              "   <写真タイトル>掘削状況 No.");
    const QByteArray d = sjis("</写真タイトル>\r\n  </撮影工種区分>\r\n  <撮影情報>\r\n   <撮影箇所>No.");
    const QByteArray e = sjis("+10.0 左岸</撮影箇所>\r\n   <撮影年月日>2004-07-01</撮影年月日>\r\n  </撮影情報>\r\n"
                              "  <代表写真>0</代表写真>\r\n </写真情報>\r\n");
    const QByteArray tail = "</photodata>\r\n";
    qint64 written = head.size();
    QByteArray chunk;
    qint64 n = 1;
    for (; written + tail.size() < size; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray photo = a + number + b + number.rightJustified(7, '0') + c + number + d + number + e;
        chunk += photo;
        written += photo.size();
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    f.write(tail);
    return f.error() == QFile::NoError ? n - 1 : 0;
}

// Every photo's picture: one JPEG header under each name, as hard links (no
// disk space per photo; a file system allows some tens of thousands of links
// to one file, so a fresh copy starts every 50,000).
bool writePictures(const QString& folder, qint64 count)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray jpeg = testimages::Jpeg(1280, 960);
    QByteArray source;
    for (qint64 n = 1; n <= count; ++n) {
        const QByteArray name = QFile::encodeName(folder) + "/P" + QByteArray::number(n).rightJustified(7, '0') + ".JPG";
        if ((n - 1) % 50000 == 0) {
            QFile f(QFile::decodeName(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size())
                return false;
            source = name;
        } else if (::link(source.constData(), name.constData()) != 0) {
            return false;
        }
    }
    return true;
}

struct Files {
    Files()
    {
        importMedium = dir.path() + QStringLiteral("/import");
        checkMedium = dir.path() + QStringLiteral("/check");
        ok = QDir().mkpath(importMedium) && QDir().mkpath(checkMedium + QStringLiteral("/PHOTO"))
             && writeIndex(importMedium + QStringLiteral("/INDEX_C.XML"), kIndexBytes, "1")
             && writeIndex(checkMedium + QStringLiteral("/INDEX_C.XML"), 4096, "1")
             && (photos = writePhoto(checkMedium + QStringLiteral("/PHOTO/PHOTO.XML"), kPhotoBytes)) > 0
             && writePictures(checkMedium + QStringLiteral("/PHOTO/PIC"), photos);
    }
    QTemporaryDir dir;
    QString importMedium;
    QString checkMedium;
    qint64 photos = 0;
    bool ok = false;
};

Files& files()
{
    static Files f;
    return f;
}

// The child's peak in MB and its own report line; negative when it failed.
double runChild(const QStringList& arguments, QString* report)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    *report = out;
    bool ok = false;
    const double kb = out.section(u' ', 0, 0).section(u'=', 1).toDouble(&ok);
    return ok ? kb / 1024.0 : -1;
}

void report(benchmark::State& state, const QStringList& arguments, double fileMB, double goalMB)
{
    if (!files().ok) {
        state.SkipWithError("the files could not be written");
        return;
    }
    double peak = -1;
    QString line;
    for (auto _ : state)
        peak = runChild(arguments, &line);
    if (peak < 0) {
        state.SkipWithError("the child run failed");
        return;
    }
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peak;
    state.counters["goal_MB"] = goalMB;
    state.counters["peak_per_file"] = peak / fileMB;
    if (const double load = bench::LoadAverage(); load >= 0)
        state.counters["load1"] = load;
    state.SetLabel(line.section(u' ', 1).toStdString());
}

void BM_ImportIndex100MB(benchmark::State& state)
{
    report(state, {QStringLiteral("import"), files().importMedium, files().dir.path() + QStringLiteral("/imported")},
           double(kIndexBytes) / 1048576, 1024);
}
BENCHMARK(BM_ImportIndex100MB)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SummaryAndPhotoEdition300MB(benchmark::State& state)
{
    report(state, {QStringLiteral("summary"), files().checkMedium}, double(kPhotoBytes) / 1048576, 50);
}
BENCHMARK(BM_SummaryAndPhotoEdition300MB)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WholePhotoCheck300MB(benchmark::State& state)
{
    report(state, {QStringLiteral("check"), files().checkMedium}, double(kPhotoBytes) / 1048576,
           2.0 * double(kPhotoBytes) / 1048576);
}
BENCHMARK(BM_WholePhotoCheck300MB)->Iterations(1)->Unit(benchmark::kSecond);

// ---- the children ----

// What the import wizard reads of the index file (when it is chosen, on
// Next, before the run), then the import itself.
bool childImport(const QString& medium, const QString& save, QString* detail)
{
    IndexLabels labels;
    for (int i = 0; i < 3; ++i)
        if (!CheckIndexFile(medium + QStringLiteral("/INDEX_C.XML"), &labels))
            return false;
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    for (int i = 0; i < 8; ++i)
        question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    media::SetDiskChangeQuestion(question);
    bench::QuietImportOwner owner;
    import::CImportXML x;
    x.Owner = &owner;
    x.INDEXCFileName = QStringLiteral("INDEX_C.XML");
    x.SetMediaDir(medium);
    x.SaveFolder = save;
    const bool ok = x.ImportXML();
    *detail = QStringLiteral("findings=%1").arg(x.ErrorLogs().Count());
    return ok && !x.UnreadFile();
}

// What the checking program's wizard reads before a run: the summary of the
// index file (when chosen and before the run) and the photo file's edition.
bool childSummary(const QString& medium, QString* detail)
{
    for (int i = 0; i < 2; ++i)
        if (!verify::ReadIndexSummary(medium + QStringLiteral("/INDEX_C.XML")).ok())
            return false;
    const QString edition = verify::CCheckXML::GetDTDVersionString(medium + QStringLiteral("/PHOTO/PHOTO.XML"));
    *detail = QStringLiteral("edition=") + edition;
    return edition == QLatin1String("03");
}

bool childCheck(const QString& medium, QString* detail)
{
    bench::QuietCheckOwner owner;
    verify::CCheckXML driver;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.SetIsCheck(verify::MediaFile::Photo, true);
    const bool ok = driver.CheckXML();
    *detail = QStringLiteral("findings=%1").arg(driver.ErrorLogs()->Count());
    return ok;
}

int runChildCase(int argc, char** argv)
{
    QTemporaryDir home;
    bench::IsolateSettings(home.path());
    QCoreApplication app(argc, argv);
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const auto arg = [&](int i) { return i < argc ? QString::fromLocal8Bit(argv[i]) : QString(); };
    QString detail;
    bool ok = false;
    if (kind == u"import")
        ok = childImport(arg(3), arg(4), &detail);
    else if (kind == u"summary")
        ok = childSummary(arg(3), &detail);
    else if (kind == u"check")
        ok = childCheck(arg(3), &detail);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kb=%ld %s\n", usage.ru_maxrss, detail.toUtf8().constData());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChildCase(argc, argv);
    return bench::RunBenchmarks(argc, argv, OB_APP_DIR);
}
