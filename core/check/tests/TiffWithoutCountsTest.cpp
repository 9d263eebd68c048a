// A page that lists where its strip or tile starts but not how long it is:
// libtiff takes the piece to run to the file's end. A file cut inside such
// a piece is damaged like any file cut short, though a fax decoder only
// warns that its data ended early (or says nothing, and gives fewer rows);
// the whole file reads. And a page's Exif directory stands whole in the file.
// The pieces are libtiff's own coding, laid out by hand with the directory
// first and the piece last, as a writer that leaves the count out does.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "check/files/ImageHeaderReader.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/TestImages.h"
#include "check/testing/TiffAssembly.h"

using namespace ob;
using namespace ob::testimages;

namespace {

int FormatOf(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return -1;
    f.close();
    ImageHeaderReader reader;
    reader.Load(path);
    return reader.FormatCode();
}

// The one page libtiff writes, its piece moved after a directory of the
// page's own fields (those that fit in their entries) and the offset of the
// piece, without the table of counts; when exif, the directory names an
// Exif directory of two entries (the second's value after it) laid last.
struct Laid {
    QByteArray file;
    qint64 pieceAt = 0;  // where the piece starts
    qint64 exifAt = 0;   // where the Exif directory starts (0: none)
};

Laid WithoutCounts(const LibtiffPage& page, bool exif = false)
{
    const std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(WrittenByLibtiff({page}));
    if (!pages || pages->size() != 1 || pages->front().pieces.size() != 1)
        return {};
    const RawTiffPage& written = pages->front();
    TiffSpec s;
    s.strip = false;
    for (const RawTiffEntry& e : written.entries) {
        const quint64 size = quint64(e.values.size());
        if (e.count != 1 || size > 4)
            continue;
        quint64 v = 0;
        for (quint64 k = 0; k < size; ++k)
            v |= quint64(uchar(e.values[qsizetype(k)])) << (8 * k);
        s.entries.push_back({e.tag, e.type, 1, v});
    }
    const quint16 offsetsTag = written.tiled ? 324 : 273;
    auto at = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.tag > offsetsTag; });
    at = s.entries.insert(at, Entry{offsetsTag, kLong, 1, 0});
    const auto offsetIndex = std::size_t(at - s.entries.begin());
    if (exif)
        s.entries.push_back({34665, kLong, 1, 0});
    const quint32 after = TiffAfter(s);
    s.entries[offsetIndex].value = after;
    const QByteArray piece = written.pieces.front();
    s.after = piece;
    Laid laid;
    laid.pieceAt = after;
    if (exif) {
        // ExposureTime (a rational, after the directory) and ISO speed.
        const quint32 dir = after + quint32(piece.size());
        s.entries.back().value = dir;
        Le16(s.after, 2);
        Le16(s.after, 33434), Le16(s.after, kRational), Le32(s.after, 1), Le32(s.after, dir + 2 + 24 + 4);
        Le16(s.after, 34855), Le16(s.after, kShort), Le32(s.after, 1), Le32(s.after, 100);
        Le32(s.after, 0);
        Le32(s.after, 1), Le32(s.after, 125);
        laid.exifAt = dir;
    }
    laid.file = Tiff(s);
    return laid;
}

LibtiffPage Page(int compression, int bits, quint32 width, quint32 height, bool tiled = false)
{
    LibtiffPage p;
    p.compression = compression;
    p.bits = bits;
    p.width = width, p.height = height, p.rowsPerStrip = height;
    if (tiled)
        p.tileWidth = width, p.tileLength = height;
    return p;
}

} // namespace

TEST(TiffWithoutCountsTest, APieceWithoutItsCountCutShortIsDamagedAndTheWholeFileSound)
{
    constexpr int kNone = 1, kG3 = 3, kG4 = 4, kLzw = 5, kDeflate = 8, kPackBits = 32773;
    const struct {
        const char* what;
        LibtiffPage page;
    } cases[] = {
        {"uncompressed grey strip", Page(kNone, 8, 64, 48)},
        {"G4 strip", Page(kG4, 1, 128, 48)},
        {"G3 strip", Page(kG3, 1, 128, 48)},
        {"LZW strip", Page(kLzw, 8, 64, 48)},
        {"PackBits strip", Page(kPackBits, 8, 64, 48)},
        {"Deflate strip", Page(kDeflate, 8, 64, 48)},
        {"G4 tile", Page(kG4, 1, 128, 48, true)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("nocounts.tif"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Laid laid = WithoutCounts(c.page);
        ASSERT_FALSE(laid.file.isEmpty());
        ASSERT_TRUE(LibtiffReadsEveryPiece(laid.file).whole) << LibtiffReadsEveryPiece(laid.file).error;
        EXPECT_NE(FormatOf(path, laid.file), 0) << "the whole file";
        ASSERT_FALSE(LibtiffPixels(laid.file).isEmpty());
        // A cut after which libtiff leaves some of the piece unwritten, or
        // cannot decode it, lost bytes the page needs. (A cut inside the
        // codes that end the data, after the last row, loses none; and a
        // few cuts give other pixels that a decoder cannot tell from data.)
        std::vector<qint64> passed;
        int losing = 0;
        for (qint64 n = laid.file.size() - 1; n > laid.pieceAt; --n) {
            const QByteArray cut = laid.file.left(n);
            if (!LibtiffPixels(cut).isEmpty())
                continue;
            ++losing;
            if (FormatOf(path, cut) != 0)
                passed.push_back(n);
        }
        EXPECT_GT(losing, (laid.file.size() - laid.pieceAt) * 9 / 10);
        std::string lengths;
        for (std::size_t k = 0; k < passed.size() && k < 12; ++k)
            lengths += " " + std::to_string(passed[k]);
        EXPECT_TRUE(passed.empty()) << passed.size() << " of " << losing << " cuts that lose bytes read as sound, of"
                                    << lengths << " bytes (the file has " << laid.file.size()
                                    << ", the piece starts at " << laid.pieceAt << ")";
    }
}

// An Exif directory laid after the page's own, its value after it: no
// program showing the page reads it, and libtiff reads on over a cut there.
TEST(TiffWithoutCountsTest, APageCutInsideItsExifDirectoryIsDamaged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("exif.tif"));
    LibtiffPage page;
    page.width = 16, page.height = 8, page.rowsPerStrip = 8;
    const Laid laid = WithoutCounts(page, true);
    ASSERT_GT(laid.exifAt, 0);
    ASSERT_TRUE(LibtiffReadsEveryPiece(laid.file).whole) << LibtiffReadsEveryPiece(laid.file).error;
    EXPECT_EQ(FormatOf(path, laid.file), 3) << "the whole file";
    std::vector<qint64> passed;
    for (qint64 n = laid.exifAt; n < laid.file.size(); ++n)
        if (FormatOf(path, laid.file.left(n)) != 0)
            passed.push_back(n);
    std::string lengths;
    for (const qint64 n : passed)
        lengths += " " + std::to_string(n);
    EXPECT_TRUE(passed.empty()) << "cuts read as sound:" << lengths << " (the Exif directory starts at " << laid.exifAt
                                << ", the file has " << laid.file.size() << ")";
    // Its value past the file's end, the file otherwise whole.
    QByteArray past = laid.file;
    const qint64 valueAt = laid.exifAt + 2 + 8;
    past[valueAt + 3] = '\x7f';
    EXPECT_EQ(FormatOf(path, past), 0) << "a value past the end";
}
