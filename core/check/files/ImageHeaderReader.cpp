#include "check/files/ImageHeaderReader.h"

#include <QFile>
#include <QtEndian>

#include "basRegularFile.h"

#include <limits>

#include <optional>

namespace ob {

namespace {

struct Header {
    int format = ImageHeaderReader::NoFormat;
    quint32 width = 0;
    quint32 height = 0;
};

// Reads of a known length at a known place; nothing past the device's size is
// ever asked for, so a length taken from the file cannot make a large buffer.
// The bytes come from a window read at once: a header's segments are small
// and close together, and a check reads the headers of thousands of photos.
class BoundedBytes {
public:
    explicit BoundedBytes(QIODevice& device)
        : device_(device)
        , size_(device.size())
    {
    }

    qint64 Size() const { return size_; }

    // n bytes at pos; empty when the file ends before them.
    QByteArray At(qint64 pos, qint64 n) const
    {
        if (pos < 0 || n <= 0 || pos > size_ || n > size_ - pos)
            return {};
        if (pos < windowPos_ || pos + n > windowPos_ + window_.size()) {
            constexpr qint64 kWindow = 4096;
            window_.clear();
            windowPos_ = pos;
            if (!device_.seek(pos))
                return {};
            window_ = device_.read(qMin(qMax(n, kWindow), size_ - pos));
            if (window_.size() < n)
                return {};
        }
        return window_.mid(pos - windowPos_, n);
    }

private:
    QIODevice& device_;
    qint64 size_;
    mutable QByteArray window_;
    mutable qint64 windowPos_ = 0;
};

const uchar* U(const QByteArray& b, int at) { return reinterpret_cast<const uchar*>(b.constData()) + at; }
quint16 Be16(const QByteArray& b, int at) { return qFromBigEndian<quint16>(U(b, at)); }
quint32 Be32(const QByteArray& b, int at) { return qFromBigEndian<quint32>(U(b, at)); }
quint16 Le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(U(b, at)); }
quint32 Le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(U(b, at)); }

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

// How far before the end a picture's closing mark is looked for: cameras and
// editors may append a trailer (a maker's block, a second preview) after it.
constexpr qint64 kTailWindow = 64 * 1024;

// The end of the file without the padding (zero or FF bytes) that some writers
// and media add after the picture; never before from.
qint64 EndWithoutPadding(const BoundedBytes& file, qint64 from)
{
    qint64 end = file.Size();
    while (end > from) {
        const qint64 start = qMax(from, end - kTailWindow);
        const QByteArray w = file.At(start, end - start);
        if (w.isEmpty())
            return from;
        qint64 i = w.size();
        while (i > 0 && (uchar(w[i - 1]) == 0x00 || uchar(w[i - 1]) == 0xFF))
            --i;
        if (i > 0)
            return start + i;
        end = start;
    }
    return from;
}

// Whether the scan that starts at scanStart is followed by the end-of-image
// marker near the end of the file. Coded data never holds FF D9 (an FF there
// is followed by 00 or a restart marker), so a file cut inside its data has
// none after the scan's start.
bool JpegEnds(const BoundedBytes& file, qint64 scanStart)
{
    const qint64 end = EndWithoutPadding(file, scanStart);
    const qint64 start = qMax(scanStart, end - kTailWindow);
    return end - start >= 2 && file.At(start, end - start).lastIndexOf("\xFF\xD9") >= 0;
}

std::optional<Header> ReadJpeg(const BoundedBytes& file)
{
    // Real files reach their first scan after a handful of segments.
    constexpr int kMaxSegments = 4096;
    std::optional<Header> header;
    qint64 pos = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const QByteArray mark = file.At(pos, 2);
        if (mark.isEmpty() || uchar(mark[0]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(mark[1]);
        if (marker == 0xFF) { // fill byte before a marker
            pos += 1;
            continue;
        }
        pos += 2;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0xD9)
            return std::nullopt; // image end before any scan
        if (marker == 0xDA) {
            if (!header)
                return std::nullopt; // scan data before any frame header
            // The picture's data starts here; a copy cut short has lost its
            // end-of-image marker.
            return JpegEnds(file, pos) ? header : std::nullopt;
        }
        const QByteArray length = file.At(pos, 2);
        if (length.isEmpty() || Be16(length, 0) < 2)
            return std::nullopt;
        if (IsStartOfFrame(marker) && !header) {
            const QByteArray frame = file.At(pos + 2, 5); // precision, height, width
            if (frame.isEmpty() || Be16(length, 0) < 8)
                return std::nullopt;
            header = Sized(ImageHeaderReader::Jpeg, Be16(frame, 3), Be16(frame, 1));
            if (!header)
                return std::nullopt;
        }
        pos += Be16(length, 0);
    }
    return std::nullopt;
}

