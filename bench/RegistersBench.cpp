// Register operations on generated projects: 5,000 construction plans with
// 20,000 original files and a reserve line each; 5,000 meeting records of the
// seven types with 20,000 files, each naming its neighbours as upper and lower
// records.
#include <benchmark/benchmark.h>

#include "RegisterFixture.h"
#include "Sqlite.h"
#include "mdlRuleMeet.h"
#include "mdlRulePlan.h"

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
