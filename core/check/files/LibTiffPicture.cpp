#include "check/files/LibTiffPicture.h"

#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "check/files/PictureBytes.h"

namespace ob {

namespace {

using Clock = std::chrono::steady_clock;

// The caller's interruption is asked at this pace, well inside the quarter
// of a second within which a Cancel must be answered.
constexpr auto kAskEvery = std::chrono::milliseconds(20);
// A strip of more decoded bytes than this is read row by row, so that the
// interruption is asked between its rows.
constexpr quint64 kRowsFrom = quint64(16) << 20;

// What one reading holds: the file's bytes, read once whole, as libtiff
// walks them, and whether libtiff told an error.
struct Reading {
    const PictureInterrupt& interrupt;
    std::unique_ptr<char[]> bytes;
    qint64 size = 0;
    qint64 pos = 0;
    bool error = false;
    bool interrupted = false;
    Clock::time_point nextAsk = {}; // the first piece asks

    // Whether the caller ends the reading now (asked at the first piece,
    // then at most every kAskEvery).
    bool Interrupted()
    {
        if (interrupted)
            return true;
        if (!interrupt)
            return false;
        const Clock::time_point now = Clock::now();
        if (now < nextAsk)
            return false;
        nextAsk = now + kAskEvery;
        interrupted = interrupt();
        return interrupted;
    }
};

// The file's bytes read into memory in parts, asking the interruption
// between them; false when a read fails, comes short or is interrupted.
bool ReadWhole(PictureBytes& file, Reading& r)
{
    constexpr qint64 kPart = qint64(8) << 20;
    r.size = file.Size();
    r.bytes.reset(new (std::nothrow) char[std::size_t(qMax<qint64>(r.size, 1))]);
    if (!r.bytes)
        return false;
    for (qint64 at = 0; at < r.size; at += kPart) {
        const qint64 n = qMin(kPart, r.size - at);
        if (r.Interrupted() || file.ReadInto(at, r.bytes.get() + at, n) != n)
            return false;
    }
    return true;
}

Reading& Of(thandle_t h) { return *static_cast<Reading*>(h); }

tmsize_t Read(thandle_t h, void* to, tmsize_t n)
{
    Reading& r = Of(h);
    if (n < 0)
        return -1;
    const qint64 left = r.size - r.pos;
    const qint64 got = left <= 0 ? 0 : qMin<qint64>(n, left);
    if (got > 0)
        std::memcpy(to, r.bytes.get() + r.pos, std::size_t(got));
    r.pos += got;
    return tmsize_t(got);
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }

toff_t Seek(thandle_t h, toff_t offset, int whence)
{
    Reading& r = Of(h);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return toff_t(-1);
    // An offset libtiff took from the file may be anything: kept within what
    // a position holds, a place past the end reads nothing.
    const quint64 base = whence == SEEK_CUR ? quint64(r.pos) : whence == SEEK_END ? quint64(r.size) : 0;
    const quint64 to = base + quint64(offset);
    if (to < base || to > quint64(std::numeric_limits<qint64>::max()))
        return toff_t(-1);
    r.pos = qint64(to);
    return toff_t(to);
}

int Close(thandle_t) { return 0; }

toff_t Size(thandle_t h) { return toff_t(Of(h).size); }

// The bytes held, given to libtiff as the file mapped: it reads a mapped file
// as a program that maps it (Qt's plugin, libtiff's own tools) does, and
// takes its pieces in place.
int Map(thandle_t h, void** base, toff_t* size)
{
    Reading& r = Of(h);
    *base = r.bytes.get();
    *size = toff_t(r.size);
    return 1;
}

void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<Reading*>(user)->error = true;
    return 1; // told: no process-wide handler prints it
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct CloseTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// One buffer for every strip, tile or row of the file, grown as needed and
// never filled before libtiff writes it. Null when the room cannot be had:
// the picture is then not loaded, as libtiff's own allocations fail.
class Buffer {
public:
    void* Room(quint64 bytes)
    {
        if (bytes > capacity_) {
            data_.reset(new (std::nothrow) char[std::size_t(bytes)]);
            capacity_ = data_ ? bytes : 0;
        }
        return data_.get();
    }

private:
    std::unique_ptr<char[]> data_;
    quint64 capacity_ = 0;
};

enum class Step { Done, Failed, Interrupted };

Step Failed(const Reading& r) { return r.interrupted ? Step::Interrupted : Step::Failed; }

// Whether the page's subsampled colour makes a row no unit libtiff reads alone.
bool Subsampled(TIFF* tif)
{
    quint16 photometric = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_YCBCR)
        return false;
    quint16 h = 1, v = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &h, &v);
    return h != 1 || v != 1;
}

