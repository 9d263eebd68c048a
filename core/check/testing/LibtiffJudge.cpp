/*
 * Uses libtiff as a reference, both to write test images and to judge whether a file can be
 * decoded. Files in memory reach it through callbacks over a buffer with a position, files on disk
 * through its own opening. Its error handler and a filter on its warnings store text in one
 * string, and a non-empty string makes a written file or a reading count as failed. That string
 * and the buffer are referred to by the open handle, so they must outlive it.
 */
#include "check/testing/LibtiffJudge.h"

#include <sys/mman.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ob::testimages {

namespace {

// A file in memory for libtiff: read, written and, when reading, mapped.
struct Memory {
    QByteArray bytes;
    qint64 pos = 0;
    bool writing = false;
    std::string error;
};

tmsize_t ReadMemory(thandle_t h, void* buffer, tmsize_t n)
{
    auto* m = static_cast<Memory*>(h);
    // A seek may have put the position past the end; the clamp makes that a read of nothing.
    // Otherwise the rest is given: 20 bytes asked at 90 of 100 gives 10.
    const qint64 available = qMax<qint64>(0, m->bytes.size() - m->pos);
    const qint64 taken = qMin<qint64>(n, available);
    if (taken > 0)
        std::memcpy(buffer, m->bytes.constData() + m->pos, std::size_t(taken));
    m->pos += taken;
    return tmsize_t(taken);
}

tmsize_t WriteMemory(thandle_t h, void* buffer, tmsize_t n)
{
    auto* m = static_cast<Memory*>(h);
    if (!m->writing)
        return 0;
    // Writing past the end fills any gap with zeros: with 8 bytes held, 4 bytes written at 12 make
    // 16, of which 8 to 11 are zero.
    if (m->pos + n > m->bytes.size())
        m->bytes.resize(qsizetype(m->pos + n), '\0');
    std::memcpy(m->bytes.data() + m->pos, buffer, std::size_t(n));
    m->pos += n;
    return n;
}

toff_t SeekMemory(thandle_t h, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(h);
    const qint64 base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->bytes.size() : 0;
    // The offset type is unsigned, so a step back arrives as a huge number; the signed conversion
    // restores it. Minus 4 from position 10 gives 6.
    const qint64 to = base + qint64(offset);
    if (to < 0)
        return toff_t(-1);
    m->pos = to;
    return toff_t(to);
}

// Nothing is released, because the caller owns the buffer and reads it after TIFFClose.
int CloseMemory(thandle_t) { return 0; }

toff_t MemorySize(thandle_t h) { return toff_t(static_cast<Memory*>(h)->bytes.size()); }

int MapMemory(thandle_t h, void** base, toff_t* size)
{
    auto* m = static_cast<Memory*>(h);
    // A growing buffer may move, which would leave a mapped pointer dangling, so mapping is
    // refused while writing.
    if (m->writing)
        return 0;
    *base = m->bytes.data();
    *size = toff_t(m->bytes.size());
    return 1;
}

void UnmapMemory(thandle_t, void*, toff_t) {}

// The last error libtiff tells.
int KeepLastError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    static_cast<Memory*>(user)->error = std::string(module ? module : "") + ": " + text;
    // A nonzero answer tells libtiff the message is dealt with, so its global handler isn't called
    // as well.
    return 1;
}

// Warnings are read past, but an IO error: a value past the file's end.
int KeepIoError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    // Such a warning goes into the same string as the errors, so it fails the file as an error
    // would.
    if (std::strstr(text, "IO error"))
        *static_cast<std::string*>(user) = std::string(module ? module : "") + ": " + text;
    return 1;
}

