#pragma once
// TIFF drawings as a scanner's or a CAD program's libtiff writes them, for
// the benchmarks of the picture reader: lines, hatching and lettering on a
// white page, so that the G4 data is what a real drawing holds.

#include <QString>

namespace ob::bench {

// An A1 drawing at 400 dpi (13,244 × 9,362 pixels) in G4, one strip.
constexpr quint32 kA1Width = 13244, kA1Height = 9362;
bool WriteA1DrawingG4(const QString& path);

// A G4 page of `strips` strips of one row each, dense enough that the file
// comes to about `bytes`.
bool WriteG4InStrips(const QString& path, quint32 strips, qint64 bytes);

} // namespace ob::bench
