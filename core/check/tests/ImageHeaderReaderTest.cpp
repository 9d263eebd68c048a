// Format and pixel size from image headers the test writes byte by byte: each
// format, TIFF in both byte orders with each compression, and headers that are
// cut short or lie about where their parts are.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "check/files/ImageHeaderReader.h"
#include "check/files/basPxlCheck.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/TestImages.h"
#include "check/testing/TiffAssembly.h"

using namespace ob;
using namespace ob::testimages;

namespace {


template <typename F> TiffSpec Changed(TiffSpec s, F change)
{
    change(s);
    return s;
}

// A bi-level page of 248 × 350 (grey, in JPEG) as libtiff writes it in the
// coding given; compression -1 leaves the field out, t4Options -1 leaves
// Group 3 options out and any other value is set as it is.
QByteArray Coded(TiffOrder order, int compression, int t4Options)
{
    LibtiffPage p;
    p.compression = compression < 0 ? 1 : compression;
    p.bits = compression == 7 ? 8 : 1;
    p.width = 248, p.height = 350, p.rowsPerStrip = 64;
    p.t4Options = compression == 3 ? qMax(t4Options, 0) & 1 : -1;
    const QByteArray written = WrittenByLibtiff({p}, order);
    std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(written);
    if (!pages)
        return {};
    RawTiffPage& page = pages->front();
    if (compression < 0)
        page.Remove(259);
    if (compression == 3 && t4Options < 0)
        page.Remove(292);
    else if (compression == 3)
        page.SetInteger(292, quint32(t4Options));
    return PutTogetherTiff(*pages);
}

struct Case {
    std::string what;
    QByteArray bytes;
    int code; // 0: no image
    double width = 0, height = 0;
};

} // namespace

bool IsTiff(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4))
           || bytes.startsWith(QByteArray("II+\0", 4)) || bytes.startsWith(QByteArray("MM\0+", 4));
}

// A case's bytes read as its format code and size; code 0 is refused. A
// TIFF's verdict is libtiff's own as well.
template <class C> void ExpectRead(ImageHeaderReader& reader, const C& c)
{
    QByteArray bytes = c.bytes;
    if (IsTiff(bytes)) {
        const LibtiffReading judge = LibtiffReadsEveryPiece(bytes);
        EXPECT_EQ(judge.whole, c.code != 0) << "libtiff: " << judge.error;
    }
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.Read(buffer), c.code != 0);
    EXPECT_EQ(reader.FormatCode(), c.code);
    EXPECT_EQ(reader.ScaleWidth(), c.width);
    EXPECT_EQ(reader.ScaleHeight(), c.height);
}

// The same for each case of a table, by one reader.
template <class Cases> void ExpectReads(const Cases& cases)
{
    ImageHeaderReader reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRead(reader, c);
    }
}

TEST(ImageHeaderReaderTest, FormatAndSizeOfEachHeader)
{
    QByteArray manyComments;
    for (int i = 0; i < 5000; ++i)
        manyComments += Segment(0xFE, {});

    std::vector<Case> cases = {
        {"jpeg baseline", Jpeg(1024, 768), 10, 1024, 768},
        {"jpeg progressive", Jpeg(1280, 960, 0xC2), 10, 1280, 960},
        {"jpeg extended", Jpeg(800, 600, 0xC1), 10, 800, 600},
        {"jpeg tables before the frame",
         Jpeg(1600, 1200, 0xC0,
              Segment(0xDB, QByteArray(65, '\x01')) + Segment(0xC4, QByteArray("\0\x10\x20\x30\x40\x50", 6)) +
                  Segment(0xCC, QByteArray("\x10\x20\x30\x40\x50", 5))),
         10, 1600, 1200},
        {"jpeg fill bytes before a marker", Jpeg(640, 480, 0xC0, "\xFF\xFF\xFF" + Segment(0xFE, "note")), 10, 640, 480},
        {"jpeg 65535 square", Jpeg(65535, 65535), 10, 65535, 65535},
        // The reader takes its bytes in windows: a frame header far into the
        // file, and one that straddles the first window's end.
        {"jpeg frame after a large exif segment", Jpeg(4000, 3000, 0xC0, Segment(0xE1, QByteArray(20000, 'x'))), 10,
         4000, 3000},
        {"jpeg frame header across a window's end", Jpeg(3000, 2000, 0xC0, Segment(0xE1, QByteArray(4084, 'x'))), 10,
         3000, 2000},
        {"png", Png(1280, 960), 75, 1280, 960},
        {"gif 87a", Gif(320, 240, "GIF87a"), 2, 320, 240},
        {"gif 89a", Gif(1, 65535), 2, 1, 65535},
        {"bmp", Bmp(1024, 768), 6, 1024, 768},
        {"bmp top down", Bmp(1024, -768, 124), 6, 1024, 768},
        {"bmp oldest header", Bmp(300, 200, 12), 6, 300, 200},
        {"icon", Icon(48, 32), 91, 48, 32},
        {"icon of 256", Icon(0, 0), 91, 256, 256},
        {"cursor", Icon(32, 32, 2), 92, 32, 32},

        {"jpeg with only its start", QByteArray("\xFF\xD8"), 0},
        {"jpeg cut in a segment", Jpeg(1024, 768).left(12), 0},
        {"jpeg cut in its frame header", Jpeg(1024, 768).left(20 + 2 + 4 + 2), 0},
        {"jpeg scan before a frame", QByteArray("\xFF\xD8") + Segment(0xDA, QByteArray(10, 0)) + QByteArray(20, 1), 0},
        {"jpeg end before a frame", QByteArray("\xFF\xD8\xFF\xD9") + Segment(0xC0, FrameBody(10, 10)), 0},
        {"jpeg segment length under 2", QByteArray("\xFF\xD8\xFF\xE1\0\x01") + Segment(0xC0, FrameBody(10, 10)), 0},
        {"jpeg garbage between segments", QByteArray("\xFF\xD8") + "junk" + Segment(0xC0, FrameBody(10, 10)), 0},
        {"jpeg height 0", Jpeg(1024, 0), 0},
        {"jpeg cut in its frame header past a window",
         Jpeg(3000, 2000, 0xC0, Segment(0xE1, QByteArray(4084, 'x'))).left(10 + 4084 + 3), 0},
        {"jpeg frame header too short", QByteArray("\xFF\xD8\xFF\xC0\0\x05\x08\x01\0\x01\0\0\0\0\0", 15), 0},
        {"jpeg without end of segments", QByteArray("\xFF\xD8") + manyComments + Segment(0xC0, FrameBody(10, 10)), 0},
        {"png cut in its header", Png(1280, 960).left(20), 0},
        {"png width 0", Png(0, 960), 0},
        {"png width past 2^31", Png(0x80000000u, 960), 0},
        {"png first chunk not the header", Png(1280, 960, "IDAT"), 0},
        {"gif cut in its screen", Gif(320, 240).left(8), 0},
        {"gif width 0", Gif(0, 240), 0},
        {"bmp cut in its header", Bmp(1024, 768).left(20), 0},
        {"bmp unknown header size", Bmp(1024, 768, 7), 0},
        {"bmp negative width", Bmp(-1024, 768), 0},
        {"bmp height of the smallest integer", Bmp(1024, std::numeric_limits<qint32>::min()), 0},
        {"jpeg with 5000 fill bytes before its frame", Jpeg(640, 480, 0xC0, QByteArray(5000, '\xFF')), 10, 640, 480},
        {"jpeg with 5000 comments before its frame", Jpeg(640, 480, 0xC0, manyComments), 10, 640, 480},
        {"jpeg with a reserved marker", Jpeg(640, 480, 0xC0, "\xFF\x45\0\x02"), 0},
        {"jpeg with an extension marker", Jpeg(640, 480, 0xC0, Segment(0xF1, "x")), 0},
        {"jpeg with a stuffed byte between segments", Jpeg(640, 480, 0xC0, QByteArray("\xFF\0\0\x02", 4)), 0},
        {"jpeg with a second start", Jpeg(640, 480, 0xC0, "\xFF\xD8"), 0},
        {"jpeg with a second frame header", Jpeg(640, 480, 0xC0, Segment(0xC0, FrameBody(10, 10))), 0},
        {"bigtiff with 4-byte offsets", QByteArray("II+\0\x04\0\0\0\x10\0\0\0\0\0\0\0", 16) + QByteArray(64, '\0'), 0},
        {"icon without images", Icon(48, 32, 1, 0), 0},
        {"empty", QByteArray(), 0},
        {"text", QByteArray("P0000001.JPG is no picture"), 0},
    };

    // TIFF: each compression in both byte orders.
    struct Compression {
        int compression, t4Options, code;
    };
    const Compression compressions[] = {
        {-1, -1, 3}, {1, -1, 3}, {3, -1, 27}, {3, 0, 27}, {3, 4, 27}, {3, 1, 28}, {3, 5, 28},
        {4, -1, 29}, {5, -1, 17}, {32773, -1, 87}, {7, -1, 3},
    };
    // Classic and BigTIFF files in both byte orders.
    auto layout = [](bool big, bool bigTiff, TiffSpec s) {
        s.bigEndian = big;
        s.bigTiff = bigTiff;
        s.ifdOffset = bigTiff ? 16 : 8;
        return s;
    };
    for (const auto& [big, bigTiff] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        const std::string order = std::string(big ? "MM " : "II ") + (bigTiff ? "BigTIFF " : "");
        for (const Compression& c : compressions) {
            cases.push_back({order + std::to_string(c.compression) + " t4 " + std::to_string(c.t4Options),
                             Coded({big, bigTiff}, c.compression, c.t4Options), c.code, 248, 350});
        }
        const TiffSpec g4 = layout(big, bigTiff, Compressed(big, 4));
        const std::pair<const char*, TiffSpec> tiffs[] = {
            {"directory past the end", Changed(g4, [](TiffSpec& s) { s.ifdOffset = 4000; })},
            {"directory inside the header", Changed(g4, [](TiffSpec& s) { s.ifdOffset = 4; })},
            {"directory at 0", Changed(g4, [](TiffSpec& s) { s.ifdOffset = 0; })},
            {"count past the end", Changed(g4, [](TiffSpec& s) { s.claimedCount = 0xFFFF; })},
            {"no entries", Changed(g4, [](TiffSpec& s) { s.claimedCount = 0; })},
            {"no width", Changed(g4, [](TiffSpec& s) { s.entries.erase(s.entries.begin()); })},
            {"width as text", Changed(g4, [](TiffSpec& s) { s.entries[0] = {256, kAscii, 1, 2480}; })},
            {"width of two values", Changed(g4, [](TiffSpec& s) { s.entries[0].count = 2; })},
            {"width 0", Changed(g4, [](TiffSpec& s) { s.entries[0].value = 0; })},
            {"height 0", Changed(g4, [](TiffSpec& s) { s.entries[1].value = 0; })},
            {"next directory is itself", Changed(g4, [](TiffSpec& s) { s.next = quint64(s.ifdOffset); })},
            {"next directory past the end", Changed(g4, [](TiffSpec& s) { s.next = 0xFFFFFFF0u; })},
        };
        for (const auto& [what, spec] : tiffs)
            cases.push_back({order + std::string(what), Tiff(spec), 0});
        cases.push_back({order + std::string("cut in its directory"), Tiff(g4).left(bigTiff ? 16 + 8 + 30 : 8 + 2 + 20),
                         0});
        LibtiffPage wide;
        wide.compression = 4, wide.bits = 1, wide.width = 70000, wide.height = 8;
        cases.push_back({order + std::string("long width"), WrittenByLibtiff({wide}, {big, bigTiff}), 29, 70000, 8});
    }

    ImageHeaderReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer of the previous picture never lingers.
        QBuffer good;
        QByteArray png = Png(5, 5);
        good.setBuffer(&png);
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        ASSERT_TRUE(reader.Read(good));

        ExpectRead(reader, c);
        EXPECT_EQ(reader.HasImage(), c.code != 0);
        EXPECT_EQ(basPxlCheck::GetPixelCount(&reader), c.width * c.height / 10000);
        if (c.code != 0) {
            EXPECT_FALSE(basPxlCheck::GetFormatName(reader.FormatCode()).isEmpty());
        }
    }
}

