#include "basShell.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Descriptor.h"
#include "FileLock.h"
#include "DesktopShell.h"
#include "FolderListing.h"
#include "NoReplace.h"
#include "ProcessRunner.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "Trash.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {

const QString kSystemTitle = QStringLiteral("システム");
const QString kCrLf = QStringLiteral("\r\n");

int shellResultFromErrno(int errnum)
{
    switch (errnum) {
    case 0: return 0;
    case ENOENT: return FO_FILE_NOT_FOUND;
    case ENOTDIR: return FO_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FO_DISK_FULL;
    case ENOMEM: return FO_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return FO_INVALID_NAME;
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case EIO: return FO_NOT_READY;
    default: return FO_ACCESS_DENIED;
    }
}

void reportFailure(int flags, const QString& path, const QString& what, int errnum)
{
    if (flags & FOF_NOERRORUI)
        return;
    const int number = ErrorNumberFromErrno(errnum, PathKind::File);
    MsgBox(QStringLiteral("'") + path + QStringLiteral("' ") + what + kCrLf + ErrorText(number),
           vbOKOnly | vbExclamation, kSystemTitle);
}

bool copyContents(int in, int out, int* errnum)
{
    // copy_file_range lets the kernel copy (or share extents) without a trip
    // through user space; across file systems it may refuse, then plain reads.
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP
                || errno == EPERM) {
                kernelCopy = false;
                continue;
            }
            if (errno == EINTR)
                continue;
            *errnum = errno;
            return false;
        }
        char buffer[1 << 16];
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errnum = errno;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                *errnum = errno;
                return false;
            }
            done += w;
        }
    }
}

// Copies one file or a folder tree to dst. Returns errno (0 on success).
int copyEntry(const QFileInfo& src, const QString& dst)
{
    if (src.isSymLink()) {
        QFile::remove(dst);
        return QFile::link(src.symLinkTarget(), dst) ? 0 : EACCES;
    }
    if (src.isDir()) {
        if (!QFileInfo(dst).isDir() && !QDir().mkdir(dst))
            return QFileInfo::exists(dst) ? EEXIST : EACCES;
        // A folder whose entries cannot be read is not copied as an empty
        // one: the copy fails with why.
        const QString folder = src.absoluteFilePath();
        int error = 0;
        const std::optional<QStringList> names = ListFolderNames(folder, &error);
        if (!names)
            return error;
        for (const QString& name : *names) {
            if (const int e = copyEntry(QFileInfo(folder + u'/' + name), dst + u'/' + name))
                return e;
        }
        return 0;
    }
    int errnum = 0;
    CopyFileReplacing(src.absoluteFilePath(), dst, &errnum);
    return errnum;
}

} // namespace

namespace {

// The name of a copy's temporary file while it has one. Its writer holds a
// lock on it for the file's whole life, taken before the name exists (an
// unnamed file linked in) or at once after the file is made (a clearing
// that meets it first removes it, and the writer starts again under a
// fresh name). The kernel drops the lock when the writer dies, on this
// computer or (NFS, SMB) another, so a temporary whose lock can be taken is
// a dead copy's. A process id is never the test.
constexpr char kCopyPrefix[] = ".obcopy-";

// Removes what dead copies left in the folder open at dir: every temporary
// regular file whose lock can be taken (FileLock::TakeLeft), once that lock
// has ended. One whose writer lives is locked and stays; a link or anything
// else of that name stays too. Nothing is told: a folder that cannot be
// listed keeps its leftovers, and the copy's own name is new anyway.
void ClearDeadCopies(int dir, const QString& shown)
{
    const std::optional<QList<FolderEntry>> entries = ListFolderAt(dir, shown);
    if (!entries)
        return;
    for (const FolderEntry& entry : *entries) {
        const QByteArray name = QFile::encodeName(entry.name);
        if (!name.startsWith(kCopyPrefix) || (entry.type != DT_REG && entry.type != DT_UNKNOWN))
            continue;
        if (FileLock dead = FileLock::TakeLeft(dir, name, false); dead.IsHeld())
            dead.ReleaseAndRemove(dir, name);
    }
}

} // namespace

