#pragma once
// The code and the name of an address row of the construction information
// (tKOJI_ADDR). A text of only blanks names nothing: the export's check, the
// index writers and the import read it alike, so that a row the check lets
// pass without a question is the row the file holds and the import reads
// back.

#include <QString>

namespace ob {

// The text as it stands, or an empty text when it holds only blanks
// (half-width or full-width spaces, tabs, line breaks).
QString AddressPart(const QString& text);

} // namespace ob