TEST(ImageHeaderReaderTest, FilesByPath)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("P0000001.JPG"));
    QFile file(jpg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Jpeg(1280, 960));
    file.close();

    ImageHeaderReader reader;
    ASSERT_TRUE(reader.Load(jpg));
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(&reader), 122.88);
    EXPECT_EQ(basPxlCheck::GetFormatName(reader.FormatCode()), QStringLiteral("JPEG 形式"));

    // A frame header beyond the first bytes read.
    const QString large = dir.filePath(QStringLiteral("P0000003.JPG"));
    QFile exif(large);
    ASSERT_TRUE(exif.open(QIODevice::WriteOnly));
    exif.write(Jpeg(4000, 3000, 0xC0, Segment(0xE1, QByteArray(30000, 'x'))));
    exif.close();
    ASSERT_TRUE(reader.Load(large));
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(&reader), 1200);

    EXPECT_FALSE(reader.Load(dir.filePath(QStringLiteral("P0000002.JPG"))));
    EXPECT_FALSE(reader.HasImage());
    EXPECT_EQ(basPxlCheck::GetPixelCount(&reader), 0);
    EXPECT_FALSE(reader.Load(dir.path()));
    EXPECT_FALSE(reader.HasImage());
}

namespace {

// A real picture as a camera or an editor writes it: the data of a
// noisy 1280 × 960 image does not shrink to a few bytes.
QByteArray Written(const char* format, int width = 1280, int height = 960)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            line[x] = qRgb(int(seed >> 24), (x * 255) / width, (y * 255) / height);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// A TIFF page whose data lies in strips or tiles of 16 bytes after the
// directory: offsets written in the entry (one piece) or elsewhere (several),
// the page's rows spread over the strips, or four tiles of half the page.
QByteArray TiffWithPieces(bool tiles, int pieces, qint64 lastPast = 0)
{
    TiffSpec s = Compressed(false, 4);
    s.strip = false;
    const quint16 offsetsTag = tiles ? 324 : 273, countsTag = tiles ? 325 : 279;
    if (tiles)
        s.entries.push_back({322, kShort, 1, 1248}), s.entries.push_back({323, kShort, 1, 1760}); // tile size
    else
        s.entries.push_back({278, kLong, 1, quint32((3508 + pieces - 1) / pieces)}); // rows per strip
    // header 8, directory 2 + 12 per entry + 4, then the two arrays, then the data
    const quint32 directoryEnd = quint32(8 + 2 + 12 * (s.entries.size() + 2) + 4);
    const quint32 arrays = pieces > 1 ? directoryEnd : 0;
    const quint32 data = directoryEnd + (pieces > 1 ? 8 * pieces : 0);
    s.entries.push_back({offsetsTag, kLong, quint32(pieces), pieces > 1 ? arrays : data});
    s.entries.push_back({countsTag, kLong, quint32(pieces), pieces > 1 ? arrays + 4 * pieces : 16});
    QByteArray t = Tiff(s).left(directoryEnd);
    for (int k = 0; k < pieces && pieces > 1; ++k)
        Le32(t, data + 16 * k);
    for (int k = 0; k < pieces && pieces > 1; ++k)
        Le32(t, 16 + (k == pieces - 1 ? quint32(lastPast) : 0));
    t += QByteArray(16 * pieces, '\x55');
    if (pieces == 1 && lastPast > 0)
        t.chop(lastPast);
    return t;
}

} // namespace

// A copy that stopped part way keeps an intact header and loses the picture's
// end: it is no image, so the check reports it unreadable instead of clean.
// Padding or a trailer after a whole picture does not make it one.
TEST(ImageHeaderReaderTest, APictureCutShortIsNoImage)
{
    const QByteArray jpeg = Written("JPG"), png = Written("PNG");
    ASSERT_GT(jpeg.size(), 20000);
    ASSERT_GT(png.size(), 20000);
    const std::vector<Case> cases = {
        {"jpeg whole", jpeg, 10, 1280, 960},
        {"jpeg cut to half", jpeg.left(jpeg.size() / 2), 0},
        {"jpeg cut to 700 bytes", jpeg.left(700), 0},
        {"jpeg without its last byte", jpeg.chopped(1), 0},
        {"jpeg padded with zeros", jpeg + QByteArray(100000, '\0'), 10, 1280, 960},
        {"jpeg padded with FF", jpeg + QByteArray(300, '\xFF'), 10, 1280, 960},
        {"jpeg with a trailer after its end", jpeg + QByteArray(4000, 'T'), 10, 1280, 960},
        {"jpeg half with zeros after it", jpeg.left(jpeg.size() / 2) + QByteArray(5000, '\0'), 0},
        {"jpeg header without any scan", Jpeg(1280, 960).left(Jpeg(1280, 960).indexOf("\xFF\xDA")), 0},
        {"png whole", png, 75, 1280, 960},
        {"png cut to half", png.left(png.size() / 2), 0},
        {"png cut to 700 bytes", png.left(700), 0},
        {"png without its last byte", png.chopped(1), 0},
        {"png padded with zeros", png + QByteArray(512, '\0'), 75, 1280, 960},
        {"tiff one strip", TiffWithPieces(false, 1), 29, 2480, 3508},
        {"tiff one strip cut", TiffWithPieces(false, 1, 4), 0},
        {"tiff strips listed apart", TiffWithPieces(false, 3), 29, 2480, 3508},
        {"tiff last strip past the end", TiffWithPieces(false, 3, 1), 0},
        {"tiff tiles", TiffWithPieces(true, 4), 29, 2480, 3508},
        {"tiff last tile past the end", TiffWithPieces(true, 4, 100), 0},
        {"tiff strip list past the end", TiffWithPieces(false, 3).left(8 + 2 + 12 * 6 + 4 + 4), 0},
        {"tiff without any picture data",
         Tiff(Changed(Compressed(false, 4), [](TiffSpec& s) { s.strip = false; })), 0},
    };
    ExpectReads(cases);
}

namespace {

// A buffer that counts the bytes read from it, and the reads.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 read = 0;
    qint64 reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        read += qMax<qint64>(n, 0);
        ++reads;
        return n;
    }
};

QByteArray Noise(qint64 size)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 seed = 4711;
    for (char& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return b;
}

QByteArray Text(qint64 size)
{
    const QByteArray line("depth map and motion photo data, not part of the picture\n");
    QByteArray b;
    while (b.size() < size)
        b += line;
    return b.left(size);
}

