/*
 * Keeps one pending run-time error per thread, turns errno values and Qt file errors into system
 * error numbers, and words the known numbers in Japanese for a message box. A failure is either
 * stored through Err or returned as a record by ErrorFromErrno, which leaves Err alone.
 * ShowRuntimeError without arguments takes the pending record, clears it and hands it to the other
 * overload, which asks the prompt service to show it.
 */
#include "RuntimeErrors.h"

#include <QFileInfo>

#include <cerrno>

#include "PromptService.h"

namespace ob {

// The text is taken from error_, as the argument has been moved from by then; this relies on
// error_ being declared before what_.
RuntimeErrorException::RuntimeErrorException(RuntimeError error)
    : error_(std::move(error))
    , what_(error_.description.toUtf8())
{
}

const char* RuntimeErrorException::what() const noexcept
{
    return what_.constData();
}

namespace {
thread_local RuntimeError t_pending;
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

const RuntimeError& Err::Current()
{
    return t_pending;
}

int Err::Number()
{
    return t_pending.number;
}

void Err::Raise(int number, const QString& source, const QString& description, const QString& helpFile,
                int helpContext)
{
    // The new record is complete before it replaces the old one, so the arguments may refer to
    // fields of Err::Current().
    t_pending = RuntimeError{number, description.isEmpty() ? ErrorText(number) : description, source,
                             helpFile, helpContext};
}

void Err::Set(const RuntimeError& error)
{
    t_pending = error;
}

void Err::Clear()
{
    t_pending = RuntimeError{};
}

QString ErrorText(int number, const QString& description)
{
    switch (number) {
    case errOutOfMemory:
        return QStringLiteral("メモリが不足しています。") + kCrLf
            + QStringLiteral("他のウインドウを閉じてもう一度実行してください。");
    case errBadFileName:
    case errBadFileNameOrNumber: return QStringLiteral("ファイル名が正しくありません。");
    case errFileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case errBadFileMode: return QStringLiteral("このアクセスモードではファイルを開けません。");
    case errFileAlreadyOpen: return QStringLiteral("ファイルは既に開いています。");
    case errDiskFull: return QStringLiteral("ディスクがいっぱいです。");
    case errDeviceUnavailable: return QStringLiteral("デバイスが準備されていません。");
    case errDiskNotReady: return QStringLiteral("ディスクが準備されていません。");
    case errPathFileAccess:
        return QStringLiteral("指定されたファイルを上書きできません。") + kCrLf
            + QStringLiteral("他のアプリケーションで使われているか、読み取り専用です。");
    case errPathNotFound: return QStringLiteral("指定されたパスが存在しません。");
    case errCannotCreateObject:
        return QStringLiteral("コンポーネントを作成できません。") + kCrLf
            + QStringLiteral("この機能がインストールされていないか、必要なファイルが見つかりません。");
    case errDatabaseFile:
        return description + kCrLf + QStringLiteral("ファイル名、ディレクトリが正しいか確認して下さい。");
    default: return description;
    }
}

int ErrorNumberFromErrno(int errnum, PathKind kind)
{
    switch (errnum) {
    case 0: return 0;
    case ENOENT: return kind == PathKind::Folder ? errPathNotFound : errFileNotFound;
    case ENOTDIR: return errPathNotFound;
    case EEXIST:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EISDIR:
    case ENOTEMPTY: return errPathFileAccess;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP: return errBadFileName;
    case ENOMEM: return errOutOfMemory;
    case ENOMEDIUM: return errDiskNotReady;
    case ENXIO:
    case ENODEV:
    case EIO: return errDeviceUnavailable;
    case EBADF: return errBadFileMode;
    default: return errPathFileAccess;
    }
}

QString DiskFullReason(int errnum)
{
    // EFBIG gives an empty text here, although ErrorNumberFromErrno maps it to 57 as well.
    return errnum == ENOSPC || errnum == EDQUOT ? ErrorText(errDiskFull) : QString();
}

int ErrorNumberFromFileError(QFileDevice::FileError error, const QString& path)
{
    switch (error) {
    case QFileDevice::NoError: return 0;
    case QFileDevice::OpenError:
        if (!path.isEmpty()) {
            const QFileInfo info(path);
            // The folder is tested first, since a file in a missing folder is missing too: for
            // /a/b/c.txt the answer is 76 without /a/b, and 53 when only c.txt is missing.
            if (!QFileInfo(info.absolutePath()).isDir())
                return errPathNotFound;
            if (!info.exists())
                return errFileNotFound;
        }
        return errPathFileAccess;
    case QFileDevice::ResourceError: return errDiskFull; // Qt reports ENOSPC on write this way
    case QFileDevice::ReadError:
    case QFileDevice::FatalError:
    case QFileDevice::TimeOutError: return errDeviceUnavailable;
    default: return errPathFileAccess;
    }
}

RuntimeError ErrorFromErrno(int errnum, const QString& source, PathKind kind)
{
    const int number = ErrorNumberFromErrno(errnum, kind);
    return RuntimeError{number, ErrorText(number), source, {}, 0};
}

void ShowRuntimeError(const RuntimeError& error)
{
    if (error.number == 0 || error.number == errDialogCancelled)
        return;
    Prompt p;
    p.title = error.source;
    // The table's wording wins over the record's description: 53 shows its fixed text whatever the
    // description says, while a number outside the table shows the description alone.
    p.text = ErrorText(error.number, error.description);
    p.style = vbOKOnly | vbExclamation;
    p.helpFile = error.helpFile;
    p.helpContext = error.helpContext;
    // Holding the pointer keeps this service alive for both calls, even if another is installed
    // while the box is open.
    auto service = PromptService();
    service->Show(p);
    service->RestoreDefaultPointer();
}

void ShowRuntimeError()
{
    // This must be a copy, because Clear resets the record that Current refers to and nothing
    // would be shown. Clearing before the box opens leaves an error raised on this thread
    // meanwhile pending.
    const RuntimeError error = Err::Current();
    Err::Clear();
    ShowRuntimeError(error);
}

} // namespace ob