TIFF* Open(Memory& memory, const char* mode)
{
    // The handlers go in before the opening, so that a fault in the file's header is caught too.
    // The options can be freed right after it, since the handle keeps its own copy of the
    // settings.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, KeepLastError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, KeepIoError, &memory.error);
    TIFF* tif = TIFFClientOpenExt("case", mode, &memory, ReadMemory, WriteMemory, SeekMemory, CloseMemory, MemorySize,
                                  MapMemory, UnmapMemory, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

// The sample value a page holds at a pixel, for the content asked.
quint8 Sample(const LibtiffPage& page, quint32 x, quint32 y, int s)
{
    // Blocks of 5 by 3 pixels mixed with a finer speckle. Pixel (0, 0) is set; at (5, 0) the block
    // sum is 1 and 25 % 17 is 8, so it stays clear.
    if (page.bits == 1)
        return ((x / 5 + y / 3) % 3 == 0 || (x * x + y * y) % 17 < 4) ? 1 : 0;
    // The noise is computed from the coordinates alone, so a pixel has the same value in every
    // run; unsigned overflow wraps and is well defined.
    quint32 noise = (x * 73856093u) ^ (y * 19349663u);
    switch (page.content) {
    case LibtiffPage::Content::AlikePlanes:
        // The sample number isn't used, which makes all planes equal. The shift by 29 leaves noise
        // of 0 to 7, enough to disturb the low three bits of the ramp.
        return quint8((x * 5 + y * 3) ^ ((noise * 1103515245u + 12345u) >> 29));
    case LibtiffPage::Content::FirstPlaneNoisy:
        return s == 0 ? quint8((noise * 1103515245u + 12345u) >> 24) : quint8(40 * s);
    case LibtiffPage::Content::Patterned:
    default:
        // The sample number enters the noise as well as the ramp, so the planes differ from one
        // another.
        noise = (noise ^ (quint32(s) * 83492791u)) * 1103515245u + 12345u;
        return quint8((x * 5 + y * 3 + quint32(s) * 60) ^ (noise >> 29));
    }
}

// The bytes of a row of one plane (planes apart) or of all samples.
QByteArray Row(const LibtiffPage& page, quint32 y, quint32 width, quint32 x0, int plane)
{
    const int samples = page.planesApart ? 1 : page.samples;
    // Bits are rounded up to whole bytes: 400 one-bit pixels take 50 bytes, 401 take 51.
    QByteArray row(qsizetype((quint64(width) * samples * page.bits + 7) / 8), '\0');
    for (quint32 i = 0; i < width; ++i) {
        const quint32 x = x0 + i;
        for (int k = 0; k < samples; ++k) {
            const int s = page.planesApart ? plane : k;
            // Tiles at the right and lower edge reach past the image; the part outside is filled
            // with zeros.
            const quint8 v = x < page.width && y < page.height ? Sample(page, x, y, s) : 0;
            if (page.bits == 1) {
                // The leftmost pixel is the highest bit: pixel 10 sets 0x20 in byte 1. The bit is
                // placed by pixel number alone, so this branch suits one sample per pixel; the
                // other branch stores one byte per sample.
                if (v)
                    row[qsizetype(i / 8)] = char(uchar(row[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
            } else {
                row[qsizetype(i * samples + k)] = char(v);
            }
        }
    }
    return row;
}

bool WritePage(TIFF* tif, const LibtiffPage& page)
{
    const bool tiled = page.tileWidth != 0;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samples);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, page.planesApart ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    const bool fax = page.compression >= 2 && page.compression <= 4;
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 page.samples == 3 ? PHOTOMETRIC_RGB : fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    // Fails when libtiff was built without this codec. It has to come before the fax options and
    // the JPEG quality, which libtiff knows only once their codec is chosen.
    if (!TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression))
        return false;
    // A negative value leaves the tag out.
    if (page.t4Options >= 0)
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, quint32(page.t4Options));
    if (page.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 80);
    if (page.palette) {
        static const std::vector<uint16_t> map = [] {
            std::vector<uint16_t> m(3 * 256);
            // Multiplying by 257 spreads 0 to 255 over the full 16 bits, as 255 * 257 is 65535.
            // Red rises, green falls and blue is shuffled, so a mixed-up channel shows.
            for (int i = 0; i < 256; ++i)
                m[i] = uint16_t(i * 257), m[256 + i] = uint16_t((255 - i) * 257), m[512 + i] = uint16_t((i * 7 % 256) * 257);
            return m;
        }();
        // Replaces the photometric value set above.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    if (page.resolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    if (tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, page.tileWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, page.tileLength);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);
    }
    const int planes = page.planesApart ? page.samples : 1;
    for (int plane = 0; plane < planes; ++plane) {
        if (!tiled) {
            // Rounded up, so 301 rows in strips of 10 make 31, the last of one row.
            const quint32 strips = (page.height + page.rowsPerStrip - 1) / page.rowsPerStrip;
            for (quint32 s = 0; s < strips; ++s) {
                QByteArray data;
                for (quint32 y = s * page.rowsPerStrip; y < qMin(page.height, (s + 1) * page.rowsPerStrip); ++y)
                    data += Row(page, y, page.width, 0, plane);
                // With planes apart, the strips of one plane follow all those of the plane before:
                // at 30 strips per plane, strip 0 of plane 1 is number 30.
                if (TIFFWriteEncodedStrip(tif, quint32(plane) * strips + s, data.data(), data.size()) < 0)
                    return false;
            }
            continue;
        }
        for (quint32 y0 = 0; y0 < page.height; y0 += page.tileLength) {
            for (quint32 x0 = 0; x0 < page.width; x0 += page.tileWidth) {
                QByteArray data;
                // A tile is written at its full length even when the image ends inside it, unlike
                // the last strip, which is cut short.
                for (quint32 y = y0; y < y0 + page.tileLength; ++y)
                    data += Row(page, y, page.tileWidth, x0, plane);
                if (TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, quint16(plane)), data.data(), data.size())
                    < 0)
                    return false;
            }
        }
    }
    return TIFFWriteDirectory(tif) == 1;
}

// Room for one decoded piece, mapped as it is written to: a page may name
// pieces of gigabytes that libtiff refuses before it decodes a byte (a fax
// row wider than its decoder takes), and those must cost no memory.
struct PieceBuffer {
    explicit PieceBuffer(tmsize_t size)
        : bytes(std::size_t(size))
    {
        void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        // A failed mapping is turned into null, which the destructor skips and the caller can
        // test.
        data = at == MAP_FAILED ? nullptr : at;
    }
    ~PieceBuffer()
    {
        if (data)
            munmap(data, bytes);
    }
    // A copy would unmap the same memory a second time.
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    std::size_t bytes;
    void* data = nullptr;
};

} // namespace

