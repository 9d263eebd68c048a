#include "check/files/ImageHeaderReader.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <unistd.h>

#include "basRegularFile.h"
#include "check/files/PictureBytes.h"
#include "check/files/LibTiffPicture.h"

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

bool IsProgressive(uchar frameMarker) { return (frameMarker & 0x03) == 0x02; }

// Markers no decoder takes: a stuffed byte (only scan data holds one), the
// reserved codes, the extensions (JPG, JPGn) and the frames of a hierarchical
// picture (DHP, EXP).
bool IsForbidden(uchar marker)
{
    return marker == 0x00 || (marker >= 0x02 && marker <= 0xBF) || marker == 0xC8 || (marker >= 0xF0 && marker <= 0xFD) || marker == 0xDE
           || marker == 0xDF;
}

// Segments that only serve a scan still to come.
bool IsTable(uchar marker) { return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDD; }

// Where the coded data of a scan ends, and how many restart markers it holds.
struct ScanData {
    qint64 end = -1;
    quint64 restarts = 0;
};

// Where the coded data of a scan that starts at pos ends: the place of the
// marker that follows it; -1 when the file ends first (a copy cut short) or
// the data holds a restart marker out of turn (bytes that are no scan data,
// as after a cut). In coded data an FF is followed by 00 (a stuffed byte) or,
// when a restart interval is set, by the restart markers in turn; any other
// marker ends the scan.
ScanData ScanEnd(PictureBytes& file, qint64 pos, bool restarts)
{
    ScanData scan;
    for (;;) {
        qint64 available = 0;
        const uchar* data = file.From(pos, 2, &available);
        if (!data)
            return {};
        // The last byte held is looked at with the one after it, next time.
        const auto* ff = static_cast<const uchar*>(std::memchr(data, 0xFF, std::size_t(available - 1)));
        if (!ff) {
            pos += available - 1;
            continue;
        }
        const qint64 at = pos + (ff - data);
        const uchar next = ff[1];
        if (next == 0x00) {
            pos = at + 2;
        } else if (IsRestart(next)) {
            if (!restarts || next != 0xD0 + scan.restarts % 8)
                return {};
            ++scan.restarts;
            pos = at + 2;
        } else if (next == 0xFF) { // a fill byte before a marker
            pos = at + 1;
        } else {
            scan.end = at;
            return scan;
        }
    }
}

// What the frame header tells of the scans to come: the sampling of each
// component, by which the number of restart intervals of a scan is known.
struct Frame {
    struct Component {
        uchar id = 0;
        quint32 h = 0, v = 0;
    };
    uchar marker = 0;
    quint32 width = 0, height = 0;
    int count = 0; // as the header says
    std::vector<Component> components;
    quint32 hMax = 0, vMax = 0;
    // Whether the header holds every component with factors a decoder takes.
    bool sampled = false;
};

// The frame header's components; not sampled when the header is shorter than
// its count says or a factor lies outside 1..4 (nothing may divide by it).
void ReadComponents(PictureBytes& file, qint64 at, quint16 segmentLength, Frame* frame)
{
    const uchar* countByte = file.At(at + 7, 1);
    if (!countByte)
        return;
    const int count = countByte[0];
    if (count == 0 || segmentLength < 8 + 3 * count)
        return;
    const uchar* c = file.At(at + 8, 3 * count);
    if (!c)
        return;
    for (int i = 0; i < count; ++i, c += 3) {
        const quint32 h = c[1] >> 4, v = c[1] & 0x0F;
        if (h < 1 || h > 4 || v < 1 || v > 4)
            return;
        frame->components.push_back({c[0], h, v});
        frame->hMax = qMax(frame->hMax, h);
        frame->vMax = qMax(frame->vMax, v);
    }
    frame->sampled = true;
}

quint64 CeilDiv(quint64 a, quint64 b) { return a / b + (a % b != 0); }

// How many restart markers a whole scan of a sequential frame holds: one
// between each two intervals of `interval` MCUs. An interleaved scan has
// an MCU per block of the frame's largest sampling; a scan of one component,
// one per block of that component. None when it cannot be told: progressive
// and lossless frames, no restart interval, a height still to come (DNL),
// sampling a decoder refuses, or a component the frame lacks.
std::optional<quint64> RestartsOfScan(const Frame& frame, quint16 interval, const uchar* selectors, int count)
{
    const bool sequential = frame.marker == 0xC0 || frame.marker == 0xC1 || frame.marker == 0xC9;
    if (!sequential || interval == 0 || frame.height == 0 || !frame.sampled || count < 1)
        return std::nullopt;
    quint64 columns = CeilDiv(frame.width, 8 * frame.hMax), rows = CeilDiv(frame.height, 8 * frame.vMax);
    if (count == 1) {
        const auto c = std::find_if(frame.components.begin(), frame.components.end(),
                                    [&](const Frame::Component& f) { return f.id == selectors[0]; });
        if (c == frame.components.end())
            return std::nullopt;
        columns = CeilDiv(quint64(frame.width) * c->h, 8 * frame.hMax);
        rows = CeilDiv(quint64(frame.height) * c->v, 8 * frame.vMax);
    } else {
        for (int i = 0; i < count; ++i) {
            const uchar id = selectors[2 * i];
            if (std::none_of(frame.components.begin(), frame.components.end(),
                             [&](const Frame::Component& f) { return f.id == id; }))
                return std::nullopt;
        }
    }
    return CeilDiv(columns * rows, interval) - 1;
}

