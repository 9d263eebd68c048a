// The photo management file of a project with 10,000 photos: build, spread
// over media (one stat per photo file) and save, for both editions. The
// writers read each photo table with one query, not one per photo.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "CExportXMLPHOTO_02.h"
#include "CExportXMLPHOTO_03.h"
#include "GeneratedPhotoProject.h"

namespace {

using namespace ob;

using bench::kPhotos;

template <class W>
void RunPhotoWriter(benchmark::State& state, int code)
{
    auto& project = bench::PhotoProject();
    // One run first, untimed: right after the project's ten thousand files
    // were made, the first run measures the disk's write-back more than the
    // writer, and the benchmark would take that run's time for its count.
    if (!bench::WritePhotoXml<W>(project, code, project.Out()))
        state.SkipWithError("photo writer failed");
    // Milliseconds per run in each step, the writer's release included.
    double build = 0, layout = 0, save = 0, release = 0;
    auto ms = [](const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; };
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            W w;
            w.SetStandardType(code);
            w.SetDatabaseFile(project.PhotoPath());
            w.SetFirstMediaSize(700'000'000);
            w.SetMediaSize(700'000'000);
            bool ok = w.CreateXMLDoc();
            build += ms(t);
            t.restart();
            ok = ok && w.UpdateXMLMediaNo();
            layout += ms(t);
            t.restart();
            ok = ok && w.SaveXMLDoc(project.Out());
            save += ms(t);
            if (!ok)
                state.SkipWithError("photo writer failed");
            benchmark::DoNotOptimize(w.NeedMediaCount());
            t.restart();
        }
        release += ms(t);
    }
    const double runs = double(state.iterations());
    state.counters["build_ms"] = build / runs;
    state.counters["layout_ms"] = layout / runs;
    state.counters["save_ms"] = save / runs;
    state.counters["release_ms"] = release / runs;
    state.SetItemsProcessed(state.iterations() * kPhotos);
}

void BM_PhotoXml02(benchmark::State& state) { RunPhotoWriter<CExportXMLPHOTO_02>(state, 1); }
void BM_PhotoXml03(benchmark::State& state) { RunPhotoWriter<CExportXMLPHOTO_03>(state, 5); }

} // namespace

BENCHMARK(BM_PhotoXml02)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoXml03)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