bool IsCopyTemporaryName(const QString& name)
{
    // FreshCopyName's: the prefix and six letters or digits.
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.size() != qsizetype(sizeof kCopyPrefix) - 1 + 6 || !bytes.startsWith(kCopyPrefix))
        return false;
    for (qsizetype i = qsizetype(sizeof kCopyPrefix) - 1; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

namespace {

QByteArray FreshCopyName()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(kCopyPrefix);
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// A new temporary file of the folder open at dir under a fresh name, locked
// for its whole life before anything else can find it stands (waiting for
// a clearing that looks at it in that moment); not held, with *err set,
// else. A dead copy's clearing that met it before its lock was taken
// removed the name: the file is left for a fresh one.
FileLock NamedTemporary(int dir, QByteArray* name, int* err)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = FreshCopyName();
        FileLock lock = FileLock::Make(dir, *name, 0600, true);
        if (lock.IsHeld() || lock.Error() != EEXIST) {
            *err = lock.Error();
            return lock;
        }
    }
    *err = EEXIST;
    return {};
}

// Names the finished unnamed file out as dst's name of dir, replacing what
// stands there: through a temporary name of its own, locked (the lock was
// taken on out before the name existed), then renamed over dst.
int ReplaceWithUnnamed(int dir, int out, const QByteArray& dst)
{
    const FileLock lock = FileLock::OnOpen(out, true);
    if (!lock.IsHeld())
        return lock.Error();
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = FreshCopyName();
        err = LinkUnnamed(out, dir, temp);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return err;
        if (::renameat(dir, temp.constData(), dir, dst.constData()) == 0)
            return 0;
        err = errno;
        ::unlinkat(dir, temp.constData(), 0);
        return err;
    }
    return EEXIST;
}

// One file copied to dst, flushed before it takes dst's name, so that a
// failed copy never leaves half a file there. The copy is an unnamed file
// of dst's folder that gets its name only once complete; where the file
// system makes none (FAT, some network file systems), a temporary name that
// its lock keeps (see kCopyPrefix), and which the next copy into the folder
// clears should the copy be killed. The source is opened without waiting (a
// FIFO put in its place never blocks) and must be a regular file. With
// replace false, dst is never overwritten: a file another program put there
// meanwhile stays (EEXIST).
bool copyThroughTemporary(const QString& src, const QString& dst, bool replace, int& err)
{
    err = 0;
    const Descriptor in(::open(QFile::encodeName(src).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in.ok()) {
        err = errno;
        return false;
    }
    struct stat st{};
    const int stated = ::fstat(in.get(), &st);
    if (stated != 0 || !S_ISREG(st.st_mode)) {
        err = stated != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    const QFileInfo target(dst);
    const QString folder = target.absolutePath();
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) {
        err = errno == ENOTDIR ? ENOENT : errno;
        return false;
    }
    const QByteArray name = QFile::encodeName(target.fileName());
    // A register's add (a copy that must not replace) clears the folder it
    // adds to first. A replacing copy clears nothing: trees are copied file
    // by file, and each target folder would be listed again for every file.
    // Where unnamed files are made, its temporary has a name only between
    // the link and the rename over dst.
    if (!replace)
        ClearDeadCopies(dir.get(), folder);

    QByteArray temp; // the temporary's name, while it has one
    FileLock tempLock; // its lock, for the temporary's whole life
    Descriptor out(OpenUnnamedIn(dir.get(), 0600));
    if (!out.ok()) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            err = errno;
            return false;
        }
        tempLock = NamedTemporary(dir.get(), &temp, &err);
        if (!tempLock.IsHeld())
            return false;
        out = Descriptor(::fcntl(tempLock.Fd(), F_DUPFD_CLOEXEC, 0));
        if (!out.ok()) {
            err = errno;
            tempLock.ReleaseAndRemove(dir.get(), temp);
            return false;
        }
    }
    bool ok = copyContents(in.get(), out.get(), &err);
    if (ok) {
        ::fchmod(out.get(), st.st_mode & 07777);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        if (::fsync(out.get()) != 0) {
            err = errno;
            ok = false;
        }
    }
    if (ok) {
        if (temp.isEmpty())
            err = replace ? ReplaceWithUnnamed(dir.get(), out.get(), name) : LinkUnnamed(out.get(), dir.get(), name);
        else if (replace)
            err = ::renameat(dir.get(), temp.constData(), dir.get(), name.constData()) == 0 ? 0 : errno;
        else
            err = RenameNoReplace(dir.get(), temp, dir.get(), name);
        ok = err == 0;
    }
    if (!ok && !temp.isEmpty()) {
        // Closed before it goes (an open file unlinked stays on a FUSE disk).
        out = Descriptor();
        tempLock.ReleaseAndRemove(dir.get(), temp);
    }
    return ok;
}

} // namespace

