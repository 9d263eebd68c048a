#include "check/files/TiffPages.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "check/files/PictureBytes.h"
#include "check/files/TiffDirectory.h"

namespace ob {

namespace {

using Tag = TiffDirectory::Tag;

constexpr quint64 kUncompressed = 1, kJpeg = 7;
// The fax codings (CCITT RLE, G3, G4), which code one bit a pixel only.
constexpr quint64 kFaxFirst = 2, kFaxLast = 4;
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

// What a chain of pages may ask of the file. A sound file's header,
// directories and the tables they name lie apart, and pages that share a
// pair of tables share it whole, which is read once: so following its chain
// asks for no more bytes than the file holds. Every byte the chain asks for
// is charged here before it is read, and a chain that would ask for more
// (directories or tables that overlap) is damage. Every page but a damaged
// last one has a directory of at least three entries and makes no more than
// one read for each 16 bytes it is charged (a directory of 42 bytes in two
// reads; with tables outside it, 66 bytes in four), so the reads are held
// to the file's size as well, however many pages the file has.
class ChainBudget {
public:
    explicit ChainBudget(qint64 fileSize)
        : room_(quint64(qMax<qint64>(fileSize, 0)))
    {
    }

    quint64 Room() const { return room_; }
    // Charges n bytes; false when the chain has no room for them.
    bool Take(quint64 n)
    {
        if (n > room_)
            return false;
        room_ -= n;
        return true;
    }

    // A page's tables of offsets and byte counts, with the length it gives a
    // piece whose count is missing and whether its data is uncompressed (an
    // uncompressed and a compressed page may share the tables, and are held
    // to different rules).
    using Pair = std::array<quint64, 8>;
    static Pair Of(const TiffTable& offsets, const TiffTable& counts, quint64 estimated, bool uncompressed)
    {
        return {offsets.offset, offsets.count, quint64(offsets.valueSize), counts.offset, counts.count,
                quint64(counts.valueSize), estimated, quint64(uncompressed)};
    }
    bool FoundWhole(const Pair& pair) const { return whole_.count(pair) != 0; }
    void AddWhole(const Pair& pair) { whole_.insert(pair); }

    // Room for a part of a pair of tables, kept from page to page.
    std::vector<quint64>& Offsets() { return offsets_; }
    std::vector<quint64>& Lengths() { return lengths_; }

private:
    struct Hash {
        std::size_t operator()(const Pair& pair) const
        {
            std::size_t h = 0;
            for (const quint64 value : pair)
                h = h * 1000003u ^ std::hash<quint64>()(value);
            return h;
        }
    };
    quint64 room_;
    std::unordered_set<Pair, Hash> whole_;
    std::vector<quint64> offsets_, lengths_;
};

// The bits of one sample (the first sample's, as a decoder takes them: it
// refuses samples of unlike sizes), 1 when the page gives none; none when
// the field holds no such table or cannot be read. Only asked of a page whose
// sample sizes lie inside the file; false when the chain has no room left to
// read them.
bool SampleBits(PictureBytes& file, const TiffDirectory& d, ChainBudget& budget, std::optional<quint64>* bits)
{
    *bits = 1;
    if (!d.Has(Tag::kBitsPerSample))
        return true;
    *bits = std::nullopt;
    const std::optional<TiffTable> table = d.TableAt(Tag::kBitsPerSample, file.Size());
    if (!table || table->count == 0)
        return true;
    if (!table->inEntry && !budget.Take(quint64(table->valueSize)))
        return false;
    quint64 value = 0;
    if (d.Values(file, *table, 0, 1, &value))
        *bits = value;
    return true;
}

// The bits of one pixel of a row (of one plane, when the planes lie apart)
// into bits; none when the directory gives no plain size for it (no sample
// size, subsampled colour, a product that overflows). Only asked of a page
// whose sample sizes lie inside the file; false when the chain has no room
// left to read them.
bool PixelBits(PictureBytes& file, const TiffDirectory& d, ChainBudget& budget, std::optional<quint64>* bits)
{
    *bits = std::nullopt;
    if (d.Integer(Tag::kPhotometric) == kYCbCr)
        return true;
    std::optional<quint64> sampleBits;
    if (!SampleBits(file, d, budget, &sampleBits))
        return false;
    if (!sampleBits)
        return true;
    const quint64 samples = d.Integer(Tag::kPlanarConfig).value_or(kContiguous) == kContiguous
                                ? d.Integer(Tag::kSamplesPerPixel).value_or(1)
                                : 1; // a plane holds one sample of each pixel
    *bits = Times(*sampleBits, samples);
    return true;
}

// The bytes of one row of pixels of pixelBits bits each, or none when there
// is no plain size for it.
std::optional<quint64> RowBytes(std::optional<quint64> pixelBits, quint64 pixels)
{
    const std::optional<quint64> rowBits = pixelBits ? Times(pixels, *pixelBits) : std::nullopt;
    if (!rowBits || *rowBits == 0)
        return std::nullopt;
    return *rowBits / 8 + (*rowBits % 8 != 0);
}

// The page a directory describes; none when it has no size or loses a part
// past the file's end, or when the chain has no room left to read its tables
// of pieces (strips or tiles).
std::optional<TiffPage> PageOf(PictureBytes& file, const TiffDirectory& d, ChainBudget& budget)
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
    // A fax coding holds one bit a pixel: a decoder refuses such a page of
    // any other sample size (what a writer leaves of a colour picture it
    // could not code so).
    if (page.compression >= kFaxFirst && page.compression <= kFaxLast) {
        std::optional<quint64> sampleBits;
        if (!SampleBits(file, d, budget, &sampleBits) || (sampleBits && *sampleBits != 1))
            return std::nullopt;
    }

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

