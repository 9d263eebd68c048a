// A TIFF cut short is damaged wherever the cut falls: inside a strip, a
// value that stands after the directory (a ColorMap, the resolutions), or
// the link to the next page (libtiff reads on past each of these, taking the
// tag as missing or the chain as ended, and decodes what it still has). The
// files are libtiff's own writing; each is read whole, and cut at every
// byte, from a file on disk as the checks open it (read whole when small,
// mapped when large). And a page of more pieces than libtiff's room holds is
// told as stopped by the bound, its reading's memory inside the room.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "check/files/ImageHeaderReader.h"
#include "check/files/PictureMemory.h"
#include "check/testing/LibtiffJudge.h"

using namespace ob;
using namespace ob::testimages;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct Read {
    int code = 0;
    int pages = 0;
    bool stopped = false;
};

Read ReadFile(const QString& path)
{
    ImageHeaderReader reader;
    reader.Load(path);
    return {reader.FormatCode(), reader.PageCount(), reader.StoppedForSize()};
}

// The places where a classic little-endian file's directories stand.
std::vector<qint64> Directories(const QByteArray& file)
{
    const auto u16 = [&](qint64 at) { return qint64(uchar(file[at])) | qint64(uchar(file[at + 1])) << 8; };
    const auto u32 = [&](qint64 at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<qint64> out;
    for (qint64 at = u32(4); at != 0 && out.size() < 16; at = u32(at + 2 + 12 * u16(at)))
        out.push_back(at);
    return out;
}

LibtiffPage Page(int compression, quint32 width, quint32 height)
{
    LibtiffPage page;
    page.compression = compression;
    page.width = width, page.height = height, page.rowsPerStrip = height;
    return page;
}

} // namespace

TEST(TiffCutShortTest, EveryPrefixOfASoundFileIsDamagedAndTheWholeFileSound)
{
    constexpr int kLzw = 5, kPackBits = 32773, kNone = 1;
    LibtiffPage palette = Page(kLzw, 48, 40);
    palette.palette = true, palette.rowsPerStrip = 8;
    LibtiffPage withResolution = Page(kPackBits, 48, 40);
    withResolution.resolution = true;
    // A set large enough to be mapped, as a drawing set is read.
    const LibtiffPage large = Page(kNone, 1024, 400);
    const struct {
        const char* what;
        std::vector<LibtiffPage> pages;
        int code;
        bool everyByte; // else only the bytes around each directory and the last pieces
    } cases[] = {
        {"a palette picture in LZW, its ColorMap after its directory", {palette}, 17, true},
        {"a set of 3 pages in PackBits, one strip a page", {Page(kPackBits, 48, 40), Page(kPackBits, 48, 40),
                                                            Page(kPackBits, 48, 40)}, 87, true},
        {"a set of 2 pages whose resolutions come last", {withResolution, withResolution}, 87, true},
        {"a set of 3 large pages, mapped", {large, large, large}, 3, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.tif"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray whole = WrittenByLibtiff(c.pages);
        ASSERT_FALSE(whole.isEmpty());
        ASSERT_TRUE(LibtiffReadsEveryPiece(whole).whole);
        ASSERT_TRUE(WriteFile(path, whole));
        const Read sound = ReadFile(path);
        EXPECT_EQ(sound.code, c.code);
        EXPECT_EQ(sound.pages, int(c.pages.size()));
        EXPECT_FALSE(sound.stopped);

        std::vector<qint64> cuts;
        if (c.everyByte) {
            for (qint64 n = 1; n < whole.size(); ++n)
                cuts.push_back(n);
        } else {
            for (const qint64 at : Directories(whole))
                for (qint64 n = at - 64; n < at + 2 + 12 * 16 + 64 && n < whole.size(); ++n)
                    cuts.push_back(n);
            for (qint64 n = whole.size() - 1; n > whole.size() - 600; n -= 7)
                cuts.push_back(n);
        }
        // Cut from the longest to the shortest, the file written once.
        std::sort(cuts.begin(), cuts.end(), std::greater<>());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<qint64> passed;
        for (const qint64 n : cuts) {
            ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(n)), 0);
            const Read cut = ReadFile(path);
            if (cut.code != 0 || cut.stopped)
                passed.push_back(n);
        }
        std::string lengths;
        for (std::size_t k = 0; k < passed.size() && k < 12; ++k)
            lengths += " " + std::to_string(passed[k]);
        EXPECT_TRUE(passed.empty()) << passed.size() << " of " << cuts.size() << " cuts read as sound, of"
                                    << lengths << " bytes (the file has " << whole.size() << ")";
    }
}

