/*
 * Helpers for paths, volumes, folders and size texts on Linux. The path functions work on the text
 * alone, with '/' as separator. Questions about a volume go through storageOf, which also answers
 * for paths not yet created; device details come from there by way of sysBlockOf and sysDiskOf out
 * of sysfs. Failures of system calls travel as errno values, which FolderCreationReason and
 * FileErrorReason turn into messages for the user. The size texts rest on IsWholeNumberValue and
 * Format.
 */
#include "basFileIO.h"
#include "VbSemantics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cmath>

#include "RuntimeErrors.h"
#include "basFileExist.h"

namespace ob {

// --- Path text ---

QString ParentOf(const QString& path)
{
    // A path without a slash is its own parent, and the parent of "/a" is "/". A trailing slash
    // counts as a separator: "/a/b/" gives "/a/b".
    const qsizetype pos = path.lastIndexOf(u'/');
    if (pos < 0)
        return path;
    if (pos == 0)
        return QStringLiteral("/");
    return path.left(pos);
}

QString FileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; after a trailing
    // slash the name is empty.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString BaseNameOf(const QString& path)
{
    // Cuts at the last dot: "a.tar.gz" gives "a.tar", and ".profile" gives an empty text.
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString ExtensionOf(const QString& name)
{
    // A name without a dot comes back whole, so an empty result means a name that ends in a dot,
    // or an empty one.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

QString PathWithoutExtension(const QString& path)
{
    // Cuts at the first dot of the name, unlike BaseNameOf: "/x.d/a.tar.gz" gives "/x.d/a". The
    // search starts after the last slash, so dots in folder names do not count.
    const qsizetype dot = path.indexOf(u'.', path.lastIndexOf(u'/') + 1);
    return dot < 0 ? path : path.left(dot);
}

QString AddBackslash(const QString& path)
{
    // An empty path stays empty; with a slash added it would name the root.
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString StripTrailingBackslash(const QString& path)
{
    QString p = path;
    // The size test keeps "/" itself from being stripped to nothing.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString StripQuotes(const QString& text)
{
    QString t = text.trimmed();
    // Peels nested pairs, blanks between them included, while both ends carry the same quote. A
    // single quote character stays, and the size test also keeps front() and back() off an empty
    // text.
    while (t.size() > 1 && (t.front() == u'"' || t.front() == u'\'') && t.back() == t.front())
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

QString RelativePathOf(const QString& fromFolder, const QString& toFile)
{
    // QDir would resolve a relative path against the current folder, so the answer would depend on
    // where the program runs.
    if (!QDir::isAbsolutePath(fromFolder) || !QDir::isAbsolutePath(toFile))
        return {};
    return QDir(fromFolder).relativeFilePath(toFile);
}

int FilterFileNameKey(int keyCode, bool strict)
{
    static const QString always = QStringLiteral("\\/:*?\"<>|");
    static const QString strictOnly = QStringLiteral("+,;=[]");
    // 0 tells the caller to drop the key. Codes that do not fit one UTF-16 unit pass unchanged,
    // since the cast below would cut them down to some other character.
    if (keyCode <= 0 || keyCode > 0xFFFF)
        return keyCode;
    const QChar ch{static_cast<char16_t>(keyCode)};
    if (always.contains(ch) || (strict && strictOnly.contains(ch)))
        return 0;
    return keyCode;
}

// --- Roots and drives ---

namespace {

// QStorageInfo needs an existing path; a path still to be created lies on the
// mount of its nearest existing ancestor.
QStorageInfo storageOf(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
        return QStorageInfo();
    QString p = QDir::cleanPath(trimmed);
    // Climbs from the missing end: for "/media/x/new/file" it may stop at "/media/x". The root is
    // its own parent, which ends the loop.
    while (!QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    QStorageInfo info(p);
    return info.isValid() ? info : QStorageInfo();
}

// The sysfs entry of the block device that holds a mount, or empty.
QString sysBlockOf(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // A device number 8:1 leads to /sys/dev/block/8:1, a link into the device tree. Mounts without
    // a block device, such as tmpfs or network shares, have no entry there, and canonicalFilePath
    // gives an empty text.
    const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    const QString target = QFileInfo(link).canonicalFilePath();
    return target;
}

// The whole disk of a block device (a partition's parent).
QString sysDiskOf(const QString& sysBlock)
{
    if (sysBlock.isEmpty())
        return {};
    // Only a partition's entry holds a "partition" file, and its parent folder is the disk. The
    // values read later, "removable" and "queue", belong to the disk.
    if (QFileInfo::exists(sysBlock + QStringLiteral("/partition")))
        return QFileInfo(sysBlock).path();
    return sysBlock;
}

QString readSysValue(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // sysfs values end in a line feed, which would spoil comparisons such as the one with "1".
    return QString::fromLatin1(f.readAll()).trimmed();
}

bool isRemovableDisk(const QString& mountRoot)
{
    const QString disk = sysDiskOf(sysBlockOf(mountRoot));
    if (disk.isEmpty())
        return false;
    // USB hard disks commonly report 0 in "removable", so a device path through a USB bus counts
    // as well.
    return readSysValue(disk + QStringLiteral("/removable")) == u"1" || disk.contains(QStringLiteral("/usb"));
}

} // namespace

QString RootOf(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    return info.isValid() ? info.rootPath() : QString();
}

bool IsRootPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
        return false;
    const QString root = RootOf(trimmed);
    // Both sides are cleaned, so a trailing slash makes no difference. A path that does not exist
    // is compared with the mount of an ancestor and so is no root.
    return !root.isEmpty() && QDir::cleanPath(trimmed) == QDir::cleanPath(root);
}

bool IsDriveReady(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    return info.isValid() && info.isReady();
}

// Works on its arguments alone; the order of the tests is the rule. "/dev/sr0" would also match
// the general "/dev/" test and must be caught before it, and a network file system wins over
// whatever its device is called.
int DriveKindOf(const QString& device, const QString& fileSystemType, bool removable)
{
    const QString fs = fileSystemType.toLower();
    static const QStringList network = {
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),   QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),  QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("9p"),     QStringLiteral("afs"),
        QStringLiteral("ceph"),       QStringLiteral("davfs"),  QStringLiteral("fuse.davfs"),
        QStringLiteral("glusterfs"),  QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.rclone"),
    };
    if (network.contains(fs) || device.startsWith(QStringLiteral("//")))
        return DriveNetwork;
    if (fs == u"iso9660" || fs == u"udf" || device.startsWith(QStringLiteral("/dev/sr"))
        || device.startsWith(QStringLiteral("/dev/cdrom")))
        return DriveCdRom;
    if (fs == u"tmpfs" || fs == u"ramfs" || device.startsWith(QStringLiteral("/dev/ram"))
        || device.startsWith(QStringLiteral("/dev/zram")))
        return DriveRamDisk;
    // Decided by the device name, whatever the removable flag says.
    if (device.startsWith(QStringLiteral("/dev/fd")) || device.startsWith(QStringLiteral("/dev/mmcblk")))
        return DriveRemovable;
    if (device.startsWith(QStringLiteral("/dev/")))
        return removable ? DriveRemovable : DriveFixed;
    // Overlay, btrfs sub-volumes and other fuse mounts sit on local disks.
    if (!fs.isEmpty())
        return removable ? DriveRemovable : DriveFixed;
    return DriveUnknown;
}

int GetDriveType(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return DriveUnknown;
    return DriveKindOf(QString::fromLocal8Bit(info.device()), QString::fromLatin1(info.fileSystemType()),
                       isRemovableDisk(info.rootPath()));
}

QString DriveKindName(int kind, const QString& device)
{
    switch (kind) {
    case DriveRemovable:
        return device.startsWith(QStringLiteral("/dev/fd")) ? QStringLiteral("フロッピー ディスク")
                                                            : QStringLiteral("リムーバブル ディスク");
    case DriveFixed: return QStringLiteral("ハード ディスク");
    case DriveNetwork: return QStringLiteral("ネットワーク ドライブ");
    case DriveCdRom: return QStringLiteral("CD-ROM");
    case DriveRamDisk: return QStringLiteral("RAM ディスク");
    default: return QStringLiteral("(不明)");
    }
}

QString GetDriveTypeName(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return {};
    return DriveKindName(GetDriveType(path), QString::fromLocal8Bit(info.device()));
}

// --- Folders and disks ---

bool FlushToDisk(const QString& path)
{
    // Reading rights are enough for fsync, so this works for a folder as well, where it makes new
    // or renamed entries last.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Expects the errno of a failed mkdir, or the values CreateFolderTree chooses itself. EEXIST and
// ENOTDIR share a text: a file stands where the folder should be, or on the way to it. Codes not
// listed fall back to the general text for folders.
QString FolderCreationReason(int errnum)
{
    switch (errnum) {
    case ENAMETOOLONG: return QStringLiteral("フォルダ名が長すぎます。名前は 255 バイト (全角でおよそ 85 文字) までです。");
    case EACCES:
    case EPERM: return QStringLiteral("この場所にフォルダを作成する権限がありません。");
    case EROFS: return QStringLiteral("このドライブは読み取り専用です。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません。");
    case EEXIST:
    case ENOTDIR: return QStringLiteral("同じ名前のファイルがあります。");
    case EINVAL:
    case EILSEQ: return QStringLiteral("このドライブでは使えない文字が名前に含まれています。");
    case ENOENT: return QStringLiteral("指定されたパスが存在しません。");
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return QStringLiteral("ドライブの準備ができていません。");
    default: return ErrorText(ErrorNumberFromErrno(errnum, PathKind::Folder));
    }
}

QString RealPathOf(int fd)
{
    if (fd < 0)
        return {};
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    // Pipes and sockets show up as "pipe:[...]" or "socket:[...]", not as a path. readlink writes
    // no terminating zero, so the length n must go along below.
    if (n <= 0 || buffer[0] != '/')
        return {};
    return QFile::decodeName(QByteArray(buffer, int(n)));
}

// pread leaves the descriptor's own position alone. A short read is continued: if 60 of 100 bytes
// arrive, the next call asks for 40 at offset + 60. A result below n means the end of the file or
// an error; the bytes read until then are in the buffer.
qint64 ReadFullyAt(int fd, char* to, qint64 n, qint64 offset)
{
    qint64 done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, to + done, size_t(n - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

// Speaks of files where FolderCreationReason speaks of folders. 0 gives an empty text, so the
// result can also serve as "no error"; an unlisted code is shown by its number.
QString FileErrorReason(int errnum)
{
    switch (errnum) {
    case 0: return {};
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました。");
    case ENOENT: return QStringLiteral("ファイルが見つかりません。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG: return QStringLiteral("ファイルが大きすぎて書き込めません。");
    case EROFS: return QStringLiteral("保存先が読み取り専用です。");
    case EIO: return QStringLiteral("読み書き中に入出力エラーが発生しました。");
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV: return QStringLiteral("ディスクが準備されていません。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EMFILE:
    case ENFILE: return QStringLiteral("同時に開いているファイルが多すぎます。");
    case ENOMEM: return QStringLiteral("メモリが不足しています。");
    case ENOTDIR: return QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。");
    case ELOOP: return QStringLiteral("フォルダやファイルがあるべき所にリンクがあります。");
    case EEXIST:
    case ENOTEMPTY: return QStringLiteral("同じ名前のファイルまたはフォルダがあります。");
    case EISDIR: return QStringLiteral("ファイルがあるべき所にフォルダがあります。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ほかのプログラムが使用中です。");
    case EXDEV: return QStringLiteral("別のドライブへは移せません。");
    case EINVAL: return QStringLiteral("このファイルまたはファイル システムでは、この操作を行えません。");
    case ENOSYS:
    case EOPNOTSUPP: return QStringLiteral("このファイル システムは、この操作に対応していません。");
    case EMLINK: return QStringLiteral("ファイルのリンクの数が上限に達しています。");
    case ENOLCK: return QStringLiteral("ファイルをロックできませんでした。");
    default: break;
    }
    return QStringLiteral("システム エラー %1 が発生しました。").arg(errnum);
}

// Makes the missing folders from the top down: for "/a/b/c" it looks at "/a", "/a/b" and "/a/b/c"
// in turn. Folders made before a failure stay. *whyNot and *error are written only on failure.
bool CreateFolderTree(const QString& path, QString* whyNot, int* error)
{
    auto fail = [whyNot, error](int errnum) {
        if (whyNot)
            *whyNot = FolderCreationReason(errnum);
        if (error)
            *error = errnum;
        return false;
    };
    // A relative path would be created under the current folder, so it is refused as not found.
    if (path.isEmpty() || !path.startsWith(u'/'))
        return fail(ENOENT);
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += u'/' + part;
        if (FileOrFolderExists(current)) {
            if (!QFileInfo(current).isDir())
                return fail(ENOTDIR);
            continue;
        }
        if (::mkdir(QFile::encodeName(current).constData(), 0777) != 0) {
            // Saved at once, as the QFileInfo query below makes system calls that may change
            // errno. A link to nowhere also ends here: it does not count as existing above, mkdir
            // reports EEXIST, and it is no folder.
            const int errnum = errno;
            // Made meanwhile by someone else: as good as made here.
            if (errnum == EEXIST && QFileInfo(current).isDir())
                continue;
            return fail(errnum);
        }
    }
    // The path "/" has no parts, skips the loop and is answered here.
    if (!DirectoryExists(path))
        return fail(ENOENT);
    return true;
}

// Counts UTF-8 bytes but cuts between whole characters as the user sees them, so a letter and its
// combining mark stay together: "ああ" takes 6 bytes, and a limit of 5 leaves one "あ". If even the
// first character is too long, the result is empty.
QString FitNameBytes(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    // toNextBoundary gives -1 past the end, which stops the loop.
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        bytes += name.mid(fits, at - fits).toUtf8().size();
        if (bytes > maxBytes)
            break;
        fits = at;
    }
    qsizetype end = fits;
    // Blanks that the cut left at the end go too; a name that fitted was returned untouched above.
    while (end > 0 && name[end - 1].isSpace())
        --end;
    return name.left(end);
}

// Tries it out by creating and removing an empty file, which also covers read-only mounts and
// access lists that permission bits do not show.
bool CanWriteFolder(const QString& folder)
{
    const QString dir = folder.trimmed();
    if (!DirectoryExists(dir))
        return false;
    const QString base = AddBackslash(dir);
    for (int n = 1; n < 1000000; ++n) {
        const QString name = base + u'f' + QString::number(n);
        // exists() follows links, so a link to nowhere needs the second test.
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
            continue;
        QFile f(name);
        // NewOnly: a name taken meanwhile by someone else is never reused or removed.
        if (!f.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            // The name was taken between the test and the open, so the next number is tried. When
            // nothing stands there, the folder itself refused.
            if (f.error() == QFileDevice::OpenError && QFileInfo::exists(name))
                continue;
            return false;
        }
        f.close();
        // A file that cannot be removed again counts as a failure.
        return f.remove();
    }
    return false;
}

qint64 GetDiskFreeBytes(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return 0;
    // Bytes the current user may fill, as in GetDiskUserFreeBytes; there an unknown volume is
    // nullopt, here it is 0 like a full one.
    return std::max<qint64>(0, info.bytesAvailable());
}

std::optional<double> GetDiskTotalBytes(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return std::nullopt;
    return double(info.bytesTotal());
}

std::optional<double> GetDiskUserFreeBytes(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return std::nullopt;
    return double(info.bytesAvailable());
}

// 512 stands in wherever the device has no sysfs entry or no usable value, so the result is above
// 0.
int GetSectorSize(const QString& path)
{
    const QStorageInfo info = storageOf(path);
    if (!info.isValid())
        return 512;
    const QString disk = sysDiskOf(sysBlockOf(info.rootPath()));
    if (!disk.isEmpty()) {
        bool ok = false;
        const int size = readSysValue(disk + QStringLiteral("/queue/logical_block_size")).toInt(&ok);
        if (ok && size > 0)
            return size;
    }
    return 512;
}

int GetClusterSize(const QString& folder)
{
    const QStorageInfo info = storageOf(folder);
    if (!info.isValid())
        return 0;
    return std::max(0, info.blockSize());
}

// 5000 in units of 4096 gives 9095 / 4096 = 2 units, 8192; an exact 4096 stays. An empty file
// still counts as one unit. A unit of 0, which GetClusterSize gives for an unknown volume, leaves
// the size as it is and avoids a division by zero.
qint64 RoundUpToUnit(qint64 size, qint64 unit)
{
    if (unit <= 0)
        return size;
    if (size <= 0)
        return unit;
    return ((size + unit - 1) / unit) * unit;
}

QString GetFileTypeName(const QString& path)
{
    // A missing file is named by its extension alone: "x.dat" gives "dat ファイル".
    if (!path.isEmpty() && FileExists(path)) {
        const QString comment = QMimeDatabase().mimeTypeForFile(path).comment();
        if (!comment.isEmpty())
            return comment;
    }
    return ExtensionOf(path) + QStringLiteral(" ファイル");
}

QString ShortPathOf(const QString& path)
{
    return path;
}

void ReleaseFileSystem() {}

// --- Size texts ---

namespace {

// Halves away from zero, as number formats round.
QString fixed(long double v, int decimals)
{
    // Scaled, rounded and scaled back: 1.125 at two decimals becomes 112.5, then 113, then 1.13.
    const long double scale = std::pow(10.0L, decimals);
    const long double r = std::round(v * scale) / scale;
    return QString::number(double(r), 'f', decimals);
}

} // namespace

QString FormatFileSize(qint64 size)
{
    static const char* const units[] = {" バイト", " KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    long double v = size;
    int divisions = 0;
    // Divides until the rounded value is below 1000, so at most three integer digits remain:
    // 1047552 bytes are 1023 KB, get divided once more and show as "1.00 MB". Below 1024 nothing
    // is divided, so 1000 stays "1000 バイト".
    if (v >= 1024) {
        do {
            v /= 1024;
            ++divisions;
        } while (std::nearbyint(v) >= 1000);
    }
    QString text;
    if (v == 0)
        text = QStringLiteral("0");
    else if (std::nearbyint(std::fabs(v)) < 100)
        text = fixed(v, 2);
    else
        text = fixed(v, 0).rightJustified(3, u'0');
    // Guards the table; the largest qint64 is divided six times and ends at EB.
    if (divisions < int(std::size(units)))
        text += QString::fromUtf8(units[divisions]);
    return text;
}

QString FormatFileSize(const QVariant& size)
{
    // Anything but an integer, such as a text or a double, is shown as it is.
    return IsWholeNumberValue(size) ? FormatFileSize(size.toLongLong()) : size.toString();
}

// Taking 1 off before rounding and adding it after turns "halves to even" into halves to odd: 512
// bytes give 1 KB, 1536 give 1 KB and 2560 give 3 KB. A single byte shows as 0 KB.
QString FormatSizeKB(qint64 size)
{
    if (size == 0)
        return QStringLiteral("0 KB");
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const qint64 kb = qint64(std::nearbyint(static_cast<long double>(size) / 1024 - 1)) + 1;
    return Format(kb, QStringLiteral("#,##0")) + QStringLiteral(" KB");
}

QString FormatSizeKB(const QVariant& size)
{
    return IsWholeNumberValue(size) ? FormatSizeKB(size.toLongLong()) : size.toString();
}

QString GetUniqueFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts a hidden name, not an extension: ".profile" becomes
    // ".profile-1".
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot + 1) : QString();
    const QString bare = folder + QLatin1Char('/') + base;

    // The name without its extension must be free too: an existing "a" makes "a.txt" become
    // "a-1.txt".
    if (!QFileInfo::exists(path) && !QFileInfo::exists(bare))
        return path;
    for (int n = 1; n <= 10000; ++n) {
        const QString stem = bare + QLatin1Char('-') + QString::number(n);
        const QString candidate = ext.isEmpty() ? stem : stem + QLatin1Char('.') + ext;
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(stem))
            return candidate;
    }
    // After 10000 taken numbers the original path comes back although it may exist. Names are only
    // tested, not reserved, so the caller must still open the file in a way that fails if it
    // exists.
    return path;
}

} // namespace ob
