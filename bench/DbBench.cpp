// The upgrade runs at every open of a project: open + upgrade + close of an
// up-to-date project with 10,000 registered rows, and the identifier and count
// queries the registers run per edit.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "project/ProjectSchema.h"
#include "sql/Sqlite.h"
#include "mdlDBAccess.h"

namespace {

using namespace ob;

// A project folder with 10,000 rows spread over the registers.
class GeneratedProject {
public:
    // Schema text first, then the rows: all four inserts name tables that must exist by the time
    // they are prepared.
    GeneratedProject()
    {
        folder_ = dir_.path() + QStringLiteral("/p");
        QDir().mkpath(folder_);
        sql::Database db;
        db.open(folder_ + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
        db.execScript(QString::fromUtf8(ProjectSchema::IndexText()));
        // One savepoint around all 10,000 inserts makes them a single transaction; without it
        // SQLite would commit after each row and the set-up would be far slower.
        sql::Savepoint sp(db);
        auto& meet = db.cached(QStringLiteral(
            "INSERT INTO tMEET (meetid, serialno, meettypename, meetname, vno, DrawLinkID, PhotoLinkID) VALUES (?1, ?1, '打合せ簿', ?2, ?1, ?1, ?1)"));
        auto& org = db.cached(QStringLiteral(
            "INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (?1, ?2, ?3, 1)"));
        auto& drawing = db.cached(QStringLiteral(
            "INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, vno, LinkID) VALUES (?1, ?2, ?3, ?1, ?1)"));
        auto& othrs = db.cached(QStringLiteral(
            "INSERT INTO tOTHRS (othrsid, othrsname, othrstypename, vno) VALUES (?1, ?2, 'その他', ?1)"));
        // Four inserts per pass give 2,500 × 4 = 10,000 rows. Pass 7 makes meeting 7 with its one
        // file 登録7.pdf, drawing 登録7.sfc and a row in tOTHRS.
        for (int i = 1; i <= 2500; ++i) {
            const QString name = QStringLiteral("登録%1").arg(i);
            meet.bind(1, i).bind(2, name);
            meet.exec();
            org.bind(1, i).bind(2, i).bind(3, name + QStringLiteral(".pdf"));
            org.exec();
            drawing.bind(1, i).bind(2, name).bind(3, name + QStringLiteral(".sfc"));
            drawing.exec();
            othrs.bind(1, i).bind(2, name);
            othrs.exec();
        }
        sp.release();
    }
    const QString& folder() const { return folder_; }

private:
    QTemporaryDir dir_;
    QString folder_;
};

// Built on the first call and shared by both benchmarks, so repeated calls of a benchmark function
// do not generate the rows again. Callers fetch it before their timed loop, which keeps the
// generation out of the figures.
GeneratedProject& Project()
{
    static GeneratedProject project;
    return project;
}

void BM_OpenUpgradeClose(benchmark::State& state)
{
    const QString folder = Project().folder();
    for (auto _ : state) {
        if (!mdlDBAccess::OpenProject(folder))
            state.SkipWithError("open failed");
        // Closing belongs to the measured pass: each open then starts from a closed project and
        // runs the upgrade again.
        mdlDBAccess::CloseProject();
    }
}
BENCHMARK(BM_OpenUpgradeClose)->Unit(benchmark::kMillisecond);

void BM_NextIdAndCountRows(benchmark::State& state)
{
    // Opened once, outside the loop, so that only the queries are timed; db is used only until
    // CloseProject below.
    mdlDBAccess::OpenProject(Project().folder());
    sql::Database& db = *mdlDBAccess::ProjectDatabase();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mdlDBAccess::NextId(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("[id]")));
        // Meeting 1234 lies within 1 to 2500 and has exactly one file, so the count finds one row
        // among 2,500. The reported time covers this query and NextId together.
        benchmark::DoNotOptimize(
            mdlDBAccess::CountRows(db, QStringLiteral("tMEET_ORGFILES"), QStringLiteral("meetid = ?1"), {}, {1234}));
    }
    mdlDBAccess::CloseProject();
}
BENCHMARK(BM_NextIdAndCountRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
