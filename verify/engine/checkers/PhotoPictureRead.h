#pragma once
// One picture of the photo check's file pass: where it is looked for first,
// and the one read of it, the same whether the pass reads it itself or the
// readers ahead of it do. The read opens the picture once, without waiting
// on what is no regular file; that open's own status gives the date, and the
// picture's header is read through it.

#include <QString>

#include <functional>

#include "basRegularFile.h"

namespace ob {
class IImageProbe;
}

namespace ob::verify {

// The place of a picture named name: folder/PIC/name, or folder/DRA/name for
// a reference drawing. Empty for a name that is no single file name (it
// would walk out of its folder): such a picture is never looked for.
QString PicturePlace(const QString& photoFolder, bool drawing, const QString& name);

struct PictureRead {
    FileOpenFault fault = FileOpenFault::Missing; // of the open
    bool hasStatus = false;
    qint64 modifiedMs = 0;
    bool loaded = false; // its header was read from the open file
    // Its reading was stopped by a bound on memory before the picture was judged.
    bool stoppedForSize = false;
};

// Opens path and, with a probe, loads its header through that open.
PictureRead ReadPicture(const QString& path, IImageProbe* probe);

// Tests: told of every picture just before it is opened, on the thread that
// opens it. Set only while no pass runs; empty: nobody is told.
void SetPictureOpenWatch(std::function<void(const QString& path)> watch);

} // namespace ob::verify