bool CopyFileReplacing(const QString& src, const QString& dst, int* errnum)
{
    int dummy = 0;
    return copyThroughTemporary(src, dst, true, errnum ? *errnum : dummy);
}

bool CopyFileNew(const QString& src, const QString& dst, int* errnum)
{
    int dummy = 0;
    return copyThroughTemporary(src, dst, false, errnum ? *errnum : dummy);
}

QString ShellErrorText(int code)
{
    switch (code) {
    case 2: return QStringLiteral("指定されたファイルが見つかりませんでした。");
    case 3: return QStringLiteral("指定されたパスが見つかりませんでした。");
    case 5: return QStringLiteral("オペレーティングシステムによりアクセスが拒否されました。");
    case 8: return QStringLiteral("操作を行うためのメモリまたはリソースが不足しています。");
    case 11:
        return QStringLiteral("EXE ファイルが無効です。Win32 の EXE ではないか、EXE イメージ内にエラーがあります。");
    case 26: return QStringLiteral("共有違反が発生しました。");
    case 27: return QStringLiteral("ファイル名の関連付けが不完全または無効です。");
    case 28:
        return QStringLiteral("要求がタイムアウトしたので、DDE トランザクションを完了できませんでした。");
    case 29: return QStringLiteral("DDE トランザクションが失敗しました。");
    case 30:
        return QStringLiteral(
            "ほかの DDE トランザクションが現在処理中なので、DDE トランザクションを完了できませんでした。");
    case 31: return QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。");
    case 32: return QStringLiteral("指定されたダイナミックリンクライブラリ (DLL) が見つかりませんでした。");
    default: return {};
    }
}

void ShowShellError(int code, bool late)
{
    const QString text = ShellErrorText(code);
    // Under the program's title: the user sees which program could not open it.
    if (!text.isEmpty())
        (late ? LateMsgBox : MsgBox)(text, vbOKOnly | vbExclamation, Title());
}

int OpenFile(const QString& path, const QString& parameters, const QString& workingFolder, bool showError)
{
    if (!PathExists(path))
        return 0;
    int result = SHELL_OPENED;
    if (!parameters.trimmed().isEmpty()) {
        const QFileInfo program(path);
        if (!program.isFile() || !program.isExecutable())
            result = SE_ERR_BADFORMAT;
        else if (!StartProgram(path, SplitArguments(parameters), workingFolder))
            result = SE_ERR_ACCESSDENIED;
    } else {
        // The desktop may find later that it has no program for the path:
        // the user hears it then as at once.
        std::function<void()> late;
        if (showError)
            late = [] { ShowShellError(SE_ERR_NOASSOC, true); };
        if (!DesktopShell()->OpenPath(path, std::move(late)))
            result = SE_ERR_NOASSOC;
    }
    if (showError && result <= 32)
        ShowShellError(result);
    return result;
}

