#pragma once
// One directory (page) of a TIFF file as a decoder reads it: of a tag listed
// twice the first entry counts, a single integer may be stored in any integer
// type, and a value longer than its entry lies elsewhere in the file, which
// must hold it. Classic files hold 32-bit offsets and counts, BigTIFF files
// 64-bit ones; every offset and count read here is checked against the file's
// size before it sizes or offsets anything, so none can wrap or trap.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ob {

class PictureBytes;

// How a TIFF file stores its numbers, from its header.
struct TiffLayout {
    bool bigEndian = false;
    bool bigTiff = false; // 8-byte offsets and counts

    // The layout a header gives ("II*\0", "MM\0*", and the BigTIFF forms
    // with 8-byte offsets), and where its first directory lies.
    static std::optional<TiffLayout> OfHeader(PictureBytes& file, quint64* firstDirectory);
};

// Where the values of a table of short or long integers (8-byte ones in a
// BigTIFF) lie: in its entry, or at an offset inside the file.
struct TiffTable {
    quint64 count = 0; // 0: the field is missing or holds no such table
    int valueSize = 0;
    bool isSigned = false; // read by TiffDirectory::IntegersAt only
    bool inEntry = true;
    // Where the values lie when not in the entry; else the entry's value
    // field as it stands, which tells two tables in entries apart.
    quint64 offset = 0;
    int entry = -1;
};

class TiffDirectory {
public:
    enum Tag : quint16 {
        kWidth = 256,
        kHeight = 257,
        kBitsPerSample = 258,
        kCompression = 259,
        kPhotometric = 262,
        kStripOffsets = 273,
        kSamplesPerPixel = 277,
        kRowsPerStrip = 278,
        kStripByteCounts = 279,
        kMinSampleValue = 280,
        kMaxSampleValue = 281,
        kPlanarConfig = 284,
        kT4Options = 292,
        kColorMap = 320,
        kTileWidth = 322,
        kTileLength = 323,
        kTileOffsets = 324,
        kTileByteCounts = 325,
        kExtraSamples = 338,
        kSampleFormat = 339,
        kJpegTables = 347,
        kDataType = 32996,
    };

    // The directory at offset; none when its count, entries or link to the
    // next directory do not lie whole inside the file (or it starts inside
    // the file's header). A writer always writes the whole link, 0 after the
    // last page: a link cut short is a copy that lost the pages after it.
    // None as well when the directory is longer than most bytes: then no
    // more than its count is read.
    static std::optional<TiffDirectory> Read(PictureBytes& file, const TiffLayout& layout, quint64 offset,
                                             quint64 most = ~quint64(0));

    // The offset of the next directory; 0 after the last page.
    quint64 Next() const { return next_; }
    quint64 EntryCount() const { return quint64(entries_.size() / entrySize_); }
    // The bytes of the directory in the file: its count, entries and link.
    quint64 Bytes() const;
    bool Has(quint16 tag) const { return Find(tag) >= 0; }
    // Whether the field first is listed before the field then (both there).
    bool Before(quint16 first, quint16 then) const { return Find(first) < Find(then); }
    // The value of a field holding one non-negative integer; none for a field
    // that is missing, holds several values, or holds no integer.
    std::optional<quint64> Integer(quint16 tag) const;
    // Whether the values of a field lie in its entry or inside the file; a
    // missing field has none to lose.
    bool ValuesInside(quint16 tag, qint64 fileSize) const;
    // Where a table of short or long integers (8-byte ones in a BigTIFF)
    // lies, read from the file only as far as needed; no table (count 0)
    // when the field is missing or no such table, none when its first
    // `needed` values lie past the file's end. A decoder reads no more of a
    // table than the values it needs: the rest may run on past the end.
    std::optional<TiffTable> TableAt(quint16 tag, qint64 fileSize, quint64 needed = ~quint64(0)) const;
    // Where the values of a field of integers of any integer type lie
    // (bytes, shorts, longs or 8-byte ones, signed or not: all that libtiff
    // reads as a field of one value a sample): no table (entry -1) when the
    // field is missing; none when its type holds no integers or its values
    // do not lie inside the file.
    std::optional<TiffTable> IntegersAt(quint16 tag, qint64 fileSize) const;
    // n values of such a table from its first-th on (all inside it) into
    // values, a negative one as the largest 64-bit number (past every range
    // a value is held to); false when the file cannot be read there.
    bool Values(PictureBytes& file, const TiffTable& table, quint64 first, std::size_t n, quint64* values) const;

    // The bytes of the values that do not fit in their entries, over every
    // entry; none when an entry's type has no known size (a decoder cannot
    // tell where its values end) or the sum is larger than any file.
    std::optional<quint64> BytesOutsideEntries() const;
    // Where the parts of this directory start: the directory itself, each
    // value outside its entries, and the next directory (when there is one).
    std::vector<quint64> PartStarts() const;

private:
    TiffDirectory(const TiffLayout& layout, QByteArray entries, int entrySize, quint64 offset, quint64 next);

    int Find(quint16 tag) const;
    const uchar* Entry(int index) const;
    quint16 U16(const uchar* b) const;
    quint32 U32(const uchar* b) const;
    quint64 U64(const uchar* b) const;
    quint64 Count(const uchar* entry) const;
    // Where an entry's values lie when they do not fit in it.
    quint64 ValueOffset(const uchar* entry) const;
    int InlineBytes() const { return layout_.bigTiff ? 8 : 4; }

    TiffLayout layout_;
    QByteArray entries_; // kept apart from the file's window, which moves
    int entrySize_ = 12;
    quint64 offset_ = 0;
    quint64 next_ = 0;
    // Where the first entry of each tag the page rules read stands; -1: none.
    static constexpr int kKnownCount = 19;
    int first_[kKnownCount];
};

// The size of one value of a directory entry's type; 0 for a type not known.
int TiffTypeSize(quint16 type);

// Whether n bytes at offset lie inside a file of size bytes, without adding
// the two (either may be near 2^64).
bool TiffInside(quint64 offset, quint64 n, qint64 size);

} // namespace ob
