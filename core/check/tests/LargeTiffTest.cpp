// TIFF files as large as contractors deliver them, written by libtiff to a
// temporary folder (sparse where their pieces are zeros): the reader gives
// the verdict of libtiff's own mapped read of the file, whatever its size,
// its pages or the bytes its pages decode to; a file a bound on memory stops
// is told as stopped, never as damaged nor as loaded.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "check/files/ImageHeaderReader.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/LibtiffLargeFiles.h"

using namespace ob;
using namespace ob::testimages;

namespace {

struct Outcome {
    bool loaded = false;
    bool stoppedForSize = false;
    int code = 0;
    double width = 0, height = 0;
    int pages = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out)
{
    *out << "loaded " << o.loaded << " stopped " << o.stoppedForSize << " code " << o.code << " " << o.width << " x "
         << o.height << " pages " << o.pages;
}

} // namespace

TEST(LargeTiffTest, LargeFilesAreJudgedAsLibtiffJudgesThem)
{
    LargePage drawing; // A1 at 400 dpi, a page in one strip of 15.5 MB
    drawing.compression = 4, drawing.bits = 1, drawing.width = 13244, drawing.height = 9354;
    LargePage scan; // A0 at 400 dpi in colour, uncompressed: 744 MB
    scan.samples = 3, scan.width = 18724, scan.height = 13244, scan.rowsPerStrip = 64;
    LargePage tile; // one Deflate tile of 269 MB decoded
    tile.compression = 8, tile.samples = 3, tile.width = 9472, tile.height = 9472, tile.tileSide = 9472;
    const struct {
        const char* what;
        LargePage page;
        int pages;
        bool libtiffReads;
        Outcome outcome;
    } cases[] = {
        {"a set of 140 A1 drawings in G4, 2.17 GB decoded", drawing, 140, true,
         {true, false, 29, 13244, 9354, 140}},
        {"an A0 colour scan of 744 MB, uncompressed", scan, 1, true, {true, false, 3, 18724, 13244, 1}},
        {"a tile of 269 MB decoded, past the bound of a piece", tile, 1, true, {false, true, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("large.tif"));
        ASSERT_TRUE(WriteLargeTiff(path, c.page, c.pages));
        const LibtiffReading judged = LibtiffReadsEveryPieceOfFile(path);
        EXPECT_EQ(judged.whole, c.libtiffReads) << judged.error;
        ImageHeaderReader reader;
        Outcome got;
        got.loaded = reader.Load(path);
        got.stoppedForSize = reader.StoppedForSize();
        got.code = reader.FormatCode();
        got.width = reader.ScaleWidth();
        got.height = reader.ScaleHeight();
        got.pages = reader.PageCount();
        EXPECT_EQ(got, c.outcome);
        EXPECT_FALSE(reader.Interrupted());
    }
}
