#include "staging/RunFolderHandle.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FolderListing.h"
#include "NoReplace.h"
#include "basFileIO.h"
#include "staging/RunFolderName.h"
#include "staging/RunLock.h"

namespace ob::import {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

// The run folders this process's runs hold open, by path.
QMutex heldLock;
QHash<QString, int>& Held()
{
    static QHash<QString, int> held;
    return held;
}

// The save folders those runs opened for them, by the run folder's path.
QHash<QString, int>& HeldSaves()
{
    static QHash<QString, int> held;
    return held;
}

// The locks those runs hold on them (RunLock), by the run folder's path.
std::map<QString, RunLock>& HeldRunLocks()
{
    static std::map<QString, RunLock> held;
    return held;
}

MarkWrittenSeam& Seam()
{
    static MarkWrittenSeam seam;
    return seam;
}

RunStepSeam& StepSeam()
{
    static RunStepSeam seam;
    return seam;
}

RunCopySeam& CopySeam()
{
    static RunCopySeam seam;
    return seam;
}

HeldRenameSeam& RenameSeam()
{
    static HeldRenameSeam seam;
    return seam;
}

// Ends the hold on the run folder at path and its save folder; heldLock held.
void Release(const QString& path)
{
    // take() gives 0 for a path not held, and 0 is a descriptor too.
    for (QHash<QString, int>* held : {&Held(), &HeldSaves()}) {
        if (const auto it = held->constFind(path); it != held->cend()) {
            ::close(it.value());
            held->erase(it);
        }
    }
    HeldRunLocks().erase(path);
}

QString Cleaned(const QString& path) { return QDir::cleanPath(path); }

// Empties the folder open at fd, no link followed at any depth; keep, when
// given, stays at its top.
bool EmptyAt(int fd, const QString& shown, const QByteArray& keep = {})
{
    // A listing broken off leaves the folder, and so does what it missed.
    const std::optional<QList<FolderEntry>> entries = ListFolderAt(fd, shown);
    if (!entries)
        return false;
    bool ok = true;
    QList<QByteArray> names;
    for (const FolderEntry& entry : *entries)
        if (Native(entry.name) != keep || keep.isEmpty())
            names << Native(entry.name);
    for (const QByteArray& name : std::as_const(names)) {
        struct stat st {};
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(fd, name.constData(), kFolderFlags);
            if (child < 0) {
                ok = false;
                continue;
            }
            const bool emptied = EmptyAt(child, shown + QLatin1Char('/') + QFile::decodeName(name));
            ::close(child);
            ok = emptied && ::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(fd, name.constData(), 0) == 0 && ok;
        }
    }
    return ok;
}

} // namespace

FolderHandle::FolderHandle(int fd, int error, QString path) : fd_(fd), error_(error), path_(std::move(path)) {}

FolderHandle FolderHandle::Open(const QString& path)
{
    const int fd = ::open(Native(path).constData(), kFolderFlags);
    return FolderHandle(fd, fd < 0 ? errno : 0, path);
}

FolderHandle FolderHandle::OpenFollowing(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return FolderHandle(fd, fd < 0 ? errno : 0, path);
}

FolderHandle FolderHandle::Child(const QString& name, bool make) const
{
    const QString path = PathOf(name);
    if (!IsOpen() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return FolderHandle(-1, !IsOpen() ? error_ : EINVAL, path);
    const QByteArray native = Native(name);
    if (make && ::mkdirat(Fd(), native.constData(), 0777) != 0 && errno != EEXIST)
        return FolderHandle(-1, errno, path);
    const int fd = ::openat(Fd(), native.constData(), kFolderFlags);
    return FolderHandle(fd, fd < 0 ? errno : 0, path);
}

FolderHandle FolderHandle::Below(const QString& relative, bool make) const
{
    FolderHandle at = Duplicate();
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at = at.Child(part, make);
        if (!at.IsOpen())
            return at;
    }
    return at;
}

FolderHandle FolderHandle::Duplicate() const
{
    const int fd = !IsOpen() ? -1 : ::fcntl(Fd(), F_DUPFD_CLOEXEC, 0);
    return FolderHandle(fd, !IsOpen() ? error_ : (fd < 0 ? errno : 0), path_);
}

std::optional<QStringList> FolderHandle::Entries(int* error) const
{
    if (!IsOpen()) {
        if (error)
            *error = error_ != 0 ? error_ : EBADF;
        return std::nullopt;
    }
    const std::optional<QList<FolderEntry>> entries = ListFolderAt(Fd(), path_, error);
    if (!entries)
        return std::nullopt;
    QStringList names;
    names.reserve(entries->size());
    for (const FolderEntry& entry : *entries)
        names << entry.name;
    std::sort(names.begin(), names.end());
    return names;
}

