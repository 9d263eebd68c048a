/*
 * Makes a one-page reference drawing and gives its tables the damage asked for. libtiff writes the
 * page, the file is taken apart, one thing is changed, and the parts are put together again.
 * Changes to single tags are made on the page at once, while changes to the offset and count
 * tables are handed on as a function.
 */
#include "check/testing/LibtiffDrawings.h"

#include "check/testing/LibtiffJudge.h"
#include "check/testing/TiffAssembly.h"

namespace ob::testimages {

QByteArray LibtiffDrawing(DrawingTables tables)
{
    LibtiffPage page;
    page.compression = tables == DrawingTables::UncompressedHalfUnwritten ? 1 : 4;
    page.bits = 1;
    page.width = 400, page.height = 300, page.rowsPerStrip = 10;
    // An empty array comes back when the file can't be taken apart.
    const std::optional<std::vector<RawTiffPage>> pages = TakeApartTiff(WrittenByLibtiff({page}));
    if (!pages)
        return {};
    std::vector<RawTiffPage> edited = *pages;
    PieceTablesEdit edit;
    switch (tables) {
    case DrawingTables::AsWritten:
        break;
    case DrawingTables::BothOneShort:
        edit = [](PieceTables& t) { t.offsets.pop_back(), t.counts->pop_back(); };
        break;
    case DrawingTables::RowsPerStripHalved:
        // Tag 278 is RowsPerStrip: 300 rows by 5 would need 60 strips, but the tables keep 30.
        edited.front().SetInteger(278, 5);
        break;
    case DrawingTables::OneMoreOfCountZero:
        edit = [](PieceTables& t) { t.offsets.push_back(t.offsets.back()), t.counts->push_back(0); };
        break;
    case DrawingTables::TwoMoreAtZero:
        edit = [](PieceTables& t) {
            t.offsets.insert(t.offsets.end(), {0, 0});
            t.counts->insert(t.counts->end(), {0, 0});
        };
        break;
    case DrawingTables::TileSizeBesideStrips:
        // Tags 322 and 323 are the tile's width and length; 25 across by 19 down makes 475 tiles.
        edited.front().SetInteger(322, 16);
        edited.front().SetInteger(323, 16);
        break;
    case DrawingTables::StripsInTablesOfTiles:
        edited.front().tiled = true;
        break;
    case DrawingTables::UncompressedHalfUnwritten:
        edit = [](PieceTables& t) {
            // Of 30 entries, 15 to 29 are zeroed.
            for (std::size_t k = t.offsets.size() / 2; k < t.offsets.size(); ++k)
                t.offsets[k] = 0, (*t.counts)[k] = 0;
        };
        break;
    }
    return PutTogetherTiff(edited, {edit});
}

} // namespace ob::testimages
