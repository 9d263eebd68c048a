#include "FolderListing.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "basFileIO.h"

namespace ob {

namespace {

QMutex seamLock;
std::atomic<bool> seamSet{false};
ListingSeam& Seam()
{
    static ListingSeam seam;
    return seam;
}

// The error the seam gives for this step; 0 without a seam. Listings run on
// the copying threads too.
int SeamError(ListingStep step, const QString& folder)
{
    if (!seamSet.load(std::memory_order_acquire))
        return 0;
    // Called outside the lock: a test's seam may list a folder itself.
    ListingSeam seam;
    {
        const QMutexLocker lock(&seamLock);
        seam = Seam();
    }
    return seam ? seam(step, folder) : 0;
}

std::optional<QList<FolderEntry>> Fail(int* error, int why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<QList<FolderEntry>> ListFolderAt(int fd, const QString& shown, int* error)
{
    if (fd < 0)
        return Fail(error, EBADF);
    if (const int injected = SeamError(ListingStep::Open, shown); injected != 0)
        return Fail(error, injected);
    // A descriptor of its own on the same folder, opened afresh through the
    // caller's: its position is this listing's alone (a copy of the caller's
    // would share it with every other copy, and two listings at once would
    // cut each other short without an error), closedir closes it, and the
    // caller's stays open. An O_PATH descriptor serves as well.
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return Fail(error, errno);
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        const int why = errno;
        ::close(listing);
        return Fail(error, why);
    }
    QList<FolderEntry> entries;
    int why = 0;
    for (;;) {
        if (const int injected = SeamError(ListingStep::Read, shown); injected != 0) {
            why = injected;
            break;
        }
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            why = errno; // 0 at the end, else the listing broke off
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entries.append(FolderEntry{QFile::decodeName(name), entry->d_type});
    }
    ::closedir(dir);
    if (why != 0)
        return Fail(error, why);
    return entries;
}

std::optional<QList<FolderEntry>> ListFolder(const QString& path, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno);
    std::optional<QList<FolderEntry>> entries = ListFolderAt(fd, path, error);
    ::close(fd);
    return entries;
}

std::optional<QStringList> ListFolderNames(const QString& path, int* error)
{
    const std::optional<QList<FolderEntry>> entries = ListFolder(path, error);
    if (!entries)
        return std::nullopt;
    QStringList names;
    names.reserve(entries->size());
    for (const FolderEntry& entry : *entries)
        names.append(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

QString UnlistedFolderText(const QString& path, int error)
{
    return QStringLiteral("フォルダ '%1' の中を読めませんでした。").arg(path) + FileErrorReason(error);
}

void SetListingSeam(ListingSeam seam)
{
    const QMutexLocker lock(&seamLock);
    seamSet.store(bool(seam), std::memory_order_release);
    Seam() = std::move(seam);
}

} // namespace ob