std::optional<Header> ReadPng(const BoundedBytes& file)
{
    const QByteArray ihdr = file.At(8, 16);
    if (ihdr.isEmpty() || Be32(ihdr, 0) != 13 || ihdr.mid(4, 4) != "IHDR")
        return std::nullopt;
    const quint32 width = Be32(ihdr, 8), height = Be32(ihdr, 12);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    // The closing chunk (no data, fixed check sum) ends a whole file; a copy
    // cut short has lost it.
    static const QByteArray iend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    constexpr qint64 kAfterHeader = 8 + 25;
    const qint64 end = EndWithoutPadding(file, kAfterHeader);
    const qint64 start = qMax(kAfterHeader, end - kTailWindow);
    if (end - start < iend.size() || file.At(start, end - start).lastIndexOf(iend) < 0)
        return std::nullopt;
    return Sized(ImageHeaderReader::Png, width, height);
}

std::optional<Header> ReadGif(const BoundedBytes& file)
{
    const QByteArray screen = file.At(6, 4);
    if (screen.isEmpty())
        return std::nullopt;
    return Sized(ImageHeaderReader::Gif, Le16(screen, 0), Le16(screen, 2));
}

std::optional<Header> ReadBmp(const BoundedBytes& file)
{
    const QByteArray info = file.At(14, 4);
    if (info.isEmpty())
        return std::nullopt;
    const quint32 infoSize = Le32(info, 0);
    if (infoSize == 12) { // the oldest header holds 16-bit sizes
        const QByteArray sizes = file.At(18, 4);
        if (sizes.isEmpty())
            return std::nullopt;
        return Sized(ImageHeaderReader::Bitmap, Le16(sizes, 0), Le16(sizes, 2));
    }
    if (infoSize < 16 || infoSize > 124)
        return std::nullopt;
    const QByteArray sizes = file.At(18, 8);
    if (sizes.isEmpty())
        return std::nullopt;
    const qint32 width = qint32(Le32(sizes, 0));
    const qint32 height = qint32(Le32(sizes, 4)); // negative: rows stored top down
    if (width <= 0 || height == std::numeric_limits<qint32>::min())
        return std::nullopt;
    return Sized(ImageHeaderReader::Bitmap, quint32(width), quint32(height < 0 ? -height : height));
}

