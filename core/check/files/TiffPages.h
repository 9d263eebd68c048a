#pragma once
// The pages of a TIFF file, each held to what a decoder needs of it: a size,
// and every value the picture needs that lies outside its directory (sample
// sizes, the colour map of a palette picture, JPEG tables, the strip and tile
// tables and the data they point to) inside the file. A copy cut short has
// lost some of them, on its last pages first; so the chain of directories is
// followed to its end, and a chain that loops is damage.

#include <QtGlobal>

#include <array>
#include <optional>
#include <unordered_set>
#include <vector>

namespace ob {

class PictureBytes;
class TiffDirectory;

struct TiffTable;

// What the pages of one chain have read of the tables that list their
// pieces (strips or tiles) and are longer than their directories (shorter
// ones cost no more than the directories). A sound file's pages list their
// pieces in tables of their own, which lie apart, or share another page's
// tables whole: so such tables read over a chain hold no more values than
// the file has pairs of bytes, and a pair found whole is not read again.
// Work on the chain thus stays in proportion to the file, however many
// pages share a long table.
class TiffPieceTables {
public:
    explicit TiffPieceTables(qint64 fileSize);

    // A page's tables of offsets and byte counts, with the length it gives a
    // piece whose count is missing.
    using Pair = std::array<quint64, 7>;
    static Pair Of(const TiffTable& offsets, const TiffTable& counts, quint64 estimated);

    bool FoundWhole(const Pair& pair) const { return whole_.count(pair) != 0; }
    void AddWhole(const Pair& pair) { whole_.insert(pair); }
    // Takes n values of a table outside its entry; false when the chain's
    // tables would list more than the file has room for.
    bool Take(quint64 n);

    // Room for a part of a pair of tables, kept from page to page.
    std::vector<quint64>& Offsets() { return offsets_; }
    std::vector<quint64>& Lengths() { return lengths_; }

private:
    struct Hash {
        std::size_t operator()(const Pair& pair) const;
    };
    quint64 room_;
    std::unordered_set<Pair, Hash> whole_;
    std::vector<quint64> offsets_, lengths_;
};

struct TiffPage {
    quint32 width = 0;
    quint32 height = 0;
    quint64 compression = 1;
    quint64 t4Options = 0;

    // The page a directory describes; none when it has no size or loses a
    // part past the file's end, or when its tables of pieces (strips or
    // tiles) and those of the pages before it list more than the file holds.
    static std::optional<TiffPage> Of(PictureBytes& file, const TiffDirectory& directory, TiffPieceTables& tables);
};

// The first page of a TIFF file (classic or BigTIFF) whose every page is
// whole; none for any damage.
std::optional<TiffPage> ReadTiffPages(PictureBytes& file);

} // namespace ob
