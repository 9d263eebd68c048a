/*
 * Makes folders one part at a time, each relative to an open handle of the folder above, so that
 * no full path below the root is resolved. MakeFolder keeps the handles it opens in held_ and
 * notes the folders it created in made_. PrepareFile builds on it and then looks at the file's own
 * name; FolderOf hands out the handle afterwards. RootStillStands compares the held root with what
 * its path reaches now.
 */
#include "staging/mdlTargetFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ob {

TargetFolders::TargetFolders(const QString& root, std::shared_ptr<import::FolderHandle> held)
{
    root_ = root;
    // Trailing slashes go because the root is compared as text with parent folders, which carry
    // none; "/" itself stays.
    while (root_.size() > 1 && root_.endsWith(QLatin1Char('/')))
        root_.chop(1);
    rootFolder_ = held ? std::move(held)
                       : std::make_shared<import::FolderHandle>(import::FolderHandle::OpenFollowing(root_));
}

const import::FolderHandle* TargetFolders::Held(const QString& folder) const
{
    if (folder == root_)
        return rootFolder_->IsOpen() ? rootFolder_.get() : nullptr;
    const auto it = held_.find(folder);
    return it == held_.end() ? nullptr : it->second.get();
}

TargetFolders::Result TargetFolders::MakeFolder(const QString& folder)
{
    if (!rootFolder_->IsOpen())
        return Result::Failed;
    if (Held(folder))
        return Result::Ready;
    // The closing slash keeps a sibling out: root "/m/a" gives "/m/a/", which "/m/ab" does not
    // start with.
    const QString prefix = root_ == QLatin1String("/") ? root_ : root_ + QLatin1Char('/');
    if (!folder.startsWith(prefix) || folder.size() == prefix.size())
        return Result::Failed;
    // Each part from the root down, made and opened in the one above: a
    // link is seen as a link, never followed.
    const import::FolderHandle* above = rootFolder_.get();
    int from = prefix.size();
    // For root "/m" and folder "/m/A/B", from starts at 3: the first round takes part "/m/A" with
    // name "A"; the second, from 5, takes the whole path with name "B" and ends.
    for (;;) {
        const int slash = folder.indexOf(QLatin1Char('/'), from);
        const QString part = slash < 0 ? folder : folder.left(slash);
        const QString name = part.mid(from);
        if (const import::FolderHandle* held = Held(part)) {
            above = held;
        } else {
            // ".." would lead out of the folder above, and an empty name comes from a doubled or
            // closing slash.
            if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
                return Result::Failed;
            const QByteArray native = QFile::encodeName(name);
            const bool made = ::mkdirat(above->Fd(), native.constData(), 0777) == 0;
            // EEXIST only says that something has the name; opening the child decides whether it
            // will do.
            if (!made && errno != EEXIST)
                return Result::Failed;
            auto child = std::make_shared<import::FolderHandle>(above->Child(name));
            if (!child->IsOpen()) {
                // The name is looked at without following it, to tell a link from other failures.
                struct stat st {};
                if (::fstatat(above->Fd(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                    return Result::Link;
                return Result::Failed;
            }
            if (made)
                made_.insert(part);
            // Taken before the move below empties child; held_ keeps the handle alive, so the bare
            // pointer stays good.
            above = child.get();
            held_.emplace(part, std::move(child));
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
    const QString parent = slash == 0 ? QStringLiteral("/") : target.left(slash);
    const Result folder = MakeFolder(parent);
    if (folder != Result::Ready || made_.contains(parent))
        return folder;
    struct stat st {};
    const QByteArray name = QFile::encodeName(target.mid(slash + 1));
    if (name.isEmpty())
        return Result::Failed;
    if (::fstatat(Held(parent)->Fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            return Result::Link;
        if (S_ISDIR(st.st_mode))
            return Result::Failed;
    }
    return Result::Ready;
}

std::shared_ptr<const import::FolderHandle> TargetFolders::FolderOf(const QString& target) const
{
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return nullptr;
    const QString parent = slash == 0 ? QStringLiteral("/") : target.left(slash);
    if (parent == root_)
        return rootFolder_->IsOpen() ? rootFolder_ : nullptr;
    const auto it = held_.find(parent);
    return it == held_.end() ? nullptr : it->second;
}

bool TargetFolders::RootStillStands() const
{
    // The root as the user chose it, a link to it followed.
    return HeldStandsAt(*rootFolder_, root_);
}

bool TargetFolders::HeldStandsAt(const import::FolderHandle& held, const QString& path)
{
    struct stat mine {};
    struct stat there {};
    // Inode numbers are unique only within one device, so both must match.
    return held.IsOpen() && ::fstat(held.Fd(), &mine) == 0
        && ::stat(QFile::encodeName(path).constData(), &there) == 0 && S_ISDIR(there.st_mode)
        && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

} // namespace ob
