// Format and pixel size from image headers the test writes byte by byte: each
// format, TIFF in both byte orders with each compression, and headers that are
// cut short or lie about where their parts are.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <limits>
#include <string>
#include <vector>

#include "check/files/ImageHeaderReader.h"
#include "check/files/basPxlCheck.h"
#include "check/testing/TestImages.h"

using namespace ob;
using namespace ob::testimages;

namespace {


template <typename F> TiffSpec Changed(TiffSpec s, F change)
{
    change(s);
    return s;
}

struct Case {
    std::string what;
    QByteArray bytes;
    int code; // 0: no image
    double width = 0, height = 0;
};

} // namespace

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
    for (bool big : {false, true}) {
        const char* order = big ? "MM " : "II ";
        for (const Compression& c : compressions)
            cases.push_back({order + std::to_string(c.compression) + " t4 " + std::to_string(c.t4Options),
                             Tiff(Compressed(big, c.compression, c.t4Options)), c.code, 2480, 3508});
        const TiffSpec g4 = Compressed(big, 4);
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
        };
        for (const auto& [what, spec] : tiffs)
            cases.push_back({order + std::string(what), Tiff(spec), 0});
        cases.push_back({order + std::string("cut in its directory"), Tiff(g4).left(8 + 2 + 20), 0});
        // Only the first directory is read, so a chain that loops is never walked.
        cases.push_back({order + std::string("next directory is itself"),
                         Tiff(Changed(g4, [](TiffSpec& s) { s.next = 8; })), 29, 2480, 3508});
        cases.push_back({order + std::string("long width"),
                         Tiff(Changed(g4, [](TiffSpec& s) { s.entries[0] = {256, kLong, 1, 70000}; })), 29, 70000,
                         3508});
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

        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.Read(buffer), c.code != 0);
        EXPECT_EQ(reader.HasImage(), c.code != 0);
        EXPECT_EQ(reader.FormatCode(), c.code);
        EXPECT_EQ(reader.ScaleWidth(), c.width);
        EXPECT_EQ(reader.ScaleHeight(), c.height);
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
// directory: offsets written in the entry (one piece) or elsewhere (several).
QByteArray TiffWithPieces(bool tiles, int pieces, qint64 lastPast = 0)
{
    TiffSpec s = Compressed(false, 4);
    s.strip = false;
    const quint16 offsetsTag = tiles ? 324 : 273, countsTag = tiles ? 325 : 279;
    if (tiles)
        s.entries.push_back({322, kShort, 1, 16}); // tile width
    else
        s.entries.push_back({278, kLong, 1, 1}); // rows per strip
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
    ImageHeaderReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader.Read(buffer), c.code != 0);
        EXPECT_EQ(reader.FormatCode(), c.code);
        EXPECT_EQ(reader.ScaleWidth(), c.width);
        EXPECT_EQ(reader.ScaleHeight(), c.height);
    }
}
