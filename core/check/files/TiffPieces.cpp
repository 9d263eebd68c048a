#include "check/files/TiffPieces.h"

#include <limits>

#include "check/files/TiffDirectory.h"

namespace ob {

namespace {

using Tag = TiffDirectory::Tag;

constexpr quint64 kContiguous = 1, kSeparate = 2;
// The largest 32-bit number; as rows per strip, every row in one strip.
constexpr quint64 kAll32 = 0xFFFFFFFFu;

// The value of a field of one integer of up to 32 bits, `absent` when the
// page lacks it; none when it holds anything else, which a decoder refuses.
std::optional<quint64> Field32(const TiffDirectory& d, quint16 tag, quint64 absent)
{
    if (!d.Has(tag))
        return absent;
    const std::optional<quint64> value = d.Integer(tag);
    if (!value || *value > kAll32)
        return std::nullopt;
    return value;
}

// ⌈x ÷ y⌉ of two 32-bit numbers (y not 0), as libtiff counts the pieces
// across a page: none when x + y - 1 leaves 32 bits, where it counts none
// and refuses the page.
std::optional<quint64> PiecesAcross(quint64 x, quint64 y)
{
    if (x + y - 1 >= kAll32)
        return std::nullopt;
    return (x + y - 1) / y;
}

// A product that 32 bits hold, as libtiff multiplies counts of pieces.
std::optional<quint64> Times32(std::optional<quint64> a, std::optional<quint64> b)
{
    quint64 product = 0;
    if (!a || !b || __builtin_mul_overflow(*a, *b, &product) || product > kAll32)
        return std::nullopt;
    return product;
}

} // namespace

std::optional<TiffPieceLayout> TiffPieceLayout::Of(const TiffDirectory& d, quint64 width, quint64 height)
{
    TiffPieceLayout layout;
    const std::optional<quint64> planar = Field32(d, Tag::kPlanarConfig, kContiguous);
    const std::optional<quint64> samples = Field32(d, Tag::kSamplesPerPixel, 1);
    if (!planar || (*planar != kContiguous && *planar != kSeparate) || !samples || *samples == 0 || *samples > 0xFFFF)
        return std::nullopt;
    layout.contiguous = *planar == kContiguous;
    layout.samples = *samples;
    layout.height = height;
    // A page whose directory gives a tile size is tiled, whichever table
    // lists its pieces (PieceTable).
    layout.tiles = d.Has(Tag::kTileWidth) || d.Has(Tag::kTileLength);
    const std::optional<quint64> rowsPerStrip = Field32(d, Tag::kRowsPerStrip, kAll32);
    if (!rowsPerStrip || *rowsPerStrip == 0)
        return std::nullopt;
    // A value past the height means one strip holds every row.
    layout.stripRows = qMin(*rowsPerStrip, height);
    std::optional<quint64> perPlane;
    if (layout.tiles) {
        // libtiff sets the tile size of a page in strips as it reads
        // RowsPerStrip, unless a tile size came before it.
        const bool fromStrips = d.Has(Tag::kRowsPerStrip)
                                && (!d.Has(Tag::kTileWidth) || d.Before(Tag::kRowsPerStrip, Tag::kTileWidth))
                                && (!d.Has(Tag::kTileLength) || d.Before(Tag::kRowsPerStrip, Tag::kTileLength));
        const std::optional<quint64> tileWidth = Field32(d, Tag::kTileWidth, fromStrips ? width : 0);
        const std::optional<quint64> tileLength = Field32(d, Tag::kTileLength, fromStrips ? *rowsPerStrip : 0);
        if (!tileWidth || !tileLength || *tileWidth == 0 || *tileLength == 0)
            return std::nullopt;
        layout.tileWidth = *tileWidth;
        layout.tileLength = *tileLength;
        perPlane = Times32(PiecesAcross(width, *tileWidth), PiecesAcross(height, *tileLength));
    } else {
        perPlane = *rowsPerStrip == kAll32 ? std::optional<quint64>(1) : PiecesAcross(height, *rowsPerStrip);
    }
    const std::optional<quint64> pieces = layout.contiguous ? perPlane : Times32(perPlane, *samples);
    if (!pieces)
        return std::nullopt;
    layout.perPlane = *perPlane;
    layout.pieces = *pieces;
    return layout;
}

bool TiffPieceLayout::Sized(quint64 width, quint64 bits) const
{
    // A row's bits: 32-bit pixels of 16-bit samples of 16 bits hold in 64.
    const quint64 rowSamples = contiguous ? samples : 1;
    auto rowBytes = [&](quint64 pixels) {
        quint64 rowBits = 0;
        if (__builtin_mul_overflow(pixels, rowSamples, &rowBits) || __builtin_mul_overflow(rowBits, bits, &rowBits))
            return quint64(0);
        return rowBits / 8 + (rowBits % 8 != 0);
    };
    const quint64 scanline = rowBytes(width);
    if (scanline == 0)
        return false;
    // libtiff sizes a tile by its full length, a strip by its rows within
    // the page; past 63 bits its size is no number it holds.
    quint64 piece = 0;
    const bool overflows = tiles ? __builtin_mul_overflow(rowBytes(tileWidth), tileLength, &piece)
                                 : __builtin_mul_overflow(scanline, stripRows, &piece);
    return !overflows && piece != 0 && piece <= quint64(std::numeric_limits<qint64>::max());
}

quint64 TiffPieceLayout::RowsOf(quint64 k) const
{
    if (tiles)
        return tileLength;
    const quint64 first = (k % perPlane) * stripRows; // below the height: the plane has room for its strips
    return qMin(stripRows, height - first);
}

std::optional<TiffTable> PieceTable(const TiffDirectory& d, bool counts, qint64 fileSize, quint64 needed)
{
    const std::optional<TiffTable> tiles =
        d.TableAt(counts ? Tag::kTileByteCounts : Tag::kTileOffsets, fileSize, needed);
    if (!tiles || tiles->count != 0)
        return tiles;
    return d.TableAt(counts ? Tag::kStripByteCounts : Tag::kStripOffsets, fileSize, needed);
}

std::optional<quint64> ShareOfTheFile(const TiffDirectory& d, quint64 headerBytes, qint64 fileSize, quint64 planes)
{
    const std::optional<quint64> values = d.BytesOutsideEntries();
    quint64 taken = 0;
    if (!values || planes == 0 || __builtin_add_overflow(headerBytes, d.Bytes(), &taken)
        || __builtin_add_overflow(taken, *values, &taken))
        return std::nullopt;
    const quint64 total = quint64(qMax<qint64>(fileSize, 0));
    return (total < taken ? total : total - taken) / planes;
}

bool FitsItsShare(quint64 at, bool last, quint64 share, quint64 next, qint64 fileSize)
{
    const quint64 total = quint64(qMax<qint64>(fileSize, 0));
    quint64 length = share;
    if (last && !TiffInside(at, share, fileSize))
        length = at >= total ? 0 : total - at;
    if (length == 0 || !TiffInside(at, length, fileSize))
        return false;
    return qMin(next, total) - at <= length + 1;
}

} // namespace ob
