#pragma once
// The pages of a TIFF file, each held to what a decoder needs of it: a size,
// and every value the picture needs that lies outside its directory (sample
// sizes, the colour map of a palette picture, JPEG tables, the strip and tile
// tables and the data they point to) inside the file. A copy cut short has
// lost some of them, on its last pages first; so the chain of directories is
// followed to its end, and a chain that loops is damage.

#include <QtGlobal>

#include <optional>

namespace ob {

class PictureBytes;
class TiffDirectory;

struct TiffPage {
    quint32 width = 0;
    quint32 height = 0;
    quint64 compression = 1;
    quint64 t4Options = 0;

    // The page a directory describes; none when it has no size or loses a
    // part past the file's end.
    static std::optional<TiffPage> Of(PictureBytes& file, const TiffDirectory& directory);
};

// The first page of a TIFF file (classic or BigTIFF) whose every page is
// whole; none for any damage.
std::optional<TiffPage> ReadTiffPages(PictureBytes& file);

} // namespace ob
