#include "staging/NotedCopies.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "basFileIO.h"
#include "staging/RunFolderHandle.h"

namespace ob::import {

namespace {

// The path of the first part of relative ("/PHOTO/PIC") below run that does
// not open as a folder: the one that is gone, a link or unreadable.
QString FirstFailingPart(const FolderHandle& run, const QString& relative)
{
    FolderHandle at = run.Duplicate();
    if (!at.IsOpen())
        return run.Path() + relative;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        FolderHandle next = at.Child(part);
        if (!next.IsOpen())
            return at.PathOf(part);
        at = std::move(next);
    }
    return run.Path() + relative;
}

// Whether the copy name of source now stands whole at toName of target,
// its name there taken before: where that is a link to the copy, the run's
// own name for it goes; where it is an empty file of one link, the copy is
// renamed over it. Anything else there is not the run's and stays.
bool FillReservedName(const FolderHandle& source, const QString& name, const FolderHandle& target, const QString& toName)
{
    const QByteArray from = QFile::encodeName(name);
    const QByteArray to = QFile::encodeName(toName);
    struct stat mine {};
    struct stat there {};
    if (::fstatat(source.Fd(), from.constData(), &mine, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(target.Fd(), to.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(mine.st_mode)
        || !S_ISREG(there.st_mode))
        return false;
    if (mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        return ::unlinkat(source.Fd(), from.constData(), 0) == 0;
    // A copy of the project that kept no links holds the picture already
    // under the name its row gives.
    if (IsUnlinkedCopyOf(source, name, target, toName))
        return ::unlinkat(source.Fd(), from.constData(), 0) == 0;
    return there.st_size == 0 && there.st_nlink == 1
        && ::renameat(source.Fd(), from.constData(), target.Fd(), to.constData()) == 0;
}

// The regular file name of folder, opened without following a link or
// waiting on a FIFO; -1 for anything else.
int OpenRegularAt(const FolderHandle& folder, const QByteArray& name, struct stat& st)
{
    const int fd = ::openat(folder.Fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void TellOnce(const QString& text, QStringList& findings)
{
    if (!findings.contains(text))
        findings << text;
}

} // namespace

bool IsUnlinkedCopyOf(const FolderHandle& source, const QString& name, const FolderHandle& target, const QString& toName)
{
    struct stat mine {};
    struct stat there {};
    const int a = OpenRegularAt(source, QFile::encodeName(name), mine);
    if (a < 0)
        return false;
    const int b = OpenRegularAt(target, QFile::encodeName(toName), there);
    bool same = b >= 0 && mine.st_nlink == 1 && there.st_nlink == 1 && mine.st_size == there.st_size
        && !(mine.st_dev == there.st_dev && mine.st_ino == there.st_ino);
    // Compared a block at a time, the sizes known equal: a file that
    // changes under the reading differs.
    char x[65536];
    char y[65536];
    for (qint64 left = mine.st_size; same && left > 0;) {
        const ssize_t want = ssize_t(std::min<qint64>(left, qint64(sizeof x)));
        same = ::read(a, x, size_t(want)) == want && ::read(b, y, size_t(want)) == want && std::memcmp(x, y, size_t(want)) == 0;
        left -= want;
    }
    ::close(a);
    if (b >= 0)
        ::close(b);
    return same;
}

bool MoveNotedCopies(const FolderHandle& run, ProjectFolders& targets, const QList<QPair<QString, QString>>& moves,
                     NotedBy by, QStringList& findings)
{
    RunStepBegins(RunStep::Move, run.Path());
    // Every folder of the run the copies come from is opened first, below
    // the run folder's handle and without following a link: one that is a
    // link or cannot be opened leaves every copy where it is.
    std::map<QString, FolderHandle> sources;
    QSet<QString> gone;
    for (const auto& [from, to] : moves) {
        const QString parent = ParentOf(from);
        if (sources.count(parent) != 0 || gone.contains(parent))
            continue;
        FolderHandle folder = run.Below(parent);
        if (folder.IsOpen()) {
            sources.emplace(parent, std::move(folder));
            continue;
        }
        const int error = folder.Error();
        if (error == ENOENT) {
            gone.insert(parent);
            continue;
        }
        const QString part = FirstFailingPart(run, parent);
        findings << (error == ELOOP || error == ENOTDIR ? ForeignEntryText(part) : NotOpenedText(run.Path() + parent, error));
        return false;
    }
    bool done = true;
    for (const auto& [from, to] : moves) {
        const QString parent = ParentOf(from);
        const QString name = FileNameOf(from);
        const QString toName = FileNameOf(to);
        if (gone.contains(parent)) {
            // Only the run that moved its copies in before it ended could
            // have emptied the folder: a copy not in the project went with it.
            const FolderHandle* target = by == NotedBy::DeadRun ? targets.Folder(ParentOf(to), findings) : nullptr;
            if (target && target->KindOf(toName) == EntryKind::File)
                continue;
            TellOnce(NotedCopiesGoneText(FirstFailingPart(run, parent)), findings);
            done = false;
            continue;
        }
        const FolderHandle& source = sources.at(parent);
        int error = 0;
        switch (source.KindOf(name, &error)) {
        case EntryKind::Missing:
            if (by == NotedBy::DeadRun)
                continue; // moved in before the run ended
            findings << NotedCopiesGoneText(source.PathOf(name));
            done = false;
            continue;
        case EntryKind::Unknown:
            findings << NotOpenedText(source.PathOf(name), error);
            done = false;
            continue;
        case EntryKind::Folder:
        case EntryKind::Other:
            findings << ForeignEntryText(source.PathOf(name));
            done = false;
            continue;
        case EntryKind::File:
            break;
        }
        const FolderHandle* target = targets.Folder(ParentOf(to), findings);
        if (!target) {
            done = false; // told once for the folder
            continue;
        }
        if (RenameBetween(source, name, *target, toName))
            continue;
        error = errno;
        // The name the run took for the copy before its commit
        // (ReserveNotedCopies) stands: the copy itself, linked there, or
        // the empty file made where links were refused, which the copy
        // replaces.
        if (error == EEXIST && FillReservedName(source, name, *target, toName))
            continue;
        findings << CopyNotMovedText(source.PathOf(name), target->PathOf(toName), error);
        done = false;
        // On a read-only disk every other rename fails alike: told once.
        if (error == EROFS)
            return false;
    }
    return done;
}

bool TargetsTakeNotedCopies(ProjectFolders& targets, const QList<QPair<QString, QString>>& moves, QStringList& findings)
{
    bool ok = true;
    QSet<QString> seen;
    for (const auto& [from, to] : moves) {
        const QString parent = ParentOf(to);
        if (seen.contains(parent))
            continue;
        seen.insert(parent);
        ok = targets.Check(parent, findings) && ok;
    }
    return ok;
}

std::optional<QList<QPair<QString, QString>>> StagedPhotoCopies(const FolderHandle& run, QStringList& findings)
{
    const QString photo = QStringLiteral("PHOTO");
    const FolderHandle folder = run.Child(photo);
    int error = folder.Error();
    const std::optional<QStringList> kinds = folder.Entries(&error);
    if (!kinds) {
        findings << (error == ELOOP || error == ENOTDIR ? ForeignEntryText(run.PathOf(photo)) : NotOpenedText(run.PathOf(photo), error));
        return std::nullopt;
    }
    QList<QPair<QString, QString>> moves;
    for (const QString& kind : *kinds) {
        // The run makes only folders here, and copies only files into them.
        const FolderHandle source = folder.Child(kind);
        const std::optional<QStringList> names = source.Entries(&error);
        if (!names) {
            findings << (error == ELOOP || error == ENOTDIR ? ForeignEntryText(folder.PathOf(kind)) : NotOpenedText(folder.PathOf(kind), error));
            return std::nullopt;
        }
        for (const QString& name : *names) {
            switch (source.KindOf(name, &error)) {
            case EntryKind::File: {
                const QString relative = QLatin1Char('/') + photo + QLatin1Char('/') + kind + QLatin1Char('/') + name;
                moves.append({relative, relative});
                break;
            }
            case EntryKind::Missing:
                break; // gone since the listing: nothing of it is noted
            case EntryKind::Unknown:
                findings << NotOpenedText(source.PathOf(name), error);
                return std::nullopt;
            case EntryKind::Folder:
            case EntryKind::Other:
                findings << ForeignEntryText(source.PathOf(name));
                return std::nullopt;
            }
        }
    }
    return moves;
}

QString CopiesKeptText(const QString& staging)
{
    return QStringLiteral("読み込んだ写真のファイルを写真フォルダへ移せませんでした。作業フォルダ '%1' に残っています。").arg(staging);
}

QString CopiesRefusedText()
{
    return QStringLiteral("写真のファイルを写真フォルダへ移せないため、読み込みを中止しました。");
}

QString CopyNotMovedText(const QString& from, const QString& to, int error)
{
    return QStringLiteral("ファイル '%1' を '%2' へ移せませんでした。").arg(from, to) + FileErrorReason(error);
}

QString NotedCopiesGoneText(const QString& path)
{
    return QStringLiteral("'%1' がなくなっているため、写真データの行が指すファイルを写真フォルダへ移せませんでした。").arg(path);
}

} // namespace ob::import
