#include "check/files/LibTiffPicture.h"

#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <mutex>

#include "check/files/PictureBytes.h"
#include "check/files/PictureMemory.h"

// libtiff bounds the sum of its allocations in a reading from 4.7 on.
#if defined(TIFFLIB_AT_LEAST)
#if TIFFLIB_AT_LEAST(4, 7, 0)
#define OB_LIBTIFF_CUMULATED_BOUND 1
#endif
#endif

namespace ob {

namespace {

using Clock = std::chrono::steady_clock;

// The caller's interruption is asked at this pace, well inside the quarter
// of a second within which a Cancel must be answered.
constexpr auto kAskEvery = std::chrono::milliseconds(20);
// A strip of more decoded bytes than this is read row by row, so that the
// interruption is asked between its rows.
constexpr quint64 kRowsFrom = quint64(16) << 20;
// A file up to this size is read into memory with one read, not mapped: a
// mapping costs more than the copy for a small file, and the readers of a
// check, opening many at once, would wait on one another for the process's
// map of its memory.
constexpr qint64 kReadUpTo = qint64(1) << 20;

// The room given to libtiff's own allocations (its directories' tables and
// fields, its codecs' state) in one reading: what the file's bytes can make
// of them (a value of the file is at most eight times its bytes once
// libtiff widens it, beside the copy it reads it from) and a share for the
// codecs, at most kMostLibtiffBytes. It is reserved with the reading's
// other room before libtiff opens the file, and libtiff is held to it.
constexpr quint64 kLibtiffBase = quint64(16) << 20;
constexpr quint64 kLibtiffPerFileByte = 10;
constexpr quint64 kMostLibtiffBytes = quint64(64) << 20;

quint64 LibtiffRoom(qint64 fileSize)
{
    const quint64 size = quint64(qMax<qint64>(fileSize, 0));
    if (size > (kMostLibtiffBytes - kLibtiffBase) / kLibtiffPerFileByte)
        return kMostLibtiffBytes;
    return kLibtiffBase + size * kLibtiffPerFileByte;
}

// libtiff's largest single allocation in a reading. Where libtiff bounds the
// sum of its allocations, the room itself (and Qt's bound on an image);
// where it bounds only each one, a third of the room: its largest at once
// are a page's two tables of pieces and the copy of one it reads them from.
quint64 LibtiffMostAtOnce(quint64 room)
{
#if defined(OB_LIBTIFF_CUMULATED_BOUND)
    return qMin(room, LibTiffPicture::kMostPieceBytes);
#else
    return qMin(room / 3, LibTiffPicture::kMostPieceBytes);
#endif
}

// A page of a mapped file that cannot be read (a medium pulled or failing,
// a file cut short since it was looked at) raises SIGBUS where libtiff
// touches it. While a mapping of this thread's reading stands, such a page
// is replaced by a page of zeros and the reading is marked: libtiff goes on
// over the zeros, and the verdict is the failed read's, never a crash.
struct MappedRange {
    const char* base = nullptr;
    std::size_t length = 0;
    volatile sig_atomic_t faulted = 0;
};
thread_local MappedRange* tMapped = nullptr;
struct sigaction gBusBefore;
std::size_t gPage = 4096;

void OnBus(int sig, siginfo_t* info, void* context)
{
    MappedRange* range = tMapped;
    const char* at = static_cast<const char*>(info->si_addr);
    if (range && at >= range->base && at < range->base + range->length) {
        void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~std::uintptr_t(gPage - 1));
        if (mmap(page, gPage, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
            range->faulted = 1;
            return;
        }
    }
    // Not a page of ours: as it would have been without this handler.
    if (gBusBefore.sa_flags & SA_SIGINFO) {
        if (gBusBefore.sa_sigaction) {
            gBusBefore.sa_sigaction(sig, info, context);
            return;
        }
    } else if (gBusBefore.sa_handler != SIG_DFL && gBusBefore.sa_handler != SIG_IGN) {
        gBusBefore.sa_handler(sig);
        return;
    }
    signal(SIGBUS, SIG_DFL); // the fault comes again and ends the program
}

void WatchMappedPages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gPage = std::size_t(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBus;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &gBusBefore);
    });
}

