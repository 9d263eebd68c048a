// The main window on a generated project: a tree click until the widgets are
// filled (5,000 meeting records with 20,000 original files; 5,000 order
// drawings with a file each), every folder count of 10,000 records, and the
// whole folder tree. Run offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlDBAccess.h"

namespace {

constexpr int kMeet = 5000;
constexpr int kFilesPerMeet = 4;
constexpr int kDrawings = 5000;

struct Project {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<ob::frmMain> window;

    Project()
    {
        folder = dir.path() + "/bench";
        ob::mdlDBAccess::CreateProjectFolders(folder);
        ob::mdlDBAccess::OpenProject(folder);
        ob::GuidelineSettings g = ob::mdlDBAccess::GetGuidelineSettings();
        g.IndexC = 7;
        g.DrawingS = g.DrawingF = 5;
        ob::mdlDBAccess::SetGuidelineSettings(g);
        ob::sql::Database& db = *ob::mdlDBAccess::ProjectDatabase();
        {
            ob::sql::Savepoint sp(db, "seed");
            static const char* const types[] = {"指示", "承諾", "協議", "提出", "提示", "報告", "通知", "その他"};
            auto meet = db.prepare("INSERT INTO tMEET (meetid, serialno, meettypename, meetname, vno) VALUES (?, ?, ?, ?, ?)");
            auto file = db.prepare("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (?, ?, ?, ?)");
            int fileId = 0;
            for (int i = 1; i <= kMeet; ++i) {
                meet.bind(1, i).bind(2, QString::number(i)).bind(3, QString::fromUtf8(types[i % 8]))
                    .bind(4, QStringLiteral("打合せ簿 %1").arg(i)).bind(5, i);
                meet.exec();
                for (int f = 1; f <= kFilesPerMeet; ++f) {
                    file.bind(1, ++fileId).bind(2, i).bind(3, QStringLiteral("M%1-%2.PDF").arg(i).arg(f)).bind(4, f);
                    file.exec();
                }
            }
            auto drawing = db.prepare("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, "
                                      "OutputFileName, vno) VALUES (?, ?, ?, ?, ?, ?)");
            for (int i = 1; i <= kDrawings; ++i) {
                const QString name = QStringLiteral("D%1.P21").arg(i, 5, 10, QLatin1Char('0'));
                drawing.bind(1, i).bind(2, QString::number(i % 1000)).bind(3, QStringLiteral("図面 %1").arg(i))
                    .bind(4, name).bind(5, name).bind(6, i);
                drawing.exec();
            }
            sp.release();
        }
        // A tenth of the drawing files exist, so that existence checks see both cases.
        for (int i = 1; i <= kDrawings; i += 10) {
            QFile f(folder + QStringLiteral("/DRAWINGS/D%1.P21").arg(i, 5, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        ob::mdlDBAccess::CloseProject();
        window = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
        window->resize(1200, 800);
        window->show();
        window->OpenProjectFolder(folder);
    }
};

Project& project()
{
    static Project p;
    return p;
}


void BM_ClickMeetingRecords(benchmark::State& state)
{
    ob::frmMain& w = *project().window;
    for (auto _ : state) {
        state.PauseTiming();
        w.SelectTreeNode(QStringLiteral("root"));
        w.ProcessTreeClick();
        state.ResumeTiming();
        w.SelectTreeNode(QStringLiteral("meet"));
        w.ProcessTreeClick();
        benchmark::DoNotOptimize(w.DocumentView()->topLevelItemCount());
    }
    state.counters["rows"] = w.DocumentView()->topLevelItemCount();
}
BENCHMARK(BM_ClickMeetingRecords)->Unit(benchmark::kMillisecond);

void BM_ClickOrderDrawings(benchmark::State& state)
{
    ob::frmMain& w = *project().window;
    for (auto _ : state) {
        state.PauseTiming();
        w.SelectTreeNode(QStringLiteral("root"));
        w.ProcessTreeClick();
        state.ResumeTiming();
        w.SelectTreeNode(QStringLiteral("drawings"));
        w.ProcessTreeClick();
        benchmark::DoNotOptimize(w.DocumentView()->topLevelItemCount());
    }
    state.counters["rows"] = w.DocumentView()->topLevelItemCount();
}
BENCHMARK(BM_ClickOrderDrawings)->Unit(benchmark::kMillisecond);

void BM_RefreshAllCounts(benchmark::State& state)
{
    ob::frmMain& w = *project().window;
    for (auto _ : state)
        w.RefreshAllCounts();
}
BENCHMARK(BM_RefreshAllCounts)->Unit(benchmark::kMillisecond);

void BM_FillFolderTree(benchmark::State& state)
{
    ob::frmMain& w = *project().window;
    for (auto _ : state)
        w.FillFolderTree();
    state.counters["nodes"] = w.FolderTree()->topLevelItem(0) ? double(kMeet) : 0;
}
BENCHMARK(BM_FillFolderTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QApplication app(argc, argv);
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    ob::mdlDBAccess::InitDatabaseEngine(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    project().window.reset();
    benchmark::Shutdown();
    return 0;
}
