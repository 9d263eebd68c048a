// One TIFF directory read alone: its fields as integers and tables in both
// layouts, and values that lie past the file's end or counts that would wrap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "check/files/PictureBytes.h"
#include "check/files/TiffDirectory.h"
#include "check/testing/TestImages.h"

using namespace ob;
using namespace ob::testimages;

namespace {

PictureBytes Over(const QByteArray& bytes)
{
    return PictureBytes(bytes.size(), [bytes](qint64 pos, char* to, qint64 n) -> qint64 {
        const qint64 got = qMin<qint64>(n, bytes.size() - pos);
        std::memcpy(to, bytes.constData() + pos, std::size_t(got));
        return got;
    });
}

// The first directory of a one-page file.
std::optional<TiffDirectory> First(const QByteArray& bytes)
{
    PictureBytes file = Over(bytes);
    quint64 offset = 0;
    const std::optional<TiffLayout> layout = TiffLayout::OfHeader(file, &offset);
    if (!layout)
        return std::nullopt;
    return TiffDirectory::Read(file, *layout, offset);
}

// The values of a table of short or long integers: empty when the field is
// missing or no such table, none when its values lie past the file's end.
std::optional<std::vector<quint64>> Table(const TiffDirectory& d, PictureBytes& file, quint16 tag)
{
    const std::optional<TiffTable> table = d.TableAt(tag, file.Size());
    if (!table)
        return std::nullopt;
    std::vector<quint64> values(static_cast<std::size_t>(table->count));
    if (!d.Values(file, *table, 0, values.size(), values.data()))
        return std::nullopt;
    return values;
}

TiffSpec Page(bool bigTiff, bool bigEndian, std::vector<Entry> entries)
{
    TiffSpec s;
    s.bigTiff = bigTiff;
    s.bigEndian = bigEndian;
    s.ifdOffset = -1;
    s.strip = false;
    s.entries = std::move(entries);
    return s;
}

} // namespace

TEST(TiffDirectoryTest, IntegersOfEachType)
{
    struct IntegerCase {
        std::string what;
        Entry entry;
        bool bigTiff;
        std::optional<quint64> value;
    };
    const IntegerCase cases[] = {
        {"byte", {256, kByte, 1, 200}, false, 200},
        {"short", {256, kShort, 1, 65535}, false, 65535},
        {"long", {256, kLong, 1, 0xFFFFFFFFu}, false, 0xFFFFFFFFu},
        {"signed short", {256, kSignedShort, 1, 7}, false, 7},
        {"negative signed long", {256, kSignedLong, 1, 0xFFFFFFFFu}, false, std::nullopt},
        {"two values", {256, kShort, 2, 7}, false, std::nullopt},
        {"text", {256, kAscii, 1, 7}, false, std::nullopt},
        {"BigTIFF long", {256, kLong, 1, 0xFFFFFFFFu}, true, 0xFFFFFFFFu},
        {"BigTIFF 8-byte long", {256, 16, 1, 0x123456789ull}, true, 0x123456789ull},
        {"BigTIFF negative 8-byte signed long", {256, 17, 1, 0xFFFFFFFFFFFFFFFFull}, true, std::nullopt},
        {"8-byte long in a classic file", {256, 16, 1, 7}, false, std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(c.what + (bigEndian ? " MM" : " II"));
            const std::optional<TiffDirectory> d = First(Tiff(Page(c.bigTiff, bigEndian, {c.entry})));
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Integer(256), c.value);
            EXPECT_FALSE(d->Integer(257)); // a field not there
        }
    }
}

TEST(TiffDirectoryTest, TablesInTheEntryOrInsideTheFile)
{
    for (bool bigTiff : {false, true}) {
        SCOPED_TRACE(bigTiff ? "BigTIFF" : "classic");
        TiffSpec s = Page(bigTiff, false, {{273, kShort, 2, 9}, {279, kLong, 3, 0}, {324, kLong, 3, 100000}});
        s.entries[1].value = TiffAfter(s);
        for (quint32 v : {11u, 22u, 33u})
            Le32(s.after, v);
        const QByteArray bytes = Tiff(s);
        PictureBytes file = Over(bytes);
        const std::optional<TiffDirectory> d = First(bytes);
        ASSERT_TRUE(d);
        EXPECT_EQ(Table(*d, file, 273), (std::vector<quint64>{9, 0})); // two shorts in the entry
        EXPECT_EQ(Table(*d, file, 279), (std::vector<quint64>{11, 22, 33}));
        EXPECT_FALSE(Table(*d, file, 324)); // past the end
        EXPECT_EQ(Table(*d, file, 325), std::vector<quint64>{}); // not there
        EXPECT_TRUE(d->ValuesInside(279, file.Size()));
        EXPECT_FALSE(d->ValuesInside(324, file.Size()));
        // Values from within a table.
        quint64 values[2] = {};
        const std::optional<TiffTable> counts = d->TableAt(279, file.Size());
        ASSERT_TRUE(counts);
        ASSERT_TRUE(d->Values(file, *counts, 1, 2, values));
        EXPECT_EQ(values[0], 22u);
        EXPECT_EQ(values[1], 33u);
        // The last value cut off.
        const QByteArray cut = bytes.chopped(1);
        PictureBytes cutFile = Over(cut);
        EXPECT_FALSE(Table(*d, cutFile, 279));
        EXPECT_FALSE(d->ValuesInside(279, cut.size()));
    }
}