QByteArray Repeated(const QByteArray& part, qint64 size)
{
    QByteArray b;
    while (b.size() < size)
        b += part;
    return b;
}

} // namespace

// Phones append a short video or a depth map after a photo's end: the end is
// found by the picture's own structure, whatever follows it and however long,
// and the appended part is never read.
TEST(ImageHeaderReaderTest, WhatFollowsAPicturesEndIsNotRead)
{
    const QByteArray jpeg = Written("JPG"), png = Written("PNG");
    QByteArray progressive;
    {
        QImage image = QImage::fromData(jpeg);
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(image));
    }
    ASSERT_GT(progressive.indexOf("\xFF\xDA", progressive.indexOf("\xFF\xDA") + 2), 0) << "one scan only";

    // Scan data with stuffed bytes, restart markers and fill bytes before the end.
    const QByteArray restartEvery = Segment(0xDD, QByteArray("\0\x01", 2));
    const QByteArray header = Jpeg(640, 480, 0xC0, restartEvery).left(Jpeg(640, 480, 0xC0, restartEvery).indexOf("\xFF\xDA"));
    const QByteArray scan = Segment(0xDA, QByteArray(10, '\0'));
    const QByteArray coded = header + scan + QByteArray("\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xD1\xFF\xFF\xFF\xD9", 13);

    constexpr qint64 k100K = 100 * 1024, k4M = 4 * 1024 * 1024;
    struct Trailed {
        std::string what;
        QByteArray picture;
        int code;
        double width, height;
    };
    const Trailed pictures[] = {
        {"jpeg", jpeg, 10, 1280, 960},
        {"progressive jpeg", progressive, 10, 1280, 960},
        {"jpeg with stuffed bytes and restarts", coded, 10, 640, 480},
        {"png", png, 75, 1280, 960},
    };
    const std::pair<const char*, QByteArray> trailers[] = {
        {"nothing", {}},
        {"100 KiB of text", Text(k100K)},
        {"4 MiB of text", Text(k4M)},
        {"100 KiB of random bytes", Noise(k100K)},
        {"4 MiB of random bytes", Noise(k4M)},
        {"a second jpeg", jpeg},
        {"4 MiB of jpegs", Repeated(jpeg, k4M)},
    };
    ImageHeaderReader reader;
    for (const Trailed& p : pictures) {
        for (const auto& [what, trailer] : trailers) {
            SCOPED_TRACE(p.what + " then " + what);
            QByteArray bytes = p.picture + trailer;
            CountingBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            EXPECT_TRUE(reader.Read(buffer));
            EXPECT_EQ(reader.FormatCode(), p.code);
            EXPECT_EQ(reader.ScaleWidth(), p.width);
            EXPECT_EQ(reader.ScaleHeight(), p.height);
            // Each byte once, and of the trailer at most what the last read
            // window holds.
            EXPECT_LE(buffer.read, p.picture.size() + 64 * 1024);
        }
    }

    // A copy cut short stays no image, whatever follows the cut.
    const std::pair<const char*, QByteArray> cut[] = {
        {"jpeg cut to half, then a whole jpeg", jpeg.left(jpeg.size() / 2) + jpeg},
        {"jpeg cut to half, then 100 KiB of text", jpeg.left(jpeg.size() / 2) + Text(k100K)},
        {"jpeg cut to half, then 100 KiB of random bytes", jpeg.left(jpeg.size() / 2) + Noise(k100K)},
        {"jpeg cut in its second scan", progressive.left(progressive.size() / 2)},
        // Bytes after a cut that end in an end-of-image marker: a marker that
        // has no place there shows they are no scan data.
        {"jpeg cut to half, then a table segment and an end", jpeg.left(jpeg.size() / 2) + QByteArray("\xFF\xC4\0\x02\xFF\xD9", 6)},
        {"jpeg cut to half, then quantisation tables and an end",
         jpeg.left(jpeg.size() / 2) + Segment(0xDB, QByteArray(65, '\x01')) + "\xFF\xD9"},
        {"jpeg cut to half, then a reserved marker and an end", jpeg.left(jpeg.size() / 2) + QByteArray("\xFF\x45\0\x02\xFF\xD9", 6)},
        {"jpeg cut to half, then a restart marker and an end", jpeg.left(jpeg.size() / 2) + "\xFF\xD3\xFF\xD9"},
        {"jpeg cut to half, then a frame header and an end",
         jpeg.left(jpeg.size() / 2) + Segment(0xC0, FrameBody(10, 10)) + "\xFF\xD9"},
        {"jpeg cut to half, then a second scan and an end",
         jpeg.left(jpeg.size() / 2) + Segment(0xDA, QByteArray("\x01\x01\0\0\x3F\0", 6)) + "\x12\xFF\xD9"},
        {"jpeg with restarts out of turn", header + scan + QByteArray("\x12\xFF\xD0\x56\xFF\xD2\x56\xFF\xD9", 9)},
        {"png cut to half, then 100 KiB of text", png.left(png.size() / 2) + Text(k100K)},
        {"png cut to half, then a whole png", png.left(png.size() / 2) + png.mid(8)},
        {"png whose closing chunk lost its check sum", png.chopped(4)},
    };
    for (const auto& [what, bytes] : cut) {
        SCOPED_TRACE(what);
        QByteArray b = bytes;
        QBuffer buffer(&b);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_FALSE(reader.Read(buffer));
        EXPECT_EQ(reader.FormatCode(), 0);
    }
}

namespace {

// A component of a frame: its id and sampling factors.
struct Sampled {
    uchar id, h, v;
};

// One scan of a restart-interval picture: the interval set before it, the
// components it holds and the restart markers its data carries.
struct RestartScan {
    quint16 interval;
    QByteArray components;
    int restarts;
};

// A JPEG whose scans carry as many restart markers as given, in turn, between
// bytes of coded data (the reader does not decode them).
QByteArray RestartJpeg(uchar sof, quint32 width, quint32 height, const std::vector<Sampled>& frame,
                       const std::vector<RestartScan>& scans)
{
    QByteArray body(1, 8);
    Be16(body, height);
    Be16(body, width);
    body.append(char(frame.size()));
    for (const Sampled& c : frame)
        body.append(char(c.id)).append(char(c.h << 4 | c.v)).append('\0');
    QByteArray j = "\xFF\xD8" + Segment(0xDB, QByteArray(65, '\x01')) + Segment(sof, body);
    for (const RestartScan& scan : scans) {
        QByteArray interval;
        Be16(interval, scan.interval);
        QByteArray header(1, char(scan.components.size()));
        for (char id : scan.components)
            header.append(id).append('\0');
        header += QByteArray("\0\x3F\0", 3);
        j += Segment(0xDD, interval) + Segment(0xDA, header) + "\x12\xFF\x00\x34";
        for (int k = 0; k < scan.restarts; ++k)
            j.append('\xFF').append(char(0xD0 + k % 8)).append("\x56\x78");
    }
    return j + "\xFF\xD9";
}

} // namespace