// The segments from the start of the image through its scans to the
// end-of-image marker, each read once: a copy cut short has lost the end, and
// whatever follows the end (a maker's trailer, a second picture, a video) is
// not read. A marker that has no place where it stands is damage: bytes that
// took the place of a lost part, and so is a scan with fewer restart markers
// than its MCUs need (a cut, then bytes whose first marker is an end). The
// walk moves on with every step, so the file's size bounds it.
std::optional<Header> ReadJpeg(PictureBytes& file)
{
    std::optional<Header> header;
    Frame frame;
    int scannedComponents = 0;
    bool scanned = false;
    quint16 interval = 0;
    qint64 pos = 2;
    for (;;) {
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
        if (marker == 0xD8 || IsForbidden(marker))
            return std::nullopt; // a second start, or a code no picture holds
        if (marker == 0x01 || IsRestart(marker))
            continue; // markers without a segment
        // A sequential frame ends with the scan that brings its last
        // component: tables and scans after it are no part of the picture.
        if (scanned && !IsProgressive(frame.marker) && scannedComponents >= frame.count
            && (IsTable(marker) || marker == 0xDA))
            return std::nullopt;
        const uchar* length = file.At(pos, 2);
        if (!length || Be16(length) < 2)
            return std::nullopt;
        const quint16 segmentLength = Be16(length);
        std::optional<quint64> restartsNeeded;
        if (IsStartOfFrame(marker)) {
            if (header)
                return std::nullopt; // one frame to a picture
            const uchar* body = file.At(pos + 2, 6); // precision, height, width, components
            if (!body || segmentLength < 8)
                return std::nullopt;
            header = Sized(ImageHeaderReader::Jpeg, Be16(body + 3), Be16(body + 1));
            if (!header)
                return std::nullopt;
            frame.marker = marker;
            frame.width = header->width;
            frame.height = header->height;
            frame.count = body[5];
            ReadComponents(file, pos, segmentLength, &frame);
        } else if (marker == 0xDD) { // the restart interval of the scans after it
            const uchar* value = file.At(pos + 2, 2);
            if (!value || segmentLength < 4)
                return std::nullopt;
            interval = Be16(value);
        } else if (marker == 0xDA) {
            const uchar* components = file.At(pos + 2, 1);
            if (!header || !components || segmentLength < 3)
                return std::nullopt; // scan data before any frame header
            const int count = components[0];
            scannedComponents += count;
            if (segmentLength >= 3 + 2 * count) {
                if (const uchar* selectors = file.At(pos + 3, 2 * count))
                    restartsNeeded = RestartsOfScan(frame, interval, selectors, count);
            }
        }
        pos += segmentLength;
        if (marker == 0xDA) {
            const ScanData scan = ScanEnd(file, pos, interval != 0);
            if (scan.end < 0 || (restartsNeeded && scan.restarts < *restartsNeeded))
                return std::nullopt;
            pos = scan.end;
            scanned = true;
        }
    }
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

int TiffFormat(quint64 compression, quint64 t4Options)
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

// A TIFF's or a BigTIFF's first four bytes, of either byte order.
bool IsTiffMagic(const uchar* magic)
{
    return std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0
           || std::memcmp(magic, "II+\0", 4) == 0 || std::memcmp(magic, "MM\0+", 4) == 0;
}

// What the reading of a file tells besides its header.
struct Outcome {
    int pages = 0;
    bool interrupted = false;
    bool tooLarge = false;
};

// A TIFF as libtiff reads and decodes it, every page.
std::optional<Header> ReadTiff(PictureBytes& file, const PictureInterrupt& interrupt, Outcome& outcome)
{
    const LibTiffPicture picture = ReadWithLibTiff(file, interrupt);
    outcome.interrupted = picture.verdict == LibTiffPicture::Verdict::Interrupted;
    outcome.tooLarge = picture.verdict == LibTiffPicture::Verdict::TooLarge;
    if (picture.verdict != LibTiffPicture::Verdict::Loaded)
        return std::nullopt;
    outcome.pages = picture.pages;
    return Sized(TiffFormat(picture.compression, picture.t4Options), picture.width, picture.height);
}

std::optional<Header> ReadHeader(PictureBytes& file, const PictureInterrupt& interrupt, Outcome& outcome)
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
    if (IsTiffMagic(magic))
        return ReadTiff(file, interrupt, outcome);
    if (is("\0\0\1\0", 4))
        return ReadIcon(file, ImageHeaderReader::Icon);
    if (is("\0\0\2\0", 4))
        return ReadIcon(file, ImageHeaderReader::Cursor);
    return std::nullopt;
}

} // namespace

bool ImageHeaderReader::take(PictureBytes bytes)
{
    Outcome outcome;
    const std::optional<Header> header = ReadHeader(bytes, interrupt_, outcome);
    interrupted_ = outcome.interrupted;
    tooLarge_ = outcome.tooLarge;
    pages_ = header ? qMax(outcome.pages, 1) : 0;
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

std::optional<ImageHeaderReader::TiffFields> ImageHeaderReader::ReadTiffFields(const QString& path)
{
    const RegularFile file(path, FileReadMode::NonBlocking);
    if (!file.isOpen())
        return std::nullopt;
    PictureBytes bytes = PictureBytes::OfDescriptor(file.fd(), file.size());
    const uchar* magic = bytes.At(0, 4);
    if (!magic || !IsTiffMagic(magic))
        return std::nullopt;
    const LibTiffPicture picture = ReadFirstPageWithLibTiff(bytes);
    if (picture.verdict != LibTiffPicture::Verdict::Loaded)
        return std::nullopt;
    return TiffFields{TiffFormat(picture.compression, picture.t4Options), picture.width, picture.height,
                      picture.compression};
}

bool ImageHeaderReader::Load(const QString& path)
{
    // A FIFO or device is refused before any read: a read of it could wait for ever.
    const RegularFile file(path, FileReadMode::NonBlocking);
    return LoadOpened(file, path);
}

} // namespace ob
