/*
 * Turns paths under a run's folder into held folder handles. A path is first cut down to its part
 * below root_, then walked one component at a time from run_, each component opened through the
 * handle above it. The handles are kept in folders_ under that relative path: Folder fills the
 * map, while KindOf and Displaced only read it, so they know just the folders an earlier call
 * opened.
 */
#include "staging/RunTargets.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ob::import {

namespace {

// Whether the entry name of parent, not followed, is the folder held. Looked
// at through the folders the run holds, so that the look opens nothing: a
// process out of descriptors is not told that its folders were moved.
bool StandsIn(const FolderHandle& parent, const QString& name, const FolderHandle& held)
{
    struct stat mine {};
    struct stat there {};
    // Inode numbers are unique only within one file system, so the device is compared too. A
    // failed stat counts as not standing there.
    return parent.IsOpen() && held.IsOpen() && ::fstat(held.Fd(), &mine) == 0
        && ::fstatat(parent.Fd(), QFile::encodeName(name).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(there.st_mode) && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

} // namespace

RunTargets::RunTargets(const QString& staging)
    : root_(staging), run_(std::make_shared<const FolderHandle>(OpenRunFolder(staging)))
{
    // Relative appends its own slash to root_, so a trailing one here would make every prefix test
    // fail; a lone "/" is kept.
    while (root_.size() > 1 && root_.endsWith(QLatin1Char('/')))
        root_.chop(1);
}

bool RunTargets::Relative(const QString& path, QString& relative) const
{
    if (path == root_) {
        relative.clear();
        return true;
    }
    // The added slash keeps siblings out: with root "/p/run", "/p/run2/a" is refused and
    // "/p/run/PHOTO/" gives "PHOTO".
    if (!path.startsWith(root_ + QLatin1Char('/')))
        return false;
    relative = path.mid(root_.size() + 1);
    while (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    return true;
}

std::shared_ptr<const FolderHandle> RunTargets::Folder(const QString& path, int* error)
{
    if (error)
        *error = 0;
    QString relative;
    if (!Relative(path, relative))
        return nullptr;
    std::shared_ptr<const FolderHandle> at = run_;
    QString done;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        done += (done.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (const auto it = folders_.find(done); it != folders_.end()) {
            at = it->second;
            continue;
        }
        auto next = std::make_shared<const FolderHandle>(at->Child(part, true));
        if (!next->IsOpen()) {
            // Failures are not stored, so a later call tries this component again, starting from
            // the parents already held.
            if (error)
                *error = next->Error();
            return nullptr;
        }
        at = folders_.emplace(done, std::move(next)).first->second;
    }
    // Only open handles enter folders_, so this catches a closed run_ when the relative path is
    // empty and the loop never ran.
    if (!at->IsOpen()) {
        if (error)
            *error = at->Error();
        return nullptr;
    }
    return at;
}

bool RunTargets::MakeFolder(const QString& path) { return Folder(path) != nullptr; }

std::shared_ptr<const FolderHandle> RunTargets::FolderOf(const QString& path, int* error)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || slash == path.size() - 1) {
        if (error)
            *error = 0;
        return nullptr;
    }
    return Folder(path.left(slash), error);
}

EntryKind RunTargets::KindOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    QString relative;
    if (slash < 0 || !Relative(path.left(slash), relative))
        return EntryKind::Missing;
    if (relative.isEmpty())
        return run_->KindOf(path.mid(slash + 1));
    const auto it = folders_.find(relative);
    return it == folders_.end() ? EntryKind::Missing : it->second->KindOf(path.mid(slash + 1));
}

QString RunTargets::DatabasePath(const QString& name) const
{
    // Without the empty check, a failed lookup would yield "/name" at the file system root.
    const QString real = run_->RealPath();
    return real.isEmpty() ? QString() : real + QLatin1Char('/') + name;
}

QString RunTargets::Displaced() const
{
    // Each folder against the held one above it, so that no look opens one.
    for (const auto& [relative, held] : folders_) {
        // "PHOTO/PIC" is looked up as "PIC" in the held "PHOTO"; "PHOTO" has no slash (-1), so
        // mid(0) keeps it whole and run_ is its parent. Parents sort before their children, so the
        // outermost displaced folder is reported.
        const int slash = relative.lastIndexOf(QLatin1Char('/'));
        const QString above = slash < 0 ? QString() : relative.left(slash);
        const auto parent = above.isEmpty() ? folders_.end() : folders_.find(above);
        const FolderHandle* in = above.isEmpty() ? run_.get() : parent != folders_.end() ? parent->second.get() : nullptr;
        if (!in || !StandsIn(*in, relative.mid(slash + 1), *held))
            return root_ + QLatin1Char('/') + relative;
    }
    return {};
}

QString FolderDisplacedText(const QString& path)
{
    return QStringLiteral("作業フォルダの '%1' が読み込みの途中で移されたため、読み込みを中止しました。").arg(path);
}

} // namespace ob::import