// A page of 16 million strips of one row: libtiff's tables of its pieces
// alone would take 256 MiB, more than the room a reading gives libtiff (at
// most 64 MiB). It
// is stopped by the bound (the finding of a picture too large to check,
// not of a damaged one), and the reading's memory stays inside the room.
TEST(TiffCutShortTest, APageOfMorePiecesThanTheRoomHoldsIsStoppedInsideTheRoom)
{
    constexpr quint32 kStrips = 16u << 20;
    // Classic, little-endian: the strips' data (8 bytes of one row), then
    // their tables as SHORT values (every strip at the same place), then the
    // directory.
    constexpr qint64 kData = 8, kOffsets = 16, kCounts = kOffsets + 2 * qint64(kStrips),
                     kDirectory = kCounts + 2 * qint64(kStrips);
    QByteArray file(kDirectory, '\0');
    const auto put16 = [&file](qint64 at, quint32 v) {
        file[at] = char(v & 0xFF), file[at + 1] = char((v >> 8) & 0xFF);
    };
    const auto put32 = [&](qint64 at, quint32 v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    file[0] = 'I', file[1] = 'I';
    put16(2, 42);
    put32(4, quint32(kDirectory));
    for (qint64 k = 0; k < kStrips; ++k)
        put16(kOffsets + 2 * k, quint32(kData)), put16(kCounts + 2 * k, 8);
    const struct {
        quint16 tag, type;
        quint32 count, value;
    } entries[] = {
        {256, 4, 1, 8},       {257, 4, 1, kStrips}, {258, 3, 1, 8},
        {259, 3, 1, 1},       {262, 3, 1, 1},       {273, 3, kStrips, quint32(kOffsets)},
        {277, 3, 1, 1},       {278, 4, 1, 1},       {279, 3, kStrips, quint32(kCounts)},
    };
    QByteArray directory(2 + 12 * std::size(entries) + 4, '\0');
    file += directory;
    put16(kDirectory, quint16(std::size(entries)));
    for (std::size_t k = 0; k < std::size(entries); ++k) {
        const qint64 at = kDirectory + 2 + 12 * qint64(k);
        put16(at, entries[k].tag), put16(at + 2, entries[k].type), put32(at + 4, entries[k].count);
        if (entries[k].type == 3 && entries[k].count == 1)
            put16(at + 8, entries[k].value);
        else
            put32(at + 8, entries[k].value);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strips.tif"));
    ASSERT_TRUE(WriteFile(path, file));
    file.clear();
    file.squeeze();

    // In a child of its own, so that its peak is the reading's: the memory it
    // held before, and the most it held while it read.
    const std::optional<QByteArray> said = test::RunInBoundedChild(
        [&]() -> QByteArray {
            long before = 0;
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                long size = 0, pages = 0;
                if (std::fscanf(statm, "%ld %ld", &size, &pages) == 2)
                    before = pages * (sysconf(_SC_PAGESIZE) / 1024);
                std::fclose(statm);
            }
            const Read read = ReadFile(path);
            struct rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            const long grownMiB = (usage.ru_maxrss - before) / 1024;
            return QByteArray::number(read.code) + ' ' + QByteArray::number(read.stopped) + ' '
                + QByteArray::number(qlonglong(grownMiB));
        },
        120000);
    ASSERT_TRUE(said.has_value()) << "the reading did not end in its child";
    const QList<QByteArray> parts = said->split(' ');
    ASSERT_EQ(parts.size(), 3) << said->constData();
    EXPECT_EQ(parts[0], "0") << "no picture";
    EXPECT_EQ(parts[1], "1") << "stopped by the bound";
    EXPECT_LT(parts[2].toLongLong(), qlonglong(PictureMemory::kBytes >> 20)) << "MiB the reading grew by";
}
