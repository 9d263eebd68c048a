// Register operations on a generated project: 5,000 construction plans with
// 20,000 original files and a reserve line each; 5,000 order drawings, each
// with its file on disk, a reserve line, a layer and a meeting-record link;
// 5,000 meeting records of the seven types with 20,000 files, each naming its
// neighbours as upper and lower records.
#include <benchmark/benchmark.h>

#include "RegisterFixture.h"
#include "sql/Sqlite.h"
#include "mdlRuleDrawing.h"
#include "mdlRuleMeet.h"
#include "mdlRulePlan.h"

#include <QDir>
#include <QFile>

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kPlans = 5000;
constexpr int kFilesPerPlan = 4;

std::unique_ptr<ob::testing::TestHost> MakeProject()
{
    auto host = std::make_unique<ob::testing::TestHost>();
    ob::sql::Savepoint sp(host->db, "seed");
    auto plan = host->db.prepare("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (?, ?, ?, ?)");
    auto file = host->db.prepare("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (?, ?, ?, ?)");
    auto reserve = host->db.prepare("INSERT INTO tPLAN_RESERVE (planid, Reserve, vno) VALUES (?, ?, 1)");
    int fileId = 0;
    for (int i = 1; i <= kPlans; ++i) {
        plan.bind(1, i).bind(2, QString::number(i)).bind(3, QStringLiteral("施工計画書 %1").arg(i)).bind(4, i);
        plan.exec();
        for (int f = 1; f <= kFilesPerPlan; ++f) {
            file.bind(1, ++fileId).bind(2, i).bind(3, QStringLiteral("plan%1-%2.pdf").arg(i).arg(f)).bind(4, f);
            file.exec();
        }
        reserve.bind(1, i).bind(2, QStringLiteral("予備 %1").arg(i));
        reserve.exec();
    }
    sp.release();
    return host;
}

void BM_FillPlanList(benchmark::State& state)
{
    auto host = MakeProject();
    ob::mdlRulePlan reg(*host);
    ob::ListViewModel list;
    for (auto _ : state) {
        reg.FillDocumentList(&list);
        benchmark::DoNotOptimize(list.Rows().size());
    }
    state.counters["rows"] = double(list.Rows().size());
}
BENCHMARK(BM_FillPlanList)->Unit(benchmark::kMillisecond);

