// Creation of a project folder with its sub-folders and template databases.
#include "mdlDBAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NewFileMode.h"
#include "NewProjectSteps.h"
#include "RuntimeErrors.h"
#include "Descriptor.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"
#include "staging/RunFolderHandle.h"

namespace ob::mdlDBAccess {

const QStringList& ProjectSubFolders()
{
    static const QStringList folders = {
        QStringLiteral("DRAWINGS"), QStringLiteral("DRAWINGS/SPEC"), QStringLiteral("MEET"),
        QStringLiteral("MEET/ORG"), QStringLiteral("PLAN"), QStringLiteral("PLAN/ORG"),
        QStringLiteral("DRAWINGF"), QStringLiteral("PHOTO"), QStringLiteral("PHOTO/PIC"),
        QStringLiteral("PHOTO/DRA"), QStringLiteral("PHOTO/FIG"), QStringLiteral("OTHRS"),
        QStringLiteral("OTHRS/ORG"), QStringLiteral("FACILITY"), QStringLiteral("FACILITY/ORG"),
    };
    return folders;
}

namespace {

bool Fail(const RuntimeError& error)
{
    ShowRuntimeError(error);
    return false;
}

// A sub-folder that is there already means the folder was used before: the
// creation fails with the path-access error, as mkdir says.
bool MakeFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    return Fail(ErrorFromErrno(errno, Title(), PathKind::Folder));
}

bool CopyTemplate(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return Fail(ErrorFromErrno(ENOENT, Title(), PathKind::File));
    QFile in(source);
    if (!in.copy(target)) {
        // QFile refuses to overwrite: a file in the way is a path-access error.
        int number = QFileInfo::exists(target) ? int(errPathFileAccess) : ErrorNumberFromFileError(in.error(), target);
        if (number == 0)
            number = errPathFileAccess;
        return Fail(RuntimeError{number, ErrorText(number), Title(), {}, 0});
    }
    // The mode every program gives a project's databases, not the
    // installation's (which may be read-only).
    if (::chmod(QFile::encodeName(target).constData(), mode_t(ProjectDatabaseMode())) != 0)
        return Fail(ErrorFromErrno(errno, Title(), PathKind::File));
    // The new project's files carry the time they were made, not the template's.
    QFile out(target);
    if (out.open(QIODevice::ReadWrite)) {
        const QDateTime now = QDateTime::currentDateTime();
        out.setFileTime(now, QFileDevice::FileModificationTime);
        out.setFileTime(now, QFileDevice::FileAccessTime);
    }
    return true;
}

// The sub-folder relative of root, made through the folder above it held
// open, never through a link: one there already fails as MakeFolder does.
bool MakeFolderIn(const import::FolderHandle& root, const QString& relative)
{
    const import::FolderHandle parent = root.Below(relative.section(QLatin1Char('/'), 0, -2));
    if (!parent.IsOpen())
        return Fail(ErrorFromErrno(parent.Error(), Title(), PathKind::Folder));
    if (::mkdirat(parent.Fd(), QFile::encodeName(relative.section(QLatin1Char('/'), -1)).constData(), 0777) == 0)
        return true;
    return Fail(ErrorFromErrno(errno, Title(), PathKind::Folder));
}

// The template source copied as name into folder, made there new through
// its descriptor: a link or anything in the way fails the copy, and nothing
// lands outside the folder.
bool CopyTemplateIn(const QString& source, const import::FolderHandle& folder, const QString& name)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return Fail(ErrorFromErrno(ENOENT, Title(), PathKind::File));
    const Descriptor out(::openat(folder.Fd(), QFile::encodeName(name).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(ProjectDatabaseMode())));
    if (!out.ok())
        return Fail(errno == EEXIST ? RuntimeError{int(errPathFileAccess), ErrorText(errPathFileAccess), Title(), {}, 0}
                                    : ErrorFromErrno(errno, Title(), PathKind::File));
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return Fail(ErrorFromErrno(EIO, Title(), PathKind::File));
        if (n == 0)
            break;
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return Fail(ErrorFromErrno(w < 0 ? errno : ENOSPC, Title(), PathKind::File));
            done += w;
        }
    }
    // The mode every program gives a project's databases, whatever the
    // umask; the time of the making (the descriptor's own file: now).
    if (::fchmod(out.get(), mode_t(ProjectDatabaseMode())) != 0)
        return Fail(ErrorFromErrno(errno, Title(), PathKind::File));
    return true;
}

} // namespace

bool CreateProjectFoldersIn(const import::FolderHandle& root)
{
    if (!root.IsOpen())
        return Fail(ErrorFromErrno(root.Error() != 0 ? root.Error() : EBADF, Title(), PathKind::Folder));
    for (const QString& sub : ProjectSubFolders())
        if (!MakeFolderIn(root, sub))
            return false;
    const QString app = AppPath();
    if (!CopyTemplateIn(app + QStringLiteral("/index.tpl"), root, QStringLiteral("index.dt")))
        return false;
    NewProjectStepDone(NewProjectStep::IndexCopied);
    if (!CopyTemplateIn(app + QStringLiteral("/photo.tpl"), root, QStringLiteral("photo.dt")))
        return false;
    NewProjectStepDone(NewProjectStep::PhotoCopied);
    return true;
}

bool CreateProjectFolders(const QString& folder)
{
    const QString root = StripTrailingBackslash(folder);
    QDir().mkpath(root); // a folder that could not be made fails at the first sub-folder
    for (const QString& sub : ProjectSubFolders())
        if (!MakeFolder(root + QLatin1Char('/') + sub))
            return false;
    const QString app = AppPath();
    if (!CopyTemplate(app + QStringLiteral("/index.tpl"), root + QStringLiteral("/index.dt")))
        return false;
    NewProjectStepDone(NewProjectStep::IndexCopied);
    if (!CopyTemplate(app + QStringLiteral("/photo.tpl"), root + QStringLiteral("/photo.dt")))
        return false;
    NewProjectStepDone(NewProjectStep::PhotoCopied);
    return true;
}

} // namespace ob::mdlDBAccess
