// TIFF pages judged by libtiff: pages libtiff writes in every coding the
// checks meet, strips and tiles, planes together and apart, put together
// again with their tables and fields as damage (and the fuzz runs) leave
// them, each read by the picture reader and by libtiff's own decode of every
// piece of every page. The reader must give libtiff's verdict on every row.
#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/files/ImageHeaderReader.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/TiffAssembly.h"

using namespace ob;
using namespace ob::testimages;

namespace {

using Content = LibtiffPage::Content;

constexpr quint16 kImageWidth = 256, kBitsPerSample = 258, kSamplesPerPixel = 277, kRowsPerStrip = 278,
                  kMinSampleValue = 280, kMaxSampleValue = 281, kPlanarConfiguration = 284, kTileWidth = 322,
                  kTileLength = 323, kSampleFormat = 339, kDataType = 32996;
// Field types.
constexpr quint16 kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kSignedShort = 8, kLong8 = 16;
// A private tag, past every tag the reader looks at.
constexpr quint16 kUnknownTag = 65000;

// A buffer that counts the bytes read from it.
class CountingBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 read = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        read += qMax<qint64>(n, 0);
        return n;
    }
};

// A sound file as libtiff writes it; its last page is the one a case edits.
struct Original {
    std::string name;
    std::vector<LibtiffPage> pages;
    TiffOrder order;
    int code; // the format code of a page read
};

// The facts of the page a case edits, as libtiff wrote it.
struct Facts {
    bool compressed = true;
    bool tiled = false;
    bool planesApart = false;
    std::size_t pieces = 0;
    bool manyStrips = false; // strips of fewer rows than the page
    int compression = 1;
    bool firstPlaneLonger = false;
    bool bigTiff = false;
    quint64 samples = 1;
    quint64 bits = 8; // a sample's
    bool fax = false;
    bool referenceLine = false; // a fax coding of rows coded against the row above (G4, G3 2D)
    quint32 width = 0;
    quint32 stripRows = 0;
    quint32 tileWidth = 0, tileLength = 0;
};

// What damage a case does to a page, and what libtiff must say of it when
// that does not hang on the coding (none: libtiff alone says).
struct Damage {
    std::string name;
    std::function<bool(const Facts&)> applies;
    std::function<void(PieceTables&)> tables;
    std::function<void(RawTiffPage&)> page;
    std::optional<bool> libtiffReads;
    // An edit of the page made from its facts (a value a sample, its width).
    std::function<std::function<void(RawTiffPage&)>(const Facts&)> pageOf = {};
};

LibtiffPage Bilevel(int compression, int t4Options = -1)
{
    LibtiffPage p;
    p.compression = compression;
    p.t4Options = t4Options;
    p.bits = 1;
    return p;
}

LibtiffPage Colour(int compression)
{
    LibtiffPage p;
    p.compression = compression;
    p.samples = 3;
    return p;
}

template <typename F> LibtiffPage With(LibtiffPage p, F change)
{
    change(p);
    return p;
}

auto Strips(quint32 rows) { return [=](LibtiffPage& p) { p.rowsPerStrip = rows; }; }
auto Tiles() { return [](LibtiffPage& p) { p.tileWidth = 16, p.tileLength = 16; }; }
auto OneTile() { return [](LibtiffPage& p) { p.tileWidth = 48, p.tileLength = 48; }; }
auto Apart(Content content = Content::Patterned)
{
    return [=](LibtiffPage& p) { p.planesApart = true, p.content = content; };
}