namespace {

void tellSavedWhere(const QString& path, bool late)
{
    (late ? LateMsgBox : MsgBox)(QStringLiteral("次の場所に保存しました。") + kCrLf + kCrLf + QDir::toNativeSeparators(path) + kCrLf + kCrLf
               + QStringLiteral("これを開くプログラムが見つからないため、開くことができませんでした。"),
           vbOKOnly | vbInformation, Title());
}

} // namespace

bool OpenSavedFile(const QString& path)
{
    if (!PathExists(path))
        return false;
    // The desktop's "no program" may come seconds later, long after the
    // caller went on: the user hears where the file is then.
    if (DesktopShell()->OpenPath(path, [path] {
            if (PathExists(path))
                tellSavedWhere(path, true);
        }))
        return true;
    tellSavedWhere(path, false);
    return false;
}

void OpenExplorer(bool showError)
{
    if (!DesktopShell()->OpenPath(QDir::homePath()) && showError)
        ShowShellError(SE_ERR_NOASSOC);
}

QString MailToUrl(const QString& address)
{
    for (const QChar c : address)
        if (c.category() == QChar::Other_Control)
            return {};
    // The address is the URL's path, percent-encoded, so a typed "?" or "&"
    // cannot add a subject, a copy recipient or a body.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    QString text = url.toString(QUrl::FullyEncoded);
    text.replace(QLatin1Char('?'), QStringLiteral("%3F"));
    return text;
}

int OpenMailTo(const QString& address, bool showError)
{
    const QString url = MailToUrl(address);
    if (url.isEmpty()) {
        if (showError)
            ShowShellError(SE_ERR_BADFORMAT);
        return SE_ERR_BADFORMAT;
    }
    if (DesktopShell()->OpenUrl(url))
        return SHELL_OPENED;
    if (showError)
        ShowShellError(SE_ERR_NOASSOC);
    return SE_ERR_NOASSOC;
}

int OpenURL(const QString& address, bool showError)
{
    if (DesktopShell()->OpenUrl(address))
        return SHELL_OPENED;
    // The original fell back to starting a browser from a fixed folder; here the
    // desktop's handler is the only way, so the user is told to open it by hand.
    if (showError)
        MsgBox(QStringLiteral("オペレーティングシステムによりアクセスが拒否されたため表示できませんでした。") + kCrLf
                   + QStringLiteral("Web ブラウザを起動し、アドレスに ") + address
                   + QStringLiteral(" を指定して下さい。"),
               vbOKOnly | vbExclamation, kSystemTitle);
    return 0;
}

int ShowFileProperties(const QString& path)
{
    if (!FileExists(path))
        return 0;
    return DesktopShell()->ShowItemProperties(QFileInfo(path).absoluteFilePath()) ? 1 : 0;
}

QStringList SplitFileList(const QString& list)
{
    return list.split(QChar(0), Qt::SkipEmptyParts);
}

QString JoinFileList(const QStringList& paths)
{
    QString out;
    for (const QString& p : paths)
        out += p + QChar(0);
    return out;
}

