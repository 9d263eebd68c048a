#include "check/testing/LibtiffLargeFiles.h"

#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace ob::testimages {

namespace {

// A file on disk for libtiff to write, where a run of zeros is left as a
// hole rather than written.
struct Sparse {
    int fd = -1;
    off_t pos = 0;
    off_t end = 0;
    bool failed = false;
};

Sparse& Of(thandle_t h) { return *static_cast<Sparse*>(h); }

tmsize_t ReadSparse(thandle_t h, void* to, tmsize_t n)
{
    const ssize_t got = pread(Of(h).fd, to, std::size_t(n), Of(h).pos);
    if (got > 0)
        Of(h).pos += got;
    return tmsize_t(got);
}

tmsize_t WriteSparse(thandle_t h, void* from, tmsize_t n)
{
    Sparse& s = Of(h);
    const char* bytes = static_cast<const char*>(from);
    const bool zeros = std::all_of(bytes, bytes + n, [](char c) { return c == 0; });
    if (!zeros) {
        tmsize_t done = 0;
        while (done < n) {
            const ssize_t put = pwrite(s.fd, bytes + done, std::size_t(n - done), s.pos + done);
            if (put <= 0) {
                s.failed = true;
                return -1;
            }
            done += put;
        }
    }
    s.pos += n;
    s.end = std::max(s.end, s.pos);
    return n;
}

toff_t SeekSparse(thandle_t h, toff_t offset, int whence)
{
    Sparse& s = Of(h);
    const off_t base = whence == SEEK_CUR ? s.pos : whence == SEEK_END ? s.end : 0;
    s.pos = base + off_t(offset);
    return toff_t(s.pos);
}

int CloseSparse(thandle_t) { return 0; }
toff_t SizeSparse(thandle_t h) { return toff_t(Of(h).end); }
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int Failed(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<Sparse*>(user)->failed = true;
    return 1;
}

// The decoded bytes of one piece: a few black lines on white for a
// bi-level page (white is 0), zeros for any other.
std::vector<char> PieceBytes(const LargePage& page, quint32 rows, quint32 columns)
{
    const std::size_t rowBytes = (std::size_t(columns) * std::size_t(page.samples) * std::size_t(page.bits) + 7) / 8;
    std::vector<char> bytes(rowBytes * rows, 0);
    if (page.bits == 1) {
        for (quint32 y = 0; y < rows; y += 97)
            std::fill_n(bytes.begin() + std::ptrdiff_t(y * rowBytes), rowBytes, char(0xFF));
    }
    return bytes;
}

} // namespace

bool WriteLargeTiff(const QString& path, const LargePage& page, int pages)
{
    Sparse s;
    s.fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (s.fd < 0)
        return false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Failed, &s);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    const bool big = quint64(page.width) * page.height * page.samples * page.bits / 8 * quint64(pages) > (quint64(3) << 30);
    TIFF* tif = TIFFClientOpenExt("large", big ? "w8" : "w", &s, ReadSparse, WriteSparse, SeekSparse, CloseSparse,
                                  SizeSparse, NoMap, NoUnmap, options);
    TIFFOpenOptionsFree(options);
    bool written = tif != nullptr;
    const quint32 rows = page.rowsPerStrip ? std::min(page.rowsPerStrip, page.height) : page.height;
    const std::vector<char> strip = page.tileSide ? PieceBytes(page, page.tileSide, page.tileSide)
                                                  : PieceBytes(page, rows, page.width);
    for (int p = 0; written && p < pages; ++p) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     page.samples == 3 ? PHOTOMETRIC_RGB : page.bits == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 400.0);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, 400.0);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        if (pages > 1) {
            TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(tif, TIFFTAG_PAGENUMBER, p, pages);
        }
        if (page.tileSide) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, page.tileSide);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, page.tileSide);
            const quint32 tiles = TIFFNumberOfTiles(tif);
            for (quint32 t = 0; written && t < tiles; ++t)
                written = TIFFWriteEncodedTile(tif, t, const_cast<char*>(strip.data()), tmsize_t(strip.size())) > 0;
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows);
            const quint32 strips = TIFFNumberOfStrips(tif);
            for (quint32 k = 0; written && k < strips; ++k) {
                const quint32 left = page.height - k * rows;
                const std::size_t bytes = strip.size() / rows * std::min(rows, left);
                written = TIFFWriteEncodedStrip(tif, k, const_cast<char*>(strip.data()), tmsize_t(bytes)) > 0;
            }
        }
        written = written && TIFFWriteDirectory(tif) == 1;
    }
    if (tif)
        TIFFClose(tif);
    // A file ending in a hole is given its whole length.
    written = written && !s.failed && ftruncate(s.fd, s.end) == 0;
    ::close(s.fd);
    return written;
}

} // namespace ob::testimages