// A scan of a sequential frame with a restart interval holds a restart marker
// between each two intervals of its MCUs: one that ends with fewer was cut,
// whatever marker follows. An interleaved scan counts MCUs of the frame's
// largest sampling, a scan of one component the blocks of that component.
TEST(ImageHeaderReaderTest, AScanHoldsTheRestartsItsMcusNeed)
{
    const std::vector<Sampled> yuv420 = {{1, 2, 2}, {2, 1, 1}, {3, 1, 1}}, yuv422 = {{1, 2, 1}, {2, 1, 1}, {3, 1, 1}},
                               yuv444 = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, grey = {{1, 1, 1}}, grey22 = {{1, 2, 2}},
                               cmyk = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}};
    const QByteArray all3("\1\2\3", 3), y("\1", 1), cb("\2", 1), cr("\3", 1), cbcr("\2\3", 2);
    struct RestartCase {
        std::string what;
        uchar sof;
        quint32 width, height;
        std::vector<Sampled> frame;
        std::vector<RestartScan> scans;
        int code;
    };
    const std::vector<RestartCase> cases = {
        // Whole: 17 × 9 is 2 × 1 MCUs at 4:2:0, 2 × 2 at 4:2:2, 3 × 2 at 4:4:4.
        {"4:2:0", 0xC0, 17, 9, yuv420, {{1, all3, 1}}, 10},
        {"4:2:2", 0xC0, 17, 9, yuv422, {{1, all3, 3}}, 10},
        {"4:4:4", 0xC0, 17, 9, yuv444, {{1, all3, 5}}, 10},
        {"4:4:4, two MCUs an interval", 0xC0, 17, 9, yuv444, {{2, all3, 2}}, 10},
        {"cmyk", 0xC0, 17, 9, cmyk, {{1, QByteArray("\1\2\3\4", 4), 5}}, 10},
        {"grey 4097 × 3, five MCUs an interval", 0xC0, 4097, 3, grey, {{5, y, 102}}, 10},
        {"grey sampled 2 × 2 counts blocks", 0xC0, 17, 9, grey22, {{1, y, 5}}, 10},
        {"1 × 1 needs none", 0xC0, 1, 1, yuv420, {{1, all3, 0}}, 10},
        {"extended", 0xC1, 17, 9, yuv444, {{1, all3, 5}}, 10},
        {"arithmetic", 0xC9, 17, 9, yuv420, {{1, all3, 1}}, 10},
        {"a scan for each component", 0xC0, 17, 9, yuv420, {{1, y, 5}, {1, cb, 1}, {1, cr, 1}}, 10},
        {"brightness, then colour interleaved", 0xC0, 17, 9, yuv420, {{1, y, 5}, {1, cbcr, 1}}, 10},
        {"interval set anew for a scan", 0xC0, 17, 9, yuv420, {{2, y, 2}, {0, cb, 0}, {1, cr, 1}}, 10},
        // A restart after the last interval is passed over by decoders.
        {"one restart more", 0xC0, 17, 9, yuv420, {{1, all3, 2}}, 10},
        // Progressive and lossless scans are not counted.
        {"progressive", 0xC2, 17, 9, yuv420, {{1, all3, 0}}, 10},
        {"lossless", 0xC3, 17, 9, yuv420, {{1, all3, 0}}, 10},

        // Cut: fewer restarts than the MCUs need, then the end.
        {"4:2:0 without its restart", 0xC0, 17, 9, yuv420, {{1, all3, 0}}, 0},
        {"4:4:4 cut after 4 restarts", 0xC0, 17, 9, yuv444, {{1, all3, 4}}, 0},
        {"cmyk cut after 4 restarts", 0xC0, 17, 9, cmyk, {{1, QByteArray("\1\2\3\4", 4), 4}}, 0},
        {"grey 4097 × 3 cut after 101 restarts", 0xC0, 4097, 3, grey, {{5, y, 101}}, 0},
        // Counted by MCUs of 16 × 16 it would need one.
        {"grey sampled 2 × 2 cut after 1 restart", 0xC0, 17, 9, grey22, {{1, y, 1}}, 0},
        {"extended cut", 0xC1, 17, 9, yuv444, {{1, all3, 4}}, 0},
        {"arithmetic cut", 0xC9, 17, 9, yuv444, {{1, all3, 4}}, 0},
        {"brightness scan cut", 0xC0, 17, 9, yuv420, {{1, y, 1}}, 0},
        {"last colour scan cut", 0xC0, 17, 9, yuv420, {{1, y, 5}, {1, cb, 1}, {1, cr, 0}}, 0},
    };
    ImageHeaderReader reader;
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = RestartJpeg(c.sof, c.width, c.height, c.frame, c.scans);
        ExpectRead(reader, Case{c.what, bytes, c.code, c.code ? double(c.width) : 0, c.code ? double(c.height) : 0});
    }

    // A picture cut after a restart and closed by an end marker.
    const QByteArray whole = RestartJpeg(0xC0, 4097, 3, grey, {{5, y, 102}});
    const qsizetype afterRestart = whole.indexOf("\xFF\xD1\x56\x78", whole.size() / 2);
    ASSERT_GT(afterRestart, 0);
    const std::vector<Case> cut = {
        {"whole", whole, 10, 4097, 3},
        {"cut after a restart, then an end", whole.left(afterRestart + 2) + "\xFF\xD9", 0},
        {"cut after a restart, then a comment and an end", whole.left(afterRestart + 2) + Segment(0xFE, "x") + "\xFF\xD9", 0},
        {"cut inside the last interval, then an end", whole.left(whole.size() - 4) + "\xFF\xD9", 10, 4097, 3},
    };
    ExpectReads(cut);
}

namespace {

bool DecoderReadsTiff() { return QImageReader::supportedImageFormats().contains("tiff"); }

// Where the colour map of a little-endian TIFF's first page lies, from its
// directory; 0 when it has none.
qint64 ColourMapOffset(const QByteArray& tiff)
{
    auto at = [&](qint64 pos, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | uchar(tiff.at(pos + i));
        return v;
    };
    const qint64 ifd = at(4, 4);
    for (quint32 i = 0, count = at(ifd, 2); i < count; ++i) {
        const qint64 entry = ifd + 2 + 12 * i;
        if (at(entry, 2) == 320)
            return at(entry + 8, 4);
    }
    return 0;
}

// A grey page of 8 × 4 pixels, a byte each: the 32 bytes of the one strip.
TiffSpec Grey(bool bigEndian = false)
{
    TiffSpec s;
    s.bigEndian = bigEndian;
    s.entries = {{256, kShort, 1, 8}, {257, kShort, 1, 4}, {258, kShort, 1, 8}, {259, kShort, 1, 1}, {262, kShort, 1, 1}};
    return s;
}

// The same page with a palette of 16 colours, four bits a pixel, its colour
// map after the strip.
TiffSpec Palette()
{
    TiffSpec s = Grey();
    s.entries[2].value = 4;
    s.entries[4].value = 3;
    s.entries.push_back({320, kShort, 48, 0});
    s.entries.back().value = TiffAfter(s);
    for (int i = 0; i < 48; ++i)
        Le16(s.after, quint32(i * 1365));
    return s;
}

// The grey page with its strip's offset only.
TiffSpec WithoutCounts(TiffSpec s)
{
    s.strip = false;
    s.entries.push_back({273, kLong, 1, 0});
    s.entries.back().value = TiffAfter(s) - 32; // the 32 bytes after the directory
    return s;
}

// The grey page in two strips of two rows, with their offsets only.
TiffSpec TwoStripsWithoutCounts()
{
    TiffSpec s = Grey();
    s.strip = false;
    s.entries.push_back({273, kLong, 2, 0});
    s.entries.push_back({278, kShort, 1, 2});
    s.entries[s.entries.size() - 2].value = TiffAfter(s);
    Le32(s.after, TiffAfter(s) - 32);
    Le32(s.after, TiffAfter(s) - 16);
    return s;
}

// The grey page in one tile of width × length pixels (-1: not given), its
// 256 bytes after the directory, with or without the tile's byte count.
TiffSpec OneTile(int width, int length, bool counted)
{
    TiffSpec s = Grey();
    s.strip = false;
    if (width >= 0)
        s.entries.push_back({322, kShort, 1, quint32(width)});
    if (length >= 0)
        s.entries.push_back({323, kShort, 1, quint32(length)});
    s.entries.push_back({324, kLong, 1, 0});
    if (counted)
        s.entries.push_back({325, kLong, 1, 256});
    s.entries[s.entries.size() - (counted ? 2 : 1)].value = TiffAfter(s);
    s.after = QByteArray(256, '\x40');
    return s;
}

// The grey page in JPEG compression, its tables the last 64 bytes.
TiffSpec JpegTables()
{
    TiffSpec s = Grey();
    s.entries[3].value = 7;
    s.entries.push_back({347, 7, 64, 0});
    s.entries.back().value = TiffAfter(s);
    s.after = "\xFF\xD8" + Segment(0xDB, QByteArray(56, '\x01')) + "\xFF\xD9";
    return s;
}

// The G4 coding of `rows` white rows of a strip coded on its own: each row
// the one code of a row like the one above it (a single 1 bit), then the
// end of the block (two end-of-line codes).
QByteArray WhiteRowsG4(int rows)
{
    QByteArray bits = QByteArray(rows, '1') + "000000000001000000000001";
    while (bits.size() % 8 != 0)
        bits += '0';
    QByteArray coded;
    for (qsizetype i = 0; i < bits.size(); i += 8)
        coded.append(char(bits.mid(i, 8).toUInt(nullptr, 2)));
    return coded;
}

// A white page of 8 × 4 in G4, as a writer codes it, in `strips` strips
// after the directory. counts: the byte counts as stored, a table shorter
// than the strips when fewer (empty: each strip's own); offsets: where the
// strips are said to stand (empty: where they do).
TiffSpec WhiteG4(int strips, std::vector<quint32> counts = {}, std::vector<quint32> offsets = {})
{
    TiffSpec s = Grey();
    s.entries[2].value = 1; // bits a sample
    s.entries[3].value = 4;
    s.entries[4].value = 0; // white is 0
    s.strip = false;
    const QByteArray coded = WhiteRowsG4(4 / strips);
    if (counts.empty())
        counts.assign(std::size_t(strips), quint32(coded.size()));
    if (strips > 1)
        s.entries.push_back({278, kShort, 1, quint32(4 / strips)});
    s.entries.push_back({273, kLong, quint32(strips), 0});
    s.entries.push_back({279, kLong, quint32(counts.size()), 0});
    // The tables that do not fit in their entries, then the strips.
    const quint32 tables = TiffAfter(s);
    quint32 data = tables + (strips > 1 ? 4 * quint32(strips) : 0) + (counts.size() > 1 ? 4 * quint32(counts.size()) : 0);
    std::vector<quint32> at;
    for (int i = 0; i < strips; ++i, data += quint32(coded.size()))
        at.push_back(offsets.empty() ? data : offsets[std::size_t(i)]);
    Entry& offsetsEntry = s.entries[s.entries.size() - 2];
    Entry& countsEntry = s.entries.back();
    offsetsEntry.value = strips > 1 ? tables : at[0];
    countsEntry.value = counts.size() > 1 ? tables + (strips > 1 ? 4 * quint32(strips) : 0) : counts[0];
    for (const quint32 v : strips > 1 ? at : std::vector<quint32>{})
        Le32(s.after, v);
    for (const quint32 v : counts.size() > 1 ? counts : std::vector<quint32>{})
        Le32(s.after, v);
    for (int i = 0; i < strips; ++i)
        s.after += coded;
    return s;
}

// A fake page of the grey page's size and sample size in the compression
// given (its data no decoder takes), in one tile of 16 × 16 of count
// tileBytes.
TiffSpec OneCompressedTile(int compression, int bits, quint32 tileBytes)
{
    TiffSpec s = OneTile(16, 16, true);
    s.entries[2].value = quint32(bits);
    s.entries[3].value = quint32(compression);
    s.entries.back().value = tileBytes;
    return s;
}

// A fake page 32 pixels wide in LZW (its data no decoder takes), in two
// tiles of 16 × 16 of 256 bytes after the directory, with or without their
// byte counts.
TiffSpec TwoCompressedTiles(bool counted)
{
    TiffSpec s = Grey();
    s.strip = false;
    s.entries[0].value = 32;
    s.entries[3].value = 5;
    s.entries.push_back({322, kShort, 1, 16});
    s.entries.push_back({323, kShort, 1, 16});
    s.entries.push_back({324, kLong, 2, 0});
    if (counted)
        s.entries.push_back({325, kLong, 2, 0});
    const quint32 tables = TiffAfter(s);
    s.entries[s.entries.size() - (counted ? 2 : 1)].value = tables;
    if (counted)
        s.entries.back().value = tables + 8;
    const quint32 data = tables + (counted ? 16 : 8);
    Le32(s.after, data);
    Le32(s.after, data + 256);
    if (counted)
        Le32(s.after, 256), Le32(s.after, 256);
    s.after += QByteArray(512, '\x40');
    return s;
}

// A fake page of three samples a pixel in LZW (its data no decoder takes),
// each sample in a plane of its own, of `strips` strips a plane of 16 bytes
// each, with their offsets only.
TiffSpec PlanesWithoutCounts(int strips)
{
    TiffSpec s = Grey();
    s.strip = false;
    s.entries[3].value = 5;
    s.entries[4].value = 2; // RGB
    s.entries.push_back({273, kLong, quint32(3 * strips), 0});
    s.entries.push_back({277, kShort, 1, 3});
    s.entries.push_back({278, kShort, 1, quint32(4 / strips)});
    s.entries.push_back({284, kShort, 1, 2}); // planes apart
    const quint32 table = TiffAfter(s);
    s.entries[5].value = table;
    for (int i = 0; i < 3 * strips; ++i)
        Le32(s.after, table + 12 * quint32(strips) + 16 * quint32(i));
    s.after += QByteArray(16 * 3 * strips, '\x40');
    return s;
}

// The G4 page without its table of byte counts (its entry given to a tag
// the picture does not need, so that nothing moves).
TiffSpec WithoutG4Counts(TiffSpec s)
{
    s.entries.back() = {269, kAscii, 1, 0};
    return s;
}

} // namespace

