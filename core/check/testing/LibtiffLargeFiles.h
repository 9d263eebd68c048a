#pragma once
// Large TIFF files as libtiff writes them, straight to disk: a drawing set
// of many A1 pages in G4, and pages whose pieces are zeros (uncompressed,
// the zeros left as holes of a sparse file, so that a file of hundreds of
// megabytes costs little disk and little time to make).

#include <QString>

#include <QtGlobal>

namespace ob::testimages {

// A page of width × height written in pieces of one size: strips of
// rowsPerStrip rows, or tiles of tileSide × tileSide when tileSide is given.
struct LargePage {
    int compression = 1; // 1: none, 4: G4, 8: Deflate
    int samples = 1;     // 1: grey or bi-level, 3: RGB
    int bits = 8;        // 1 or 8
    quint32 width = 0, height = 0;
    quint32 rowsPerStrip = 0; // 0: the page in one strip
    quint32 tileSide = 0;
    // Bi-level pages hold a few black lines on white; others are all zeros.
};

// Writes pages copies of page to path; false when libtiff cannot.
bool WriteLargeTiff(const QString& path, const LargePage& page, int pages);

} // namespace ob::testimages
