#pragma once
// The one way a folder's entries are read. A folder that cannot be opened,
// or whose listing breaks off part-way (a failing stick, no descriptor left,
// a folder the user may not read), is never an empty or shorter one: the
// answer is "could not list", with why, and the caller stops and says so.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "obcommon_export.h"

namespace ob {

struct FolderEntry {
    QString name;
    // What the listing told of the entry (a dirent d_type: DT_REG, DT_DIR,
    // DT_LNK, DT_UNKNOWN when the file system does not tell).
    unsigned char type = 0;
};

// The entries of the folder open at fd, from its start, without "." and
// "..", in the order the file system gives them; fd stays open and its
// position is the listing's own. nullopt when the listing could not be made
// or broke off: error, when given, gets why (errno). shown names the folder
// for the test seam.
OBCOMMON_EXPORT std::optional<QList<FolderEntry>> ListFolderAt(int fd, const QString& shown, int* error = nullptr);
// The same for the folder at path, links followed (a folder the user chose).
// error ENOENT: nothing stands there.
OBCOMMON_EXPORT std::optional<QList<FolderEntry>> ListFolder(const QString& path, int* error = nullptr);
// The names of ListFolder(path), sorted, so that no answer depends on the
// order a file system returns them in.
OBCOMMON_EXPORT std::optional<QStringList> ListFolderNames(const QString& path, int* error = nullptr);

// What the user is told of a folder whose entries could not be read, with
// why (errno).
OBCOMMON_EXPORT QString UnlistedFolderText(const QString& path, int error);

// Where a test meets each listing: at its opening and before each entry is
// read. A seam that returns an errno makes that step fail with it (a folder
// that cannot be opened, a listing broken off); 0 lets it go on. None by
// default.
enum class ListingStep { Open, Read };
using ListingSeam = std::function<int(ListingStep step, const QString& folder)>;
OBCOMMON_EXPORT void SetListingSeam(ListingSeam seam);

} // namespace ob