    // Decoders refuse a strip of no rows and a tile of no size: such a page
    // has no picture they can lay out.
    const std::optional<quint64> rowsPerStrip = d.Integer(Tag::kRowsPerStrip);
    if (rowsPerStrip == quint64(0))
        return std::nullopt;
    const std::optional<quint64> tileWidth = d.Integer(Tag::kTileWidth), tileLength = d.Integer(Tag::kTileLength);
    if (tiles && (!tileWidth || !tileLength || *tileWidth == 0 || *tileLength == 0))
        return std::nullopt;
    // A value past the height means one strip holds every row.
    const quint64 stripRows = !rowsPerStrip || *rowsPerStrip > *height ? *height : *rowsPerStrip;

    const bool uncompressed = page.compression == kUncompressed;
    const bool contiguous = d.Integer(Tag::kPlanarConfig).value_or(kContiguous) == kContiguous;
    // A decoder reads of a single uncompressed strip what its rows need,
    // whatever length the strip gives: one longer than the file is read as
    // far as its rows, and of one shorter than its rows the rows are read.
    const bool singleStrip = !tiles && offsets->count == 1 && uncompressed && contiguous && photometric != kYCbCr;
    // The length of a piece whose count is missing, as a decoder takes it:
    // uncompressed data by its rows; compressed data as reaching as far as
    // the file does, so only its start must lie inside.
    const bool estimate = counts->count < offsets->count && uncompressed;
    if (estimate && !tiles && contiguous && offsets->count > 1)
        return std::nullopt; // a decoder cannot tell where these strips end
    std::optional<quint64> pixelBits;
    if ((singleStrip || estimate) && !PixelBits(file, d, budget, &pixelBits))
        return std::nullopt;
    std::optional<quint64> estimated = 1;
    if (estimate) {
        const std::optional<quint64> rowBytes = RowBytes(pixelBits, tiles ? *tileWidth : *width);
        estimated = rowBytes ? Times(*rowBytes, tiles ? *tileLength : stripRows) : std::optional<quint64>(1);
        if (!estimated)
            return std::nullopt; // longer than any file
    }
    std::optional<quint64> rowsOfStrip;
    if (singleStrip) {
        const std::optional<quint64> rowBytes = RowBytes(pixelBits, *width);
        rowsOfStrip = rowBytes ? Times(*rowBytes, *height) : std::nullopt;
    }

