#pragma once
// A TIFF file as libtiff reads it: the one place the program hands a picture
// to libtiff. Every page of the chain of directories is read and every strip
// or tile of every page decoded, as a program built on libtiff shows the
// file; any error libtiff tells makes the file not loaded, so what the check
// says of a TIFF is what libtiff says of it. The file is read once whole
// through the caller's bytes (a descriptor the check holds open) and handed
// to libtiff as mapped, as Qt's plugin and libtiff's own tools map it, so that
// it is judged as they judge it and no byte is read twice, however many
// pages share a table.
//
// What libtiff does not bound is bounded here, so that a crafted file cannot
// stall a check: the file's size (kMostFileBytes), the decoded bytes of the
// file's pages together (kMostDecodedBytes), a strip or tile decoded whole
// (kMostPieceBytes), and the time between two looks at the caller's
// interruption (every strip or tile, and every row of a strip too large to
// be decoded at once).

#include <QtGlobal>

#include <functional>

namespace ob {

class PictureBytes;

struct LibTiffPicture {
    enum class Verdict { Loaded, NotLoaded, Interrupted };

    // The largest file read.
    static constexpr quint64 kMostFileBytes = quint64(512) << 20;
    // The decoded bytes all pages of a file may come to.
    static constexpr quint64 kMostDecodedBytes = quint64(2) << 30;
    // The decoded bytes of a strip or tile read whole, and libtiff's own
    // largest allocation: Qt's own limit on an image it loads.
    static constexpr quint64 kMostPieceBytes = quint64(256) << 20;

    Verdict verdict = Verdict::NotLoaded;
    // Of the first page, from libtiff's fields.
    quint32 width = 0;
    quint32 height = 0;
    quint16 compression = 1;
    quint32 t4Options = 0;
    int pages = 0;
};

// True when the reading is to end now (asked between strips or tiles, at
// most every few hundredths of a second).
using PictureInterrupt = std::function<bool()>;

LibTiffPicture ReadWithLibTiff(PictureBytes& file, const PictureInterrupt& interrupt);

} // namespace ob
