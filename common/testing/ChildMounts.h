#pragma once
// Mounts of a test's own, made in a child (RunInBoundedChild) that has a
// mount namespace of its own: the mounts end with the child and nothing of
// them is seen by the rest of the machine. Where the process may not make a
// namespace as it is (not root), a user namespace is made with it.

#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace ob::test {

// Gives the calling child mounts of its own; false when it cannot.
inline bool OwnMounts()
{
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A memory file system of size (as mount takes it: "4m") mounted at folder,
// in the child's own mounts; false when it cannot be.
inline bool MountMemoryFolder(const QString& folder, const char* size)
{
    const QByteArray options = QByteArray("size=") + size;
    return OwnMounts()
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

} // namespace ob::test
