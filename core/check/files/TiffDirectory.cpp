/*
 * Turns the raw bytes of a TIFF header and of one directory into numbers the page rules can test.
 * The header gives the byte order and the offset width, and both are carried in the layout that
 * every later read depends on. Reading a directory copies its entries out of the file window and
 * indexes the known tags, so lookups by tag need no further file access. Larger values stay in the
 * file: a caller first gets a table describing where they lie, held against the file's size, and
 * then fetches them in parts with that table.
 */
#include "check/files/TiffDirectory.h"

#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <utility>

#include "check/files/PictureBytes.h"

namespace ob {

namespace {

// The integer types among a directory's field types; the rationals, floats and text that
// TiffTypeSize also sizes are turned away by the integer readers below.
enum : quint16 {
    kByte = 1, kShort = 3, kLong = 4, kSignedByte = 6, kSignedShort = 8, kSignedLong = 9, kLong8 = 16,
    kSignedLong8 = 17, kDirectory8 = 18
};

// The tags the page rules look up, indexed once when the directory is read.
constexpr quint16 kKnownTags[] = {
    TiffDirectory::kWidth, TiffDirectory::kHeight, TiffDirectory::kBitsPerSample, TiffDirectory::kCompression,
    TiffDirectory::kPhotometric, TiffDirectory::kStripOffsets, TiffDirectory::kSamplesPerPixel,
    TiffDirectory::kRowsPerStrip, TiffDirectory::kStripByteCounts, TiffDirectory::kPlanarConfig,
    TiffDirectory::kT4Options, TiffDirectory::kColorMap, TiffDirectory::kTileWidth, TiffDirectory::kTileLength,
    TiffDirectory::kTileOffsets, TiffDirectory::kTileByteCounts, TiffDirectory::kExtraSamples,
    TiffDirectory::kSampleFormat, TiffDirectory::kJpegTables,
};
// The position of a tag in kKnownTags is also its slot in first_, so a tag added to the list needs
// kKnownCount in the header raised with this number, or the constructor would write past the
// array.
static_assert(std::size(kKnownTags) == 19, "TiffDirectory::kKnownCount");

} // namespace

// With a size of 100, offset 90 takes 10 bytes but not 11, and offset 100 takes 0. The first test
// must come first, as it keeps total - offset from wrapping. A negative size counts as an empty
// file.
bool TiffInside(quint64 offset, quint64 n, qint64 size)
{
    const quint64 total = quint64(qMax<qint64>(size, 0));
    return offset <= total && n <= total - offset;
}

// The callers differ on 0: ValuesInside lets such a field pass, PartStarts skips it, and
// BytesOutsideEntries gives up.
int TiffTypeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: // byte, text, signed byte, undefined
        return 1;
    case 3: case 8: // short, signed short
        return 2;
    case 4: case 9: case 11: case 13: // long, signed long, float, directory
        return 4;
    case 5: case 10: case 12: case 16: case 17: case 18: // rationals, double, the 8-byte integers
        return 8;
    default:
        return 0;
    }
}

// Sets firstDirectory only when a layout is returned. The eight bytes read first are a whole
// classic header, or the first half of a BigTIFF one.
std::optional<TiffLayout> TiffLayout::OfHeader(PictureBytes& file, quint64* firstDirectory)
{
    const uchar* header = file.At(0, 8);
    if (!header)
        return std::nullopt;
    TiffLayout layout;
    if (header[0] == 'I' && header[1] == 'I')
        layout.bigEndian = false;
    else if (header[0] == 'M' && header[1] == 'M')
        layout.bigEndian = true;
    else
        return std::nullopt;
    // Takes the layout by reference, so it must not be called before the two order marks above
    // have set bigEndian.
    auto u16 = [&](const uchar* b) { return layout.bigEndian ? qFromBigEndian<quint16>(b) : qFromLittleEndian<quint16>(b); };
    const quint16 version = u16(header + 2);
    if (version == 42) {
        *firstDirectory = layout.bigEndian ? qFromBigEndian<quint32>(header + 4) : qFromLittleEndian<quint32>(header + 4);
        return layout;
    }
    // A BigTIFF names the size of its offsets (8), then a reserved 0.
    if (version != 43 || u16(header + 4) != 8 || u16(header + 6) != 0)
        return std::nullopt;
    // This read may move the window, so header is not to be used from here on.
    const uchar* first = file.At(8, 8);
    if (!first)
        return std::nullopt;
    layout.bigTiff = true;
    *firstDirectory = layout.bigEndian ? qFromBigEndian<quint64>(first) : qFromLittleEndian<quint64>(first);
    return layout;
}

