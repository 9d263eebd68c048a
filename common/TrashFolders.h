#pragma once
// Which trash an entry goes to, found as the desktop finds it: the home trash
// for an entry on the data folder's volume, else the trash at the top of the
// entry's own volume, that top found from the folder really holding the
// entry (a project reached through a link to a stick has its trash on the
// stick's top, where file managers look). Internal to the trash.

#include <QString>

#include "Descriptor.h"

namespace ob::trash {

struct TrashFolders {
    Descriptor files;
    Descriptor info;
    // The real path of the top of the volume whose own trash this is, empty
    // for the home trash: the places in its entries are relative to it.
    QString top;
};

// The trash for an entry of the folder open at parent, made where missing
// (folders of its own, never through a link, never one another user owns).
// info not open when there is none: *error says why.
TrashFolders OpenTrashFor(int parent, int* error);

} // namespace ob::trash
