#pragma once
// A TIFF file as libtiff reads it: the one place the program hands a picture
// to libtiff. Every page of the chain of directories is read and every strip
// or tile of every page decoded, as a program built on libtiff shows the
// file; any error libtiff tells makes the file not loaded, so what the check
// says of a TIFF is what libtiff says of it. So does an IO error libtiff
// tells as a warning while it reads on (a value, a page or a piece past the
// file's end), and a chain that ends at a link to the next page that does
// not stand whole in the file: a file cut short is damaged, wherever the cut
// falls. So is a page that lists no byte counts (libtiff gives its lone
// piece the rest of the file) whose decoder ran out of data, saying so or
// leaving the piece's end unwritten, and a page whose Exif or GPS
// directory, which no program showing the page reads, does not stand whole
// in the file with its values. A large file the check holds open is handed to libtiff mapped (its
// pages are the system's file cache, never a copy of the file), as Qt's
// plugin and libtiff's own tools map it, so that it is judged as they judge
// it and no byte is read twice, however many pages share a table; a small
// one (up to 1 MiB), and bytes with no descriptor behind them, are read once
// whole and handed over the same way.
//
// Nothing here bounds what a sound file may be: its size, its pages and the
// decoded bytes of its pages are libtiff's to judge. What is bounded is the
// memory one reading takes (a strip, tile or row decoded whole, libtiff's
// own allocations, held to a room reserved for them, and bytes held), so
// that a check holds a known amount whatever the files; a file a bound stops
// is told apart (TooLarge), never as damaged and never as loaded. The time is
// the caller's: its interruption is asked every strip or tile, and every row
// of a strip too large to be decoded at once.

#include <QtGlobal>

#include <functional>

namespace ob {

class PictureBytes;

struct LibTiffPicture {
    // TooLarge: a bound on memory below stopped the reading before libtiff
    // had judged the whole file.
    enum class Verdict { Loaded, NotLoaded, Interrupted, TooLarge };

    // The decoded bytes of a strip or tile read whole (a strip of more is
    // read by its rows), of a row, and the most libtiff's own largest
    // allocation may be: Qt's own limit on an image it loads.
    static constexpr quint64 kMostPieceBytes = quint64(256) << 20;
    // The bytes read into memory of a picture with no file to map.
    static constexpr quint64 kMostHeldBytes = quint64(512) << 20;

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

// The fields of the first page as libtiff reads them, no piece decoded
// (Loaded when libtiff opens the file without an error): what a window names
// a file by. Every page is judged only by ReadWithLibTiff.
LibTiffPicture ReadFirstPageWithLibTiff(PictureBytes& file);

// Tests: called at the start of every reading, on the reading's thread (to
// count the readings, or to hold one until released). Set only while no
// reading runs; empty: nobody is called.
void SetLibTiffDecodeWatch(std::function<void()> watch);

} // namespace ob