TiffDirectory::TiffDirectory(const TiffLayout& layout, QByteArray entries, int entrySize, quint64 offset, quint64 next)
    : layout_(layout)
    , entries_(std::move(entries))
    , entrySize_(entrySize)
    , offset_(offset)
    , next_(next)
{
    // Every slot starts at -1, which Find hands on as "no such tag".
    std::fill(std::begin(first_), std::end(first_), -1);
    const int count = int(entries_.size() / entrySize_);
    for (int i = 0; i < count; ++i) {
        const auto known = std::find(std::begin(kKnownTags), std::end(kKnownTags), U16(Entry(i)));
        // The test for a slot still below 0 keeps the first of two entries with the same tag; a
        // later one must not replace it.
        if (known != std::end(kKnownTags) && first_[known - std::begin(kKnownTags)] < 0)
            first_[known - std::begin(kKnownTags)] = i;
    }
}

std::optional<TiffDirectory> TiffDirectory::Read(PictureBytes& file, const TiffLayout& layout, quint64 offset,
                                                 quint64 most)
{
    const qint64 headerSize = layout.bigTiff ? 16 : 8;
    const qint64 countSize = layout.bigTiff ? 8 : 2;
    const int entrySize = layout.bigTiff ? 20 : 12;
    const qint64 nextSize = layout.bigTiff ? 8 : 4;
    // The test of most also keeps the subtraction from it further down from wrapping. TiffInside
    // shows that offset fits a qint64 before it is cast to one.
    if (offset < quint64(headerSize) || most < quint64(countSize + nextSize)
        || !TiffInside(offset, quint64(countSize), file.Size()))
        return std::nullopt;
    const uchar* countBytes = file.At(qint64(offset), countSize);
    if (!countBytes)
        return std::nullopt;
    quint64 count = 0;
    if (layout.bigTiff)
        count = layout.bigEndian ? qFromBigEndian<quint64>(countBytes) : qFromLittleEndian<quint64>(countBytes);
    else
        count = layout.bigEndian ? qFromBigEndian<quint16>(countBytes) : qFromLittleEndian<quint16>(countBytes);
    // A classic directory holds at most 65535 entries; a BigTIFF one is held
    // to the same, so that its count cannot size a large buffer.
    if (count > 0xFFFF)
        return std::nullopt;
    // Cannot wrap, as the count was found inside the file. In a classic file a directory at 8 with
    // three entries has them at 10, its link at 46 and its end at 50, 42 bytes in all.
    const quint64 entriesAt = offset + quint64(countSize);
    const quint64 entryBytes = count * quint64(entrySize);
    // The entries and the link after them, read together.
    if (entryBytes > most - quint64(countSize + nextSize)
        || !TiffInside(entriesAt, entryBytes + quint64(nextSize), file.Size()))
        return std::nullopt;
    const uchar* bytes = file.At(qint64(entriesAt), qint64(entryBytes) + nextSize);
    if (!bytes)
        return std::nullopt;
    // A deep copy, since bytes points into the window and is valid only until the next read. The
    // link is left out, so that the size divided by entrySize gives the entry count.
    QByteArray entries(reinterpret_cast<const char*>(bytes), qsizetype(entryBytes));
    const uchar* link = bytes + entryBytes;
    quint64 next = 0;
    if (layout.bigTiff)
        next = layout.bigEndian ? qFromBigEndian<quint64>(link) : qFromLittleEndian<quint64>(link);
    else
        next = layout.bigEndian ? qFromBigEndian<quint32>(link) : qFromLittleEndian<quint32>(link);
    return TiffDirectory(layout, std::move(entries), entrySize, offset, next);
}

quint64 TiffDirectory::Bytes() const
{
    return quint64(layout_.bigTiff ? 8 + 8 : 2 + 4) + quint64(entries_.size());
}

// A known tag is answered from the index, its -1 included, with no scan; any other tag is searched
// for from the front, so the first entry wins there too.
int TiffDirectory::Find(quint16 tag) const
{
    const auto known = std::find(std::begin(kKnownTags), std::end(kKnownTags), tag);
    if (known != std::end(kKnownTags))
        return first_[known - std::begin(kKnownTags)];
    const int count = int(entries_.size() / entrySize_);
    for (int i = 0; i < count; ++i) {
        if (U16(Entry(i)) == tag)
            return i;
    }
    return -1;
}

