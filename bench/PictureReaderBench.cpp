// The picture reader on 50 MB TIFF pages: a G4 drawing in strips of one
// row (tens of thousands of strips, each held to its count), the same page
// with its tables listing a strip more than it needs, and pages of three
// planes and of the most planes a page may have without counts, each given
// its share of the file. The reader reads
// the tables, never the picture data, so its time and the bytes it reads
// stay small however large the page.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "check/files/ImageHeaderReader.h"
#include "check/testing/TiffAssembly.h"

namespace {

using namespace ob;
using namespace ob::testimages;

constexpr qint64 kTargetBytes = qint64(50) << 20;

RawTiffEntry Short(quint16 tag, quint32 value)
{
    return {tag, 3, 1, QByteArray(reinterpret_cast<const char*>(&value), 2)};
}

// A page of `strips` pieces of noise (no decoder's data: the reader never
// decodes) together about 50 MB, in the compression and planes given.
RawTiffPage Page(int compression, quint32 strips, quint32 planes)
{
    RawTiffPage page;
    const quint32 rows = planes == 1 ? strips : 1;
    page.entries = {Short(256, 20000), Short(257, 0), Short(258, planes == 1 ? 1 : 8), Short(259, quint32(compression)),
                    Short(262, planes == 1 ? 0 : 2)};
    page.SetInteger(257, rows);
    if (planes > 1) {
        page.entries.push_back(Short(277, planes));
        page.entries.push_back(Short(284, 2));
    }
    page.SetInteger(278, 1);
    const qint64 each = kTargetBytes / strips;
    quint32 seed = 4711;
    for (quint32 k = 0; k < strips; ++k) {
        QByteArray piece(each, Qt::Uninitialized);
        for (char& c : piece) {
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24);
        }
        page.pieces.push_back(piece);
    }
    return page;
}

void Read(benchmark::State& state, const RawTiffPage& page, const PieceTablesEdit& edit, int code)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("D0000001.TIF"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no file");
            return;
        }
        f.write(PutTogetherTiff({page}, {edit}));
    }
    ImageHeaderReader reader;
    for (auto _ : state) {
        if (!reader.Load(path) || reader.FormatCode() != code) {
            state.SkipWithError("the page was not read as whole");
            break;
        }
    }
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
}

void BM_G4InStripsOfARow(benchmark::State& state) { Read(state, Page(4, 50000, 1), {}, 29); }
BENCHMARK(BM_G4InStripsOfARow)->Unit(benchmark::kMicrosecond);

void BM_G4ListingAStripMore(benchmark::State& state)
{
    Read(state, Page(4, 50000, 1), [](PieceTables& t) { t.offsets.push_back(0), t.counts->push_back(0); }, 29);
}
BENCHMARK(BM_G4ListingAStripMore)->Unit(benchmark::kMicrosecond);

void BM_LzwPlanesWithoutCounts(benchmark::State& state)
{
    Read(state, Page(5, 3, 3), [](PieceTables& t) { t.counts.reset(); }, 17);
}
BENCHMARK(BM_LzwPlanesWithoutCounts)->Unit(benchmark::kMicrosecond);

// The most planes a page may have, each a piece without a count, and a
// directory of 20,000 more entries whose values lie outside it: each piece's
// end is found among all their starts.
void BM_MostPlanesWithoutCounts(benchmark::State& state)
{
    RawTiffPage page = Page(5, 65535, 65535);
    for (quint16 k = 0; k < 20000; ++k)
        page.entries.push_back({quint16(40000 + k), 4, 2, QByteArray(8, '\x01')});
    Read(state, page, [](PieceTables& t) { t.counts.reset(); }, 17);
}
BENCHMARK(BM_MostPlanesWithoutCounts)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
