#include "check/files/TiffPages.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "check/files/PictureBytes.h"
#include "check/files/TiffDirectory.h"
#include "check/files/TiffPieces.h"
#include "check/files/TiffSamples.h"

namespace ob {

namespace {

using Tag = TiffDirectory::Tag;

constexpr quint64 kUncompressed = 1, kG3 = 3, kG4 = 4, kJpeg = 7;
// The fax codings (CCITT RLE, G3, G4), which code one bit a pixel only.
constexpr quint64 kFaxFirst = 2, kFaxLast = 4;
constexpr quint64 kPalette = 3, kYCbCr = 6;
constexpr quint64 kAll32 = 0xFFFFFFFFu;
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

    // A page's tables of offsets and byte counts with everything its pieces
    // are held to by them: how many it needs, whether its data is
    // uncompressed (an uncompressed and a compressed page may share the
    // tables, and are held to different rules) and the rows each piece
    // holds. Pages that share all of it share the verdict.
    using Pair = std::array<quint64, 15>;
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

// The bits of one pixel of a row (of one plane, when the planes lie apart)
// of samples of sampleBits each; none when the directory gives no plain size
// for it (subsampled colour, a product that overflows).
std::optional<quint64> PixelBits(const TiffDirectory& d, quint64 sampleBits, quint64 samples, bool contiguous)
{
    if (d.Integer(Tag::kPhotometric) == kYCbCr)
        return std::nullopt;
    // A plane holds one sample of each pixel.
    return Times(sampleBits, contiguous ? samples : 1);
}

// Whether libtiff's fax decoder takes rows of rowPixels pixels: it keeps
// the runs of a row (of two, when rows are coded against the row above) in
// arrays of the row's pixels and one more, rounded up to 32, counted twice,
// all in 32 bits, and refuses a row whose count overflows.
bool FaxDecoderTakes(quint64 rowPixels, bool referenceLine)
{
    const quint64 pixels = (rowPixels + 1) & kAll32; // 2^32 - 1 pixels and one more wrap to 0
    if (pixels >= kAll32 - 31)
        return false; // libtiff rounds it to 0
    quint64 runs = (pixels + 31) / 32 * 32;
    if (referenceLine)
        runs *= 2;
    return runs != 0 && 2 * runs <= kAll32;
}

// The bytes of one row of pixelBits bits each, or none when there is no
// plain size for it.
std::optional<quint64> RowBytes(std::optional<quint64> pixelBits, quint64 pixels)
{
    const std::optional<quint64> rowBits = pixelBits ? Times(pixels, *pixelBits) : std::nullopt;
    if (!rowBits || *rowBits == 0)
        return std::nullopt;
    return *rowBits / 8 + (*rowBits % 8 != 0);
}

// The first part of the directory the file holds after `at`; the file's end
// when none.
quint64 NextPartAfter(const TiffDirectory& d, quint64 at, qint64 fileSize)
{
    quint64 next = quint64(qMax<qint64>(fileSize, 0));
    for (const quint64 start : d.PartStarts()) {
        if (start > at)
            next = qMin(next, start);
    }
    return next;
}

// Whether the compressed pieces of a page without counts (one, or one a
// plane) each fit the share of the file libtiff gives them. A lone G4 strip
// at offset 0 is kept when allowed: Qt's decoder reads it. False as well
// when the chain has no room left to read the pieces' offsets.
bool PiecesFitTheirShares(PictureBytes& file, const TiffDirectory& d, const TiffTable& offsets,
                          const TiffPieceLayout& layout, quint64 headerBytes, bool loneG4AtZero, ChainBudget& budget)
{
    if (!offsets.inEntry && !budget.Take(layout.pieces * quint64(offsets.valueSize)))
        return false;
    std::vector<quint64> at(static_cast<std::size_t>(layout.pieces)); // one a plane: no more than 65535
    if (!d.Values(file, offsets, 0, at.size(), at.data()))
        return false;
    if (loneG4AtZero && at[0] == 0)
        return true;
    const qint64 size = file.Size();
    const std::optional<quint64> share = ShareOfTheFile(d, headerBytes, size, layout.contiguous ? 1 : layout.samples);
    if (!share)
        return false;
    // Where each piece's data ends: at the next part the file holds.
    std::vector<quint64> starts = d.PartStarts();
    starts.insert(starts.end(), at.begin(), at.end());
    std::sort(starts.begin(), starts.end());
    const quint64 total = quint64(qMax<qint64>(size, 0));
    for (std::size_t k = 0; k < at.size(); ++k) {
        // The file's header stands at offset 0: no piece's data does.
        const auto next = std::upper_bound(starts.begin(), starts.end(), at[k]);
        if (at[k] == 0 || !FitsItsShare(at[k], k + 1 == at.size(), *share, next == starts.end() ? total : *next, size))
            return false;
    }
    return true;
}

// The page a directory describes; none when it has no size or loses a part
// past the file's end, or when the chain has no room left to read its tables
// of pieces (strips or tiles).
std::optional<TiffPage> PageOf(PictureBytes& file, const TiffDirectory& d, quint64 headerBytes, ChainBudget& budget)
{
    // A page without a size has no picture, and nothing below may divide by it.
    const std::optional<quint64> width = d.Integer(Tag::kWidth), height = d.Integer(Tag::kHeight);
    if (!width || !height || *width == 0 || *height == 0 || *width > kAll32 || *height > kAll32)
        return std::nullopt;
    TiffPage page;
    page.width = quint32(*width);
    page.height = quint32(*height);
    page.compression = d.Integer(Tag::kCompression).value_or(kUncompressed);
    page.t4Options = d.Integer(Tag::kT4Options).value_or(0);
    const std::optional<quint64> photometric = d.Integer(Tag::kPhotometric);
    const qint64 size = file.Size();
    // (The fields given once a sample are held inside it by TiffSampleBits.)
    if (!d.ValuesInside(Tag::kExtraSamples, size) || (photometric == kPalette && !d.ValuesInside(Tag::kColorMap, size))
        || (page.compression == kJpeg && !d.ValuesInside(Tag::kJpegTables, size)))
        return std::nullopt;
    // How the page lays its picture out: the pieces (tiles or strips) it
    // needs, counted from its size; each must lie in the file.
    const std::optional<TiffPieceLayout> layout = TiffPieceLayout::Of(d, *width, *height);
    if (!layout)
        return std::nullopt;
    const std::optional<quint64> sampleBits =
        TiffSampleBits(file, d, layout->samples, [&](quint64 n) { return budget.Take(n); });
    if (!sampleBits || !layout->Sized(*width, *sampleBits))
        return std::nullopt;
    // A fax coding holds one bit a pixel: a decoder refuses such a page of
    // any other sample size (what a writer leaves of a colour picture it
    // could not code so), and rows wider than it keeps the runs of.
    if (page.compression >= kFaxFirst && page.compression <= kFaxLast) {
        const bool referenceLine = page.compression == kG4 || (page.compression == kG3 && (page.t4Options & 1) != 0);
        if (*sampleBits != 1 || !FaxDecoderTakes(layout->tiles ? layout->tileWidth : *width, referenceLine))
            return std::nullopt;
    }
    const bool tiles = layout->tiles;
    const quint64 needed = layout->pieces;

    // Where the pieces lie. A table shorter than the pieces loses the last
    // ones (libtiff takes them as at offset 0 and of count 0); entries past
    // the needed ones are never read, as a decoder never reads them.
    const std::optional<TiffTable> offsets = PieceTable(d, false, size, needed);
    if (!offsets || offsets->count < needed)
        return std::nullopt;
    const std::optional<TiffTable> counts = PieceTable(d, true, size, needed);
    if (!counts)
        return std::nullopt;
    const bool uncompressed = page.compression == kUncompressed;
    const bool noCounts = counts->count == 0;
    // With no counts at all a decoder guesses the length of one piece (one
    // a plane, when the planes lie apart); of more it cannot tell where each
    // ends, and refuses the page.
    if (noCounts && needed != (layout->contiguous ? 1 : layout->samples))
        return std::nullopt;
    // libtiff distrusts the counts of an uncompressed page of more than two
    // strips or tiles whose first two counts differ, and sizes every piece
    // from its rows; only such a page may have fewer counts than pieces.
    const bool countsMayBeDistrusted = uncompressed && layout->contiguous && needed > 2 && counts->count >= 2;
    if (!noCounts && counts->count < needed && !countsMayBeDistrusted)
        return std::nullopt;

    // Uncompressed data is read by its rows: a piece holds no fewer bytes.
    std::optional<quint64> rowBytes;
    if (uncompressed) {
        rowBytes = RowBytes(PixelBits(d, *sampleBits, layout->samples, layout->contiguous),
                            tiles ? layout->tileWidth : *width);
    }
    // The bytes the rows of piece k need; none when there is no plain size,
    // 0 when more than any file holds.
    auto rowsOf = [&](quint64 k) -> std::optional<quint64> {
        if (!rowBytes)
            return std::nullopt;
        return Times(*rowBytes, layout->RowsOf(k)).value_or(0);
    };

    // A decoder reads a lone uncompressed strip by its rows, whatever length
    // the strip gives: one longer than the file is read as far as its rows,
    // and of one shorter than its rows the rows are read. Kept, against
    // libtiff, wherever the strip stands: at offset 0 as well.
    const bool lone = layout->Lone();
    const bool loneRows = lone && uncompressed && photometric != kYCbCr;
    // The length a decoder gives an uncompressed piece it has no count for,
    // or whose counts it distrusts: a tile's rows, or a strip's worth of the
    // page's rows spread evenly over the strips; 1 (only its start must lie
    // inside) when there is no plain size.
    const std::optional<quint64> guessed =
        !rowBytes ? std::optional<quint64>(1)
        : tiles   ? Times(*rowBytes, layout->tileLength)
                  : Times(*rowBytes, *height / (noCounts ? 1 : needed));
    if (!guessed)
        return std::nullopt; // longer than any file
    // A lone G4 strip at offset 0 with no count table is kept: Qt's decoder
    // reads it.
    const bool loneG4AtZero = lone && noCounts && page.compression == kG4;

    // Compressed pieces without counts get a share of the file each.
    if (noCounts && !uncompressed) {
        if (!PiecesFitTheirShares(file, d, *offsets, *layout, headerBytes, loneG4AtZero, budget))
            return std::nullopt;
        return page;
    }

    // A pair of tables read whole for a page before is not read again
    // (but for a lone compressed strip, whose count of 0 would give it a
    // share of the file that hangs on its own directory).
    const bool outside = (!offsets->inEntry || (counts->count != 0 && !counts->inEntry)) && !(lone && !uncompressed);
    const ChainBudget::Pair pair = {offsets->offset, offsets->count, quint64(offsets->valueSize), counts->offset,
                                    counts->count, quint64(counts->valueSize), needed, quint64(uncompressed),
                                    quint64(loneRows), rowBytes.value_or(0), layout->stripRows, layout->perPlane,
                                    quint64(tiles), layout->tileLength, *height};
    if (outside && budget.FoundWhole(pair))
        return page;
    // Read a part at a time, so that a long table sizes no buffer.
    constexpr quint64 kPart = 16384;
    std::vector<quint64>& at = budget.Offsets();
    std::vector<quint64>& lengths = budget.Lengths();
    const std::size_t part = std::size_t(qMin(needed, kPart));
    if (at.size() < part)
        at.resize(part), lengths.resize(part);
    bool distrusted = false;
    const quint64 counted = qMin(counts->count, needed);
    for (quint64 k = 0; k < needed; k += part) {
        const std::size_t n = std::size_t(qMin<quint64>(part, needed - k));
        const std::size_t listed = k < counted ? std::size_t(qMin<quint64>(n, counted - k)) : 0;
        const quint64 bytes = (offsets->inEntry ? 0 : n * quint64(offsets->valueSize))
                              + (counts->inEntry ? 0 : listed * quint64(counts->valueSize));
        if (!budget.Take(bytes) || !d.Values(file, *offsets, k, n, at.data())
            || !d.Values(file, *counts, k, listed, lengths.data()))
            return std::nullopt;
        if (k == 0 && countsMayBeDistrusted)
            distrusted = lengths[0] != lengths[1] && lengths[0] != 0 && lengths[1] != 0;
        if (k == 0 && !noCounts && counted < needed && !distrusted)
            return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            // The file's header stands at offset 0: no piece's data does.
            if (at[i] == 0 && !loneRows)
                return std::nullopt;
            if (loneRows) {
                const std::optional<quint64> rows = rowsOf(0);
                const quint64 length = rows ? *rows : i < listed ? lengths[i] : *guessed;
                if ((rows && *rows == 0) || !TiffInside(at[i], length, size))
                    return std::nullopt;
                continue;
            }
            if (uncompressed) {
                // Of count 0 a decoder reads nothing.
                const quint64 length = noCounts || distrusted ? *guessed : lengths[i];
                const std::optional<quint64> rows = rowsOf(k + i);
                if (length == 0 || (rows && (*rows == 0 || length < *rows)) || !TiffInside(at[i], length, size))
                    return std::nullopt;
                continue;
            }
            // Compressed data has no length but its count: a decoder refuses
            // a piece of count 0 (what a writer leaves of a page it failed to
            // write: every piece at offset 0, of count 0). Only a lone strip
            // of count 0 gets a share of the file, as if it had no count.
            if (lengths[i] == 0) {
                const std::optional<quint64> share = lone ? ShareOfTheFile(d, headerBytes, size, 1) : std::nullopt;
                if (!share || !FitsItsShare(at[i], true, *share, NextPartAfter(d, at[i], size), size))
                    return std::nullopt;
                continue;
            }
            if (!TiffInside(at[i], lengths[i], size))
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
        const std::optional<TiffPage> page = PageOf(file, *directory, layout->bigTiff ? 16 : 8, budget);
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
