#include "staging/ReservedNames.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "NoReplace.h"
#include "basFileIO.h"
#include "staging/NotedCopies.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunMarks.h"

namespace ob::import {

namespace {

// Attempts at one group of copies before the run gives up: a rename always
// gives a name not tried yet, so only names taken one after the other by
// another writer, each right after the run chose it, ever count up to it.
constexpr int kMaxAttempts = 1000;

// Where the mark of placeholders is read only this far: a run notes one
// short line per photo file.
constexpr qint64 kPlaceholdersMarkBytes = qint64(64) << 20;

QByteArray Native(const QString& name) { return QFile::encodeName(name); }

enum class Taken { Linked, Placeholder, InUse, Failed, Unnoted };

// Makes toName of target the staged copy name of source: a hard link, or
// where the file system has none an empty file, either made only where
// nothing stands (EEXIST then: InUse). error gets why it Failed. An empty
// file is made only once note has put its name in the run's mark (Unnoted
// when it could not): a run killed before its commit leaves no empty file
// its finisher cannot tell from anyone's.
Taken TakeName(const FolderHandle& source, const QString& name, const FolderHandle& target, const QString& toName, int& error,
               const std::function<bool()>& note)
{
    const QByteArray from = Native(name);
    const QByteArray to = Native(toName);
    error = LinkNoReplace(source.Fd(), from, target.Fd(), to);
    if (error == 0)
        return Taken::Linked;
    if (error == EEXIST)
        return Taken::InUse;
    if (error != EPERM && error != EXDEV && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS)
        return Taken::Failed;
    if (!note())
        return Taken::Unnoted;
    const int fd = ::openat(target.Fd(), to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Taken::InUse : Taken::Failed;
    }
    ::close(fd);
    return Taken::Placeholder;
}

// Whether toName of target is the staged copy name of source itself, or,
// with placeholders, an empty regular file of one link (what TakeName makes
// where links are refused).
bool IsRunsOwn(const FolderHandle& source, const QString& name, const FolderHandle& target, const QString& toName,
               bool placeholders)
{
    const QByteArray there = target.IdentityOf(toName);
    if (there.isEmpty())
        return false;
    if (there == source.IdentityOf(name))
        return true;
    // The link to the copy, in a copy of the project that kept no links.
    if (IsUnlinkedCopyOf(source, name, target, toName))
        return true;
    struct stat st {};
    return placeholders && ::fstatat(target.Fd(), Native(toName).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(st.st_mode) && st.st_size == 0 && st.st_nlink == 1;
}

// Whether relative ("/PHOTO/PIC/P0000001.JPG") is a path below the
// project's PHOTO folder with no empty, "." or ".." part: the mark is
// outside input, and names nothing else.
bool IsPhotoPath(const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() < 4 || !parts.first().isEmpty() || parts.at(1) != QStringLiteral("PHOTO"))
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts.at(i).isEmpty() || parts.at(i) == QStringLiteral(".") || parts.at(i) == QStringLiteral(".."))
            return false;
    return true;
}

// Removes each placeholder the dead run noted in its mark, while it is
// still what the run made: an empty regular file of one link. Anything else
// under the name (the user's file, a copy renamed over it) stays.
void ReleaseNotedPlaceholders(const FolderHandle& run, const FolderHandle& project)
{
    const Mark mark = ReadMark(run.Path(), kPlaceholders, kPlaceholdersMarkBytes);
    if (mark.state != MarkState::Regular)
        return;
    QList<QByteArray> lines = mark.head.split('\n');
    // A line cut off by the limit or by the kill names no file whole.
    if (!mark.whole || !mark.head.endsWith('\n'))
        lines.removeLast();
    for (const QByteArray& line : std::as_const(lines)) {
        const QString relative = QString::fromUtf8(line);
        if (!IsPhotoPath(relative))
            continue;
        const FolderHandle target = project.Below(ParentOf(relative));
        const QByteArray name = Native(FileNameOf(relative));
        struct stat st {};
        if (target.IsOpen() && ::fstatat(target.Fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_size == 0 && st.st_nlink == 1)
            ::unlinkat(target.Fd(), name.constData(), 0);
    }
}

} // namespace

bool ReserveNotedCopies(const FolderHandle& run, ProjectFolders& targets, QList<QPair<QString, QString>>& moves,
                        const RenameCopies& rename, QStringList& findings)
{
    std::map<QString, FolderHandle> sources;
    auto sourceOf = [&](const QString& parent) -> const FolderHandle& {
        auto it = sources.find(parent);
        if (it == sources.end())
            it = sources.emplace(parent, run.Below(parent)).first;
        return it->second;
    };
    // Copies of one base in one folder go together: the row names one of
    // them, and all of them take the same new base.
    QList<QList<int>> groups;
    std::map<std::pair<QString, QString>, int> groupOf;
    for (int i = 0; i < moves.size(); ++i) {
        const QString& to = moves.at(i).second;
        const auto key = std::make_pair(ParentOf(to), BaseNameOf(FileNameOf(to)).toCaseFolded());
        const auto [it, added] = groupOf.emplace(key, int(groups.size()));
        if (added)
            groups.append(QList<int>());
        groups[it->second].append(i);
    }
    // The names reserved by an empty file, as the run's mark holds them.
    QStringList placeholders;
    auto notePlaceholder = [&](const QString& to) {
        if (!placeholders.contains(to))
            placeholders << to;
        return WriteMark(run.Path(), kPlaceholders, placeholders.join(QLatin1Char('\n')).toUtf8() + '\n');
    };
    QList<int> taken;
    auto giveBack = [&](const QList<int>& indexes) {
        QList<QPair<QString, QString>> made;
        for (int i : indexes) {
            made.append(moves.at(i));
            placeholders.removeAll(moves.at(i).second); // left out at the mark's next note
        }
        ReleaseNotedCopies(run, targets.Project(), made, true);
    };
    // A folder of the project not made yet is made only by the move after
    // the commit, so that a run that stops before it leaves the project's
    // tree as it was: its copies take their names then.
    std::map<QString, bool> standing;
    auto stands = [&](const QString& parent) {
        auto it = standing.find(parent);
        if (it == standing.end()) {
            const FolderHandle folder = targets.Project().Below(parent);
            it = standing.emplace(parent, folder.IsOpen() || folder.Error() != ENOENT).first;
        }
        return it->second;
    };
    for (const QList<int>& group : std::as_const(groups)) {
        if (!stands(ParentOf(moves.at(group.first()).second)))
            continue;
        for (int attempt = 0;; ++attempt) {
            QList<int> made;
            bool inUse = false;
            for (int i : group) {
                const auto& [from, to] = moves.at(i);
                const FolderHandle& source = sourceOf(ParentOf(from));
                const FolderHandle* target = targets.Folder(ParentOf(to), findings);
                if (!target || !source.IsOpen()) {
                    if (!source.IsOpen())
                        findings << NotOpenedText(run.Path() + ParentOf(from), source.Error());
                    giveBack(taken + made);
                    return false;
                }
                int error = 0;
                const Taken result = TakeName(source, FileNameOf(from), *target, FileNameOf(to), error,
                                              [&, to = to] { return notePlaceholder(to); });
                if (result == Taken::InUse) {
                    // Not the run's: the next note of the mark leaves it out.
                    placeholders.removeAll(to);
                    inUse = true;
                    break;
                }
                if (result == Taken::Unnoted) {
                    findings << PlaceholdersNotNotedText(run.Path());
                    giveBack(taken + made);
                    return false;
                }
                if (result == Taken::Failed) {
                    findings << NameNotTakenText(target->PathOf(FileNameOf(to)), error);
                    giveBack(taken + made);
                    return false;
                }
                made.append(i);
            }
            if (!inUse) {
                taken += made;
                break;
            }
            giveBack(made);
            const QString& first = moves.at(group.first()).second;
            QStringList extensions;
            for (int i : group)
                extensions << ExtensionOf(FileNameOf(moves.at(i).second));
            const QString base =
                attempt < kMaxAttempts ? rename(ParentOf(first), BaseNameOf(FileNameOf(first)), extensions, findings) : QString();
            if (base.isEmpty()) {
                giveBack(taken);
                return false;
            }
            for (int i : group) {
                QString& to = moves[i].second;
                const QString extension = ExtensionOf(FileNameOf(to));
                to = ParentOf(to) + QLatin1Char('/') + base + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
            }
        }
    }
    return true;
}

void ReleaseNotedCopies(const FolderHandle& run, const FolderHandle& project, const QList<QPair<QString, QString>>& moves,
                        bool placeholders)
{
    // Opened below the project, made nowhere: a folder that is not there
    // (or no folder) holds none of the names.
    for (const auto& [from, to] : moves) {
        const FolderHandle source = run.Below(ParentOf(from));
        const FolderHandle target = project.Below(ParentOf(to));
        if (source.IsOpen() && target.IsOpen() && IsRunsOwn(source, FileNameOf(from), target, FileNameOf(to), placeholders))
            ::unlinkat(target.Fd(), Native(FileNameOf(to)).constData(), 0);
    }
}

void ReleaseDeadRunCopies(const FolderHandle& run, const FolderHandle& project)
{
    if (!project.IsOpen())
        return;
    ReleaseNotedPlaceholders(run, project);
    QStringList ignored; // what cannot be read holds no link of the run's
    const std::optional<QList<QPair<QString, QString>>> copies = StagedPhotoCopies(run, ignored);
    if (!copies)
        return;
    ReleaseNotedCopies(run, project, *copies, false);
}


QString PlaceholdersNotNotedText(const QString& staging)
{
    return QStringLiteral("作業フォルダ '%1' に写真のファイル名の控えを書き込めませんでした。").arg(staging);
}

QString NameNotTakenText(const QString& path, int error)
{
    return QStringLiteral("写真のファイル名 '%1' を写真フォルダに用意できませんでした。").arg(path) + FileErrorReason(error);
}

} // namespace ob::import