int CopyFiles(const QString& sourceList, const QString& targetList, int flags, const QString&)
{
    const QStringList sources = SplitFileList(sourceList);
    const QStringList targets = SplitFileList(targetList);
    if (sources.isEmpty() || targets.isEmpty())
        return FO_FILE_NOT_FOUND;
    const bool multi = (flags & FOF_MULTIDESTFILES) && targets.size() > 1;
    if (multi && targets.size() != sources.size())
        return FO_INVALID_NAME;

    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QFileInfo src(sources[i]);
        if (!src.exists() && !src.isSymLink()) {
            reportFailure(flags, sources[i], QStringLiteral("をコピーできませんでした。"), ENOENT);
            return FO_FILE_NOT_FOUND;
        }
        QString dst;
        if (multi) {
            dst = targets[i];
        } else {
            const QString& target = targets.front();
            // One source to a name that is not a folder is a copy under that name;
            // anything else goes into the target folder, which is made when missing.
            if (sources.size() == 1 && !QFileInfo(target).isDir()) {
                dst = target;
            } else {
                if (!QFileInfo(target).isDir() && !QDir().mkpath(target)) {
                    reportFailure(flags, target, QStringLiteral("を作成できませんでした。"), EACCES);
                    return FO_PATH_NOT_FOUND;
                }
                dst = target + u'/' + src.fileName();
            }
        }
        const QFileInfo dstInfo(dst);
        if (dstInfo.exists() && dstInfo.canonicalFilePath() == src.canonicalFilePath())
            return FO_SAME_FILE;
        if (!QFileInfo(dstInfo.absolutePath()).isDir()) {
            reportFailure(flags, dst, QStringLiteral("にコピーできませんでした。"), ENOENT);
            return FO_PATH_NOT_FOUND;
        }
        // A folder copied into itself would meet its own copy and copy it again
        // until the path grows too long.
        if (src.isDir() && !src.isSymLink()) {
            const QString from = src.canonicalFilePath();
            const QString to = QFileInfo(dstInfo.absolutePath()).canonicalFilePath() + u'/' + dstInfo.fileName();
            if (to.startsWith(from == u"/" ? from : from + u'/')) {
                if (!(flags & FOF_NOERRORUI))
                    MsgBox(QStringLiteral("'") + sources[i] + QStringLiteral("' をコピーできませんでした。") + kCrLf
                               + QStringLiteral("コピー先のフォルダは、コピー元のフォルダの中にあります。"),
                           vbOKOnly | vbExclamation, kSystemTitle);
                return FO_DEST_SUBTREE;
            }
        }
        if (dstInfo.exists() && !(flags & FOF_NOCONFIRMATION)) {
            const int answer = MsgBox(QStringLiteral("'") + dst + QStringLiteral("' は既に存在します。") + kCrLf
                                          + QStringLiteral("上書きしますか?"),
                                      vbYesNoCancel | vbQuestion, kSystemTitle);
            if (answer == vbNo)
                continue;
            if (answer != vbYes)
                return FO_CANCELLED;
        }
        if (const int e = copyEntry(src, dst)) {
            reportFailure(flags, sources[i], QStringLiteral("をコピーできませんでした。"), e);
            return shellResultFromErrno(e);
        }
    }
    return 0;
}

bool MoveToTrashFrom(const QString& path, const QString& origin, int* error)
{
    const int e = SendToTrash(path, origin);
    if (error)
        *error = e;
    return e == 0;
}

int DeleteFiles(const QString& pathList, int flags, const QString&)
{
    const QStringList paths = SplitFileList(pathList);
    if (paths.isEmpty())
        return 1;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            reportFailure(flags, path, QStringLiteral("を削除できませんでした。"), ENOENT);
            return FO_FILE_NOT_FOUND;
        }
        if (flags & FOF_ALLOWUNDO) {
            if (const int e = SendToTrash(path, path)) {
                if (!(flags & FOF_NOERRORUI))
                    MsgBox(NotTrashedText(path, e) + kCrLf + QStringLiteral("ファイルは削除されていません。"),
                           vbOKOnly | vbExclamation, kSystemTitle);
                return FO_ACCESS_DENIED;
            }
            continue;
        }
        const bool removed = (info.isDir() && !info.isSymLink()) ? QDir(path).removeRecursively()
                                                                   : QFile::remove(path);
        if (!removed) {
            reportFailure(flags, path, QStringLiteral("を削除できませんでした。"), EACCES);
            return FO_ACCESS_DENIED;
        }
    }
    return 0;
}

} // namespace ob
