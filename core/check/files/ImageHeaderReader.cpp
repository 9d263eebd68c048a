#include "check/files/ImageHeaderReader.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include <unistd.h>

#include "basRegularFile.h"
#include "check/files/PictureBytes.h"

namespace ob {

namespace {

struct Header {
    int format = ImageHeaderReader::NoFormat;
    quint32 width = 0;
    quint32 height = 0;
};

quint16 Be16(const uchar* b) { return qFromBigEndian<quint16>(b); }
quint32 Be32(const uchar* b) { return qFromBigEndian<quint32>(b); }
quint16 Le16(const uchar* b) { return qFromLittleEndian<quint16>(b); }
quint32 Le32(const uchar* b) { return qFromLittleEndian<quint32>(b); }

std::optional<Header> Sized(int format, quint32 width, quint32 height)
{
    if (width == 0 || height == 0)
        return std::nullopt;
    return Header{format, width, height};
}

bool IsStartOfFrame(uchar marker)
{
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsRestart(uchar marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Where the coded data of a scan that starts at pos ends: the place of the
// marker that follows it, or -1 when the file ends first (a copy cut short).
// In coded data an FF is followed by 00 (a stuffed byte) or a restart marker;
// any other marker ends the scan.
qint64 ScanEnd(PictureBytes& file, qint64 pos)
{
    for (;;) {
        qint64 available = 0;
        const uchar* data = file.From(pos, 2, &available);
        if (!data)
            return -1;
        // The last byte held is looked at with the one after it, next time.
        const auto* ff = static_cast<const uchar*>(std::memchr(data, 0xFF, std::size_t(available - 1)));
        if (!ff) {
            pos += available - 1;
            continue;
        }
        const qint64 at = pos + (ff - data);
        const uchar next = ff[1];
        if (next == 0x00 || IsRestart(next))
            pos = at + 2;
        else if (next == 0xFF) // a fill byte before a marker
            pos = at + 1;
        else
            return at;
    }
}

// The segments from the start of the image through its scans to the
// end-of-image marker, each read once: a copy cut short has lost the end, and
// whatever follows the end (a maker's trailer, a second picture, a video) is
// not read.
std::optional<Header> ReadJpeg(PictureBytes& file)
{
    // Real files reach their end after a handful of segments (some tens in a
    // progressive one).
    constexpr int kMaxSegments = 4096;
    std::optional<Header> header;
    bool scanned = false;
    qint64 pos = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const uchar* mark = file.At(pos, 2);
        if (!mark || mark[0] != 0xFF)
            return std::nullopt;
        const uchar marker = mark[1];
        if (marker == 0xFF) { // fill byte before a marker
            pos += 1;
            continue;
        }
        pos += 2;
        if (marker == 0xD9) // the image's end; before any scan there is no picture
            return scanned ? header : std::nullopt;
        if (marker == 0xD8 && scanned)
            return std::nullopt; // another picture starts before this one ended
        if (marker == 0x01 || marker == 0xD8 || IsRestart(marker))
            continue; // markers without a segment
        const uchar* length = file.At(pos, 2);
        if (!length || Be16(length) < 2)
            return std::nullopt;
        const quint16 segmentLength = Be16(length);
        if (IsStartOfFrame(marker) && !header) {
            const uchar* frame = file.At(pos + 2, 5); // precision, height, width
            if (!frame || segmentLength < 8)
                return std::nullopt;
            header = Sized(ImageHeaderReader::Jpeg, Be16(frame + 3), Be16(frame + 1));
            if (!header)
                return std::nullopt;
        }
        pos += segmentLength;
        if (marker == 0xDA) {
            if (!header)
                return std::nullopt; // scan data before any frame header
            pos = ScanEnd(file, pos);
            if (pos < 0)
                return std::nullopt;
            scanned = true;
        }
    }
    return std::nullopt;
}

// The chunks from the header to the closing one, whose data is skipped: a copy
// cut short has lost the closing chunk, and what follows it is not read.
std::optional<Header> ReadPng(PictureBytes& file)
{
    const uchar* ihdr = file.At(8, 16);
    if (!ihdr || Be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        return std::nullopt;
    const quint32 width = Be32(ihdr + 8), height = Be32(ihdr + 12);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    // The closing chunk holds no data and so has a fixed check sum.
    static const char iend[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
    constexpr qint64 kChunkFrame = 12; // length, type, check sum
    for (qint64 pos = 8;;) {
        const uchar* chunk = file.At(pos, 8);
        if (!chunk)
            return std::nullopt;
        const quint32 length = Be32(chunk);
        if (length > 0x7FFFFFFFu)
            return std::nullopt;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            const uchar* end = file.At(pos, kChunkFrame);
            if (!end || std::memcmp(end, iend, kChunkFrame) != 0)
                return std::nullopt;
            return Sized(ImageHeaderReader::Png, width, height);
        }
        pos += kChunkFrame + length;
    }
}

std::optional<Header> ReadGif(PictureBytes& file)
{
    const uchar* screen = file.At(6, 4);
    if (!screen)
        return std::nullopt;
    return Sized(ImageHeaderReader::Gif, Le16(screen), Le16(screen + 2));
}

std::optional<Header> ReadBmp(PictureBytes& file)
{
    const uchar* info = file.At(14, 4);
    if (!info)
        return std::nullopt;
    const quint32 infoSize = Le32(info);
    if (infoSize == 12) { // the oldest header holds 16-bit sizes
        const uchar* sizes = file.At(18, 4);
        if (!sizes)
            return std::nullopt;
        return Sized(ImageHeaderReader::Bitmap, Le16(sizes), Le16(sizes + 2));
    }
    if (infoSize < 16 || infoSize > 124)
        return std::nullopt;
    const uchar* sizes = file.At(18, 8);
    if (!sizes)
        return std::nullopt;
    const qint32 width = qint32(Le32(sizes));
    const qint32 height = qint32(Le32(sizes + 4)); // negative: rows stored top down
    if (width <= 0 || height == std::numeric_limits<qint32>::min())
        return std::nullopt;
    return Sized(ImageHeaderReader::Bitmap, quint32(width), quint32(height < 0 ? -height : height));
}

std::optional<Header> ReadIcon(PictureBytes& file, int format)
{
    const uchar* header = file.At(4, 4); // count, then the first entry's sizes
    if (!header || Le16(header) == 0)
        return std::nullopt;
    // A size byte of 0 stands for 256.
    const quint32 width = header[2] ? header[2] : 256;
    const quint32 height = header[3] ? header[3] : 256;
    return Header{format, width, height};
}

int TiffFormat(quint32 compression, quint32 t4Options)
{
    switch (compression) {
    case 3:
        return (t4Options & 1) ? ImageHeaderReader::TiffG3TwoD : ImageHeaderReader::TiffG3OneD;
    case 4:
        return ImageHeaderReader::TiffG4;
    case 5:
        return ImageHeaderReader::TiffLzw;
    case 32773:
        return ImageHeaderReader::TiffPackBits;
    default: // uncompressed, and compressions without a name of their own
        return ImageHeaderReader::Tiff;
    }
}

// The size of one value of a directory entry's type; 0 for a type not known.
int TiffTypeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: // byte, text, signed byte, undefined
        return 1;
    case 3: case 8: // short, signed short
        return 2;
    case 4: case 9: case 11: case 13: // long, signed long, float, directory
        return 4;
    case 5: case 10: case 12: // rationals, double
        return 8;
    default:
        return 0;
    }
}

// The first directory as a decoder reads it: of a tag listed twice the first
// entry counts, a single integer may be stored in any integer type, and the
// values the picture needs that lie elsewhere in the file (sample sizes, the
// colour map of a palette picture, the strip and tile tables and the data
// they point to) must lie inside it: a copy cut short has lost them.
std::optional<Header> ReadTiff(PictureBytes& file, bool bigEndian)
{
    auto u16 = [bigEndian](const uchar* b) { return bigEndian ? Be16(b) : Le16(b); };
    auto u32 = [bigEndian](const uchar* b) { return bigEndian ? Be32(b) : Le32(b); };

    // Only the first directory is read: its width, length and compression are
    // those of the first page, so chains of directories are never followed.
    const uchar* header = file.At(4, 4);
    if (!header)
        return std::nullopt;
    const qint64 ifd = u32(header);
    if (ifd < 8) // a directory inside the file header
        return std::nullopt;
    const uchar* countBytes = file.At(ifd, 2);
    if (!countBytes)
        return std::nullopt;
    const int count = u16(countBytes);
    // Every entry must lie within the file (at most 64K entries of 12 bytes).
    const uchar* entryBytes = file.At(ifd + 2, qint64(count) * 12);
    if (!entryBytes)
        return std::nullopt;
    // Kept apart: the reads of the tables below move the file's window.
    const QByteArray entries(reinterpret_cast<const char*>(entryBytes), qsizetype(count) * 12);
    auto entry = [&entries](int i) { return reinterpret_cast<const uchar*>(entries.constData()) + i * 12; };

    enum Field {
        kWidth, kHeight, kBits, kCompression, kPhotometric, kStripOffsets, kSamples, kStripCounts, kPlanar,
        kT4Options, kColorMap, kTileOffsets, kTileCounts, kExtraSamples, kSampleFormat, kFields
    };
    static constexpr quint16 kTags[kFields] = {256, 257, 258, 259, 262, 273, 277, 279, 284, 292, 320, 324, 325, 338, 339};
    int first[kFields];
    std::fill(std::begin(first), std::end(first), -1);
    for (int i = 0; i < count; ++i) {
        const auto tag = std::find(std::begin(kTags), std::end(kTags), u16(entry(i)));
        if (tag != std::end(kTags) && first[tag - std::begin(kTags)] < 0)
            first[tag - std::begin(kTags)] = i;
    }

    enum : quint16 { kByte = 1, kShort = 3, kLong = 4, kSignedByte = 6, kSignedShort = 8, kSignedLong = 9 };
    // A field holding one non-negative integer; none for anything else.
    auto integer = [&](Field field) -> std::optional<quint32> {
        if (first[field] < 0)
            return std::nullopt;
        const uchar* e = entry(first[field]);
        if (u32(e + 4) != 1)
            return std::nullopt;
        const uchar* v = e + 8;
        switch (u16(e + 2)) {
        case kByte: return v[0];
        case kShort: return u16(v);
        case kLong: return u32(v);
        case kSignedByte: return qint8(v[0]) < 0 ? std::nullopt : std::optional<quint32>(v[0]);
        case kSignedShort: return qint16(u16(v)) < 0 ? std::nullopt : std::optional<quint32>(u16(v));
        case kSignedLong: return qint32(u32(v)) < 0 ? std::nullopt : std::optional<quint32>(u32(v));
        default: return std::nullopt;
        }
    };
    // Whether the values of a field lie in its entry (up to four bytes) or
    // inside the file.
    auto valuesInside = [&](Field field) {
        if (first[field] < 0)
            return true;
        const uchar* e = entry(first[field]);
        const qint64 bytes = qint64(u32(e + 4)) * TiffTypeSize(u16(e + 2));
        const qint64 offset = u32(e + 8);
        return bytes <= 4 || (offset <= file.Size() && bytes <= file.Size() - offset);
    };

    const std::optional<quint32> width = integer(kWidth), height = integer(kHeight);
    if (!width || !height)
        return std::nullopt;
    const quint32 compression = integer(kCompression).value_or(1), t4Options = integer(kT4Options).value_or(0);
    const std::optional<quint32> photometric = integer(kPhotometric);
    constexpr quint32 kPalette = 3, kYCbCr = 6;
    if (!valuesInside(kBits) || !valuesInside(kExtraSamples) || !valuesInside(kSampleFormat)
        || (photometric == kPalette && !valuesInside(kColorMap)))
        return std::nullopt;

    // Where the picture's data lies: strips, or tiles; a table of short or long
    // values, in the entry or elsewhere in the file (which must hold it).
    struct Table {
        QByteArray bytes;
        int size = 0; // of one value
        qint64 Count() const { return size ? bytes.size() / size : 0; }
    };
    auto table = [&](Field field, Table& out) -> bool { // false: it lies past the end
        out = {};
        if (first[field] < 0)
            return true;
        const uchar* e = entry(first[field]);
        const quint16 type = u16(e + 2);
        const quint32 n = u32(e + 4);
        if ((type != kShort && type != kLong) || n == 0)
            return true; // not a table: as if it were not there
        const int size = type == kShort ? 2 : 4;
        const qint64 bytes = qint64(n) * size;
        const uchar* v = bytes <= 4 ? e + 8 : file.At(u32(e + 8), bytes);
        if (!v)
            return false;
        out.bytes = QByteArray(reinterpret_cast<const char*>(v), qsizetype(bytes));
        out.size = size;
        return true;
    };
    auto value = [&](const Table& t, qint64 k) -> qint64 {
        const uchar* b = reinterpret_cast<const uchar*>(t.bytes.constData()) + k * t.size;
        return t.size == 2 ? u16(b) : u32(b);
    };
    Table offsets, counts;
    if (!table(kTileOffsets, offsets))
        return std::nullopt;
    const bool tiles = offsets.Count() > 0;
    if (!tiles && !table(kStripOffsets, offsets))
        return std::nullopt;
    if (offsets.Count() == 0)
        return std::nullopt; // no picture data at all
    if (!table(tiles ? kTileCounts : kStripCounts, counts))
        return std::nullopt;

    // A decoder reads of a single uncompressed strip what its rows need,
    // however long the strip says it is.
    auto rowsInside = [&](qint64 offset) {
        if (tiles || offsets.Count() != 1 || compression != 1 || integer(kPlanar).value_or(1) != 1
            || photometric == kYCbCr || offset > file.Size())
            return false;
        quint64 bits = 1;
        if (first[kBits] >= 0) {
            const uchar* e = entry(first[kBits]);
            if (u16(e + 2) != kShort || u32(e + 4) == 0)
                return false;
            const uchar* v = u32(e + 4) <= 2 ? e + 8 : file.At(u32(e + 8), 2);
            if (!v)
                return false;
            bits = u16(v);
        }
        const quint64 rowBits = quint64(*width) * bits * integer(kSamples).value_or(1);
        const quint64 rowBytes = (rowBits + 7) / 8;
        return rowBytes <= quint64(file.Size() - offset) / *height;
    };
    for (qint64 k = 0; k < offsets.Count(); ++k) {
        const qint64 offset = value(offsets, k);
        const qint64 length = k < counts.Count() ? value(counts, k) : 1;
        if (offset + length > file.Size() && !rowsInside(offset))
            return std::nullopt;
    }
    return Sized(TiffFormat(compression, t4Options), *width, *height);
}

std::optional<Header> ReadHeader(PictureBytes& file)
{
    const uchar* magic = file.At(0, qMin<qint64>(file.Size(), 8));
    if (!magic || file.Size() < 4)
        return std::nullopt;
    auto is = [&](const char* start, qint64 n) { return file.Size() >= n && std::memcmp(magic, start, std::size_t(n)) == 0; };
    if (is("\xFF\xD8", 2))
        return ReadJpeg(file);
    if (is("\x89PNG\r\n\x1A\n", 8))
        return ReadPng(file);
    if (is("GIF87a", 6) || is("GIF89a", 6))
        return ReadGif(file);
    if (is("BM", 2))
        return ReadBmp(file);
    if (is("II*\0", 4))
        return ReadTiff(file, false);
    if (is("MM\0*", 4))
        return ReadTiff(file, true);
    if (is("\0\0\1\0", 4))
        return ReadIcon(file, ImageHeaderReader::Icon);
    if (is("\0\0\2\0", 4))
        return ReadIcon(file, ImageHeaderReader::Cursor);
    return std::nullopt;
}

} // namespace

bool ImageHeaderReader::take(PictureBytes bytes)
{
    const std::optional<Header> header = ReadHeader(bytes);
    format_ = header ? header->format : NoFormat;
    width_ = header ? header->width : 0;
    height_ = header ? header->height : 0;
    return header.has_value();
}

bool ImageHeaderReader::Read(QIODevice& device)
{
    if (!device.isOpen() || device.isSequential())
        return take(PictureBytes(0, {}));
    return take(PictureBytes::Of(device));
}

bool ImageHeaderReader::LoadOpened(const RegularFile& file, const QString&)
{
    if (!file.isOpen())
        return take(PictureBytes(0, {}));
    return take(PictureBytes::OfDescriptor(file.fd(), file.size()));
}

bool ImageHeaderReader::Load(const QString& path)
{
    // A FIFO or device is refused before any read: a read of it could wait for ever.
    const RegularFile file(path, FileReadMode::NonBlocking);
    return LoadOpened(file, path);
}

} // namespace ob
