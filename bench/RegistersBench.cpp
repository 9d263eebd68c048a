// Register operations on a generated project: 5,000 construction plans with
// 20,000 original files and a reserve line each.
#include <benchmark/benchmark.h>

#include "RegisterFixture.h"
#include "sql/Sqlite.h"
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