std::vector<Original> Originals()
{
    struct Coding {
        std::string name;
        LibtiffPage page;
        int code;
    };
    const std::vector<Coding> fax = {
        {"CCITT RLE", Bilevel(2), 3},
        {"G3", Bilevel(3, 0), 27},
        {"G3 2D", Bilevel(3, 1), 28},
        {"G4", Bilevel(4), 29},
    };
    const std::vector<Coding> colour = {
        {"uncompressed", Colour(1), 3},  {"LZW", Colour(5), 17},     {"JPEG", Colour(7), 3},
        {"Deflate", Colour(8), 3},       {"PackBits", Colour(32773), 87},
    };
    std::vector<Original> all;
    for (const Coding& c : fax) {
        all.push_back({c.name + " strips", {c.page}, {}, c.code});
        all.push_back({c.name + " lone strip", {With(c.page, Strips(40))}, {}, c.code});
        all.push_back({c.name + " tiles", {With(c.page, Tiles())}, {}, c.code});
    }
    for (const Coding& c : colour) {
        all.push_back({c.name + " strips", {c.page}, {}, c.code});
        all.push_back({c.name + " lone strip", {With(c.page, Strips(40))}, {}, c.code});
        all.push_back({c.name + " tiles", {With(c.page, Tiles())}, {}, c.code});
        all.push_back({c.name + " strips, planes apart", {With(c.page, Apart())}, {}, c.code});
        all.push_back({c.name + " tiles, planes apart", {With(With(c.page, Tiles()), Apart())}, {}, c.code});
        all.push_back({c.name + " a strip a plane, planes alike",
                       {With(With(c.page, Strips(40)), Apart(Content::AlikePlanes))}, {}, c.code});
        all.push_back({c.name + " a strip a plane, the first plane longer",
                       {With(With(c.page, Strips(40)), Apart(Content::FirstPlaneNoisy))}, {}, c.code});
        all.push_back({c.name + " a tile a plane, the first plane longer",
                       {With(With(c.page, OneTile()), Apart(Content::FirstPlaneNoisy))}, {}, c.code});
    }
    // The page of a 400 × 300 drawing in strips of 10 rows: 30 strips.
    auto drawing = [](LibtiffPage p) {
        p.width = 400, p.height = 300, p.rowsPerStrip = 10;
        return p;
    };
    all.push_back({"G4 400 × 300 in strips of 10 rows", {drawing(Bilevel(4))}, {}, 29});
    all.push_back({"LZW 400 × 300 in strips of 10 rows", {drawing(Bilevel(5))}, {}, 17});
    // Damage on a second page.
    all.push_back({"G4 second page", {Bilevel(4), Bilevel(4)}, {}, 29});
    all.push_back({"LZW second page", {Colour(5), With(Colour(5), Tiles())}, {}, 17});
    // The other byte order, and BigTIFF.
    all.push_back({"G4 strips, big endian", {Bilevel(4)}, {true, false}, 29});
    all.push_back({"LZW tiles, big endian", {With(Colour(5), Tiles())}, {true, false}, 17});
    all.push_back({"G4 strips, BigTIFF", {Bilevel(4)}, {false, true}, 29});
    all.push_back({"uncompressed strips, BigTIFF", {Colour(1)}, {false, true}, 3});
    all.push_back({"LZW tiles, planes apart, BigTIFF", {With(With(Colour(5), Tiles()), Apart())}, {false, true}, 17});
    return all;
}

