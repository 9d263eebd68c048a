#include "check/files/TiffPages.h"

#include <unordered_set>
#include <vector>

#include "check/files/PictureBytes.h"
#include "check/files/TiffDirectory.h"

namespace ob {

namespace {

using Tag = TiffDirectory::Tag;

constexpr quint64 kUncompressed = 1, kJpeg = 7;
constexpr quint64 kPalette = 3, kYCbCr = 6;
constexpr quint64 kContiguous = 1;
// More pages than any drawing or photo has: the chain is taken as damage.
constexpr std::size_t kMaxPages = 65536;

std::optional<quint64> Times(quint64 a, quint64 b)
{
    quint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// The bytes of one row of width pixels, or none when the directory gives no
// plain size for it (no sample size, subsampled colour, a product that
// overflows). Only asked of a page whose sample sizes lie inside the file.
std::optional<quint64> RowBytes(PictureBytes& file, const TiffDirectory& d, quint64 width)
{
    if (d.Integer(Tag::kPhotometric) == kYCbCr)
        return std::nullopt;
    quint64 bits = 1;
    if (d.Has(Tag::kBitsPerSample)) {
        const std::optional<quint64> first = d.First(file, Tag::kBitsPerSample);
        if (!first)
            return std::nullopt;
        bits = *first;
    }
    const quint64 samples = d.Integer(Tag::kPlanarConfig).value_or(kContiguous) == kContiguous
                                ? d.Integer(Tag::kSamplesPerPixel).value_or(1)
                                : 1; // a plane holds one sample of each pixel
    const std::optional<quint64> pixelBits = Times(bits, samples);
    const std::optional<quint64> rowBits = pixelBits ? Times(width, *pixelBits) : std::nullopt;
    if (!rowBits || *rowBits == 0)
        return std::nullopt;
    return *rowBits / 8 + (*rowBits % 8 != 0);
}

} // namespace

std::optional<TiffPage> TiffPage::Of(PictureBytes& file, const TiffDirectory& d, TiffPieceTables& tables)
{
    // A page without a size has no picture, and nothing below may divide by it.
    const std::optional<quint64> width = d.Integer(Tag::kWidth), height = d.Integer(Tag::kHeight);
    if (!width || !height || *width == 0 || *height == 0 || *width > 0xFFFFFFFFu || *height > 0xFFFFFFFFu)
        return std::nullopt;
    TiffPage page;
    page.width = quint32(*width);
    page.height = quint32(*height);
    page.compression = d.Integer(Tag::kCompression).value_or(kUncompressed);
    page.t4Options = d.Integer(Tag::kT4Options).value_or(0);
    const std::optional<quint64> photometric = d.Integer(Tag::kPhotometric);
    const qint64 size = file.Size();
    if (!d.ValuesInside(Tag::kBitsPerSample, size) || !d.ValuesInside(Tag::kExtraSamples, size)
        || !d.ValuesInside(Tag::kSampleFormat, size) || (photometric == kPalette && !d.ValuesInside(Tag::kColorMap, size))
        || (page.compression == kJpeg && !d.ValuesInside(Tag::kJpegTables, size)))
        return std::nullopt;

    // Where the picture's data lies: tiles, or strips.
    std::optional<TiffTable> offsets = d.TableAt(Tag::kTileOffsets, size);
    if (!offsets)
        return std::nullopt;
    const bool tiles = offsets->count != 0;
    if (!tiles)
        offsets = d.TableAt(Tag::kStripOffsets, size);
    if (!offsets)
        return std::nullopt;
    if (offsets->count == 0)
        return std::nullopt; // no picture data at all
    const std::optional<TiffTable> counts = d.TableAt(tiles ? Tag::kTileByteCounts : Tag::kStripByteCounts, size);
    if (!counts)
        return std::nullopt;

    const bool uncompressed = page.compression == kUncompressed;
    const bool contiguous = d.Integer(Tag::kPlanarConfig).value_or(kContiguous) == kContiguous;
    // The rows of a strip; a value of 0 or past the height means one strip
    // holds them all.
    const quint64 rowsPerStrip = d.Integer(Tag::kRowsPerStrip).value_or(*height);
    const quint64 stripRows = rowsPerStrip == 0 || rowsPerStrip > *height ? *height : rowsPerStrip;
    // The length of a piece whose count is missing, as a decoder takes it:
    // uncompressed data by its rows; compressed data as reaching as far as
    // the file does, so only its start must lie inside.
    std::optional<quint64> estimated = 1;
    if (counts->count < offsets->count && uncompressed) {
        if (!tiles && contiguous && offsets->count > 1)
            return std::nullopt; // a decoder cannot tell where these strips end
        std::optional<quint64> rowBytes;
        quint64 rows = stripRows;
        if (tiles) {
            const std::optional<quint64> tileWidth = d.Integer(Tag::kTileWidth), tileLength = d.Integer(Tag::kTileLength);
            if (tileWidth && tileLength && *tileWidth > 0 && *tileLength > 0)
                rowBytes = RowBytes(file, d, *tileWidth), rows = *tileLength;
        } else {
            rowBytes = RowBytes(file, d, *width);
        }
        estimated = rowBytes ? Times(*rowBytes, rows) : std::optional<quint64>(1);
        if (!estimated)
            return std::nullopt; // longer than any file
    }

    // A decoder reads of a single uncompressed strip what its rows need,
    // however long the strip says it is.
    auto rowsInside = [&](quint64 offset) {
        if (tiles || offsets->count != 1 || !uncompressed || !contiguous || photometric == kYCbCr)
            return false;
        const std::optional<quint64> rowBytes = RowBytes(file, d, *width);
        const std::optional<quint64> bytes = rowBytes ? Times(*rowBytes, *height) : std::nullopt;
        return bytes && TiffInside(offset, *bytes, size);
    };
    // A table no longer than its directory costs no more to read than the
    // directory did, and the directories of a chain are no longer than the
    // file; a longer one is charged to the chain.
    const bool costly = !offsets->inEntry && offsets->count > d.EntryCount();
    const TiffPieceTables::Pair pair = TiffPieceTables::Of(*offsets, *counts, *estimated);
    if (costly && tables.FoundWhole(pair))
        return page;
    if (costly && !tables.Take(offsets->count))
        return std::nullopt;
    // Read a part at a time, so that a long table sizes no buffer.
    constexpr quint64 kPart = 16384;
    std::vector<quint64>& at = tables.Offsets();
    std::vector<quint64>& lengths = tables.Lengths();
    const std::size_t part = std::size_t(qMin(offsets->count, kPart));
    if (at.size() < part)
        at.resize(part), lengths.resize(part);
    for (quint64 k = 0; k < offsets->count; k += part) {
        const std::size_t n = std::size_t(qMin<quint64>(part, offsets->count - k));
        const std::size_t counted = k < counts->count ? std::size_t(qMin<quint64>(n, counts->count - k)) : 0;
        if (!d.Values(file, *offsets, k, n, at.data()) || !d.Values(file, *counts, k, counted, lengths.data()))
            return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            const quint64 length = i < counted ? lengths[i] : *estimated;
            if (!TiffInside(at[i], length, size) && !rowsInside(at[i]))
                return std::nullopt;
        }
    }
    if (costly)
        tables.AddWhole(pair);
    return page;
}

TiffPieceTables::TiffPieceTables(qint64 fileSize)
    : room_(quint64(qMax<qint64>(fileSize, 0)) / 2)
{
}

TiffPieceTables::Pair TiffPieceTables::Of(const TiffTable& offsets, const TiffTable& counts, quint64 estimated)
{
    return {offsets.offset, offsets.count, quint64(offsets.valueSize), counts.offset, counts.count,
            quint64(counts.valueSize), estimated};
}

std::size_t TiffPieceTables::Hash::operator()(const Pair& pair) const
{
    std::size_t h = 0;
    for (const quint64 value : pair)
        h = h * 1000003u ^ std::hash<quint64>()(value);
    return h;
}

bool TiffPieceTables::Take(quint64 n)
{
    if (n > room_)
        return false;
    room_ -= n;
    return true;
}

std::optional<TiffPage> ReadTiffPages(PictureBytes& file)
{
    quint64 offset = 0;
    const std::optional<TiffLayout> layout = TiffLayout::OfHeader(file, &offset);
    if (!layout)
        return std::nullopt;
    TiffPieceTables tables(file.Size());
    std::optional<TiffPage> first;
    std::unordered_set<quint64> seen;
    // The directories of a sound file never overlap, so together they are
    // no longer than the file; a chain of overlapping ones is damage.
    quint64 directoryBytes = 0;
    const quint64 entrySize = layout->bigTiff ? 20 : 12;
    do {
        if (seen.size() >= kMaxPages || !seen.insert(offset).second)
            return std::nullopt; // a loop, or more pages than any file has
        const std::optional<TiffDirectory> directory = TiffDirectory::Read(file, *layout, offset);
        if (!directory)
            return std::nullopt;
        directoryBytes += directory->EntryCount() * entrySize;
        if (directoryBytes > quint64(file.Size()))
            return std::nullopt;
        const std::optional<TiffPage> page = TiffPage::Of(file, *directory, tables);
        if (!page)
            return std::nullopt;
        if (!first)
            first = page;
        offset = directory->Next();
    } while (offset != 0);
    return first;
}

} // namespace ob
