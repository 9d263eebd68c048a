/*
 * Keeps small marker files in a run's folder and turns a commit token into a line of text and
 * back. ReadMark, WriteMark and HoldsForeignMark each open the folder once and reach its entries
 * through that descriptor, so one call stays with one folder even if the path is renamed
 * meanwhile. StateAt sorts what stands under a name, and the writer refuses to replace anything it
 * finds foreign or cannot look at.
 */
#include "staging/RunMarks.h"

#include <QFile>

#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ob::import {

namespace {

const QByteArray kCommitLine = QByteArrayLiteral("#commit");
// A mark is written under this name after its own, then renamed into place.
const QString kPartSuffix = QStringLiteral(".~new");

// Looks at the entry itself, so a link counts as Foreign whatever it points to. error is set only
// along with Unread; a missing entry leaves it untouched.
MarkState StateAt(int folder, const QByteArray& name, int* error = nullptr)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return MarkState::Missing;
        if (error)
            *error = errno;
        return MarkState::Unread;
    }
    return S_ISREG(st.st_mode) ? MarkState::Regular : MarkState::Foreign;
}

Mark UnreadMark(int error)
{
    Mark mark;
    mark.state = MarkState::Unread;
    mark.error = error;
    return mark;
}

// One write may take only part of the content, so the loop goes on from what was taken. A result
// of 0 counts as failure, or the loop could spin without progress; empty content succeeds without
// a write.
bool WriteAll(int fd, const QByteArray& content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool IsMarkName(const QString& name)
{
    // Only one suffix is cut: ".~move.~new" is tested as ".~move". The lock file is compared by
    // its full name, as it has no part name.
    const QString base = name.endsWith(kPartSuffix) ? name.chopped(kPartSuffix.size()) : name;
    return base == kMoveBegun || base == kPendingMoves || base == kVoided || base == kSwapMark || base == kPlaceholders
        || name == kRunLockName;
}

Mark ReadMark(const QString& folder, const QString& name, qint64 maxBytes)
{
    Mark mark;
    const FolderHandle dir = OpenRunFolder(folder);
    if (dir.Fd() < 0) {
        // A folder that is a link holds no mark a run wrote; one that could
        // not be opened is not known to hold none.
        const int error = dir.Error();
        if (error != ENOENT && error != ELOOP && error != ENOTDIR)
            return UnreadMark(error);
        mark.state = error == ENOENT ? MarkState::Missing : MarkState::Foreign;
        return mark;
    }
    const QByteArray encoded = QFile::encodeName(name);
    // O_NONBLOCK keeps a FIFO under the name from holding up the open until a writer comes; the
    // check of the open descriptor then turns it away.
    const int fd = ::openat(dir.Fd(), encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The mark still has its initial state here, Missing.
        if (error == ENOENT)
            return mark;
        // A link under the name (ELOOP) is foreign; a mark that stands but
        // could not be opened is unread.
        if (error == ELOOP || StateAt(dir.Fd(), encoded) == MarkState::Foreign)
            mark.state = MarkState::Foreign;
        else
            return UnreadMark(error);
        return mark;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        mark.state = MarkState::Foreign;
        return mark;
    }
    mark.state = MarkState::Regular;
    // With maxBytes 4096, a file of 5000 bytes gives a head of 4096 and whole false; an empty file
    // gives an empty head and whole true.
    const qint64 want = std::min<qint64>(qint64(st.st_size), maxBytes);
    mark.head.resize(want);
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, mark.head.data() + got, size_t(want - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return UnreadMark(error);
        }
        // The file became shorter after its size was taken. The head is cut to what came, and
        // whole stays false because the count misses that size.
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    mark.head.truncate(got);
    mark.whole = got == qint64(st.st_size);
    return mark;
}

bool WriteMark(const QString& folder, const QString& name, const QByteArray& content)
{
    const FolderHandle dir = OpenRunFolder(folder);
    if (dir.Fd() < 0)
        return false;
    const QByteArray target = QFile::encodeName(name);
    const QByteArray part = QFile::encodeName(name + kPartSuffix);
    const MarkState standing = StateAt(dir.Fd(), target);
    if (standing == MarkState::Foreign || standing == MarkState::Unread)
        return false;
    // What a run killed while it wrote left under the part name is its own.
    if (StateAt(dir.Fd(), part) != MarkState::Missing && ::unlinkat(dir.Fd(), part.constData(), 0) != 0)
        return false;
    // O_EXCL makes the open fail if anything has taken the part name since it was cleared, so the
    // content goes only into a file made here.
    const int fd = ::openat(dir.Fd(), part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Flushed before the rename, so that after a crash the mark's name does not stand for content
    // that never reached the disk.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    // The name is taken over by the rename, never written through: a link
    // planted meanwhile is refused, not followed.
    const MarkState before = written ? StateAt(dir.Fd(), target) : MarkState::Unread;
    // A failed write arrives here as Unread, so one branch removes the part file for every failure
    // up to the rename.
    if (before == MarkState::Foreign || before == MarkState::Unread
        || ::renameat(dir.Fd(), part.constData(), dir.Fd(), target.constData()) != 0) {
        ::unlinkat(dir.Fd(), part.constData(), 0);
        return false;
    }
    // The new name is an entry of the folder, and flushing the file alone does not secure it.
    if (::fsync(dir.Fd()) != 0)
        return false;
    MarkWritten(folder, name);
    return true;
}

// Goes through all the names even after a foreign one, so the result and unread can both be set.
// unread keeps the first error met; a folder that does not exist gives false and 0.
bool HoldsForeignMark(const QString& folder, int* unread)
{
    if (unread)
        *unread = 0;
    const FolderHandle dir = OpenRunFolder(folder);
    if (dir.Fd() < 0) {
        // A link where the folder stands is no run's.
        if (dir.Error() == ELOOP || dir.Error() == ENOTDIR)
            return true;
        if (unread && dir.Error() != ENOENT)
            *unread = dir.Error();
        return false;
    }
    bool foreign = false;
    for (const QString& name : {kMoveBegun, kPendingMoves, kVoided, kSwapMark, kPlaceholders}) {
        int error = 0;
        const MarkState state = StateAt(dir.Fd(), QFile::encodeName(name), &error);
        foreign = foreign || state == MarkState::Foreign;
        if (state == MarkState::Unread && unread && *unread == 0)
            *unread = error;
    }
    return foreign;
}

// Token 7, database "/photo.dt" and data "ab" give "#commit", "7", "/photo.dt" and "ab" with tabs
// between; without data the line ends after the database. Neither text may hold a tab, since the
// reader gets the line split there, and the caller adds any line end.
QByteArray CommitLine(const CommitToken& commit)
{
    QByteArray line = kCommitLine + '\t' + QByteArray::number(commit.token) + '\t' + commit.database.toUtf8();
    if (!commit.data.isEmpty())
        line += '\t' + commit.data;
    return line;
}

std::optional<CommitToken> ReadCommitLine(const QList<QByteArray>& parts)
{
    if ((parts.size() != 3 && parts.size() != 4) || parts.at(0) != kCommitLine)
        return std::nullopt;
    bool ok = false;
    // parts.value(3) is empty when there are only three fields. A fourth field that is there but
    // empty is refused below, as CommitLine never writes one; so is a token of 0, which means
    // none.
    const CommitToken commit{parts.at(1).toInt(&ok), QString::fromUtf8(parts.at(2)), parts.value(3)};
    // Older versions noted a random number, which may be below zero.
    if (!ok || commit.token == 0 || (parts.size() == 4 && commit.data.isEmpty()))
        return std::nullopt;
    return commit;
}

} // namespace ob::import