// The bytes of a file mapped, unmapped when done with.
class Mapping {
public:
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping()
    {
        if (tMapped == &range_)
            tMapped = before_;
        if (at_)
            munmap(at_, range_.length);
    }
    // False when the file cannot be mapped (a file system without it, no
    // address room): the bytes are then read.
    bool Map(int fd, qint64 size)
    {
        if (fd < 0 || size <= 0 || quint64(size) > std::numeric_limits<std::size_t>::max())
            return false;
        WatchMappedPages();
        void* at = mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at == MAP_FAILED)
            return false;
        // Its pages are walked front to back, and each once.
        madvise(at, std::size_t(size), MADV_SEQUENTIAL);
        at_ = at;
        range_.base = static_cast<const char*>(at);
        range_.length = std::size_t(size);
        before_ = tMapped;
        tMapped = &range_;
        return true;
    }
    const char* Bytes() const { return static_cast<const char*>(at_); }
    // Whether a page could not be read and stood as zeros.
    bool Faulted() const { return range_.faulted != 0; }

private:
    void* at_ = nullptr;
    MappedRange range_;
    MappedRange* before_ = nullptr;
};

// What one reading holds: the file's bytes (mapped, or read once whole) as
// libtiff walks them, and whether libtiff told an error.
struct Reading {
    explicit Reading(const PictureInterrupt& asked) : interrupt(asked) {}

    const PictureInterrupt& interrupt;
    Mapping mapping;
    std::unique_ptr<char[]> held;
    // The room held of the largest piece with the bytes (a picture with no
    // file to map): its pieces take no more.
    bool piecesInRoom = false;
    const char* bytes = nullptr;
    qint64 size = 0;
    qint64 pos = 0;
    // The room it holds besides its pieces: libtiff's own, and the bytes
    // of a small file read whole.
    quint64 baseRoom = 0;
    quint64 libtiffRoom = 0;
    // An error libtiff told, or a read it could not make (its IO error,
    // told as a warning as it reads on: a value, a page or a piece past the
    // file's end).
    bool error = false;
    // A decoder told that its data ended before the rows it was to give,
    // or a row before its width (a fax or JPEG decoder fills what it lacks
    // and reads on).
    bool dataEndedEarly = false;
    // libtiff refused an allocation past the bound it was given: a bound
    // stopped it, no fault of the file.
    bool bounded = false;
    bool interrupted = false;
    Clock::time_point nextAsk = {}; // the first piece asks
    // The memory it holds, counted with every other reading's.
    PictureMemory::Room room;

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

enum class Step { Done, Failed, Interrupted, TooLarge };

// The file's bytes read into memory in parts, asking the interruption
// between them.
Step ReadWhole(PictureBytes& file, Reading& r)
{
    constexpr qint64 kPart = qint64(8) << 20;
    if (quint64(r.size) > LibTiffPicture::kMostHeldBytes)
        return Step::TooLarge;
    // The room of its largest piece is taken with the bytes, so that it
    // never waits for more while it holds room.
    if (!r.room.Take(r.libtiffRoom + quint64(r.size) + LibTiffPicture::kMostPieceBytes,
                     [&r] { return !r.Interrupted(); }))
        return r.interrupted ? Step::Interrupted : Step::TooLarge;
    r.piecesInRoom = true;
    r.held.reset(new (std::nothrow) char[std::size_t(qMax<qint64>(r.size, 1))]);
    if (!r.held)
        return Step::TooLarge;
    for (qint64 at = 0; at < r.size; at += kPart) {
        const qint64 n = qMin(kPart, r.size - at);
        if (r.Interrupted())
            return Step::Interrupted;
        if (file.ReadInto(at, r.held.get() + at, n) != n)
            return Step::Failed;
    }
    r.bytes = r.held.get();
    return Step::Done;
}

// A small file's bytes read with one read, beside the room for libtiff.
// A file that ends before its size (cut since it was looked at, or a
// medium that fails) is a reading that failed.
Step ReadSmall(PictureBytes& file, Reading& r)
{
    r.baseRoom = r.libtiffRoom + quint64(r.size);
    if (!r.room.Take(r.baseRoom, [&r] { return !r.Interrupted(); }))
        return r.interrupted ? Step::Interrupted : Step::TooLarge;
    r.held.reset(new (std::nothrow) char[std::size_t(r.size)]);
    if (!r.held)
        return Step::TooLarge;
    if (file.ReadInto(0, r.held.get(), r.size) != r.size)
        return Step::Failed;
    r.bytes = r.held.get();
    return Step::Done;
}

// The file's bytes for libtiff: a small file read, a larger one mapped when
// a descriptor stands behind it (its pages are the system's file cache, so
// that a large drawing costs no memory of the reading's), else read.
Step TakeBytes(PictureBytes& file, Reading& r)
{
    r.size = file.Size();
    r.libtiffRoom = LibtiffRoom(r.size);
    if (file.Descriptor() >= 0 && r.size > 0 && r.size <= kReadUpTo)
        return ReadSmall(file, r);
    if (r.mapping.Map(file.Descriptor(), r.size)) {
        r.bytes = r.mapping.Bytes();
        r.baseRoom = r.libtiffRoom;
        if (!r.room.Take(r.baseRoom, [&r] { return !r.Interrupted(); }))
            return r.interrupted ? Step::Interrupted : Step::TooLarge;
        return Step::Done;
    }
    return ReadWhole(file, r);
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
        std::memcpy(to, r.bytes + r.pos, std::size_t(got));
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
    // libtiff only reads through a map it opened read-only.
    *base = const_cast<char*>(r.bytes);
    *size = toff_t(r.size);
    return 1;
}

void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char*, va_list)
{
    Reading& r = *static_cast<Reading*>(user);
    r.error = true;
    // libtiff's allocators tell the bound of the open options under their
    // own names, and only that.
    if (module
        && (std::strcmp(module, "_TIFFmallocExt") == 0 || std::strcmp(module, "_TIFFcallocExt") == 0
            || std::strcmp(module, "_TIFFreallocExt") == 0))
        r.bounded = true;
    return 1; // told: no process-wide handler prints it
}