// Checks no bounds: index must come from Find, once tested for -1, or from a loop below the entry
// count.
const uchar* TiffDirectory::Entry(int index) const
{
    return reinterpret_cast<const uchar*>(entries_.constData()) + qsizetype(index) * entrySize_;
}

quint16 TiffDirectory::U16(const uchar* b) const
{
    return layout_.bigEndian ? qFromBigEndian<quint16>(b) : qFromLittleEndian<quint16>(b);
}

quint32 TiffDirectory::U32(const uchar* b) const
{
    return layout_.bigEndian ? qFromBigEndian<quint32>(b) : qFromLittleEndian<quint32>(b);
}

quint64 TiffDirectory::U64(const uchar* b) const
{
    return layout_.bigEndian ? qFromBigEndian<quint64>(b) : qFromLittleEndian<quint64>(b);
}

// An entry is a tag at 0, a type at 2, a count at 4 and a value field, which starts at 8 after a
// 4-byte count and at 12 after an 8-byte one.
quint64 TiffDirectory::Count(const uchar* entry) const
{
    return layout_.bigTiff ? U64(entry + 4) : U32(entry + 4);
}

quint64 TiffDirectory::ValueOffset(const uchar* entry) const
{
    return layout_.bigTiff ? U64(entry + 12) : U32(entry + 8);
}

std::optional<quint64> TiffDirectory::Integer(quint16 tag) const
{
    const int index = Find(tag);
    if (index < 0)
        return std::nullopt;
    const uchar* e = Entry(index);
    if (Count(e) != 1)
        return std::nullopt;
    // A short value stands at the front of the field in either byte order, so each type is read at
    // its own width from here. Reading a big-endian short as a long would give it shifted up by 16
    // bits.
    const uchar* v = e + (layout_.bigTiff ? 12 : 8);
    auto nonNegative = [](qint64 value) { return value < 0 ? std::nullopt : std::optional<quint64>(quint64(value)); };
    switch (U16(e + 2)) {
    case kByte: return v[0];
    case kShort: return U16(v);
    case kLong: return U32(v);
    case kSignedByte: return nonNegative(qint8(v[0]));
    case kSignedShort: return nonNegative(qint16(U16(v)));
    case kSignedLong: return nonNegative(qint32(U32(v)));
    // Only a BigTIFF's entry holds eight bytes.
    case kLong8: return layout_.bigTiff ? std::optional<quint64>(U64(v)) : std::nullopt;
    case kSignedLong8: return layout_.bigTiff ? nonNegative(qint64(U64(v))) : std::nullopt;
    default: return std::nullopt;
    }
}

// Three shorts take 6 bytes: in a classic entry, which holds two, they must lie inside the file,
// while a BigTIFF entry holds up to four and the answer is true at once.
bool TiffDirectory::ValuesInside(quint16 tag, qint64 fileSize) const
{
    const int index = Find(tag);
    if (index < 0)
        return true;
    const uchar* e = Entry(index);
    const int size = TiffTypeSize(U16(e + 2));
    const quint64 count = Count(e);
    if (size == 0 || count <= quint64(InlineBytes() / size))
        return true; // in the entry
    // Checked before the two are multiplied: a count near 2^32 or 2^64.
    if (count > quint64(qMax<qint64>(fileSize, 0)) / quint64(size))
        return false;
    return TiffInside(ValueOffset(e), count * quint64(size), fileSize);
}

// An empty table and no result mean different things: the first lets the caller go on as if the
// field were missing, the second is damage. With needed 10 of 1000 shorts outside the entry, only
// 20 bytes must lie in the file.
std::optional<TiffTable> TiffDirectory::TableAt(quint16 tag, qint64 fileSize, quint64 needed) const
{
    const int index = Find(tag);
    if (index < 0)
        return TiffTable{};
    const uchar* e = Entry(index);
    const quint16 type = U16(e + 2);
    const quint64 count = Count(e);
    const bool long8 = type == kLong8 && layout_.bigTiff;
    if ((type != kShort && type != kLong && !long8) || count == 0)
        return TiffTable{}; // not a table: as if it were not there
    TiffTable table;
    table.count = count;
    table.valueSize = type == kShort ? 2 : type == kLong ? 4 : 8;
    table.inEntry = count <= quint64(InlineBytes() / table.valueSize);
    table.offset = ValueOffset(e);
    table.entry = index;
    // Whether the values stand in the entry goes by the count it gives, as
    // a decoder takes it, however few of them are needed.
    const quint64 read = qMin(count, needed);
    if (!table.inEntry) {
        // Checked before the two are multiplied: a count near 2^32 or 2^64.
        if (read > quint64(qMax<qint64>(fileSize, 0)) / quint64(table.valueSize)
            || !TiffInside(table.offset, read * quint64(table.valueSize), fileSize))
            return std::nullopt;
    }
    // The count is the one listed, not cut down to needed, so a caller may read no further than
    // the values it asked to have checked.
    return table;
}

