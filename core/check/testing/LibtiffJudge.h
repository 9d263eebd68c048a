#pragma once
// libtiff as the judge of the picture reader's tests: it writes sound pages
// (real compressed data, so that a sound case is truly sound), and it says
// whether a file reads, by decoding every strip or tile of every page as a
// program built on it does, apart from the reader (its own reading of the
// file, without the reader's budgets).

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "check/testing/TiffAssembly.h"

namespace ob::testimages {

// A page for libtiff to write: its size, samples, coding and pieces.
struct LibtiffPage {
    int compression = 1;
    int t4Options = -1; // Group 3 options; -1: not given
    int samples = 1;    // 1: grey or bi-level, 3: RGB
    int bits = 8;       // bits a sample: 1 (bi-level) or 8
    bool planesApart = false;
    quint32 width = 48, height = 40;
    quint32 rowsPerStrip = 8;
    quint32 tileWidth = 0, tileLength = 0; // tiles when given
    // What the planes of an RGB page hold: a pattern each, the same pattern,
    // or noise in the first and a flat tone in the others.
    enum class Content { Patterned, AlikePlanes, FirstPlaneNoisy } content = Content::Patterned;
    // A palette page (one sample of 8 bits) with its ColorMap.
    bool palette = false;
    // X and Y resolutions (300 dpi) given, values written after the
    // directory.
    bool resolution = false;
};

// The pages as libtiff writes them in one file; empty when it cannot.
QByteArray WrittenByLibtiff(const std::vector<LibtiffPage>& pages, TiffOrder order = {});

struct LibtiffReading {
    bool whole = false;
    std::string error; // libtiff's last error, when not whole
};

// Whether libtiff opens the file and decodes every strip or tile of every
// page in the chain (TIFFReadEncodedStrip/TIFFReadEncodedTile), the file
// mapped as TIFFOpen maps it, without telling an error or an IO error (a
// value it could not read, which it tells as a warning as `tiffinfo -D`
// shows it, reading on without the tag); a chain that loops back ends where
// libtiff ends it, with a warning.
LibtiffReading LibtiffReadsEveryPiece(const QByteArray& file);
// The same of a file on disk, opened by its path as libtiff's own tools open
// it (mapped).
LibtiffReading LibtiffReadsEveryPieceOfFile(const QString& path);

// What libtiff shows of the first page: the decoded bytes of its strips or
// tiles one after the other; empty when a piece does not decode, or when
// the decoder leaves some of a piece unwritten (its data ran out).
QByteArray LibtiffPixels(const QByteArray& file);

} // namespace ob::testimages