// Every warning but one keeps libtiff's meaning (it reads on, and so does
// the reading): an IO error is a value, a page or a piece libtiff could not
// read, the file cut short or damaged, and libtiff tells it as a warning
// only because it reads on without the tag.
int OnWarning(TIFF*, void* user, const char*, const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    Reading& r = *static_cast<Reading*>(user);
    if (std::strstr(text, "IO error"))
        r.error = true;
    if (std::strstr(text, "Premature EOF") || std::strstr(text, "Premature EOL") || std::strstr(text, "Premature end"))
        r.dataEndedEarly = true;
    return 1;
}

struct CloseTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// One buffer for every strip, tile or row of the file, grown as needed and
// never filled before libtiff writes it; its room is reserved with the
// reading's before it is taken, waiting while other readings hold it.
class Buffer {
public:
    explicit Buffer(Reading& r) : r_(r) {}

    // Null when the reading is interrupted while it waits for room, or the
    // room cannot be had (then the picture is stopped for its size).
    void* Room(quint64 bytes)
    {
        if (bytes > capacity_) {
            data_.reset();
            capacity_ = 0;
            // Bytes held with no file hold the room of the largest piece
            // already; any other reading takes it beside libtiff's room
            // and the bytes it holds.
            if (!r_.piecesInRoom && !r_.room.Take(r_.baseRoom + bytes, [this] { return !r_.Interrupted(); }))
                return nullptr;
            data_.reset(new (std::nothrow) char[std::size_t(bytes)]);
            capacity_ = data_ ? bytes : 0;
        }
        return data_.get();
    }

private:
    Reading& r_;
    std::unique_ptr<char[]> data_;
    quint64 capacity_ = 0;
};

Step Failed(const Reading& r)
{
    return r.interrupted ? Step::Interrupted : r.bounded ? Step::TooLarge : Step::Failed;
}

// A reading that met a page it could not read judged nothing: not loaded.
LibTiffPicture::Verdict Whole(const Reading& r)
{
    return r.mapping.Faulted() ? LibTiffPicture::Verdict::NotLoaded : LibTiffPicture::Verdict::Loaded;
}

// A directory of the file as it stands in the bytes: where its entries
// are, how many, and the sizes of its fields.
struct RawDirectory {
    const uchar* bytes = nullptr;
    quint64 size = 0;
    bool big = false;
    bool bigEndian = false;
    quint64 entriesAt = 0;
    quint64 entries = 0;
    bool whole = false; // its count, entries and link stand in the file