// Counts whose bytes come to a multiple of 2^32 or 2^64 are no small tables.
TEST(TiffDirectoryTest, CountsThatWouldWrap)
{
    struct WrapCase {
        std::string what;
        bool bigTiff;
        Entry entry;
    };
    const WrapCase cases[] = {
        {"2^31 shorts", false, {258, kShort, 0x80000000u, 8}},
        {"2^32 - 1 longs", false, {273, kLong, 0xFFFFFFFFu, 8}},
        {"BigTIFF 2^63 shorts", true, {258, kShort, 0x8000000000000000ull, 16}},
        {"BigTIFF 2^62 + 1 longs", true, {273, kLong, 0x4000000000000001ull, 16}},
        {"BigTIFF 2^61 8-byte longs", true, {273, 16, 0x2000000000000000ull, 16}},
        {"BigTIFF 2^61 doubles", true, {258, 12, 0x2000000000000000ull, 16}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = Tiff(Page(c.bigTiff, false, {c.entry}));
        PictureBytes file = Over(bytes);
        const std::optional<TiffDirectory> d = First(bytes);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->ValuesInside(c.entry.tag, file.Size()));
        if (c.entry.type != 12) {
            EXPECT_FALSE(Table(*d, file, c.entry.tag));
        }
    }
}

TEST(TiffDirectoryTest, DirectoryAndItsLink)
{
    for (bool bigTiff : {false, true}) {
        SCOPED_TRACE(bigTiff ? "BigTIFF" : "classic");
        TiffSpec s = Page(bigTiff, true, {{256, kShort, 1, 8}});
        s.next = 4000;
        const QByteArray whole = Tiff(s);
        const qint64 linkEnd = whole.size() - 32; // the 32 bytes after each directory
        const int linkSize = bigTiff ? 8 : 4;
        ASSERT_TRUE(First(whole.left(linkEnd)));
        EXPECT_EQ(First(whole.left(linkEnd))->Next(), 4000u);
        // Its count, entries and link.
        EXPECT_EQ(First(whole)->Bytes(), bigTiff ? 8u + 20 + 8 : 2u + 12 + 4);
        // A writer writes the whole link: cut anywhere in it, the directory
        // is no more whole than one whose entries were cut.
        for (int cut = 1; cut <= linkSize + 1; ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_FALSE(First(whole.left(linkEnd - cut)));
        }
    }
    // A directory longer than a reader has room for is not read.
    for (bool bigTiff : {false, true}) {
        SCOPED_TRACE(bigTiff ? "BigTIFF" : "classic");
        const QByteArray bytes = Tiff(Page(bigTiff, false, {{256, kShort, 1, 8}, {257, kShort, 1, 4}}));
        PictureBytes file = Over(bytes);
        quint64 offset = 0;
        const std::optional<TiffLayout> layout = TiffLayout::OfHeader(file, &offset);
        ASSERT_TRUE(layout);
        const quint64 bytesOfDirectory = bigTiff ? 8 + 2 * 20 + 8 : 2 + 2 * 12 + 4;
        EXPECT_TRUE(TiffDirectory::Read(file, *layout, offset, bytesOfDirectory));
        EXPECT_FALSE(TiffDirectory::Read(file, *layout, offset, bytesOfDirectory - 1));
        EXPECT_FALSE(TiffDirectory::Read(file, *layout, offset, 0));
    }
    // More entries than a classic directory can hold, in a BigTIFF one.
    TiffSpec crowded = Page(true, false, {{256, kShort, 1, 8}});
    crowded.claimedCount = 0x10000;
    EXPECT_FALSE(First(Tiff(crowded) + QByteArray(0x10000 * 20, '\0')));
    // A directory inside the header.
    TiffSpec inHeader = Page(true, false, {{256, kShort, 1, 8}});
    inHeader.ifdOffset = 8;
    EXPECT_FALSE(First(Tiff(inHeader)));
    // A BigTIFF header must name 8-byte offsets.
    QByteArray fourByte = Tiff(Page(true, false, {{256, kShort, 1, 8}}));
    fourByte[4] = 4;
    EXPECT_FALSE(First(fourByte));
}