// Small hand-made TIFF pages, as libtiff judges them (each checked against
// libtiff's own decode): the first of a tag listed twice, a single integer in
// any integer type, a single uncompressed strip by its rows, values that lie
// past the file's end; data that is no coding's (the "not decodable" rows)
// is no picture.
TEST(ImageHeaderReaderTest, TiffAsADecoderReadsIt)
{
    struct TiffCase {
        std::string what;
        QByteArray bytes;
        int code;
        double width = 0, height = 0;
        bool decodable = true; // the data is real: a decoder must agree
    };
    auto with = [](TiffSpec s, auto change) {
        change(s);
        return Tiff(s);
    };
    const quint32 past = 100000; // an offset past every file here
    std::vector<TiffCase> cases = {
        {"grey page", Tiff(Grey()), 3, 8, 4},
        {"grey page, big endian", Tiff(Grey(true)), 3, 8, 4},
        // Its stored length runs past the end, but the rows are all there.
        {"single strip longer than the file", with(Grey(), [](TiffSpec& s) { s.stripBytes = 33; }), 3, 8, 4},
        {"single strip far longer than the file", with(Grey(), [](TiffSpec& s) { s.stripBytes = 1000000; }), 3, 8, 4},
        {"single strip whose rows are not all there",
         with(Grey(), [](TiffSpec& s) { s.entries[1].value = 5, s.stripBytes = 40; }), 0},
        // Of a strip shorter than its rows the decoder reads the rows.
        {"single strip shorter than its rows", with(Grey(), [](TiffSpec& s) { s.stripBytes = 16; }), 3, 8, 4},
        {"single strip shorter than its rows, cut in the rows",
         Tiff(Changed(Grey(), [](TiffSpec& s) { s.stripBytes = 16; })).chopped(8), 0},
        {"single strip shorter than its rows, big endian, cut in the rows",
         Tiff(Changed(Grey(true), [](TiffSpec& s) { s.stripBytes = 16; })).chopped(1), 0},
        {"single strip shorter than its rows, BigTIFF cut in the rows",
         Tiff(Changed(Grey(), [](TiffSpec& s) { s.stripBytes = 16, s.bigTiff = true, s.ifdOffset = -1; })).chopped(1),
         0},
        // A strip of no rows, a tile of no size: decoders refuse the page.
        {"rows per strip 0", with(Grey(), [](TiffSpec& s) { s.entries.push_back({278, kLong, 1, 0}); }), 0},
        {"rows per strip 4", with(Grey(), [](TiffSpec& s) { s.entries.push_back({278, kLong, 1, 4}); }), 3, 8, 4},
        // Qt reads no tiled grey page, but libtiff lays out its tile.
        {"one tile of 16 × 16", Tiff(OneTile(16, 16, true)), 3, 8, 4, false},
        {"one tile of width 0", Tiff(OneTile(0, 16, true)), 0},
        {"one tile of length 0", Tiff(OneTile(16, 0, true)), 0},
        {"one tile of width 0 without its byte count", Tiff(OneTile(0, 16, false)), 0},
        {"one tile of length 0 without its byte count", Tiff(OneTile(16, 0, false)), 0},
        {"one tile without a tile width", Tiff(OneTile(-1, 16, true)), 0},
        {"one tile without a tile length", Tiff(OneTile(16, -1, true)), 0},
        {"single compressed strip longer than the file",
         with(Grey(), [](TiffSpec& s) { s.entries[3].value = 5, s.stripBytes = 33; }), 0, 0, 0, false},
        {"width as a byte", with(Grey(), [](TiffSpec& s) { s.entries[0] = {256, kByte, 1, 8}; }), 3, 8, 4},
        {"width as a byte, big endian", with(Grey(true), [](TiffSpec& s) { s.entries[0] = {256, kByte, 1, 8}; }), 3,
         8, 4},
        {"height as a signed byte", with(Grey(), [](TiffSpec& s) { s.entries[1] = {257, kSignedByte, 1, 4}; }), 3, 8,
         4},
        {"width as a signed short", with(Grey(), [](TiffSpec& s) { s.entries[0] = {256, kSignedShort, 1, 8}; }), 3,
         8, 4},
        {"width as a signed long", with(Grey(), [](TiffSpec& s) { s.entries[0] = {256, kSignedLong, 1, 8}; }), 3, 8,
         4},
        {"negative width", with(Grey(), [](TiffSpec& s) { s.entries[0] = {256, kSignedShort, 1, 0xFFF8}; }), 0},
        {"width listed twice", with(Grey(), [](TiffSpec& s) { s.entries.push_back({256, kShort, 1, 4}); }), 3, 8, 4},
        {"width listed twice, the first as a byte",
         with(Grey(), [](TiffSpec& s) {
             s.entries[0] = {256, kByte, 1, 4};
             s.entries.push_back({256, kShort, 1, 8});
         }),
         3, 4, 4},
        {"width listed twice, the first as text",
         with(Grey(), [](TiffSpec& s) {
             s.entries[0] = {256, kAscii, 1, 8};
             s.entries.push_back({256, kShort, 1, 8});
         }),
         0},
        {"palette", Tiff(Palette()), 3, 8, 4},
        {"palette cut in its colour map", Tiff(Palette()).chopped(10), 0},
        {"colour map past the end", with(Palette(), [&](TiffSpec& s) { s.entries.back().value = past; }), 0},
        {"sample sizes past the end",
         with(Grey(), [&](TiffSpec& s) { s.entries[2] = {258, kShort, 3, past}, s.entries.push_back({277, kShort, 1, 3}); }),
         0},
        {"sample formats past the end", with(Grey(), [&](TiffSpec& s) { s.entries.push_back({339, kShort, 3, past}); }),
         0},
        {"extra samples past the end", with(Grey(), [&](TiffSpec& s) { s.entries.push_back({338, kShort, 3, past}); }),
         0},
        {"grey page, BigTIFF", with(Grey(), [](TiffSpec& s) { s.bigTiff = true, s.ifdOffset = -1; }), 3, 8, 4},
        {"grey page, BigTIFF big endian", with(Grey(true), [](TiffSpec& s) { s.bigTiff = true, s.ifdOffset = -1; }), 3,
         8, 4},
        // Without a strip's length a decoder takes it from the rows.
        {"no strip byte counts", Tiff(WithoutCounts(Grey())), 3, 8, 4},
        {"no strip byte counts, cut in the strip", Tiff(WithoutCounts(Grey())).chopped(1), 0},
        {"no strip byte counts, BigTIFF cut in the strip",
         Tiff(WithoutCounts(Changed(Grey(), [](TiffSpec& s) { s.bigTiff = true, s.ifdOffset = -1; }))).chopped(1), 0},
        {"no strip byte counts, compressed strip cut",
         Tiff(WithoutCounts(Changed(Grey(), [](TiffSpec& s) { s.entries[3].value = 5; }))).chopped(1), 0, 0, 0, false},
        {"no strip byte counts, two uncompressed strips", Tiff(TwoStripsWithoutCounts()), 0},
        // JPEG tables stored after the directory, at the file's end.
        {"jpeg tables", Tiff(JpegTables()), 0, 0, 0, false},
        {"jpeg tables cut by one byte", Tiff(JpegTables()).chopped(1), 0},
        // Not needed for the picture, and a decoder reads it without; but
        // libtiff could not read it (its IO error): the file is cut short.
        {"resolution past the end", with(Grey(), [&](TiffSpec& s) { s.entries.push_back({282, kRational, 1, past}); }),
         0, 0, 0, false},

        // Compressed data is read by its count: a piece of count 0 holds
        // nothing (what a writer leaves of a page it failed to write), and so
        // does a piece whose count a short table lacks; only a single strip
        // of count 0 away from the file's start is read to the file's end.
        {"G4 page", Tiff(WhiteG4(1)), 29, 8, 4},
        {"G4 page in two strips", Tiff(WhiteG4(2)), 29, 8, 4},
        {"G4 strip at 0 of count 0", Tiff(WhiteG4(1, {0}, {0})), 0},
        {"G4 strip of count 0", Tiff(WhiteG4(1, {0})), 29, 8, 4},
        {"G4 strips at 0 of count 0", Tiff(WhiteG4(2, {0, 0}, {0, 0})), 0},
        {"G4 second strip of count 0", Tiff(WhiteG4(2, {4, 0})), 0},
        {"G4 first strip of count 0", Tiff(WhiteG4(2, {0, 4})), 0},
        {"G4 strips with one count", Tiff(WhiteG4(2, {4})), 0},
        // With no counts at all only a lone piece is read, to the file's end.
        {"G4 strip without byte counts", Tiff(WithoutG4Counts(WhiteG4(1))), 29, 8, 4},
        {"G4 strips without byte counts", Tiff(WithoutG4Counts(WhiteG4(2))), 0},
        {"LZW tiles", Tiff(TwoCompressedTiles(true)), 0, 0, 0, false},
        {"LZW tiles without byte counts", Tiff(TwoCompressedTiles(false)), 0, 0, 0, false},
        {"LZW planes of a strip each without byte counts", Tiff(PlanesWithoutCounts(1)), 0, 0, 0, false},
        {"LZW planes of two strips each without byte counts", Tiff(PlanesWithoutCounts(2)), 0, 0, 0, false},
        {"G4 tile of count 0", Tiff(OneCompressedTile(4, 1, 0)), 0, 0, 0, false},
        {"G4 tile", Tiff(OneCompressedTile(4, 1, 256)), 0, 0, 0, false},
        {"LZW strip at 0 of count 0",
         with(WithoutCounts(Grey()), [](TiffSpec& s) {
             s.entries[3].value = 5;
             s.entries.back().value = 0, s.entries.push_back({279, kLong, 1, 0});
         }),
         0, 0, 0, false},
        // A fax coding holds one bit a sample.
        {"G4 page of 8 bits a sample", with(WhiteG4(1), [](TiffSpec& s) { s.entries[2].value = 8; }), 0},
        {"G4 page of 2 bits a sample", with(WhiteG4(1), [](TiffSpec& s) { s.entries[2].value = 2; }), 0},
        {"G4 page of 0 bits a sample", with(WhiteG4(1), [](TiffSpec& s) { s.entries[2].value = 0; }), 0},
        {"G4 page without a sample size", with(WhiteG4(1), [](TiffSpec& s) { s.entries[2] = {269, kAscii, 1, 0}; }),
         29, 8, 4},
        {"G3 page of 8 bits a sample", with(Grey(), [](TiffSpec& s) { s.entries[3].value = 3; }), 0, 0, 0, false},
        {"CCITT RLE page of 8 bits a sample", with(Grey(), [](TiffSpec& s) { s.entries[3].value = 2; }), 0, 0, 0, false},
        {"CCITT RLE page of 1 bit a sample",
         with(Grey(), [](TiffSpec& s) { s.entries[2].value = 1, s.entries[3].value = 2; }), 3, 8, 4, false},
        {"LZW page of 8 bits a sample", with(Grey(), [](TiffSpec& s) { s.entries[3].value = 5; }), 0, 0, 0, false},
        // What tiffcp leaves when it cannot code a colour picture in G4.
        {"RGB page in G4 a writer failed to write", Tiff(UnwrittenColourPage(false, 4)), 0},
        {"RGB page in G4 a writer failed to write, big endian", Tiff(UnwrittenColourPage(true, 4)), 0},
        {"RGB page in G4 a writer failed to write, in 439 strips", Tiff(UnwrittenColourPage(false, 4, 8)), 0},
        {"RGB page in G3 a writer failed to write", Tiff(UnwrittenColourPage(false, 3)), 0},
        {"RGB page in G4 of 8 bits a sample, its strip written",
         Tiff(Changed(UnwrittenColourPage(false, 4), [](TiffSpec& s) {
             s.entries[5].value = 8, s.entries[8].value = 32; // the 32 bytes after the header's
         })),
         0, 0, 0, false},
    };

    // The palette page as Qt writes it, cut where its colour map starts: the
    // directory is whole and names a map that a copy stopped before.
    if (DecoderReadsTiff()) {
        QImage image(8, 19, QImage::Format_Indexed8);
        image.setColorCount(256);
        for (int i = 0; i < 256; ++i)
            image.setColor(i, qRgb(i, 255 - i, i / 2));
        image.fill(7);
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "TIFF"));
        const qint64 colourMap = ColourMapOffset(written);
        ASSERT_GT(colourMap, 0);
        ASSERT_LT(colourMap, written.size());
        cases.push_back({"palette page written by Qt", written, 3, 8, 19});
        // libtiff takes a colour map cut short as none and would read the
        // page as grey, telling its IO error: the file is cut short.
        cases.push_back({"palette page written by Qt, cut where its colour map starts", written.left(colourMap), 0, 0,
                         0, false});
        cases.push_back({"palette page written by Qt, cut in its colour map", written.chopped(1), 0, 0, 0, false});
    }

    ImageHeaderReader reader;
    for (const TiffCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRead(reader, c);
        if (c.decodable && DecoderReadsTiff()) {
            const QImage decoded = QImage::fromData(c.bytes, "TIFF");
            EXPECT_EQ(!decoded.isNull(), c.code != 0) << "the decoder disagrees";
            if (!decoded.isNull()) {
                EXPECT_EQ(decoded.width(), c.width);
                EXPECT_EQ(decoded.height(), c.height);
            }
        }
    }
}