    quint64 Number(quint64 at, quint64 n) const
    {
        quint64 v = 0;
        for (quint64 k = 0; k < n; ++k)
            v |= quint64(bytes[at + k]) << (8 * (bigEndian ? n - 1 - k : k));
        return v;
    }
    quint64 EntryAt(quint64 i) const { return entriesAt + i * (big ? 20 : 12); }
    quint16 Tag(quint64 i) const { return quint16(Number(EntryAt(i), 2)); }
};

RawDirectory DirectoryAt(TIFF* tif, const Reading& r, quint64 at)
{
    RawDirectory d;
    d.bytes = reinterpret_cast<const uchar*>(r.bytes);
    d.size = quint64(qMax<qint64>(r.size, 0));
    d.big = TIFFIsBigTIFF(tif);
    d.bigEndian = TIFFIsBigEndian(tif) != 0;
    const quint64 countBytes = d.big ? 8 : 2, entryBytes = d.big ? 20 : 12, linkBytes = d.big ? 8 : 4;
    if (at > d.size || d.size - at < countBytes)
        return d;
    const quint64 entries = d.Number(at, countBytes);
    const quint64 left = d.size - at - countBytes;
    if (entries > left / entryBytes || left - entries * entryBytes < linkBytes)
        return d;
    d.entriesAt = at + countBytes;
    d.entries = entries;
    d.whole = true;
    return d;
}

// Whether the link to the next page, after the current directory's entries,
// stands whole in the file. libtiff takes a link it cannot read as the end
// of the chain, silently: the pages after it are lost, the file cut short.
bool LinkInside(TIFF* tif, const Reading& r) { return DirectoryAt(tif, r, TIFFCurrentDirOffset(tif)).whole; }

// Whether the current page lists the byte counts of its strips or tiles.
// Without them libtiff takes a lone piece to run to the file's end.
bool CountsListed(TIFF* tif, const Reading& r)
{
    const RawDirectory d = DirectoryAt(tif, r, TIFFCurrentDirOffset(tif));
    for (quint64 i = 0; i < d.entries; ++i)
        if (const quint16 tag = d.Tag(i); tag == TIFFTAG_STRIPBYTECOUNTS || tag == TIFFTAG_TILEBYTECOUNTS)
            return true;
    return !d.whole; // a directory libtiff read but this cannot is judged elsewhere
}

// Whether a page whose pieces have no listed counts ran out of bytes: its
// decoder told that its data ended before its rows, and a piece reached the
// file's end. libtiff gave that piece all the bytes the file has after its
// offset, so the file ended inside it: it was cut short. (A page whose counts
// are listed keeps libtiff's verdict: the file holds the bytes it names.)
bool CutInsideUncountedPiece(TIFF* tif, const Reading& r)
{
    if (!r.dataEndedEarly || CountsListed(tif, r))
        return false;
    const quint64 size = quint64(qMax<qint64>(r.size, 0));
    const quint32 pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (quint32 k = 0; k < pieces; ++k) {
        int failed = 0;
        const quint64 at = TIFFGetStrileOffsetWithErr(tif, k, &failed);
        const quint64 count = failed ? 0 : TIFFGetStrileByteCountWithErr(tif, k, &failed);
        if (!failed && at <= size && count >= size - at)
            return true;
    }
    return false;
}

// The bytes of one field of the TIFF type given; 0 for a type libtiff does
// not know (it skips such an entry).
quint64 FieldBytes(quint16 type)
{
    switch (type) {
    case TIFF_BYTE: case TIFF_ASCII: case TIFF_SBYTE: case TIFF_UNDEFINED: return 1;
    case TIFF_SHORT: case TIFF_SSHORT: return 2;
    case TIFF_LONG: case TIFF_SLONG: case TIFF_FLOAT: case TIFF_IFD: return 4;
    case TIFF_RATIONAL: case TIFF_SRATIONAL: case TIFF_DOUBLE: case TIFF_LONG8: case TIFF_SLONG8: case TIFF_IFD8:
        return 8;
    default: return 0;
    }
}