    // Compressed data has no length but its count: a decoder refuses a piece
    // of count 0 (what a writer leaves of a page it failed to write: every
    // piece at offset 0, of count 0), and takes a count missing from a table
    // shorter than the pieces as 0. Only a single strip of count 0 at an
    // offset other than 0 is read, as reaching as far as the file does.
    const bool soleStrip = !tiles && offsets->count == 1;
    // With no counts at all a decoder guesses a compressed piece's length
    // only for a page of one piece (of one a plane, when the planes lie
    // apart), as reaching as far as the file does, so only its start must lie
    // inside; of more pieces it cannot tell where each ends, and refuses the
    // page.
    const bool noCounts = !uncompressed && counts->count == 0;
    if (noCounts && offsets->count != (contiguous ? 1 : d.Integer(Tag::kSamplesPerPixel).value_or(1)))
        return std::nullopt;

    // A pair of tables read whole for a page before is not read again.
    const bool outside = !offsets->inEntry || (counts->count != 0 && !counts->inEntry);
    const ChainBudget::Pair pair = ChainBudget::Of(*offsets, *counts, *estimated, uncompressed);
    if (outside && budget.FoundWhole(pair))
        return page;
    // Read a part at a time, so that a long table sizes no buffer.
    constexpr quint64 kPart = 16384;
    std::vector<quint64>& at = budget.Offsets();
    std::vector<quint64>& lengths = budget.Lengths();
    const std::size_t part = std::size_t(qMin(offsets->count, kPart));
    if (at.size() < part)
        at.resize(part), lengths.resize(part);
    for (quint64 k = 0; k < offsets->count; k += part) {
        const std::size_t n = std::size_t(qMin<quint64>(part, offsets->count - k));
        const std::size_t counted = k < counts->count ? std::size_t(qMin<quint64>(n, counts->count - k)) : 0;
        const quint64 bytes = (offsets->inEntry ? 0 : n * quint64(offsets->valueSize))
                              + (counts->inEntry ? 0 : counted * quint64(counts->valueSize));
        if (!budget.Take(bytes) || !d.Values(file, *offsets, k, n, at.data())
            || !d.Values(file, *counts, k, counted, lengths.data()))
            return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            quint64 length = i < counted ? lengths[i] : *estimated;
            if (!uncompressed && (i < counted ? length == 0 : counts->count != 0)) {
                if (!soleStrip || at[i] == 0)
                    return std::nullopt;
                length = 1; // its start must lie inside
            }
            const bool inside = singleStrip && rowsOfStrip ? TiffInside(at[i], *rowsOfStrip, size)
                                                           : TiffInside(at[i], length, size);
            if (!inside)
                return std::nullopt;
        }
    }
    if (outside)
        budget.AddWhole(pair);
    return page;
}

} // namespace

std::optional<TiffPage> ReadTiffPages(PictureBytes& file)
{
    quint64 offset = 0;
    const std::optional<TiffLayout> layout = TiffLayout::OfHeader(file, &offset);
    if (!layout)
        return std::nullopt;
    ChainBudget budget(file.Size());
    if (!budget.Take(layout->bigTiff ? 16 : 8))
        return std::nullopt;
    std::optional<TiffPage> first;
    std::unordered_set<quint64> seen;
    do {
        if (seen.size() >= kMaxPages || !seen.insert(offset).second)
            return std::nullopt; // a loop, or more pages than any file has
        const std::optional<TiffDirectory> directory = TiffDirectory::Read(file, *layout, offset, budget.Room());
        if (!directory || !budget.Take(directory->Bytes()))
            return std::nullopt;
        const std::optional<TiffPage> page = PageOf(file, *directory, budget);
        if (!page)
            return std::nullopt;
        if (!first)
            first = page;
        offset = directory->Next();
    } while (offset != 0);
    // A page's number of the pages in all (PageNumber) does not tell a
    // chain cut short: a page copied out of a longer document keeps it.
    return first;
}

} // namespace ob