std::vector<Damage> Damages(std::size_t pieces)
{
    auto always = [](const Facts&) { return true; };
    auto several = [](const Facts& f) { return f.pieces > 1; };
    auto dropLast = [](std::vector<quint64>& v) { v.pop_back(); };
    std::vector<Damage> all = {
        {"as written", always, {}, {}, true},
        {"both tables one entry short", several,
         [=](PieceTables& t) { dropLast(t.offsets), dropLast(*t.counts); }, {}, false},
        // libtiff takes a missing offset as 0.
        {"offsets one entry short", several, [=](PieceTables& t) { dropLast(t.offsets); }, {}, std::nullopt},
        {"counts one entry short", several, [=](PieceTables& t) { dropLast(*t.counts); }, {}, false},
        {"RowsPerStrip halved, the strips kept", [](const Facts& f) { return !f.tiled; }, {},
         [](RawTiffPage& p) { p.SetInteger(kRowsPerStrip, quint32(p.Integer(kRowsPerStrip).value_or(40) / 2)); },
         false},
        {"RowsPerStrip left out of a page of one strip a plane",
         [](const Facts& f) { return !f.tiled && !f.manyStrips; }, {}, [](RawTiffPage& p) { p.Remove(kRowsPerStrip); },
         true},
        // What libtiff makes of the numbers that lay a page out.
        {"RowsPerStrip the largest 32-bit number", [](const Facts& f) { return !f.tiled && !f.manyStrips; }, {},
         [](RawTiffPage& p) { p.SetInteger(kRowsPerStrip, 0xFFFFFFFFu); }, true},
        // libtiff counts no strips when the rows and RowsPerStrip leave 32 bits.
        {"RowsPerStrip one less than the largest 32-bit number", [](const Facts& f) { return !f.tiled; }, {},
         [](RawTiffPage& p) { p.SetInteger(kRowsPerStrip, 0xFFFFFFFEu); }, false},
        {"RowsPerStrip past 32 bits", [](const Facts& f) { return f.bigTiff && !f.tiled; }, {},
         [](RawTiffPage& p) { p.Set(kRowsPerStrip, 16, 8, {0x100000000ull}); }, false},
        // libtiff lays a page out in tiles when its directory gives a tile
        // size, and takes either table, the strips' or the tiles', as the
        // one that lists its pieces.
        {"a tile size named beside the strips", [](const Facts& f) { return !f.tiled; }, {},
         [](RawTiffPage& p) { p.SetInteger(kTileWidth, 16), p.SetInteger(kTileLength, 16); }, false},
        {"the strips listed in the tables of tiles", [](const Facts& f) { return !f.tiled; }, {},
         [](RawTiffPage& p) { p.tiled = true; }, true},
        {"the tiles listed in the tables of strips", [](const Facts& f) { return f.tiled; }, {},
         [](RawTiffPage& p) { p.tiled = false; }, true},
        {"PlanarConfiguration 3", always, {}, [](RawTiffPage& p) { p.Set(kPlanarConfiguration, 3, 2, {3}); }, false},
        {"SamplesPerPixel 0", always, {}, [](RawTiffPage& p) { p.Set(kSamplesPerPixel, 3, 2, {0}); }, false},
        {"an entry of a type no reader knows", always, {},
         [](RawTiffPage& p) { p.Set(kUnknownTag, 99, 4, {7}); }, std::nullopt},
        {"no count table, and an entry of a type no reader knows", always, [](PieceTables& t) { t.counts.reset(); },
         [](RawTiffPage& p) { p.Set(kUnknownTag, 99, 4, {7}); }, std::nullopt},
        {"an entry more, of count 0 at offset 0", always,
         [](PieceTables& t) { t.offsets.push_back(0), t.counts->push_back(0); }, {}, true},
        {"two entries more at offset 0", always,
         [](PieceTables& t) {
             t.offsets.insert(t.offsets.end(), {0, 0});
             t.counts->insert(t.counts->end(), {0, 0});
         },
         {}, true},
        {"an entry more, of count 0 where the last piece stands", always,
         [](PieceTables& t) { t.offsets.push_back(t.offsets.back()), t.counts->push_back(0); }, {}, true},
        {"an entry more, past the file's end", always,
         [](PieceTables& t) { t.offsets.push_back(0x7FFFFFF0u), t.counts->push_back(0x7FFFFFF0u); }, {}, true},
        {"the offsets entry claims a table that runs past the file's end", always,
         [](PieceTables& t) { t.claimedOffsets = t.offsets.size() + 1000000; }, {}, true},
        {"every piece at offset 0 of count 0", always,
         [](PieceTables& t) {
             t.offsets.assign(t.offsets.size(), 0);
             t.counts->assign(t.counts->size(), 0);
         },
         {}, false},
        {"first piece at offset 0", always, [](PieceTables& t) { t.offsets.front() = 0; }, {}, std::nullopt},
        {"last piece at offset 0", several, [](PieceTables& t) { t.offsets.back() = 0; }, {}, std::nullopt},
        {"no count table", always, [](PieceTables& t) { t.counts.reset(); }, {}, std::nullopt},
        {"no count table, its strip said to stand at 0",
         [](const Facts& f) { return !f.tiled && !f.planesApart && f.pieces == 1; },
         [](PieceTables& t) { t.counts.reset(), t.offsets.front() = 0; }, {}, std::nullopt},
        // Of a lone uncompressed strip libtiff reads its rows.
        {"the last piece a byte longer than the file holds", always, [](PieceTables& t) { t.lastPastTheEnd = true; },
         {}, std::nullopt},
        {"the first piece a byte longer, into the next", several, [](PieceTables& t) { ++t.counts->front(); }, {},
         true},
        // Uncompressed data is read by its rows: a strip a byte short lacks
        // a row's end (a lone strip is read by its rows whatever its count).
        {"the first piece a byte short", [](const Facts& f) { return !f.compressed; },
         [](PieceTables& t) { --t.counts->front(); }, {}, std::nullopt},
    };
    for (std::size_t k = 0; k < pieces; ++k) {
        all.push_back({"count 0 at piece " + std::to_string(k), always,
                       [k](PieceTables& t) { t.counts->at(k) = 0; }, {}, std::nullopt});
    }

    // The fields given once a page or once a sample: libtiff takes one value,
    // or at least one a sample, alike over the samples and each within 16
    // bits, and a page whose rows come to no bytes has no picture.
    auto colour = [](const Facts& f) { return f.samples > 1; };
    auto contiguousColour = [](const Facts& f) { return f.samples > 1 && !f.planesApart; };
    auto repeated = [](quint64 value, quint64 n) { return std::vector<quint64>(std::size_t(n), value); };
    auto bitsAs = [](quint16 type, int size, std::function<std::vector<quint64>(const Facts&)> values) {
        return [=](const Facts& f) { return [=](RawTiffPage& p) { p.Set(kBitsPerSample, type, size, values(f)); }; };
    };
    struct PageRow {
        std::string name;
        std::function<bool(const Facts&)> applies;
        std::function<std::function<void(RawTiffPage&)>(const Facts&)> page;
        bool libtiffReads;
    };
    std::vector<PageRow> rows = {
        {"BitsPerSample 0", always, bitsAs(kShort, 2, [](const Facts&) { return std::vector<quint64>{0}; }), false},
        {"BitsPerSample of no values", always, bitsAs(kShort, 2, [](const Facts&) { return std::vector<quint64>{}; }),
         false},
        {"BitsPerSample once for every sample", always,
         bitsAs(kShort, 2, [](const Facts& f) { return std::vector<quint64>{f.bits}; }), true},
        {"BitsPerSample a value more than the samples", always,
         bitsAs(kShort, 2, [=](const Facts& f) { return repeated(f.bits, f.samples + 1); }), true},
        {"BitsPerSample a value fewer than the samples", colour,
         bitsAs(kShort, 2, [=](const Facts& f) { return repeated(f.bits, f.samples - 1); }), false},
        {"BitsPerSample unlike from sample to sample", colour,
         bitsAs(kShort, 2,
                [=](const Facts& f) {
                    std::vector<quint64> v = repeated(f.bits, f.samples);
                    v.back() = 2 * f.bits;
                    return v;
                }),
         false},
        {"BitsPerSample as longs", always, bitsAs(kLong, 4, [=](const Facts& f) { return repeated(f.bits, f.samples); }),
         true},
        {"BitsPerSample as bytes", always, bitsAs(kByte, 1, [=](const Facts& f) { return repeated(f.bits, f.samples); }),
         true},
        {"BitsPerSample as signed shorts", always,
         bitsAs(kSignedShort, 2, [=](const Facts& f) { return repeated(f.bits, f.samples); }), true},
        {"BitsPerSample as 8-byte longs", always,
         bitsAs(kLong8, 8, [=](const Facts& f) { return repeated(f.bits, f.samples); }), true},
        {"BitsPerSample as a long past 16 bits", always,
         bitsAs(kLong, 4, [](const Facts& f) { return std::vector<quint64>{0x10000 + f.bits}; }), false},
        // libtiff checks every value it reads, those past the samples too.
        {"BitsPerSample as longs, one past 16 bits after the samples", always,
         bitsAs(kLong, 4,
                [=](const Facts& f) {
                    std::vector<quint64> v = repeated(f.bits, f.samples);
                    v.push_back(0x10000 + f.bits);
                    return v;
                }),
         false},
        {"BitsPerSample as signed shorts, one below 0 after the samples", always,
         bitsAs(kSignedShort, 2,
                [=](const Facts& f) {
                    std::vector<quint64> v = repeated(f.bits, f.samples);
                    v.push_back(0xFFFF);
                    return v;
                }),
         false},
        {"BitsPerSample as text", always,
         [](const Facts&) { return [](RawTiffPage& p) { p.Set(kBitsPerSample, kAscii, 1, {'8'}); }; }, false},
        {"SamplesPerPixel past the sample sizes listed", contiguousColour,
         [](const Facts& f) { return [=](RawTiffPage& p) { p.SetInteger(kSamplesPerPixel, quint32(f.samples + 1)); }; },
         false},
        // The rows of a strip, or of a tile, in more bytes than 63 bits count:
        // 2^32 - 1 pixels of 65535 samples of 40000 bits, 8 rows; a tile 16
        // pixels wide of such samples of 20000 bits and 2^32 - 256 rows (one
        // tile down the page: libtiff counts none past 2^32 - 1 rows in all).
        {"a strip of more bytes than 63 bits count", [](const Facts& f) { return !f.tiled && !f.planesApart; },
         [](const Facts&) {
             return [](RawTiffPage& p) {
                 p.SetInteger(kImageWidth, 0xFFFFFFFFu);
                 p.SetInteger(kSamplesPerPixel, 65535);
                 p.SetInteger(kBitsPerSample, 40000);
                 p.SetInteger(kRowsPerStrip, 8);
             };
         },
         false},
        {"a tile of more bytes than 63 bits count", [](const Facts& f) { return f.tiled && !f.planesApart; },
         [](const Facts&) {
             return [](RawTiffPage& p) {
                 p.SetInteger(kSamplesPerPixel, 65535);
                 p.SetInteger(kBitsPerSample, 20000);
                 p.SetInteger(kTileLength, 0xFFFFFF00u);
             };
         },
         false},
        // The widest row a fax decoder takes: rounded up to 32 pixels, its
        // runs (twice as many with the row above) counted twice in 32 bits.
        {"ImageWidth past the widest row of a fax decoder coding against the row above",
         [](const Facts& f) { return f.referenceLine && !f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kImageWidth, 0x3FFFFFE1u); }; }, false},
        {"ImageWidth past the widest row of any fax decoder", [](const Facts& f) { return f.fax && !f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kImageWidth, 0x7FFFFFE1u); }; }, false},
        {"TileWidth past the widest row of a fax decoder coding against the row above",
         [](const Facts& f) { return f.referenceLine && f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kTileWidth, 0x3FFFFFF0u); }; }, false},
        {"TileWidth past the widest row of any fax decoder", [](const Facts& f) { return f.fax && f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kTileWidth, 0x7FFFFFF0u); }; }, false},
        {"TileWidth the largest 32-bit number, a fax page", [](const Facts& f) { return f.fax && f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kTileWidth, 0xFFFFFFFFu); }; }, false},
        // A tile size that is given once: libtiff takes the other from the
        // page's width or RowsPerStrip (its tiles as wide as the page, as
        // long as a strip), and lays out no tile without RowsPerStrip.
        {"a tile length as long as a strip named beside the strips", [](const Facts& f) { return !f.tiled; },
         [](const Facts& f) { return [=](RawTiffPage& p) { p.SetInteger(kTileLength, f.stripRows); }; }, true},
        {"a tile width as wide as the page named beside the strips", [](const Facts& f) { return !f.tiled; },
         [](const Facts& f) { return [=](RawTiffPage& p) { p.SetInteger(kTileWidth, f.width); }; }, true},
        {"a tile length named beside the strips, RowsPerStrip left out", [](const Facts& f) { return !f.tiled; },
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.Remove(kRowsPerStrip), p.SetInteger(kTileLength, f.stripRows); };
         },
         false},
        // libtiff lays the page out as it reads its entries: a tile size
        // read before RowsPerStrip is not filled in from it.
        {"a tile length named beside the strips, RowsPerStrip listed after it", [](const Facts& f) { return !f.tiled; },
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.SetInteger(kTileLength, f.stripRows), p.listedLast = {kRowsPerStrip}; };
         },
         false},
        {"the tile length left out, RowsPerStrip as long as a tile", [](const Facts& f) { return f.tiled; },
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.Remove(kTileLength), p.SetInteger(kRowsPerStrip, f.tileLength); };
         },
         true},
        {"the tile width left out, RowsPerStrip as long as a tile as wide as the page",
         [](const Facts& f) { return f.tiled && f.tileWidth >= f.width; },
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.Remove(kTileWidth), p.SetInteger(kRowsPerStrip, f.tileLength); };
         },
         true},
        {"the tile width left out", [](const Facts& f) { return f.tiled; },
         [](const Facts&) { return [](RawTiffPage& p) { p.Remove(kTileWidth); }; }, false},
        // libtiff counts one tile down a page of tiles 2^32 - 1 rows long,
        // but finds none as it reads one.
        {"TileLength the largest 32-bit number, a G4 page", [](const Facts& f) { return f.tiled && f.compression == 4; },
         [](const Facts&) { return [](RawTiffPage& p) { p.SetInteger(kTileLength, 0xFFFFFFFFu); }; }, false},
    };
    // The other fields libtiff reads as it reads BitsPerSample, each with a
    // value it takes.
    const struct {
        const char* name;
        quint16 tag;
        quint64 value;
    } perSample[] = {
        {"SampleFormat", kSampleFormat, 1},
        {"MinSampleValue", kMinSampleValue, 0},
        {"MaxSampleValue", kMaxSampleValue, 1},
        {"DataType", kDataType, 2},
    };
    for (const auto& field : perSample) {
        const quint16 tag = field.tag;
        const quint64 value = field.value;
        auto set = [=](std::function<std::vector<quint64>(const Facts&)> values) {
            return [=](const Facts& f) { return [=](RawTiffPage& p) { p.Set(tag, kShort, 2, values(f)); }; };
        };
        rows.push_back({std::string(field.name) + " once a sample", always,
                        set([=](const Facts& f) { return repeated(value, f.samples); }), true});
        rows.push_back({std::string(field.name) + " as a long past 16 bits", always,
                        [=](const Facts&) { return [=](RawTiffPage& p) { p.Set(tag, kLong, 4, {0x10000 + value}); }; },
                        false});
        rows.push_back({std::string(field.name) + " a value fewer than the samples", colour,
                        set([=](const Facts& f) { return repeated(value, f.samples - 1); }), false});
        rows.push_back({std::string(field.name) + " unlike from sample to sample", colour,
                        set([=](const Facts& f) {
                            std::vector<quint64> v = repeated(value, f.samples);
                            v.back() = value + 1;
                            return v;
                        }),
                        false});
    }
    // The values SampleFormat and DataType name.
    const struct {
        const char* name;
        quint16 tag;
        quint64 value;
        bool libtiffReads;
    } named[] = {
        {"SampleFormat 0", kSampleFormat, 0, false},
        {"SampleFormat 6", kSampleFormat, 6, true},
        {"SampleFormat 7", kSampleFormat, 7, false},
        {"DataType 4", kDataType, 4, false},
        {"DataType 3", kDataType, 3, true},
        {"DataType 0", kDataType, 0, true},
    };
    for (const auto& field : named) {
        const quint16 tag = field.tag;
        const quint64 value = field.value;
        rows.push_back({field.name, always,
                        [=](const Facts&) { return [=](RawTiffPage& p) { p.Set(tag, kShort, 2, {value}); }; },
                        field.libtiffReads});
    }
    // Fields the fuzz runs found libtiff to refuse (or take) as it reads
    // the directory or sets a decoder up, whatever the tables of pieces.
    constexpr quint16 kCompression = 259, kPhotometric = 262, kPredictor = 317, kExtraSamples = 338,
                      kSMinSampleValue = 340, kSMaxSampleValue = 341;
    constexpr quint16 kDouble = 12;
    auto set = [](quint16 tag, quint16 type, int size, std::vector<quint64> values) {
        return [=](const Facts&) { return [=](RawTiffPage& p) { p.Set(tag, type, size, values); }; };
    };
    auto bilevel = [](const Facts& f) { return f.bits == 1; };
    auto classic = [](const Facts& f) { return !f.bigTiff; };
    const quint64 doubleOf255 = 0x406FE00000000000ull;
    std::vector<PageRow> fuzzed = {
        {"ExtraSamples two values past the samples", always,
         [=](const Facts& f) {
             return [=](RawTiffPage& p) { p.Set(kExtraSamples, kShort, 2, repeated(0, f.samples + 2)); };
         },
         false},
        {"SMinSampleValue a value more than the samples", always,
         [=](const Facts& f) {
             return [=](RawTiffPage& p) { p.Set(kSMinSampleValue, kDouble, 8, repeated(0, f.samples + 1)); };
         },
         false},
        {"SMaxSampleValue a value more than the samples", always,
         [=](const Facts& f) {
             return [=](RawTiffPage& p) { p.Set(kSMaxSampleValue, kDouble, 8, repeated(doubleOf255, f.samples + 1)); };
         },
         false},
        {"a palette of one bit without its ColorMap", bilevel, set(kPhotometric, kShort, 2, {3}), false},
        {"YCbCr on one sample", [](const Facts& f) { return f.samples == 1 && !(f.fax && f.tiled); },
         set(kPhotometric, kShort, 2, {6}), false},
        // A fax page in tiles: libtiff sets its decoder up and decodes it.
        {"YCbCr on one sample, a fax page in tiles", [](const Facts& f) { return f.fax && f.tiled; },
         set(kPhotometric, kShort, 2, {6}), true},
        {"horizontal Predictor on samples of one bit", [](const Facts& f) { return f.bits == 1 && f.compression == 5; },
         set(kPredictor, kShort, 2, {2}), false},
        {"floating-point Predictor on samples of 8 bits",
         [](const Facts& f) { return f.bits == 8 && (f.compression == 5 || f.compression == 8); },
         set(kPredictor, kShort, 2, {3}), false},
        {"Compression 34712, which no codec has", always, set(kCompression, kShort, 2, {34712}), false},
        {"Compression given as two values", colour,
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.Set(kCompression, kShort, 2, {quint64(f.compression), quint64(f.compression)}); };
         },
         false},
        // A classic file may hold 8-byte integers where libtiff expects one:
        // it reads them whole.
        {"RowsPerStrip as an 8-byte integer in a classic file", [](const Facts& f) { return !f.bigTiff && !f.tiled; },
         [](const Facts& f) { return [=](RawTiffPage& p) { p.Set(kRowsPerStrip, kLong8, 8, {f.stripRows}); }; }, true},
        {"SamplesPerPixel as an 8-byte integer in a classic file", classic,
         [](const Facts& f) { return [=](RawTiffPage& p) { p.Set(kSamplesPerPixel, kLong8, 8, {f.samples}); }; }, true},
        {"PlanarConfiguration as an 8-byte integer in a classic file", classic,
         [](const Facts& f) {
             return [=](RawTiffPage& p) { p.Set(kPlanarConfiguration, kLong8, 8, {f.planesApart ? 2u : 1u}); };
         },
         true},
        {"Compression as an 8-byte integer in a classic file", classic,
         [](const Facts& f) { return [=](RawTiffPage& p) { p.Set(kCompression, kLong8, 8, {quint64(f.compression)}); }; },
         true},
    };
    rows.insert(rows.end(), fuzzed.begin(), fuzzed.end());
    for (const PageRow& row : rows) {
        const auto applies = row.applies;
        const auto page = row.page;
        all.push_back({row.name, applies, {}, {}, row.libtiffReads});
        all.back().pageOf = page;
    }
    return all;
}