// Whether the Exif or GPS directory a page names stands whole in the file,
// its values included. A program showing the page reads neither, so libtiff
// never looks at them: a file cut inside one reads on as sound. Only what
// lies past the file's end is judged, as libtiff judges the page's own
// values (an IO error); what a directory holds is not.
bool ExifInside(TIFF* tif, const Reading& r)
{
    for (const ttag_t tag : {ttag_t(TIFFTAG_EXIFIFD), ttag_t(TIFFTAG_GPSIFD)}) {
        toff_t at = 0;
        if (!TIFFGetField(tif, tag, &at) || at == 0)
            continue;
        const RawDirectory d = DirectoryAt(tif, r, quint64(at));
        if (!d.whole)
            return false;
        const quint64 inEntry = d.big ? 8 : 4;
        for (quint64 i = 0; i < d.entries; ++i) {
            const quint64 entry = d.EntryAt(i);
            const quint64 unit = FieldBytes(quint16(d.Number(entry + 2, 2)));
            const quint64 count = d.Number(entry + 4, d.big ? 8 : 4);
            if (unit == 0 || count > std::numeric_limits<quint64>::max() / unit || unit * count <= inEntry)
                continue;
            const quint64 valueAt = d.Number(entry + (d.big ? 12 : 8), inEntry);
            if (valueAt > d.size || unit * count > d.size - valueAt)
                return false;
        }
    }
    return true;
}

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
    if (rowBytes <= 0 || r.error)
        return Failed(r);
    // A row is decoded whole: it is held to the bound of a piece.
    if (quint64(rowBytes) > LibTiffPicture::kMostPieceBytes)
        return Step::TooLarge;
    void* row = buffer.Room(quint64(rowBytes));
    if (!row)
        return r.interrupted ? Step::Interrupted : Step::TooLarge;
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

// Whether the decoder left the end of a piece it decoded as it found it:
// its data ended before the piece's bytes did, and libtiff said nothing (a
// fax decoder that meets the data's end at a row's start may take the zeros
// past it for the end of the block; an inflater may stop short of the end).
// Decoders write a piece front to back, so its last byte tells: the piece
// was decoded over zeros, and when its last byte is a zero, its last row is
// decoded again over ones; a byte that changed was never written.
bool PieceEndUnwritten(TIFF* tif, bool tiled, uchar* to, tmsize_t got, const std::function<tmsize_t()>& again)
{
    const quint64 row = qMin<quint64>(tiled ? TIFFTileRowSize64(tif) : TIFFScanlineSize64(tif), quint64(got));
    if (row == 0 || to[got - 1] != 0)
        return false;
    uchar* const last = to + (quint64(got) - row);
    const std::vector<uchar> before(last, last + row);
    std::memset(last, 0xFF, std::size_t(row));
    return again() != got || !std::equal(before.begin(), before.end(), last);
}

// Decodes every strip or tile of the current page.
Step DecodePage(TIFF* tif, Reading& r, Buffer& buffer)
{
    const bool tiled = TIFFIsTiled(tif);
    const quint64 pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const quint64 pieceBytes = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    if (r.error || pieceBytes == 0)
        return Failed(r);
    if (!tiled && pieceBytes > kRowsFrom && !Subsampled(tif))
        return DecodeRows(tif, r, buffer);
    if (pieceBytes > LibTiffPicture::kMostPieceBytes)
        return Step::TooLarge;
    void* to = buffer.Room(pieceBytes);
    if (!to)
        return r.interrupted ? Step::Interrupted : Step::TooLarge;
    const bool uncounted = !CountsListed(tif, r);
    const auto read = [&](quint64 k) {
        return tiled ? TIFFReadEncodedTile(tif, quint32(k), to, tmsize_t(pieceBytes))
                     : TIFFReadEncodedStrip(tif, quint32(k), to, tmsize_t(pieceBytes));
    };
    for (quint64 k = 0; k < pieces; ++k) {
        if (r.Interrupted())
            return Step::Interrupted;
        if (uncounted)
            std::memset(to, 0, std::size_t(pieceBytes));
        const tmsize_t got = read(k);
        if (got <= 0 || r.error)
            return Failed(r);
        if (uncounted && PieceEndUnwritten(tif, tiled, static_cast<uchar*>(to), got, [&] { return read(k); }))
            return r.error ? Failed(r) : Step::Failed;
    }
    return Step::Done;
}

// libtiff opened over the reading's bytes, with the reading's own handlers
// and the bound of an allocation; null when it refuses the file.
std::unique_ptr<TIFF, CloseTiff> Open(Reading& r)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &r);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &r);
    // libtiff is held to the room reserved for it: a file that needs more
    // (a page of millions of pieces) is told as stopped by the bound.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(LibtiffMostAtOnce(r.libtiffRoom)));