namespace {

// A page of a reference drawing as libtiff writes it: 400 × 300 in strips of
// 30 rows, bi-level in G4 (or LZW).
LibtiffPage Drawing(int compression = 4)
{
    LibtiffPage p;
    p.compression = compression, p.bits = 1, p.width = 400, p.height = 300, p.rowsPerStrip = 30;
    return p;
}

// The pages libtiff wrote, the last one changed as given.
QByteArray LastPageChanged(const QByteArray& written, const std::function<void(RawTiffPage&)>& page,
                           const PieceTablesEdit& tables = {})
{
    std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(written);
    if (!pages)
        return {};
    if (page)
        page(pages->back());
    std::vector<PieceTablesEdit> edits(pages->size());
    edits.back() = tables;
    return PutTogetherTiff(*pages, edits);
}

// A classic little-endian file whose last directory links to `to`: a page's
// directory (0-based) when below 16, else that offset.
QByteArray WithLastLink(QByteArray file, quint32 to)
{
    auto u16 = [&](qint64 at) { return quint32(uchar(file[at])) | quint32(uchar(file[at + 1])) << 8; };
    auto u32 = [&](qint64 at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<quint32> directories;
    for (quint32 at = u32(4); at != 0; at = u32(at + 2 + 12 * u16(at)))
        directories.push_back(at);
    const qint64 link = directories.back() + 2 + 12 * u16(directories.back());
    const quint32 value = to < 16 ? directories.at(to) : to;
    for (int k = 0; k < 4; ++k)
        file[link + k] = char((value >> (8 * k)) & 0xFF);
    return file;
}

} // namespace

// Every page of a multi-page TIFF is read and decoded, as libtiff reads it: a
// copy cut short loses its last pages first, and a later page that libtiff
// refuses makes the file no picture, though the first is whole.
TEST(ImageHeaderReaderTest, EveryPageOfATiffIsWhole)
{
    const QByteArray g4 = WrittenByLibtiff({Drawing(), Drawing(), Drawing()});
    const QByteArray g4Big = WrittenByLibtiff({Drawing(), Drawing(), Drawing()}, {true, false});
    const QByteArray lzw = WrittenByLibtiff({Drawing(5), Drawing(5)});
    const QByteArray bigTiff = WrittenByLibtiff({Drawing(), Drawing()}, {false, true});
    LibtiffPage other = Drawing();
    other.width = 1240;
    const std::vector<Case> cases = {
        {"three G4 pages", g4, 29, 400, 300},
        {"three G4 pages, big endian", g4Big, 29, 400, 300},
        {"three G4 pages cut at a half", g4.left(g4.size() / 2), 0},
        {"three G4 pages cut at three quarters", g4.left(g4.size() * 3 / 4), 0},
        {"three G4 pages, big endian, cut at a half", g4Big.left(g4Big.size() / 2), 0},
        {"three G4 pages cut in the last directory's link", g4.chopped(1), 0},
        {"two LZW pages", lzw, 17, 400, 300},
        {"two LZW pages cut at a half", lzw.left(lzw.size() / 2), 0},
        {"two LZW pages cut in the second", lzw.left(lzw.size() * 3 / 4), 0},
        {"two BigTIFF pages", bigTiff, 29, 400, 300},
        {"two BigTIFF pages cut at three quarters", bigTiff.left(bigTiff.size() * 3 / 4), 0},
        {"a second page of another size", WrittenByLibtiff({Drawing(), other}), 29, 400, 300},
        {"a second page of height 0", LastPageChanged(g4, [](RawTiffPage& p) { p.SetInteger(257, 0); }), 0},
        {"a second page whose last strip runs past the end",
         LastPageChanged(g4, {}, [](PieceTables& t) { t.lastPastTheEnd = true; }), 0},
        {"a second page whose strips are all at 0 of count 0",
         LastPageChanged(g4, {},
                         [](PieceTables& t) {
                             t.offsets.assign(t.offsets.size(), 0);
                             t.counts->assign(t.counts->size(), 0);
                         }),
         0},
        {"the last page links past the end", WithLastLink(g4, 0xFFFFFFF0u), 0},
        // libtiff ends a chain that loops back, each page read once.
        {"the last page links to the first", WithLastLink(g4, 0), 29, 400, 300},
        {"the last page links to itself", WithLastLink(g4, 2), 29, 400, 300},
    };
    ExpectReads(cases);

    // A copy cut anywhere before the file's end is no whole chain.
    for (const QByteArray* file : {&g4, &g4Big, &bigTiff}) {
        std::vector<Case> cut;
        for (const qsizetype at : {qsizetype(9), file->size() / 3, file->size() - 16, file->size() - 5})
            cut.push_back({"cut at " + std::to_string(at), file->left(at), 0});
        ExpectReads(cut);
    }

    // Pages of real data, as a decoder reads them: each of the three.
    if (DecoderReadsTiff()) {
        QByteArray grey = TiffPages({Grey(), Grey(), Grey()});
        QBuffer buffer(&grey);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ImageHeaderReader().Read(buffer));
        ImageHeaderReader counted;
        QBuffer again(&grey);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        ASSERT_TRUE(counted.Read(again));
        EXPECT_EQ(counted.PageCount(), 3);
        QBuffer decoded(&grey);
        ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
        QImageReader decoder(&decoded, "tiff");
        ASSERT_EQ(decoder.imageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(decoder.jumpToImage(i));
            EXPECT_EQ(decoder.read().size(), QSize(8, 4));
        }
    }
}