// The format code and size the reader gives the bytes, and how many bytes it
// read of them.
struct Reading {
    int code = 0;
    double width = 0, height = 0;
    qint64 read = 0;
};

Reading ReadByTheReader(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    CountingBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ImageHeaderReader reader;
    reader.Read(buffer);
    return {reader.FormatCode(), reader.ScaleWidth(), reader.ScaleHeight(), buffer.read};
}

// The reader's verdict is libtiff's, and a page it loads has the first
// page's coding and size; it reads the file once, after the window its
// header look takes.
void ExpectLibtiffsVerdict(const QByteArray& bytes, const LibtiffReading& judge, int code, quint32 width,
                           quint32 height)
{
    const Reading ours = ReadByTheReader(bytes);
    EXPECT_EQ(ours.code != 0, judge.whole) << (judge.whole ? "libtiff reads it" : "libtiff: " + judge.error);
    if (judge.whole && ours.code != 0) {
        EXPECT_EQ(ours.code, code);
        EXPECT_EQ(ours.width, width);
        EXPECT_EQ(ours.height, height);
    }
    EXPECT_LE(ours.read, bytes.size() + 64 * 1024);
}

} // namespace

// Every page the table makes, sound or damaged in its tables of pieces, in
// the numbers that lay it out and in the fields libtiff reads of it, is
// judged by the reader as libtiff's decode of every piece judges it.
TEST(TiffPiecesJudgedByLibtiff, TheReaderGivesLibtiffsVerdictOnEveryPage)
{
    for (const Original& original : Originals()) {
        SCOPED_TRACE(original.name);
        const QByteArray written = WrittenByLibtiff(original.pages, original.order);
        ASSERT_FALSE(written.isEmpty()) << "libtiff writes no such page";
        const std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(written);
        ASSERT_TRUE(pages.has_value());
        const RawTiffPage& last = pages->back();
        const LibtiffPage& shape = original.pages.back();
        Facts facts;
        facts.compressed = shape.compression != 1;
        facts.compression = shape.compression;
        facts.tiled = last.tiled;
        facts.planesApart = shape.planesApart;
        facts.firstPlaneLonger = shape.content == Content::FirstPlaneNoisy;
        facts.bigTiff = original.order.bigTiff;
        facts.pieces = last.pieces.size();
        facts.manyStrips = !last.tiled && shape.rowsPerStrip < shape.height;
        facts.samples = quint64(shape.samples);
        facts.bits = quint64(shape.bits);
        facts.fax = shape.compression >= 2 && shape.compression <= 4;
        facts.referenceLine = shape.compression == 4 || (shape.compression == 3 && shape.t4Options > 0
                                                        && (shape.t4Options & 1) != 0);
        facts.width = shape.width;
        facts.stripRows = shape.rowsPerStrip;
        facts.tileWidth = shape.tileWidth;
        facts.tileLength = shape.tileLength;
        for (const Damage& damage : Damages(facts.pieces)) {
            if (!damage.applies(facts))
                continue;
            SCOPED_TRACE(damage.name);
            std::vector<RawTiffPage> edited = *pages;
            if (damage.page)
                damage.page(edited.back());
            if (damage.pageOf)
                damage.pageOf(facts)(edited.back());
            std::vector<PieceTablesEdit> edits(edited.size());
            edits.back() = damage.tables;
            const QByteArray bytes = PutTogetherTiff(edited, edits);
            const LibtiffReading judge = LibtiffReadsEveryPiece(bytes);
            if (damage.libtiffReads) {
                EXPECT_EQ(judge.whole, *damage.libtiffReads) << "libtiff: " << judge.error;
            }
            ExpectLibtiffsVerdict(bytes, judge, original.code, original.pages.front().width,
                                  original.pages.front().height);
        }
    }
}