EntryKind FolderHandle::KindOf(const QString& name, int* error) const
{
    if (!IsOpen()) {
        if (error)
            *error = error_ != 0 ? error_ : EBADF;
        return EntryKind::Unknown;
    }
    struct stat st {};
    if (::fstatat(Fd(), Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int why = errno;
        if (why == ENOENT)
            return EntryKind::Missing;
        if (error)
            *error = why;
        return EntryKind::Unknown;
    }
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

QByteArray FolderHandle::IdentityOf(const QString& name) const
{
    struct stat st {};
    if (!IsOpen() || ::fstatat(Fd(), Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

QString FolderHandle::RealPath() const
{
    return RealPathOf(Fd());
}

bool FolderHandle::StandsAt(const QString& path) const
{
    struct stat mine {};
    struct stat there {};
    return IsOpen() && ::fstat(Fd(), &mine) == 0 && ::lstat(Native(path).constData(), &there) == 0 && S_ISDIR(there.st_mode)
        && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

bool RenameBetween(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName)
{
    if (!from.IsOpen() || !to.IsOpen())
        return false;
    if (const int error = RenameNoReplace(from.Fd(), Native(name), to.Fd(), Native(toName)); error != 0) {
        errno = error;
        return false;
    }
    return true;
}

bool RenameHeld(const FolderHandle& from, const QString& name, const FolderHandle& held, const FolderHandle& to,
                const QString& toName, bool* displaced, bool* movedBack)
{
    *displaced = false;
    if (movedBack)
        *movedBack = true;
    if (RenameSeam())
        RenameSeam()(from.Path(), name);
    if (!held.IsOpen() || !RenameBetween(from, name, to, toName))
        return false;
    struct stat mine {};
    struct stat there {};
    if (::fstat(held.Fd(), &mine) == 0 && ::fstatat(to.Fd(), Native(toName).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(there.st_mode) && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        return true;
    // Whatever took the folder's place goes back where it was put; when it
    // cannot, the caller must not say that all is as it was.
    const bool back = RenameBetween(to, toName, from, name);
    if (movedBack)
        *movedBack = back;
    *displaced = true;
    return false;
}

bool RenameHeldFile(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
                    bool* displaced, bool* movedBack)
{
    *displaced = false;
    if (movedBack)
        *movedBack = true;
    if (!from.IsOpen() || !to.IsOpen())
        return false;
    // Held before the look, so that what is judged is what the rename must
    // find at toName afterwards.
    const int held = ::openat(from.Fd(), Native(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return false;
    struct stat mine {};
    const bool looked = ::fstat(held, &mine) == 0;
    ::close(held);
    if (!looked)
        return false;
    // A file with a second name elsewhere (a hard link to another
    // project's database swapped in) is that other file: taken in, every
    // later write would go into it.
    if (!S_ISREG(mine.st_mode) || mine.st_nlink != 1) {
        *displaced = true;
        return false;
    }
    if (RenameSeam())
        RenameSeam()(from.Path(), name);
    if (!RenameBetween(from, name, to, toName))
        return false;
    struct stat there {};
    if (::fstatat(to.Fd(), Native(toName).constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(there.st_mode)
        && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        return true;
    const bool back = RenameBetween(to, toName, from, name);
    if (movedBack)
        *movedBack = back;
    *displaced = true;
    return false;
}

QString NotMovedBackText(const QString& fromPath, const QString& toPath)
{
    return QStringLiteral("'%1' は読み込みが作ったものではないため元の場所 '%2' に戻そうとしましたが、戻せませんでした。"
                          "'%1' を確かめてください。")
        .arg(toPath, fromPath);
}

bool MoveLookedAt(const FolderHandle& from, const QString& name, EntryKind kind, const FolderHandle& to,
                  const QString& toName, bool clean, QStringList& findings, bool* stuck)
{
    bool displaced = false;
    bool movedBack = true;
    const auto tellDisplaced = [&] {
        findings << ForeignEntryText(from.PathOf(name));
        if (!movedBack) {
            findings << NotMovedBackText(from.PathOf(name), to.PathOf(toName));
            if (stuck)
                *stuck = true;
        }
    };
    if (kind != EntryKind::Folder) {
        if (RenameHeldFile(from, name, to, toName, &displaced, &movedBack))
            return true;
        if (displaced)
            tellDisplaced();
        return false;
    }
    const FolderHandle held = from.Child(name);
    if (!held.IsOpen()) {
        const int error = held.Error();
        findings << (error == ELOOP || error == ENOTDIR ? ForeignEntryText(from.PathOf(name))
                                                        : NotOpenedText(from.PathOf(name), error));
        return false;
    }
    if (!RenameHeld(from, name, held, to, toName, &displaced, &movedBack)) {
        if (displaced)
            tellDisplaced();
        return false;
    }
    if (!clean)
        return true;
    QStringList unread;
    const QStringList foreign = ForeignEntriesBelow(held, unread);
    if (foreign.isEmpty() && unread.isEmpty())
        return true;
    const bool back = RenameBetween(to, toName, from, name);
    for (const QString& path : foreign)
        findings << ForeignEntryText(path);
    findings << unread;
    if (!back) {
        findings << NotMovedBackText(from.PathOf(name), to.PathOf(toName));
        if (stuck)
            *stuck = true;
    }
    return false;
}

bool FlushFileAt(const FolderHandle& folder, const QString& name)
{
    if (!folder.IsOpen())
        return false;
    const int fd = ::openat(folder.Fd(), Native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RemoveEntry(const FolderHandle& parent, const QString& name)
{
    if (!parent.IsOpen())
        return false;
    const QByteArray native = Native(name);
    switch (parent.KindOf(name)) {
    case EntryKind::Missing:
        return true;
    case EntryKind::Folder: {
        const FolderHandle folder = parent.Child(name);
        return folder.IsOpen() && EmptyAt(folder.Fd(), folder.Path()) && ::unlinkat(parent.Fd(), native.constData(), AT_REMOVEDIR) == 0;
    }
    case EntryKind::File:
    case EntryKind::Other:
        return ::unlinkat(parent.Fd(), native.constData(), 0) == 0;
    case EntryKind::Unknown:
        break; // what it is cannot be told: it stays
    }
    return false;
}

QStringList ForeignEntriesBelow(const FolderHandle& folder, QStringList& unread)
{
    QStringList foreign;
    int error = 0;
    const std::optional<QStringList> names = folder.Entries(&error);
    if (!names) {
        // A folder that turned into a link since it was looked at is one;
        // one that cannot be read holds what is not known.
        if (error == ELOOP || error == ENOTDIR)
            foreign << folder.Path();
        else
            unread << NotOpenedText(folder.Path(), error);
        return foreign;
    }
    for (const QString& name : *names) {
        switch (folder.KindOf(name, &error)) {
        case EntryKind::File:
        case EntryKind::Missing: // gone since the listing: nothing of it moves
            break;
        case EntryKind::Folder:
            foreign << ForeignEntriesBelow(folder.Child(name), unread);
            break;
        case EntryKind::Other:
            foreign << folder.PathOf(name);
            break;
        case EntryKind::Unknown:
            unread << NotOpenedText(folder.PathOf(name), error);
            break;
        }
    }
    return foreign;
}

const FolderHandle* ProjectFolders::Folder(const QString& relative, QStringList& findings)
{
    if (const auto it = open_.find(relative); it != open_.end())
        return &it->second;
    if (refused_.contains(relative))
        return nullptr;
    FolderHandle at = project_.Duplicate();
    if (!at.IsOpen()) {
        refused_.insert(relative);
        Tell(NotOpenedText(project_.Path(), at.Error()), project_.Path(), findings);
        return nullptr;
    }
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        FolderHandle next = at.Child(part, true);
        if (!next.IsOpen()) {
            refused_.insert(relative);
            const QString path = at.PathOf(part);
            const int error = next.Error();
            // What stands there, no link followed, tells a link or a file
            // from a folder that could not be made or opened.
            const EntryKind kind = at.KindOf(part);
            if (error == ELOOP || error == ENOTDIR || kind == EntryKind::Other || kind == EntryKind::File)
                Tell(NotAFolderText(path), path, findings);
            else if (kind == EntryKind::Missing)
                Tell(QStringLiteral("フォルダ '%1' を作成できませんでした。").arg(path) + FileErrorReason(error), path, findings);
            else
                Tell(NotOpenedText(path, error), path, findings);
            return nullptr;
        }
        at = std::move(next);
    }
    return &open_.emplace(relative, std::move(at)).first->second;
}

bool ProjectFolders::Check(const QString& relative, QStringList& findings)
{
    if (open_.count(relative) != 0)
        return true;
    if (refused_.contains(relative))
        return false;
    FolderHandle at = project_.Duplicate();
    if (!at.IsOpen()) {
        refused_.insert(relative);
        Tell(NotOpenedText(project_.Path(), at.Error()), project_.Path(), findings);
        return false;
    }
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString path = at.PathOf(part);
        int error = 0;
        const EntryKind kind = at.KindOf(part, &error);
        if (kind == EntryKind::Missing)
            return true; // made when the copies move
        FolderHandle next = kind == EntryKind::Folder ? at.Child(part) : FolderHandle();
        if (!next.IsOpen()) {
            refused_.insert(relative);
            if (kind == EntryKind::Unknown || (kind == EntryKind::Folder && next.Error() != ELOOP && next.Error() != ENOTDIR))
                Tell(NotOpenedText(path, kind == EntryKind::Unknown ? error : next.Error()), path, findings);
            else
                Tell(NotAFolderText(path), path, findings);
            return false;
        }
        at = std::move(next);
    }
    open_.emplace(relative, std::move(at));
    return true;
}

void ProjectFolders::Tell(const QString& text, const QString& path, QStringList& findings)
{
    if (told_.contains(path))
        return;
    told_.insert(path);
    findings << text;
}

QString NotAFolderText(const QString& path)
{
    return QStringLiteral("'%1' はフォルダではなくリンクなどのため、写真のファイルをそこへ移しませんでした。").arg(path);
}

QString NotOpenedText(const QString& path, int error)
{
    return QStringLiteral("'%1' を開けませんでした。").arg(path) + FileErrorReason(error);
}

QString ForeignEntryText(const QString& path)
{
    return QStringLiteral("'%1' は読み込みが作るフォルダやファイルではないため、そのまま残しました。").arg(path);
}

bool MakeRunFolder(const QString& staging, int* error)
{
    int ignored = 0;
    int& why = error ? *error : ignored;
    why = 0;
    const QString path = Cleaned(staging);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) {
        why = EINVAL;
        return false;
    }
    const int save = ::open(Native(slash == 0 ? QStringLiteral("/") : path.left(slash)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (save < 0) {
        why = errno;
        return false;
    }
    const QByteArray name = Native(path.mid(slash + 1));
    const int fd = ::mkdirat(save, name.constData(), 0777) == 0 ? ::openat(save, name.constData(), kFolderFlags) : -1;
    if (fd < 0) {
        why = errno;
        ::close(save);
        return false;
    }
    // Locked before anything is written there, and for the run's whole
    // life: a finisher that meets the folder leaves it alone meanwhile.
    RunLock runLock = RunLock::TakeIn(fd);
    if (!runLock.IsHeld()) {
        // A finisher took the folder for a dead run's: it is its to remove.
        why = runLock.Error() == EEXIST || runLock.Error() == EWOULDBLOCK ? EBUSY : runLock.Error();
        ::close(fd);
        ::close(save);
        return false;
    }
    const QMutexLocker lock(&heldLock);
    Release(path);
    Held().insert(path, fd);
    HeldSaves().insert(path, save);
    HeldRunLocks().emplace(path, std::move(runLock));
    return true;
}

FolderHandle OpenSaveFolder(const QString& staging, const QString& save)
{
    {
        const QMutexLocker lock(&heldLock);
        if (const int fd = HeldSaves().value(Cleaned(staging), -1); fd >= 0) {
            const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            return FolderHandle(dup, dup < 0 ? errno : 0, save);
        }
    }
    return FolderHandle::OpenFollowing(save);
}

FolderHandle OpenRunFolder(const QString& staging)
{
    const QString path = Cleaned(staging);
    {
        const QMutexLocker lock(&heldLock);
        if (const int fd = Held().value(path, -1); fd >= 0) {
            const int dup = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            return FolderHandle(dup, dup < 0 ? errno : 0, staging);
        }
    }
    return FolderHandle::Open(staging);
}

namespace {

QByteArray FolderKey(const FolderHandle& folder)
{
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Fd(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

// Whether the folder held open was removed (by a finisher that took it
// between the end of its lock and its removal), not moved away.
bool FolderRemoved(const FolderHandle& folder)
{
    struct stat st {};
    if (::fstat(folder.Fd(), &st) != 0)
        return errno == ENOENT || errno == ESTALE;
    return st.st_nlink == 0;
}

// The last steps of a run folder's removal, the folder open as folder and
// its locks held by own and taken: everything but the lock file goes while
// the lock is held. Then the lock ends, and only then does its file go: an
// open file unlinked stays on a FUSE or NFS disk as a hidden name, and its
// folder with it. A finisher that took the lock in between finds nothing but
// the lock file, and removes the folder the same way; one that still holds
// it open is waited for a moment. stands says whether the folder's name
// still names it (a link swapped in for it stays, and what it leads to),
// gone whether it was removed meanwhile, removeName removes the name.
bool RemoveLocked(const FolderHandle& folder, RunLock& own, RunLock& taken, const std::function<bool()>& stands,
                  const std::function<bool()>& gone, const std::function<int()>& removeName)
{
    if (!EmptyAt(folder.Fd(), folder.Path(), Native(kRunLockName)))
        return false;
    own.ReleaseAndRemove();
    taken.ReleaseAndRemove();
    constexpr int kRounds = 200;
    for (int round = 0;; ++round) {
        if (!stands())
            return gone();
        const int error = removeName();
        if (error == 0 || error == ENOENT)
            return true;
        if ((error != ENOTEMPTY && error != EEXIST) || round == kRounds)
            return false;
        const std::optional<QStringList> names = folder.Entries();
        if (!names || !std::all_of(names->cbegin(), names->cend(), IsRemovalLeftover))
            return false;
        if (RunLock again = RunLock::TakeOver(folder); again.IsHeld())
            again.ReleaseAndRemove();
        ::usleep(1000);
    }
}

} // namespace

bool RemoveRunFolder(const QString& staging, RunLock* lock)
{
    const QString path = Cleaned(staging);
    RunStepBegins(RunStep::Removal, path);
    const FolderHandle folder = OpenRunFolder(path);
    // The run's own lock, when this process's run holds the folder.
    RunLock own;
    {
        const QMutexLocker held(&heldLock);
        if (const auto it = HeldRunLocks().find(path); it != HeldRunLocks().end()) {
            own = std::move(it->second);
            HeldRunLocks().erase(it);
        }
    }
    RunLock none;
    RunLock& taken = lock ? *lock : none;
    const bool ok = folder.IsOpen()
        ? RemoveLocked(
              folder, own, taken, [&] { return folder.StandsAt(path); },
              [&] { return FolderRemoved(folder); },
              [&] { return ::rmdir(Native(path).constData()) == 0 ? 0 : errno; })
        : folder.Error() == ENOENT;
    own.Release();
    taken.Release();
    const QMutexLocker held(&heldLock);
    Release(path);
    return ok;
}

bool RemoveHeldRunFolder(const FolderHandle& parent, const QString& name, const FolderHandle& folder, RunLock& lock)
{
    if (!parent.IsOpen() || !folder.IsOpen())
        return false;
    RunLock none;
    const QByteArray native = Native(name);
    const bool ok = RemoveLocked(
        folder, lock, none, [&] { return parent.IdentityOf(name) == FolderKey(folder); },
        [&] { return FolderRemoved(folder); },
        [&] { return ::unlinkat(parent.Fd(), native.constData(), AT_REMOVEDIR) == 0 ? 0 : errno; });
    lock.Release();
    return ok;
}

QString RunFolderLeftText(const QString& staging)
{
    return QStringLiteral("作業フォルダ '%1' を削除できませんでした。そのまま残っています。").arg(staging);
}

void ReleaseRunFolders(const QString& runId)
{
    const QString name = RunFolderName(kStagingPrefix, runId);
    const QMutexLocker lock(&heldLock);
    for (auto it = Held().begin(); it != Held().end();) {
        if (it.key().section(QLatin1Char('/'), -1) == name) {
            ::close(it.value());
            if (const auto save = HeldSaves().constFind(it.key()); save != HeldSaves().cend()) {
                ::close(save.value());
                HeldSaves().erase(save);
            }
            HeldRunLocks().erase(it.key());
            it = Held().erase(it);
        } else {
            ++it;
        }
    }
}

void SetMarkWrittenSeam(MarkWrittenSeam seam) { Seam() = std::move(seam); }

void SetRunStepSeam(RunStepSeam seam) { StepSeam() = std::move(seam); }

void RunStepBegins(RunStep step, const QString& folder)
{
    if (StepSeam())
        StepSeam()(step, folder);
}

void MarkWritten(const QString& folder, const QString& name)
{
    if (Seam())
        Seam()(folder, name);
}

void SetRunCopySeam(RunCopySeam seam) { CopySeam() = std::move(seam); }

void SetHeldRenameSeam(HeldRenameSeam seam) { RenameSeam() = std::move(seam); }

void RunCopyBegins(const QString& folder, const QString& name)
{
    if (CopySeam())
        CopySeam()(folder, name);
}

} // namespace ob::import
