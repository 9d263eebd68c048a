#pragma once
// Reference drawings as libtiff writes them, 400 × 300 in strips of 10 rows
// (30 strips), and as damage leaves their tables: the files both checks are
// tried on end to end.

#include <QByteArray>

namespace ob::testimages {

enum class DrawingTables {
    AsWritten,          // G4, sound
    BothOneShort,       // G4, both tables one entry short
    RowsPerStripHalved, // G4, RowsPerStrip 5 with the 30 strips kept
    OneMoreOfCountZero, // G4, a 31st entry of count 0 past the 30 the page needs
    TwoMoreAtZero,      // G4, two entries more at offset 0
    // G4, a tile size of 16 × 16 named beside its 30 strips: a page of 475
    // tiles, whose tables list 30.
    TileSizeBesideStrips,
    StripsInTablesOfTiles, // G4, its 30 strips listed in TileOffsets and TileByteCounts
    // Uncompressed, its last 15 strips at offset 0 of count 0: what a copy
    // into an uncompressed file leaves when it fails part way (tiffcp -c none).
    UncompressedHalfUnwritten,
};

QByteArray LibtiffDrawing(DrawingTables tables);

} // namespace ob::testimages
