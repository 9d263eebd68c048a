#pragma once
// How a TIFF page lays its picture out in pieces (strips or tiles), counted
// from its size as libtiff lays a page out, and the lengths libtiff gives
// compressed pieces whose counts it has to guess. A decoder reads the pieces
// the page needs and no others: entries of a table past them are never read.

#include <QtGlobal>

#include <optional>

namespace ob {

class TiffDirectory;
struct TiffTable;

struct TiffPieceLayout {
    bool tiles = false;
    bool contiguous = true; // the samples of a pixel together, not in planes apart
    quint64 samples = 1;
    quint64 pieces = 0;   // the pieces the page needs, every plane's
    quint64 perPlane = 0; // of one plane
    quint64 height = 0;
    quint64 stripRows = 0; // the rows of a strip (fewer in a plane's last)
    quint64 tileWidth = 0, tileLength = 0;

    // The layout of a page of the size given (neither 0, both 32-bit); none
    // when a decoder cannot lay it out: a strip of no rows, a tile of no
    // size, no samples, planes laid out other than together or apart, or
    // more pieces than 32 bits count, as libtiff refuses them. As libtiff
    // lays it out, a page is tiled when its directory gives a tile size;
    // a tile size it leaves out is taken from RowsPerStrip listed before
    // (tiles as wide as the page, as long as a strip), else it is none.
    static std::optional<TiffPieceLayout> Of(const TiffDirectory& d, quint64 width, quint64 height);

    // Whether libtiff sizes the rows and pieces of this page, `width` pixels
    // wide of `bits` a sample: it refuses a row of no bytes (samples of no
    // bits) and a strip or tile of more bytes than 63 bits count. Rows of
    // subsampled colour (YCbCr) are sized as if not subsampled, less than
    // three times what libtiff counts: only pieces past 2^61 bytes, which no
    // file could fill, are refused where libtiff would not.
    bool Sized(quint64 width, quint64 bits) const;

    // The rows of piece k (of the pieces the page needs).
    quint64 RowsOf(quint64 k) const;
    bool Lone() const { return !tiles && pieces == 1; }
};

// The table of the offsets of a page's pieces (of their byte counts, with
// counts), read as TiffDirectory::TableAt reads it: the tiles' when the
// directory lists any there, else the strips'. libtiff holds the two as one
// table, whether the page is laid out in strips or in tiles.
std::optional<TiffTable> PieceTable(const TiffDirectory& d, bool counts, qint64 fileSize, quint64 needed);

// What libtiff gives each compressed piece whose length it has to guess (a
// page without counts, a lone strip of count 0): an equal share, a plane's
// worth when the planes lie apart, of what the file holds besides its header
// and this page's directory with its values; the whole file when those take
// more. None when a value's size cannot be told, which libtiff refuses.
std::optional<quint64> ShareOfTheFile(const TiffDirectory& d, quint64 headerBytes, qint64 fileSize, quint64 planes);

// Whether a compressed piece at `at` given a share of the file is read
// whole. The last piece's share is cut at the file's end; a piece of no
// length, or one that does not lie inside, is refused. The piece's data runs
// up to the next part the file holds (`next`: another piece, a part of the
// directory, or the file's end): a piece longer than its share is read cut
// short, and decoders fail on it (a writer may leave one byte before the
// next part, to start it on a word).
bool FitsItsShare(quint64 at, bool last, quint64 share, quint64 next, qint64 fileSize);

} // namespace ob
