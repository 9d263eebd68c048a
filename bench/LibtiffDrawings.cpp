#include "LibtiffDrawings.h"

#include <QFile>

#include <tiffio.h>

#include <cstdarg>
#include <vector>

namespace ob::bench {

namespace {

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenForWriting(const QString& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* tif = TIFFOpenExt(QFile::encodeName(path).constData(), "w", options);
    TIFFOpenOptionsFree(options);
    return tif;
}

void SetG4Page(TIFF* tif, quint32 width, quint32 height, quint32 rowsPerStrip)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 400.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 400.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

void Ink(std::vector<unsigned char>& row, qint64 x0, qint64 x1)
{
    const qint64 width = qint64(row.size()) * 8;
    for (qint64 x = qMax<qint64>(x0, 0); x < qMin(x1, width); ++x)
        row[std::size_t(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
}

quint32 Hash(quint32 a, quint32 b)
{
    quint32 h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

// One row of the drawing: a frame, a grid of structure lines, diagonals and
// circles (a plan's members), hatched areas and lines of lettering in cells.
void DrawingRow(std::vector<unsigned char>& row, quint32 y)
{
    std::fill(row.begin(), row.end(), 0);
    const qint64 w = kA1Width, h = kA1Height;
    const qint64 yy = y;
    // The frame, 10 mm in, 1 mm thick (400 dpi: 16 px a mm).
    if ((yy >= 160 && yy < 176) || (yy >= h - 176 && yy < h - 160))
        Ink(row, 160, w - 160);
    else if (yy >= 160 && yy < h - 160)
        Ink(row, 160, 176), Ink(row, w - 176, w - 160);
    if (yy < 200 || yy >= h - 200)
        return;
    // Grid lines every 30 mm, 0.35 mm thick.
    if ((yy - 200) % 480 < 6)
        Ink(row, 200, w - 200);
    for (qint64 x = 200; x < w - 200; x += 480)
        Ink(row, x, x + 6);
    // Diagonal members and circles of columns.
    for (qint64 k = 0; k < 12; ++k) {
        const qint64 x = 200 + (yy * (k + 1)) % (w - 400);
        Ink(row, x, x + 5);
        const qint64 cx = 800 + k * 1000, cy = 1200 + (k % 4) * 2000, r = 150 + 20 * k;
        const qint64 dy = yy - cy;
        if (dy * dy <= r * r) {
            qint64 dx = 0;
            while ((dx + 1) * (dx + 1) + dy * dy <= r * r)
                ++dx;
            Ink(row, cx - dx, cx - dx + 5);
            Ink(row, cx + dx - 5, cx + dx);
        }
    }
    // Hatched areas (sections): 45 degree lines every 1 mm.
    if (yy > 6000 && yy < 7500)
        for (qint64 x = 2000 + (yy % 16); x < 5000; x += 16)
            Ink(row, x, x + 2);
    // Lettering: rows of characters of 3.5 mm (56 px), strokes drawn from a hash.
    const qint64 line = (yy - 200) / 90, inLine = (yy - 200) % 90;
    if (inLine < 56 && (line % 7 == 3 || (yy > h - 1500 && yy < h - 300))) {
        const qint64 from = line % 7 == 3 ? 300 + (line % 5) * 1700 : w - 4200;
        const qint64 chars = line % 7 == 3 ? 40 : 70;
        for (qint64 c = 0; c < chars; ++c) {
            const quint32 shape = Hash(quint32(line), quint32(c));
            for (int stroke = 0; stroke < 4; ++stroke) {
                if (((shape >> (stroke * 3)) & 7) > 4 && (inLine % 14) > 3)
                    continue;
                const qint64 x = from + c * 48 + ((shape >> (stroke * 4)) & 31);
                Ink(row, x, x + 4 + ((shape >> 20) & 3) * ((inLine % 28) < 5 ? 8 : 0));
            }
        }
    }
}

} // namespace

bool WriteA1DrawingG4(const QString& path)
{
    TIFF* tif = OpenForWriting(path);
    if (!tif)
        return false;
    SetG4Page(tif, kA1Width, kA1Height, kA1Height);
    std::vector<unsigned char> row((kA1Width + 7) / 8);
    bool written = true;
    for (quint32 y = 0; y < kA1Height && written; ++y) {
        DrawingRow(row, y);
        written = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    written = written && TIFFWriteDirectory(tif) == 1;
    TIFFClose(tif);
    return written;
}

bool WriteG4InStrips(const QString& path, quint32 strips, qint64 bytes)
{
    TIFF* tif = OpenForWriting(path);
    if (!tif)
        return false;
    // A row of random runs of 1 to 16 pixels codes to about a byte for
    // every 16 pixels: the width that makes a row bytes / strips.
    const quint32 width = quint32(qBound(qint64(64), bytes / strips * 16, qint64(60000)));
    SetG4Page(tif, width, strips, 1);
    std::vector<unsigned char> row((width + 7) / 8);
    bool written = true;
    quint32 seed = 12345;
    for (quint32 y = 0; y < strips && written; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (qint64 x = 0; x < width;) {
            seed = seed * 1664525u + 1013904223u;
            const qint64 run = 1 + (seed >> 28);
            if ((seed >> 8) & 1)
                Ink(row, x, x + run);
            x += run;
        }
        written = TIFFWriteEncodedStrip(tif, y, row.data(), tmsize_t(row.size())) >= 0;
    }
    written = written && TIFFWriteDirectory(tif) == 1;
    TIFFClose(tif);
    return written;
}

} // namespace ob::bench
