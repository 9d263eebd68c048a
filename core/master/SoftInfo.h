#pragma once
// The software-information table SoftInfo.dat (the per-user copy): which
// software made a file of a given extension, and which program opens it.
// Every failure gives an empty text; nothing is shown.

#include <QString>

namespace ob {

// Bits of the software text asked for.
enum SoftwareTextMask : int {
    stMaker = 1,
    stName = 2,
    stVersion = 4,
};

// Maker, name and version of the first enabled row for the extension (without
// the dot, letter case ignored), as the mask asks, joined with the SoftInfo
// Separator; blanks replaced by ReplaceText when ReplaceSpace is set; trimmed.
QString SoftwareTextForExtension(const QString& extension, int mask);
// The text for the file's extension; else the type name of the file.
QString SoftwareTextForFile(const QString& filePath, int mask);
// The first registered program for the extension that exists as a file.
QString ProgramForExtension(const QString& extension);
// Releases the kept connection, so the next lookup reads a rewritten file.
void CloseSoftInfoDatabase();

} // namespace ob