namespace {

// A little-endian TIFF (or BigTIFF) of `pages` G4 pages 2480 wide and
// `strips` rows high in strips of a row, whose strips all lie in one 16-byte
// piece, listed in tables of `strips` offsets and counts (4-byte values;
// 8-byte ones in a BigTIFF) after it. Each page's tables start `shift` values
// after the previous page's (0: all pages share one pair of tables).
QByteArray TiffSharingTables(int pages, quint32 strips, quint32 shift, bool bigTiff = false)
{
    const quint64 spare = quint64(shift) * quint64(pages);
    const quint64 value = bigTiff ? 8 : 4, header = bigTiff ? 16 : 8;
    const quint64 offsetsAt = header + 16, countsAt = offsetsAt + value * (strips + spare);
    const quint64 directoriesAt = countsAt + value * (strips + spare);
    // A value of a table, an entry's count or value, a link: 4 bytes, or 8.
    auto number = [&](QByteArray& b, quint64 v) {
        Le32(b, quint32(v));
        if (bigTiff)
            Le32(b, quint32(v >> 32));
    };
    QByteArray t = bigTiff ? QByteArray("II+\0\x08\0\0\0", 8) : QByteArray("II*\0", 4);
    number(t, directoriesAt);
    t += QByteArray(16, '\x55');
    for (quint64 k = 0; k < strips + spare; ++k)
        number(t, header);
    for (quint64 k = 0; k < strips + spare; ++k)
        number(t, 16);
    const quint16 tableType = bigTiff ? 16 : kLong;
    for (int i = 0; i < pages; ++i) {
        const std::vector<Entry> entries = {{256, kShort, 1, 2480},
                                            {257, kLong, 1, strips},
                                            {259, kShort, 1, 4},
                                            {273, tableType, strips, offsetsAt + value * shift * quint64(i)},
                                            {278, kShort, 1, 1},
                                            {279, tableType, strips, countsAt + value * shift * quint64(i)}};
        bigTiff ? number(t, entries.size()) : Le16(t, quint32(entries.size()));
        for (const Entry& e : entries) {
            Le16(t, e.tag);
            Le16(t, e.type);
            number(t, e.count);
            number(t, e.value);
        }
        number(t, i + 1 < pages ? quint64(t.size()) + value : 0);
    }
    return t;
}

// A little-endian TIFF of `pages` uncompressed pages of 8 × 8 whose
// directories hold only a size, RowsPerStrip and tables of the three short
// strip offsets and counts it needs, each page's tables one value after the
// previous page's: the most reads for the fewest bytes a chain can ask for.
QByteArray TiffOverlappingShortTables(int pages)
{
    QByteArray t("II*\0\0\0\0\0", 8);
    t += QByteArray(16, '\x55');
    const quint32 offsetsAt = quint32(t.size());
    for (int k = 0; k < pages + 2; ++k)
        Le16(t, 8);
    const quint32 countsAt = quint32(t.size());
    for (int k = 0; k < pages + 2; ++k)
        Le16(t, 16);
    const quint32 first = quint32(t.size());
    t[4] = char(first), t[5] = char(first >> 8), t[6] = char(first >> 16), t[7] = char(first >> 24);
    for (int i = 0; i < pages; ++i) {
        const std::vector<Entry> entries = {{256, kShort, 1, 8},
                                            {257, kShort, 1, 8},
                                            {273, kShort, 3, offsetsAt + 2 * quint32(i)},
                                            {278, kShort, 1, 3},
                                            {279, kShort, 3, countsAt + 2 * quint32(i)}};
        Le16(t, quint32(entries.size()));
        for (const Entry& e : entries) {
            Le16(t, e.tag);
            Le16(t, e.type);
            Le32(t, quint32(e.count));
            Le32(t, quint32(e.value));
        }
        Le32(t, i + 1 < pages ? quint32(t.size()) + 4 : 0);
    }
    return t;
}

} // namespace

// Following a chain of pages costs reads in proportion to the file, however
// many pages there are and however their tables lie: the file is read once,
// after the header's window, in at most one read for every 16 bytes of the
// file and a few more; libtiff's verdict on each is the reader's.
TEST(ImageHeaderReaderTest, TiffPagesCostReadsInProportionToTheFile)
{
    struct CostCase {
        std::string what;
        QByteArray bytes;
        int code;
    };
    const QByteArray own = WrittenByLibtiff({Drawing(), Drawing(), Drawing()});
    const QByteArray apart = TiffSharingTables(30, 2000, 2000);
    const QByteArray shared = TiffSharingTables(300, 20000, 0);
    const QByteArray overlapping = TiffSharingTables(300, 20000, 1);
    const QByteArray manyShort = TiffSharingTables(2000, 9, 9);
    const QByteArray manySharingShort = TiffSharingTables(2000, 9, 0);
    const QByteArray manyOverlapping = TiffSharingTables(20000, 6, 1);
    const QByteArray bigApart = TiffSharingTables(30, 2000, 2000, true);
    const QByteArray bigShared = TiffSharingTables(300, 20000, 0, true);
    const QByteArray bigOverlapping = TiffSharingTables(300, 20000, 1, true);
    const QByteArray bigManyOverlapping = TiffSharingTables(20000, 6, 1, true);
    const QByteArray shortOverlapping = TiffOverlappingShortTables(60000);
    // The shared tables' last values, in the second part they are read in.
    QByteArray lastCountPast = shared, lastOffsetPast = shared;
    lastCountPast.replace(8 + 16 + 2 * 4 * 20000 - 4, 4, QByteArray("\0\0\x10\0", 4));
    lastOffsetPast.replace(8 + 16 + 4 * 20000 - 4, 4, QByteArray("\0\0\x10\0", 4));
    ASSERT_EQ(apart.size(), 498364);
    ASSERT_EQ(shared.size(), 183424);
    ASSERT_EQ(overlapping.size(), 185824);
    ASSERT_EQ(manyShort.size(), 300096);
    ASSERT_EQ(manySharingShort.size(), 156096);
    ASSERT_EQ(manyOverlapping.size(), 1720072);
    ASSERT_EQ(bigApart.size(), 996112);
    ASSERT_EQ(bigShared.size(), 360832);
    ASSERT_EQ(bigOverlapping.size(), 365632);
    ASSERT_EQ(bigManyOverlapping.size(), 3040128);
    ASSERT_EQ(shortOverlapping.size(), 4200032);
    const CostCase cases[] = {
        {"pages with strips in their entries", own, 29},
        {"30 pages with tables of 2000 strips of their own", apart, 29},
        {"2000 pages with tables of 9 strips of their own", manyShort, 29},
        {"2000 pages sharing tables of 9 strips", manySharingShort, 29},
        {"300 pages sharing tables of 20000 strips", shared, 29},
        {"the last of 20000 strips longer than the file", lastCountPast, 0},
        {"the last of 20000 strips past the end", lastOffsetPast, 0},
        {"BigTIFF, 30 pages with tables of 2000 strips of their own", bigApart, 29},
        {"BigTIFF, 300 pages sharing tables of 20000 strips", bigShared, 29},
        // No writer lets tables overlap, but libtiff reads each page's own:
        // together they list more strips than the file holds, each read in
        // place, the file once.
        {"300 pages whose tables of 20000 strips overlap", overlapping, 29},
        {"20000 pages whose tables of 6 strips overlap", manyOverlapping, 29},
        {"BigTIFF, 300 pages whose tables of 20000 strips overlap", bigOverlapping, 29},
        {"BigTIFF, 20000 pages whose tables of 6 strips overlap", bigManyOverlapping, 29},
        {"60000 pages whose tables of 3 short strips overlap", shortOverlapping, 3},
    };
    ImageHeaderReader reader;
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        CountingBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.Read(buffer), c.code != 0);
        EXPECT_EQ(reader.FormatCode(), c.code);
        EXPECT_EQ(LibtiffReadsEveryPiece(c.bytes).whole, c.code != 0);
        // The header's window, then the file once.
        EXPECT_LE(buffer.read, c.bytes.size() + 64 * 1024);
        EXPECT_LE(buffer.reads, c.bytes.size() / 16 + 8);
    }
}

