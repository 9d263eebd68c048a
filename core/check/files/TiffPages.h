#pragma once
// The pages of a TIFF file, each held to what a decoder needs of it: a size,
// and every value the picture needs that lies outside its directory (sample
// sizes, the colour map of a palette picture, JPEG tables, the strip and tile
// tables and the data they point to) inside the file. A page needs the
// pieces (strips or tiles) its size lays out, as libtiff counts them; each
// is held to libtiff's rules for its count and offset (compressed data to
// its count, uncompressed data to its rows, a piece without a count to the
// share of the file libtiff gives it) and a fax page to one bit a sample (a
// writer that failed leaves a page of empty strips). A copy cut short has
// lost some of them, on its last pages first; so the chain of directories is
// followed to its end, and a chain that loops or whose link to a next page
// is cut is damage.
//
// Following the chain asks for no more bytes than the file holds (so no more
// than twice the file and one window are read), in at most one read for
// every 16 bytes of the file and a few more, however the file is made.

#include <QtGlobal>

#include <optional>

namespace ob {

class PictureBytes;

struct TiffPage {
    quint32 width = 0;
    quint32 height = 0;
    quint64 compression = 1;
    quint64 t4Options = 0;
};

// The first page of a TIFF file (classic or BigTIFF) whose every page is
// whole; none for any damage.
std::optional<TiffPage> ReadTiffPages(PictureBytes& file);

} // namespace ob
