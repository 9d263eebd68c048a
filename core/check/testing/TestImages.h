#pragma once
// Picture files written byte by byte for the tests of the photo checks: the
// headers a reader looks at (a frame header, IHDR, a bitmap header, the first
// TIFF directory) and the marks of a whole file (end of image, IEND, a strip
// inside the file), sized and shaped as a case needs, also lying.

#include <QByteArray>

#include <vector>

namespace ob::testimages {

void Be16(QByteArray& b, quint32 v);
void Be32(QByteArray& b, quint32 v);
void Le16(QByteArray& b, quint32 v);
void Le32(QByteArray& b, quint32 v);
QByteArray Segment(uchar marker, const QByteArray& body);
QByteArray FrameBody(quint32 width, quint32 height);
// SOI, a JFIF segment, the given segments, then the frame header and a scan.
QByteArray Jpeg(quint32 width, quint32 height, uchar sof = 0xC0, const QByteArray& before = {});
QByteArray Png(quint32 width, quint32 height, const char* chunk = "IHDR");
QByteArray Gif(quint32 width, quint32 height, const char* version = "GIF89a");
QByteArray Bmp(qint32 width, qint32 height, quint32 infoSize = 40);
QByteArray Icon(uchar width, uchar height, quint32 type = 1, quint32 count = 1);

struct Entry {
    quint16 tag, type;
    quint64 count, value; // a classic file keeps the low 32 bits
};
enum : quint16 {
    kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSignedByte = 6, kSignedShort = 8, kSignedLong = 9
};

// A TIFF file (classic or BigTIFF) whose first directory holds entries (sorted by tag, in the order
// given among equal tags; values that fit stand in the entry, the
// value of a longer one is its offset); where it stands, the count it claims
// and the next directory's offset may be set to lie.
struct TiffSpec {
    bool bigEndian = false;
    bool bigTiff = false; // 8-byte offsets and counts, entries of 20 bytes
    std::vector<Entry> entries;
    qint64 ifdOffset = 8; // < 0: right after the header
    qint64 claimedCount = -1;
    quint64 next = 0;
    // Adds the entries of one strip of picture data after the directory: 32
    // bytes, stored as stripBytes long.
    bool strip = true;
    quint32 stripBytes = 32;
    // In TiffPages: the strip before the directory, as libtiff writes a page.
    bool stripFirst = false;
    // Bytes after the strip (values an entry points to), at TiffAfter(spec).
    QByteArray after;
};
QByteArray Tiff(const TiffSpec& spec);
quint32 TiffAfter(const TiffSpec& spec);
// Pages one after the other, each directory followed by its strip (or after
// it, for a page whose strip comes first) and its bytes after (whose offsets
// only the first page's entries can name), each
// linked to the next; the last links to its own next. The first page's
// ifdOffset is not used.
QByteArray TiffPages(const std::vector<TiffSpec>& pages);
// A 2480 × 3508 page with the compression (and T4Options) given; -1 leaves
// the entry out.
TiffSpec Compressed(bool bigEndian, int compression, int t4Options = -1);
// What a writer leaves of a colour page it failed to code in a fax coding
// (tiffcp -c g4 on an RGB picture: exit 1 and a file no decoder reads): a
// 2480 × 3508 RGB page of 8 bits a sample with the compression given, whose
// strips (each of rowsPerStrip rows) all stand at offset 0 with count 0.
TiffSpec UnwrittenColourPage(bool bigEndian, int compression, quint32 rowsPerStrip = 3508);

} // namespace ob::testimages