// Every number a TIFF gives that sizes, offsets or multiplies is checked
// before it is used: none may trap (a division by zero ends the process) or
// wrap round to a small value that passes.
TEST(ImageHeaderReaderTest, TiffNumbersNeitherTrapNorWrap)
{
    auto big = [](TiffSpec s) {
        s.bigTiff = true;
        s.ifdOffset = -1;
        return s;
    };
    // Past the end of the one strip of each grey page: rows that need 2^64
    // bytes, as 2^31 pixels of 16 samples of 32768 bits, 2^17 rows.
    auto huge = [](TiffSpec& s) {
        s.entries[0] = {256, kLong, 1, 0x80000000u};
        s.entries[1] = {257, kLong, 1, 0x20000};
        s.entries[2] = {258, kShort, 1, 32768};
        s.entries.push_back({277, kShort, 1, 16});
    };
    const quint64 nearTop = 0xFFFFFFFFFFFFFFF0ull;
    const std::vector<Case> cases = {
        {"height 0, its one strip longer than the file",
         Tiff(Changed(Grey(), [](TiffSpec& s) { s.entries[1].value = 0, s.stripBytes = 1000000; })), 0},
        {"width 0, its one strip longer than the file",
         Tiff(Changed(Grey(), [](TiffSpec& s) { s.entries[0].value = 0, s.stripBytes = 1000000; })), 0},
        {"height 0 without strip byte counts",
         Tiff(Changed(WithoutCounts(Grey()), [](TiffSpec& s) { s.entries[1].value = 0; })), 0},
        {"BigTIFF height 0, its one strip longer than the file",
         Tiff(big(Changed(Grey(), [](TiffSpec& s) { s.entries[1].value = 0, s.stripBytes = 1000000; }))), 0},
        {"rows per strip 0 without strip byte counts",
         Tiff(Changed(WithoutCounts(Grey()), [](TiffSpec& s) { s.entries.push_back({278, kLong, 1, 0}); })), 0},
        // libtiff holds RowsPerStrip to 32 bits.
        {"rows per strip past 2^32 in a BigTIFF without strip byte counts",
         Tiff(big(Changed(WithoutCounts(Grey()), [](TiffSpec& s) { s.entries.push_back({278, 16, 1, nearTop}); }))), 0},
        {"bits per sample 0, its one strip longer than the file",
         Tiff(Changed(Grey(), [](TiffSpec& s) { s.entries[2].value = 0, s.stripBytes = 1000000; })), 0},
        {"rows of 2^64 bytes in a strip longer than the file",
         Tiff(Changed(Grey(), [&](TiffSpec& s) { huge(s), s.stripBytes = 1000000; })), 0},
        {"rows of 2^64 bytes without strip byte counts", Tiff(Changed(WithoutCounts(Grey()), huge)), 0},
        {"tiles of 2^64 bytes without tile byte counts",
         Tiff(Changed(Grey(), [&](TiffSpec& s) {
             huge(s);
             s.strip = false;
             s.entries.push_back({322, kLong, 1, 0x80000000u});
             s.entries.push_back({323, kLong, 1, 0x20000});
             s.entries.push_back({324, kLong, 1, 8});
         })),
         0},
        {"tile of width 0 without tile byte counts",
         Tiff(Changed(Grey(), [&](TiffSpec& s) {
             s.strip = false;
             s.entries.push_back({322, kLong, 1, 0});
             s.entries.push_back({323, kLong, 1, 16});
             s.entries.push_back({324, kLong, 1, 8});
         })),
         0},
        // Only the strip offsets a page needs are read (here one, where the
        // table starts): in a classic file they are the directory's own
        // bytes, an offset past the end; in a BigTIFF the header's offset of
        // the directory, so the strip is the directory's bytes, which libtiff
        // reads as the picture.
        {"2^32 - 1 strip offsets", Tiff(Changed(Grey(), [](TiffSpec& s) {
             s.strip = false;
             s.entries.push_back({273, kLong, 0xFFFFFFFFu, 8});
         })),
         0},
        // Counts whose bytes are a multiple of 2^64: 4 or 0 bytes when wrapped.
        {"BigTIFF 2^62 + 1 strip offsets", Tiff(big(Changed(Grey(), [](TiffSpec& s) {
             s.strip = false;
             s.entries.push_back({273, kLong, 0x4000000000000001ull, 8});
         }))),
         3, 8, 4},
        {"BigTIFF 2^63 sample sizes", Tiff(big(Changed(Grey(), [](TiffSpec& s) {
             s.entries[2] = {258, kShort, 0x8000000000000000ull, 16};
         }))),
         0},
        {"BigTIFF strip near 2^64", Tiff(big(Changed(Grey(), [&](TiffSpec& s) {
             s.strip = false;
             s.entries.push_back({273, 16, 1, nearTop});
             s.entries.push_back({279, kLong, 1, 32});
         }))),
         0},
        {"BigTIFF colour map near 2^64", Tiff(big(Changed(Palette(), [&](TiffSpec& s) { s.entries.back().value = nearTop; }))),
         0},
        {"BigTIFF directory of 2^60 entries", Tiff(big(Changed(Grey(), [](TiffSpec& s) { s.claimedCount = 0x1000000000000000ll; }))),
         0},
        {"BigTIFF next directory near 2^64", Tiff(big(Changed(Grey(), [&](TiffSpec& s) { s.next = nearTop; }))), 0},
        {"BigTIFF first directory past 2^63",
         Tiff(Changed(big(Grey()), [](TiffSpec& s) { s.ifdOffset = 0x7FFFFFFFFFFFFFF0ll; })), 0},
    };
    ExpectReads(cases);
    // The uncompressed pages whose verdict hangs on how libtiff takes these
    // numbers, read by libtiff.
    for (const Case& c : cases) {
        if (c.what.find("strip offsets") != std::string::npos || c.what.find("rows per strip") != std::string::npos) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(LibtiffReadsEveryPiece(c.bytes).whole, c.code != 0);
        }
    }
}

// A TIFF is decoded in parts, and the reader asks its interruption between
// them: a load that is interrupted gives no image and says it was
// interrupted (not that the file is no picture), in a page of many strips
// and in a lone strip too large to decode at once, read by its rows; a
// picture of one header is never asked about.
TEST(ImageHeaderReaderTest, ALargeTiffAsksItsInterruptionBetweenItsParts)
{
    LibtiffPage strips;
    strips.compression = 4, strips.bits = 1, strips.width = 2000, strips.height = 400, strips.rowsPerStrip = 1;
    // More than 16 MiB in a lone strip: 4,200 × 4,100 grey pixels in LZW.
    LibtiffPage lone;
    lone.compression = 5, lone.width = 4200, lone.height = 4100, lone.rowsPerStrip = 4100;
    const struct {
        const char* what;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"G4 in 400 strips", WrittenByLibtiff({strips}), 29},
        {"LZW in a lone strip of 17 MB", WrittenByLibtiff({lone}), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        for (const bool stop : {false, true}) {
            SCOPED_TRACE(stop ? "interrupted" : "not interrupted");
            ImageHeaderReader reader;
            int asked = 0;
            reader.SetInterrupt([&] { return ++asked, stop; });
            QByteArray bytes = c.bytes;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            EXPECT_EQ(reader.Read(buffer), !stop);
            EXPECT_EQ(reader.Interrupted(), stop);
            EXPECT_EQ(reader.FormatCode(), stop ? 0 : c.code);
            EXPECT_EQ(asked >= 1, true);
            if (stop) {
                EXPECT_EQ(asked, 1);
            }
        }
    }
    ImageHeaderReader reader;
    int asked = 0;
    reader.SetInterrupt([&] { return ++asked, true; });
    QByteArray jpeg = Jpeg(64, 48);
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reader.Read(buffer));
    EXPECT_FALSE(reader.Interrupted());
    EXPECT_EQ(asked, 0);
}
