#pragma once
// Fills the disk a folder stands on, for a test that runs on a small memory
// file system of its own (a child's mount namespace): every block, or with
// inodes every file it can still hold first, so that no folder can be made.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace ob::test {

inline void FillDisk(const QString& folder, bool inodes = false)
{
    if (inodes) {
        for (int i = 0;; ++i) {
            const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(i)).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return;
            ::close(fd);
        }
    }
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(fd);
}

} // namespace ob::test