namespace {

// The link to the next directory of a classic little-endian file's last
// page, pointed at the page given (0-based) instead: a chain that loops.
QByteArray Looped(QByteArray file, int toPage)
{
    auto u16 = [&](qint64 at) { return quint64(uchar(file[at])) | quint64(uchar(file[at + 1])) << 8; };
    auto u32 = [&](qint64 at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<quint64> directories;
    for (quint64 at = u32(4); at != 0; at = u32(qint64(at + 2 + 12 * u16(qint64(at)))))
        directories.push_back(at);
    const qint64 link = qint64(directories.back() + 2 + 12 * u16(qint64(directories.back())));
    const quint64 to = directories.at(std::size_t(toPage));
    for (int k = 0; k < 4; ++k)
        file[link + k] = char((to >> (8 * k)) & 0xFF);
    return file;
}

} // namespace

// Files of several pages whose verdict hangs on more than one page: tables
// shared between pages, pages without counts, chains that loop.
TEST(TiffPiecesJudgedByLibtiff, PagesJudgedTogether)
{
    struct Case {
        std::string name;
        std::vector<LibtiffPage> pages;
        int code;
        // Each page's tables as they stand, in page order; shared state lets
        // a page take an earlier one's.
        std::function<std::vector<PieceTablesEdit>()> edits;
        int loopTo; // -1: the chain ends
        bool libtiffReads;
    };
    auto sharing = [] {
        auto first = std::make_shared<PieceTables>();
        return std::vector<PieceTablesEdit>{[=](PieceTables& t) { *first = t; }, [=](PieceTables& t) { t = *first; }};
    };
    auto noCounts = [] {
        const PieceTablesEdit drop = [](PieceTables& t) { t.counts.reset(); };
        return std::vector<PieceTablesEdit>{drop, drop};
    };
    auto none = [] { return std::vector<PieceTablesEdit>{}; };
    const std::vector<Case> cases = {
        // Six strips each: the first page's of 7 rows, the second's two a plane.
        {"planes apart, sharing an LZW page's tables with its planes together",
         {With(Colour(5), Strips(7)), With(With(Colour(5), Strips(20)), Apart())}, 17, sharing, -1, false},
        {"planes apart, sharing an uncompressed page's tables with its planes together",
         {With(Colour(1), Strips(7)), With(With(Colour(1), Strips(20)), Apart())}, 3, sharing, -1, false},
        {"two LZW pages of a strip a plane without counts",
         {With(With(Colour(5), Strips(40)), Apart()), With(With(Colour(5), Strips(40)), Apart())}, 17, noCounts, -1,
         true},
        {"two G4 pages, the second linked back to the first", {Bilevel(4), Bilevel(4)}, 29, none, 0, true},
        {"two G4 pages, the second linked to itself", {Bilevel(4), Bilevel(4)}, 29, none, 1, true},
        {"one LZW page linked to itself", {Colour(5)}, 17, none, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = WrittenByLibtiff(c.pages);
        ASSERT_FALSE(written.isEmpty());
        const std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(written);
        ASSERT_TRUE(pages.has_value());
        QByteArray bytes = PutTogetherTiff(*pages, c.edits());
        if (c.loopTo >= 0)
            bytes = Looped(bytes, c.loopTo);
        const LibtiffReading judge = LibtiffReadsEveryPiece(bytes);
        EXPECT_EQ(judge.whole, c.libtiffReads) << "libtiff: " << judge.error;
        ExpectLibtiffsVerdict(bytes, judge, c.code, c.pages.front().width, c.pages.front().height);
    }
}