// Decodes every row of a page in strips, plane by plane when the planes lie apart.
Step DecodeRows(TIFF* tif, Reading& r, Buffer& buffer)
{
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    quint32 height = 0;
    quint16 samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // A row is decoded whole: it is held to the bound of a piece.
    if (rowBytes <= 0 || quint64(rowBytes) > LibTiffPicture::kMostPieceBytes || r.error)
        return Step::Failed;
    void* row = buffer.Room(quint64(rowBytes));
    if (!row)
        return Step::Failed;
    const quint16 planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    for (quint16 plane = 0; plane < planes; ++plane) {
        for (quint32 y = 0; y < height; ++y) {
            if (r.Interrupted())
                return Step::Interrupted;
            if (TIFFReadScanline(tif, row, y, plane) < 0 || r.error)
                return Failed(r);
        }
    }
    return Step::Done;
}

// Decodes every strip or tile of the current page.
Step DecodePage(TIFF* tif, Reading& r, Buffer& buffer, quint64& decoded)
{
    const bool tiled = TIFFIsTiled(tif);
    const quint64 pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const quint64 pieceBytes = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    if (r.error || pieceBytes == 0)
        return Step::Failed;
    // The budget of decoded bytes, before any is decoded.
    const quint64 left = LibTiffPicture::kMostDecodedBytes - decoded;
    if (pieces > left / pieceBytes)
        return Step::Failed;
    decoded += pieces * pieceBytes;
    if (!tiled && pieceBytes > kRowsFrom && !Subsampled(tif))
        return DecodeRows(tif, r, buffer);
    if (pieceBytes > LibTiffPicture::kMostPieceBytes)
        return Step::Failed;
    void* to = buffer.Room(pieceBytes);
    if (!to)
        return Step::Failed;
    for (quint64 k = 0; k < pieces; ++k) {
        if (r.Interrupted())
            return Step::Interrupted;
        const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, quint32(k), to, tmsize_t(pieceBytes))
                                   : TIFFReadEncodedStrip(tif, quint32(k), to, tmsize_t(pieceBytes));
        if (got <= 0 || r.error)
            return Failed(r);
    }
    return Step::Done;
}

} // namespace

LibTiffPicture ReadWithLibTiff(PictureBytes& file, const PictureInterrupt& interrupt)
{
    LibTiffPicture picture;
    Reading r{interrupt, {}};
    if (quint64(file.Size()) > LibTiffPicture::kMostFileBytes)
        return picture;
    if (!ReadWhole(file, r)) {
        if (r.interrupted)
            picture.verdict = LibTiffPicture::Verdict::Interrupted;
        return picture;
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return picture;
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &r);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &r);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(LibTiffPicture::kMostPieceBytes));
    const std::unique_ptr<TIFF, CloseTiff> tif(
        TIFFClientOpenExt("picture", "r", &r, Read, Write, Seek, Close, Size, Map, Unmap, options));
    TIFFOpenOptionsFree(options);
    if (!tif || r.error)
        return picture;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &picture.width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &picture.height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &picture.compression);
    if (picture.compression == COMPRESSION_CCITTFAX3)
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_GROUP3OPTIONS, &picture.t4Options);
    Buffer buffer;
    quint64 decoded = 0;
    for (;;) {
        ++picture.pages;
        const Step step = DecodePage(tif.get(), r, buffer, decoded);
        if (step != Step::Done) {
            picture.verdict = step == Step::Interrupted ? LibTiffPicture::Verdict::Interrupted
                                                        : LibTiffPicture::Verdict::NotLoaded;
            return picture;
        }
        if (TIFFLastDirectory(tif.get()))
            break;
        // libtiff ends a chain that loops back with a warning, having read
        // each page once: no error, the file's end.
        if (!TIFFReadDirectory(tif.get())) {
            if (r.error)
                return picture;
            break;
        }
    }
    if (r.error)
        return picture;
    picture.verdict = LibTiffPicture::Verdict::Loaded;
    return picture;
}

} // namespace ob
