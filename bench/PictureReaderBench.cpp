// The picture reader on TIFF drawings libtiff writes: an A1 drawing at 400
// dpi in G4 (13,244 × 9,362 pixels, lines, hatching and lettering, one
// strip), and a G4 page of about 50 MB in 50,000 strips of one row. The
// reader reads every page and decodes every strip, so its time is the
// decoder's; bytes read and the file's size are counted beside it.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "LibtiffDrawings.h"
#include "check/files/ImageHeaderReader.h"

namespace {

using namespace ob;

void Read(benchmark::State& state, const std::function<bool(const QString&)>& write, quint32 width, quint32 height)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("D0000001.TIF"));
    if (!write(path)) {
        state.SkipWithError("libtiff did not write the drawing");
        return;
    }
    ImageHeaderReader reader;
    for (auto _ : state) {
        if (!reader.Load(path) || reader.FormatCode() != ImageHeaderReader::TiffG4 || reader.ScaleWidth() != width
            || reader.ScaleHeight() != height) {
            state.SkipWithError("the drawing was not read as whole");
            break;
        }
    }
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
    state.counters["decoded_MB"] = double(quint64(width + 7) / 8 * height) / (1 << 20);
}

void BM_A1DrawingG4(benchmark::State& state)
{
    Read(state, bench::WriteA1DrawingG4, bench::kA1Width, bench::kA1Height);
}
BENCHMARK(BM_A1DrawingG4)->Unit(benchmark::kMillisecond);

constexpr quint32 kStrips = 50000;
constexpr qint64 kBytes = qint64(50) << 20;

void BM_G4In50000Strips(benchmark::State& state)
{
    // The width WriteG4InStrips gives a row of kBytes / kStrips.
    Read(state, [](const QString& path) { return bench::WriteG4InStrips(path, kStrips, kBytes); },
         quint32(kBytes / kStrips * 16), kStrips);
}
BENCHMARK(BM_G4In50000Strips)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
