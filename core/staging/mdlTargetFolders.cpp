#include "staging/mdlTargetFolders.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ob {

TargetFolders::TargetFolders(const QString& root)
{
    root_ = root;
    while (root_.size() > 1 && root_.endsWith(QLatin1Char('/')))
        root_.chop(1);
}

TargetFolders::Result TargetFolders::MakeFolder(const QString& folder)
{
    if (folder == root_ || ready_.contains(folder))
        return Result::Ready;
    const QString prefix = root_ + QLatin1Char('/');
    if (!folder.startsWith(prefix))
        return Result::Failed;
    // Each part from the root down: lstat sees a link as a link.
    int from = prefix.size();
    for (;;) {
        const int slash = folder.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? folder : folder.left(slash);
        if (!ready_.contains(part)) {
            const QByteArray native = QFile::encodeName(part);
            struct stat st {};
            if (::lstat(native.constData(), &st) != 0) {
                if (errno != ENOENT)
                    return Result::Failed;
                if (::mkdir(native.constData(), 0777) == 0)
                    made_.insert(part);
                else if (errno != EEXIST)
                    return Result::Failed;
                if (::lstat(native.constData(), &st) != 0)
                    return Result::Failed;
            }
            if (S_ISLNK(st.st_mode))
                return Result::Link;
            if (!S_ISDIR(st.st_mode))
                return Result::Failed;
            ready_.insert(part);
        }
        if (slash < 0)
            return Result::Ready;
        from = slash + 1;
    }
}

TargetFolders::Result TargetFolders::PrepareFile(const QString& target)
{
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return Result::Failed;
    const QString parent = target.left(slash);
    const Result folder = MakeFolder(parent);
    if (folder != Result::Ready || made_.contains(parent))
        return folder;
    struct stat st {};
    if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return Result::Link;
        if (S_ISDIR(st.st_mode))
            return Result::Failed;
    }
    return Result::Ready;
}

} // namespace ob
