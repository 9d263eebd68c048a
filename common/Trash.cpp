#include "Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <tuple>

#include "FileLock.h"
#include "FolderListing.h"
#include "NoReplace.h"
#include "TrashFolders.h"
#include "basFileIO.h"

namespace ob {

using trash::TrashFolders;

namespace {

// Names tried before the trash is counted, and the names allowed past what
// stands in it for others filling it meanwhile: each name refused is one
// that stands, so a trash refusing more than that refuses every name (a
// file system at fault), and answers at once.
constexpr qint64 kNamesBeforeCounting = 64;
// The largest entry read back when a move left unfinished is looked at.
constexpr qsizetype kLargestEntry = 64 * 1024;
// Beside the entry "name.trashinfo", while the file moves: the same text,
// locked by the run moving it. Trash programs read only "*.trashinfo".
constexpr char kMovingSuffix[] = ".trashinfo~";

std::mutex& SeamLock()
{
    static std::mutex lock;
    return lock;
}

TrashSeam& Seam()
{
    static TrashSeam seam;
    return seam;
}

void AtStep(TrashStep step)
{
    TrashSeam seam;
    {
        const std::lock_guard<std::mutex> guard(SeamLock());
        seam = Seam();
    }
    if (seam)
        seam(step);
}

// The bytes written whole, then flushed to the disk when sync.
bool WriteAll(int fd, const QByteArray& bytes, int* error, bool sync = true)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    if (sync && ::fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// Up to kLargestEntry bytes of the file open at fd; nullopt when it could
// not be read or is larger.
std::optional<QByteArray> ReadSmall(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
        if (bytes.size() > kLargestEntry)
            return std::nullopt;
    }
}

bool SameEntry(int folder, const QByteArray& name, int fd)
{
    struct stat there {};
    struct stat mine {};
    return ::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &mine) == 0
        && there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
}

// Whether the trash open at info is looked at for moves left unfinished:
// once a process, so that deleting many files does not read a large trash
// again for each (what this process leaves unfinished it leaves by dying).
// A trash is told by its folder's device, inode and birth time: a folder
// made again where a removed one stood may get the same inode, and is
// another trash all the same.
bool FirstLookAt(int info)
{
    struct statx st {};
    if (::statx(info, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        return true;
    const bool born = (st.stx_mask & STATX_BTIME) != 0;
    const std::tuple<quint32, quint32, quint64, qint64, quint32> id(
        st.stx_dev_major, st.stx_dev_minor, quint64(st.stx_ino), born ? qint64(st.stx_btime.tv_sec) : 0,
        born ? st.stx_btime.tv_nsec : 0);
    static std::mutex lock;
    static std::set<std::tuple<quint32, quint32, quint64, qint64, quint32>> seen;
    const std::lock_guard<std::mutex> guard(lock);
    return seen.insert(id).second;
}

// A move another run left unfinished (killed on the way) is put right: its
// lock is gone with it. A file that reached "files" keeps its entry; one that
// never left keeps none, so the trash never lists what it does not hold.
// The entry is the run's own only when its text is (a beginning of) the one
// the run wrote beside it: another program's entry of the same name stays.
void FinishMovesLeft(const TrashFolders& trash)
{
    const std::optional<QList<FolderEntry>> entries = ListFolderAt(trash.info.get(), QStringLiteral("Trash/info"));
    if (!entries)
        return; // nothing is put right; every later step still takes only free names
    for (const FolderEntry& entry : *entries) {
        const QByteArray moving = QFile::encodeName(entry.name);
        if (!moving.endsWith(kMovingSuffix) || moving.size() == qsizetype(sizeof kMovingSuffix) - 1)
            continue;
        FileLock fd = FileLock::TakeLeft(trash.info.get(), moving, false);
        if (!fd.IsHeld())
            continue; // still moving, or not a move's
        const std::optional<QByteArray> text = ReadSmall(fd.Fd());
        if (!text)
            continue;
        const QByteArray info = moving.left(moving.size() - 1);
        const QByteArray name = info.left(info.size() - qsizetype(sizeof ".trashinfo") + 1);
        struct stat file {};
        if (::fstatat(trash.files.get(), name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            const Descriptor written(::openat(trash.info.get(), info.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat ws {};
            const bool regular = written.ok() && ::fstat(written.get(), &ws) == 0 && S_ISREG(ws.st_mode);
            const std::optional<QByteArray> entryText = regular ? ReadSmall(written.get()) : std::nullopt;
            if (entryText && text->startsWith(*entryText) && SameEntry(trash.info.get(), info, written.get()))
                ::unlinkat(trash.info.get(), info.constData(), 0);
        }
        fd.ReleaseAndRemove(trash.info.get(), moving);
    }
}

// How many entries stand in the trash: each name refused was one of them.
qint64 EntriesIn(const TrashFolders& trash)
{
    const auto files = ListFolderAt(trash.files.get(), QStringLiteral("Trash/files"));
    const auto info = ListFolderAt(trash.info.get(), QStringLiteral("Trash/info"));
    return (files ? files->size() : 0) + (info ? info->size() : 0);
}

// Where origin is recorded: as given in the home trash; in a volume's trash
// relative to the volume's top, by the real path of the folder it is in (as
// given when that is not below the top).
QString PlaceOf(const QString& origin, const QString& top)
{
    const QString from = QDir::cleanPath(QFileInfo(origin).absoluteFilePath());
    if (top.isEmpty())
        return from;
    // The part of origin that stands, links resolved; the rest as written.
    QString head = QFileInfo(from).path(), tail = QFileInfo(from).fileName(), real;
    while ((real = QFileInfo(head).canonicalFilePath()).isEmpty() && head != QLatin1String("/")) {
        tail = QFileInfo(head).fileName() + u'/' + tail;
        head = QFileInfo(head).path();
    }
    if (real.isEmpty())
        return from;
    const QString place = QDir::cleanPath(real + u'/' + tail);
    const QString below = top.endsWith(u'/') ? top : top + u'/';
    return place.startsWith(below) ? place.mid(below.size()) : from;
}

QString CandidateName(const QString& name, qint64 n)
{
    if (n == 1)
        return name;
    const QString base = QFileInfo(name).completeBaseName(), suffix = QFileInfo(name).suffix();
    return base + QStringLiteral(" (%1)").arg(n) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

// The entry "target.trashinfo" taken for text: first the same text beside
// it under kMovingSuffix, locked for as long as the move lasts, then the
// entry itself, each made exclusively. 0 with *moving held, EEXIST when
// target is taken (the next name is tried), else why. A name that is taken
// costs no flush: the note reaches the disk only once the entry is ours,
// still before the entry's text and before anything moves, so that after a
// crash the note holds at least what the entry holds.
int TakeEntry(const TrashFolders& trash, const QByteArray& target, const QByteArray& text, FileLock* moving)
{
    const QByteArray marker = target + kMovingSuffix;
    const QByteArray info = target + ".trashinfo";
    struct stat taken {};
    if (::fstatat(trash.info.get(), info.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST; // the exclusive make below still decides a name that looks free
    // A note put right by another run before it was locked is not ours any
    // more: EEXIST, the next name is tried.
    FileLock fd = FileLock::Make(trash.info.get(), marker, 0600, true);
    if (!fd.IsHeld())
        return fd.Error();
    int error = 0;
    if (WriteAll(fd.Fd(), text, &error, false)) {
        AtStep(TrashStep::Noted);
        Descriptor entry(::openat(trash.info.get(), info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!entry.ok())
            error = errno;
        else if (::fsync(fd.Fd()) != 0) {
            error = errno;
            ::unlinkat(trash.info.get(), info.constData(), 0);
        } else if (WriteAll(entry.get(), text, &error)) {
            *moving = std::move(fd);
            return 0;
        } else
            ::unlinkat(trash.info.get(), info.constData(), 0);
    }
    fd.ReleaseAndRemove(trash.info.get(), marker);
    return error;
}

} // namespace

void SetTrashSeam(TrashSeam seam)
{
    const std::lock_guard<std::mutex> guard(SeamLock());
    Seam() = std::move(seam);
}

int SendToTrash(const QString& path, const QString& origin)
{
    const QString source = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString name = QFileInfo(source).fileName();
    if (name.isEmpty()) // the root itself
        return EINVAL;
    // The folder holding path is opened once: what is looked at and what is
    // renamed are the same entry of the same folder, even should a folder on
    // the way be swapped for a link meanwhile.
    const Descriptor parent(
        ::open(QFile::encodeName(QFileInfo(source).absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.ok())
        return errno;
    const QByteArray nativeName = QFile::encodeName(name);
    struct stat file {};
    if (::fstatat(parent.get(), nativeName.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    int error = 0;
    const TrashFolders trash = trash::OpenTrashFor(parent.get(), &error);
    if (!trash.info.ok())
        return error != 0 ? error : EACCES;
    if (FirstLookAt(trash.info.get()))
        FinishMovesLeft(trash);

    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(PlaceOf(origin, trash.top), "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() + "\n";
    // The entry is taken first under a free name, then the file is renamed
    // beside it, then the note of the move is removed: a kill on the way
    // leaves the note, and the first move into this trash of the next
    // process puts it right.
    qint64 limit = kNamesBeforeCounting;
    for (qint64 n = 1;; ++n) {
        if (n > limit) {
            limit = EntriesIn(trash) + kNamesBeforeCounting;
            if (n > limit)
                return EEXIST;
        }
        const QByteArray target = QFile::encodeName(CandidateName(name, n));
        FileLock moving;
        error = TakeEntry(trash, target, text, &moving);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return error;
        AtStep(TrashStep::EntryTaken);
        error = RenameNoReplace(parent.get(), nativeName, trash.files.get(), target);
        if (error == 0) {
            AtStep(TrashStep::Moved);
            moving.ReleaseAndRemove(trash.info.get(), target + kMovingSuffix);
            return 0;
        }
        ::unlinkat(trash.info.get(), (target + ".trashinfo").constData(), 0);
        moving.ReleaseAndRemove(trash.info.get(), target + kMovingSuffix);
        if (error != EEXIST && error != ENOTEMPTY)
            return error;
    }
}

QString NotTrashedText(const QString& path, int error)
{
    return QStringLiteral("'%1' をごみ箱に移せませんでした。").arg(path) + FileErrorReason(error);
}

} // namespace ob