std::optional<Header> ReadIcon(const BoundedBytes& file, int format)
{
    const QByteArray header = file.At(4, 4); // count, then the first entry's sizes
    if (header.isEmpty() || Le16(header, 0) == 0)
        return std::nullopt;
    // A size byte of 0 stands for 256.
    const quint32 width = uchar(header[2]) ? uchar(header[2]) : 256;
    const quint32 height = uchar(header[3]) ? uchar(header[3]) : 256;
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

std::optional<Header> ReadTiff(const BoundedBytes& file, bool bigEndian)
{
    auto u16 = [bigEndian](const QByteArray& b, int at) { return bigEndian ? Be16(b, at) : Le16(b, at); };
    auto u32 = [bigEndian](const QByteArray& b, int at) { return bigEndian ? Be32(b, at) : Le32(b, at); };

    // Only the first directory is read: its width, length and compression are
    // those of the first page, so chains of directories are never followed.
    const QByteArray header = file.At(4, 4);
    if (header.isEmpty())
        return std::nullopt;
    const qint64 ifd = u32(header, 0);
    if (ifd < 8) // a directory inside the file header
        return std::nullopt;
    const QByteArray countBytes = file.At(ifd, 2);
    if (countBytes.isEmpty())
        return std::nullopt;
    const int count = u16(countBytes, 0);
    // Every entry must lie within the file (at most 64K entries of 12 bytes).
    const QByteArray entries = file.At(ifd + 2, qint64(count) * 12);
    if (entries.isEmpty())
        return std::nullopt;

    enum : quint16 { kShort = 3, kLong = 4 };
    std::optional<quint32> width, height;
    quint32 compression = 1, t4Options = 0;
    // Where the picture's data lies: strips, or tiles.
    enum { kStripOffsets, kStripCounts, kTileOffsets, kTileCounts };
    std::optional<QByteArray> place[4];
    quint16 placeType[4] = {};
    for (int i = 0; i < count; ++i) {
        const int at = i * 12;
        const quint16 tag = u16(entries, at), type = u16(entries, at + 2);
        const quint32 n = u32(entries, at + 4);
        const int which = tag == 273 ? kStripOffsets : tag == 279 ? kStripCounts : tag == 324 ? kTileOffsets
                                                                  : tag == 325 ? kTileCounts : -1;
        if (which >= 0 && (type == kShort || type == kLong) && n > 0) {
            // Up to four bytes of values stand in the entry, more elsewhere
            // in the file (which must hold them).
            const qint64 bytes = qint64(n) * (type == kShort ? 2 : 4);
            place[which] = bytes <= 4 ? entries.mid(at + 8, int(bytes)) : file.At(u32(entries, at + 8), bytes);
            placeType[which] = type;
            if (place[which]->isEmpty())
                return std::nullopt;
            continue;
        }
        if (n != 1 || (type != kShort && type != kLong))
            continue; // not a single integer: none of the tags read here
        const quint32 value = type == kShort ? u16(entries, at + 8) : u32(entries, at + 8);
        switch (tag) {
        case 256: width = value; break;
        case 257: height = value; break;
        case 259: compression = value; break;
        case 292: t4Options = value; break;
        default: break;
        }
    }
    if (!width || !height)
        return std::nullopt;
    // Every strip (or tile) must lie inside the file: a copy cut short has
    // lost the last ones.
    const bool tiles = place[kTileOffsets].has_value();
    const int offsetsAt = tiles ? kTileOffsets : kStripOffsets, countsAt = tiles ? kTileCounts : kStripCounts;
    if (!place[offsetsAt])
        return std::nullopt; // no picture data at all
    auto value = [&](int which, qint64 k) -> qint64 {
        const QByteArray& b = *place[which];
        return placeType[which] == kShort ? u16(b, int(k * 2)) : u32(b, int(k * 4));
    };
    auto size = [&](int which) -> qint64 {
        return place[which] ? place[which]->size() / (placeType[which] == kShort ? 2 : 4) : 0;
    };
    const qint64 pieces = size(offsetsAt), counted = size(countsAt);
    for (qint64 k = 0; k < pieces; ++k) {
        const qint64 offset = value(offsetsAt, k);
        const qint64 length = k < counted ? value(countsAt, k) : 1;
        if (offset + length > file.Size())
            return std::nullopt;
    }
    return Sized(TiffFormat(compression, t4Options), *width, *height);
}

std::optional<Header> ReadHeader(const BoundedBytes& file)
{
    const QByteArray magic = file.At(0, qMin<qint64>(file.Size(), 8));
    if (magic.size() < 4)
        return std::nullopt;
    if (magic.startsWith("\xFF\xD8"))
        return ReadJpeg(file);
    if (magic == QByteArray("\x89PNG\r\n\x1A\n", 8))
        return ReadPng(file);
    if (magic.startsWith("GIF87a") || magic.startsWith("GIF89a"))
        return ReadGif(file);
    if (magic.startsWith("BM"))
        return ReadBmp(file);
    if (magic.startsWith(QByteArray("II*\0", 4)))
        return ReadTiff(file, false);
    if (magic.startsWith(QByteArray("MM\0*", 4)))
        return ReadTiff(file, true);
    if (magic.startsWith(QByteArray("\0\0\1\0", 4)))
        return ReadIcon(file, ImageHeaderReader::Icon);
    if (magic.startsWith(QByteArray("\0\0\2\0", 4)))
        return ReadIcon(file, ImageHeaderReader::Cursor);
    return std::nullopt;
}

} // namespace

bool ImageHeaderReader::Read(QIODevice& device)
{
    format_ = NoFormat;
    width_ = height_ = 0;
    if (!device.isOpen() || device.isSequential())
        return false;
    const std::optional<Header> header = ReadHeader(BoundedBytes(device));
    if (!header)
        return false;
    format_ = header->format;
    width_ = header->width;
    height_ = header->height;
    return true;
}

bool ImageHeaderReader::Load(const QString& path)
{
    QFile file;
    // The reader keeps its own window of bytes. A FIFO or device is refused
    // unopened: its open or read would wait for ever.
    if (!OpenRegularFile(file, path, nullptr, QIODevice::Unbuffered)) {
        format_ = NoFormat;
        width_ = height_ = 0;
        return false;
    }
    return Read(file);
}

} // namespace ob