#if defined(OB_LIBTIFF_CUMULATED_BOUND)
    TIFFOpenOptionsSetMaxCumulatedMemAlloc(options, tmsize_t(r.libtiffRoom));
#endif
    std::unique_ptr<TIFF, CloseTiff> tif(
        TIFFClientOpenExt("picture", "r", &r, Read, Write, Seek, Close, Size, Map, Unmap, options));
    TIFFOpenOptionsFree(options);
    return tif;
}

// The current page's size and coding, from libtiff's fields.
void TakeFields(TIFF* tif, LibTiffPicture& picture)
{
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &picture.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &picture.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &picture.compression);
    if (picture.compression == COMPRESSION_CCITTFAX3)
        TIFFGetFieldDefaulted(tif, TIFFTAG_GROUP3OPTIONS, &picture.t4Options);
}

LibTiffPicture::Verdict VerdictOf(Step step);

// The file's bytes taken and handed to libtiff, and the first page's fields
// read; null (the verdict given) when that fails.
std::unique_ptr<TIFF, CloseTiff> OpenFirstPage(PictureBytes& file, Reading& r, LibTiffPicture& picture)
{
    const Step taken = TakeBytes(file, r);
    if (taken != Step::Done) {
        picture.verdict = VerdictOf(taken);
        return nullptr;
    }
    std::unique_ptr<TIFF, CloseTiff> tif = Open(r);
    if (!tif || r.error) {
        picture.verdict = VerdictOf(Failed(r));
        return nullptr;
    }
    TakeFields(tif.get(), picture);
    return tif;
}

LibTiffPicture::Verdict VerdictOf(Step step)
{
    switch (step) {
    case Step::Done:
        return LibTiffPicture::Verdict::Loaded;
    case Step::Interrupted:
        return LibTiffPicture::Verdict::Interrupted;
    case Step::TooLarge:
        return LibTiffPicture::Verdict::TooLarge;
    case Step::Failed:
        break;
    }
    return LibTiffPicture::Verdict::NotLoaded;
}

// Never destroyed, as a reading may end after the program's statics.
std::function<void()>& DecodeWatch()
{
    static auto* const watch = new std::function<void()>;
    return *watch;
}

} // namespace

void SetLibTiffDecodeWatch(std::function<void()> watch) { DecodeWatch() = std::move(watch); }

LibTiffPicture ReadWithLibTiff(PictureBytes& file, const PictureInterrupt& interrupt)
{
    LibTiffPicture picture;
    Reading r(interrupt);
    if (const auto& watch = DecodeWatch())
        watch();
    const std::unique_ptr<TIFF, CloseTiff> tif = OpenFirstPage(file, r, picture);
    if (!tif)
        return picture;
    Buffer buffer(r);
    for (;;) {
        ++picture.pages;
        r.dataEndedEarly = false;
        const Step step = DecodePage(tif.get(), r, buffer);
        if (step != Step::Done) {
            picture.verdict = VerdictOf(step);
            return picture;
        }
        if (CutInsideUncountedPiece(tif.get(), r) || !ExifInside(tif.get(), r)) {
            picture.verdict = LibTiffPicture::Verdict::NotLoaded;
            return picture;
        }
        if (TIFFLastDirectory(tif.get())) {
            if (!LinkInside(tif.get(), r)) {
                picture.verdict = LibTiffPicture::Verdict::NotLoaded;
                return picture;
            }
            break;
        }
        // libtiff ends a chain that loops back with a warning, having read
        // each page once: no error, the file's end.
        if (!TIFFReadDirectory(tif.get())) {
            if (r.error) {
                picture.verdict = VerdictOf(Failed(r));
                return picture;
            }
            break;
        }
    }
    if (r.error) {
        picture.verdict = VerdictOf(Failed(r));
        return picture;
    }
    picture.verdict = Whole(r);
    return picture;
}

LibTiffPicture ReadFirstPageWithLibTiff(PictureBytes& file)
{
    LibTiffPicture picture;
    const PictureInterrupt none;
    Reading r(none);
    const std::unique_ptr<TIFF, CloseTiff> tif = OpenFirstPage(file, r, picture);
    if (!tif)
        return picture;
    picture.pages = 1;
    picture.verdict = r.error ? VerdictOf(Failed(r)) : Whole(r);
    return picture;
}

} // namespace ob