QByteArray WrittenByLibtiff(const std::vector<LibtiffPage>& pages, TiffOrder order)
{
    Memory memory;
    memory.writing = true;
    std::string mode = "w";
    // The mode names the byte order, and 8 asks for BigTIFF: a little-endian BigTIFF is "wl8".
    mode += order.bigEndian ? "b" : "l";
    if (order.bigTiff)
        mode += "8";
    TIFF* tif = Open(memory, mode.c_str());
    if (!tif)
        return {};
    bool written = true;
    // After a failed page the remaining ones are skipped.
    for (const LibtiffPage& page : pages)
        written = written && WritePage(tif, page);
    // Closing flushes what libtiff still holds, so the bytes are taken only afterwards.
    TIFFClose(tif);
    return written && memory.error.empty() ? memory.bytes : QByteArray();
}

namespace {

// Every strip or tile of every page of an open file decoded; error: where
// libtiff's handler keeps its last error.
LibtiffReading EveryPiece(TIFF* tif, const std::string& error)
{
    // The handle is taken over from the caller and closed on every way out.
    bool whole = true;
    for (;;) {
        // Asked again for each page, since one file may mix pages in strips with pages in tiles.
        const bool tiled = TIFFIsTiled(tif);
        const quint32 pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
        // A mapping of zero bytes fails, so at least one is asked for.
        const PieceBuffer buffer(qMax<tmsize_t>(size, 1));
        if (!buffer.data) {
            TIFFClose(tif);
            return {false, "the judge could not map a piece of " + std::to_string(size) + " bytes"};
        }
        for (quint32 i = 0; i < pieces && whole; ++i) {
            const tmsize_t read = tiled ? TIFFReadEncodedTile(tif, i, buffer.data, size)
                                        : TIFFReadEncodedStrip(tif, i, buffer.data, size);
            // Zero bytes count as a failure just like the error value -1, and the first failing
            // piece ends the reading.
            whole = read > 0;
        }
        if (!whole || TIFFLastDirectory(tif))
            break;
        // A chain that loops back ends with a warning, each page read once;
        // any other end before the last page is an error libtiff tells.
        if (!TIFFReadDirectory(tif)) {
            whole = error.empty();
            break;
        }
    }
    TIFFClose(tif);
    // An error told is a fault libtiff found, though it read on.
    whole = whole && error.empty();
    // The error text is looked at after the close, so one told while closing counts as well.
    return {whole, whole ? std::string() : (error.empty() ? std::string("no error told") : error)};
}

// Here the user pointer is a plain string, because a file opened by its path has no memory buffer.
int KeepLastErrorText(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    *static_cast<std::string*>(user) = std::string(module ? module : "") + ": " + text;
    return 1;
}

} // namespace

LibtiffReading LibtiffReadsEveryPiece(const QByteArray& file)
{
    Memory memory;
    memory.bytes = file;
    TIFF* tif = Open(memory, "r");
    if (!tif)
        return {false, memory.error};
    // The handle is closed before this returns, while the buffer and the error text it refers to
    // still exist.
    return EveryPiece(tif, memory.error);
}

LibtiffReading LibtiffReadsEveryPieceOfFile(const QString& path)
{
    std::string error;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, KeepLastErrorText, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options, KeepIoError, &error);
    // The converted path is a temporary that lasts until the call returns.
    TIFF* tif = TIFFOpenExt(path.toLocal8Bit().constData(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return {false, error};
    return EveryPiece(tif, error);
}

// Gives the decoded bytes of the first page, piece after piece, or an empty array if a piece
// fails. An error text alone doesn't empty the result, unlike in the readings above.
QByteArray LibtiffPixels(const QByteArray& file)
{
    Memory memory;
    memory.bytes = file;
    TIFF* tif = Open(memory, "r");
    if (!tif)
        return {};
    const bool tiled = TIFFIsTiled(tif);
    const quint32 pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    QByteArray pixels;
    // Two decodes over different fillings: a byte the decoder leaves
    // unwritten tells them apart.
    for (const char fill : {'\x00', '\xff'}) {
        QByteArray decoded;
        // A size of zero or less gives no pieces, and so an empty result.
        for (quint32 i = 0; i < pieces && size > 0; ++i) {
            QByteArray piece(size, fill);
            const tmsize_t read = tiled ? TIFFReadEncodedTile(tif, i, piece.data(), size)
                                        : TIFFReadEncodedStrip(tif, i, piece.data(), size);
            if (read <= 0) {
                TIFFClose(tif);
                return {};
            }
            // Only the bytes libtiff reports as decoded are kept, so a short last strip adds no
            // filling.
            decoded += piece.left(read);
        }
        // In the first pass there is nothing to compare with yet; in the second a difference means
        // that a byte reported as decoded still held the filling.
        if (!pixels.isEmpty() && decoded != pixels) {
            TIFFClose(tif);
            return {};
        }
        pixels = decoded;
    }
    TIFFClose(tif);
    return pixels;
}

} // namespace ob::testimages