// Stricter than TableAt: the whole field must lie inside, and a type that is no integer gives none
// instead of an empty table. A field of count 0 keeps its entry index, which tells it from a
// missing one.
std::optional<TiffTable> TiffDirectory::IntegersAt(quint16 tag, qint64 fileSize) const
{
    const int index = Find(tag);
    if (index < 0)
        return TiffTable{};
    const uchar* e = Entry(index);
    const quint16 type = U16(e + 2);
    TiffTable table;
    switch (type) {
    case kByte: case kSignedByte: table.valueSize = 1; break;
    case kShort: case kSignedShort: table.valueSize = 2; break;
    case kLong: case kSignedLong: table.valueSize = 4; break;
    case kLong8: case kSignedLong8: table.valueSize = 8; break;
    default: return std::nullopt;
    }
    table.isSigned = type == kSignedByte || type == kSignedShort || type == kSignedLong || type == kSignedLong8;
    table.count = Count(e);
    table.inEntry = table.count <= quint64(InlineBytes() / table.valueSize);
    table.offset = ValueOffset(e);
    table.entry = index;
    if (!ValuesInside(tag, fileSize))
        return std::nullopt;
    return table;
}

std::optional<quint64> TiffDirectory::BytesOutsideEntries() const
{
    quint64 total = 0;
    for (int i = 0, count = int(entries_.size() / entrySize_); i < count; ++i) {
        const uchar* e = Entry(i);
        const int size = TiffTypeSize(U16(e + 2));
        if (size == 0)
            return std::nullopt;
        quint64 bytes = 0;
        if (__builtin_mul_overflow(Count(e), quint64(size), &bytes))
            return std::nullopt;
        // A field that fits in its entry adds nothing; the sum is touched only for a larger one.
        if (bytes > quint64(InlineBytes()) && __builtin_add_overflow(total, bytes, &total))
            return std::nullopt;
    }
    return total;
}

// The starts come in entry order, unsorted, perhaps repeated and not held against the file's size,
// so a caller must sort or compare them itself.
std::vector<quint64> TiffDirectory::PartStarts() const
{
    std::vector<quint64> starts = {offset_};
    if (next_ != 0)
        starts.push_back(next_);
    for (int i = 0, count = int(entries_.size() / entrySize_); i < count; ++i) {
        const uchar* e = Entry(i);
        const int size = TiffTypeSize(U16(e + 2));
        if (size != 0 && Count(e) > quint64(InlineBytes() / size))
            starts.push_back(ValueOffset(e));
    }
    return starts;
}

bool TiffDirectory::Values(PictureBytes& file, const TiffTable& table, quint64 first, std::size_t n, quint64* values) const
{
    // Must come before the file read, since At gives null for a length of 0 and an empty part
    // would look like a fault.
    if (n == 0)
        return true;
    const int size = table.valueSize;
    const uchar* v = nullptr;
    if (table.inEntry) {
        v = Entry(table.entry) + (layout_.bigTiff ? 12 : 8) + first * quint64(size);
    } else {
        // The sums here rely on the checks made when the table was built. One call fetches all n
        // values, so n sizes the window's buffer, and long tables are best read in parts.
        v = file.At(qint64(table.offset + first * quint64(size)), qint64(n) * size);
        if (!v)
            return false;
    }
    for (std::size_t k = 0; k < n; ++k, v += size) {
        const quint64 value = size == 1 ? v[0] : size == 2 ? U16(v) : size == 4 ? U32(v) : U64(v);
        // Tests the top bit at the value's own width: the signed short 0xFFFE shifted right by 15
        // gives 1, so it is stored as all ones, while 0x7FFE gives 0 and is kept.
        const bool negative = table.isSigned && (value >> (8 * size - 1)) != 0;
        values[k] = negative ? ~quint64(0) : value;
    }
    return true;
}

} // namespace ob
