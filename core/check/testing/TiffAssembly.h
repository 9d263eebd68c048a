#pragma once
// TIFF files taken apart into their pages (every entry but the tables of
// strips or tiles, and the raw bytes of each piece) and put together again
// with those tables as a case needs them: one entry short, entries past the
// pieces, a count of 0, an offset of 0, no count table. A page's pieces are
// written back to back, then its directory, then the values that do not fit
// in their entries (the tables of pieces last), as a writer lays a page out;
// classic or BigTIFF, in either byte order, as the file taken apart was.

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace ob::testimages {

struct TiffOrder {
    bool bigEndian = false;
    bool bigTiff = false;
};

// One directory entry: its values as they stand in the file (byte order
// included), count values of the type's size.
struct RawTiffEntry {
    quint16 tag = 0;
    quint16 type = 0;
    quint64 count = 0;
    QByteArray values;
};

struct RawTiffPage {
    TiffOrder order;
    bool tiled = false;
    std::vector<RawTiffEntry> entries; // sorted by tag, without the tables of pieces
    std::vector<QByteArray> pieces;    // in the order the tables list them
    // Tags the directory lists after all the others, out of tag order (a
    // writer lists them in order).
    std::vector<quint16> listedLast;

    // The value of a field of one integer; none when it is missing.
    std::optional<quint64> Integer(quint16 tag) const;
    // Sets a field of one integer as a long (added when missing).
    void SetInteger(quint16 tag, quint32 value);
    // Sets a field to values of the type given, each of `size` bytes.
    void Set(quint16 tag, quint16 type, int size, const std::vector<quint64>& values);
    void Remove(quint16 tag);
};

// The tables of a page's pieces as its directory lists them.
struct PieceTables {
    std::vector<quint64> offsets;
    std::optional<std::vector<quint64>> counts; // none: the page has no count table
    // The number of offsets the entry claims when more than it holds: a
    // table that runs on past the file's end (the page written last).
    std::optional<quint64> claimedOffsets;
    // The last piece's count made to run one byte past the file's end (the
    // page written last).
    bool lastPastTheEnd = false;
};

// The pages of a TIFF file whose tables of pieces lie inside it; none when
// the file cannot be taken apart so.
std::optional<std::vector<RawTiffPage>> TakeApartTiff(const QByteArray& file);

// Called with each page's tables as its pieces stand (where each starts, how
// long it is) before they are written; they are written as it leaves them.
using PieceTablesEdit = std::function<void(PieceTables&)>;

// The pages put together in one file, each page's tables as its edit (none:
// as they stand) leaves them.
QByteArray PutTogetherTiff(const std::vector<RawTiffPage>& pages, const std::vector<PieceTablesEdit>& edits = {});

} // namespace ob::testimages