void BM_ReversePlanOrder(benchmark::State& state)
{
    auto host = MakeProject();
    ob::mdlRulePlan reg(*host);
    ob::ListViewModel list;
    reg.FillDocumentList(&list);
    QList<qint32> reversed(kPlans + 1, 0);
    for (int b = 1; b <= kPlans; ++b)
        reversed[b] = kPlans + 1 - b;
    for (auto _ : state)
        reg.ReorderDocuments(reversed, &list, nullptr);   // reversing twice restores the order
}
BENCHMARK(BM_ReversePlanOrder)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstPlan(benchmark::State& state)
{
    auto host = MakeProject();
    ob::mdlRulePlan reg(*host);
    for (auto _ : state) {
        host->answers = {ob::vbYes};
        reg.DeleteDocument(1, nullptr, nullptr);   // renumbers every plan after it
        state.PauseTiming();
        reg.AddDocument(nullptr, nullptr, "");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstPlan)->Unit(benchmark::kMillisecond);

constexpr int kDrawings = 5000;

std::unique_ptr<ob::testing::TestHost> MakeDrawingProject()
{
    auto host = std::make_unique<ob::testing::TestHost>();
    QDir(host->folder).mkpath("DRAWINGS");
    ob::sql::Savepoint sp(host->db, "seed");
    auto drawing = host->db.prepare("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, SoftwareName, vno) "
                                    "VALUES (?, ?, ?, ?, 'CAD 2', ?)");
    auto reserve = host->db.prepare("INSERT INTO tDRAWING_S_RESERVE (zumenID, Reserve, vno) VALUES (?, 'r', 1)");
    auto layer = host->db.prepare("INSERT INTO tDRAWING_S_LAYER (LayerID, LinkID, LayerName, vno) VALUES (?, ?, 'L', 1)");
    auto link = host->db.prepare("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, vno) VALUES (?, 1, 1, ?, ?)");
    for (int i = 1; i <= kDrawings; ++i) {
        const QString name = QStringLiteral("D%1.dwg").arg(i);
        QFile f(host->folder + "/DRAWINGS/" + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(100 + i % 3000, 'x'));
        drawing.bind(1, i).bind(2, QString::number(i)).bind(3, QStringLiteral("図面 %1").arg(i)).bind(4, name).bind(5, i);
        drawing.exec();
        reserve.bind(1, i);
        reserve.exec();
        layer.bind(1, i).bind(2, i);
        layer.exec();
        link.bind(1, i).bind(2, i).bind(3, i);
        link.exec();
    }
    sp.release();
    return host;
}

void BM_FillDrawingList(benchmark::State& state)
{
    auto host = MakeDrawingProject();
    ob::mdlRuleDrawing reg(*host, 27);
    ob::ListViewModel list;
    for (auto _ : state) {
        reg.FillDocumentList(&list);
        benchmark::DoNotOptimize(list.Rows().size());
    }
    state.counters["rows"] = double(list.Rows().size());
}
BENCHMARK(BM_FillDrawingList)->Unit(benchmark::kMillisecond);

void BM_ReverseDrawingOrder(benchmark::State& state)
{
    auto host = MakeDrawingProject();
    ob::mdlRuleDrawing reg(*host, 27);
    ob::ListViewModel list;
    reg.FillDocumentList(&list);
    QList<qint32> reversed(kDrawings + 1, 0);
    for (int b = 1; b <= kDrawings; ++b)
        reversed[b] = kDrawings + 1 - b;
    for (auto _ : state)
        reg.ReorderDocuments(reversed, &list, nullptr);   // with every child row and meeting link
}
BENCHMARK(BM_ReverseDrawingOrder)->Unit(benchmark::kMillisecond);

std::unique_ptr<ob::testing::TestHost> MakeMeetProject()
{
    auto host = std::make_unique<ob::testing::TestHost>();
    ob::sql::Savepoint sp(host->db, "seed");
    auto meet = host->db.prepare("INSERT INTO tMEET (meetid, serialno, vno, meetname, meettypename, UpperSerialNo, "
                                 "LowerSerialNo, DrawLinkID, PhotoLinkID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto file = host->db.prepare("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (?, ?, ?, ?)");
    const QStringList types{"指示", "承諾", "協議", "提出", "提示", "報告", "通知", "会議"};
    int fileId = 0;
    for (int i = 1; i <= kPlans; ++i) {
        meet.bind(1, i).bind(2, QString::number(i)).bind(3, i).bind(4, QStringLiteral("打合せ簿 %1").arg(i))
            .bind(5, types[i % types.size()]).bind(6, i > 1 ? QString::number(i - 1) : QString())
            .bind(7, i < kPlans ? QString::number(i + 1) : QString()).bind(8, i).bind(9, i);
        meet.exec();
        for (int f = 1; f <= kFilesPerPlan; ++f) {
            file.bind(1, ++fileId).bind(2, i).bind(3, QStringLiteral("meet%1-%2.pdf").arg(i).arg(f)).bind(4, f);
            file.exec();
        }
    }
    sp.release();
    return host;
}

void BM_FillMeetList(benchmark::State& state)
{
    auto host = MakeMeetProject();
    ob::mdlRuleMeet reg(*host);
    ob::ListViewModel list;
    for (auto _ : state) {
        reg.FillDocumentList(&list, 0);
        benchmark::DoNotOptimize(list.Rows().size());
    }
    state.counters["rows"] = double(list.Rows().size());
}
BENCHMARK(BM_FillMeetList)->Unit(benchmark::kMillisecond);

void BM_MeetFolderCounts(benchmark::State& state)
{
    auto host = MakeMeetProject();
    ob::mdlRuleMeet reg(*host);
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.CountDocumentsByType());
}
BENCHMARK(BM_MeetFolderCounts)->Unit(benchmark::kMillisecond);

void BM_ReverseMeetOrder(benchmark::State& state)
{
    auto host = MakeMeetProject();
    ob::mdlRuleMeet reg(*host);
    ob::ListViewModel list;
    reg.FillDocumentList(&list, 0);
    QList<qint32> reversed(kPlans + 1, 0);
    for (int b = 1; b <= kPlans; ++b)
        reversed[b] = kPlans + 1 - b;
    for (auto _ : state)
        reg.ReorderDocuments(reversed, &list, nullptr);   // files and serial references follow
}
BENCHMARK(BM_ReverseMeetOrder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
