#pragma once
// A drawing file written for the tests of a long drawing check: a valid
// exchange structure of the given size whose one layer, at its start, no
// standard defines, so a drawing read to its end always has a finding.

#include <QString>

namespace ob::testdrawings {

inline constexpr char kLayer[] = "X-BAD-NAME";

// False when the file could not be written whole.
bool WriteLongDrawing(const QString& path, int megabytes);

} // namespace ob::testdrawings
