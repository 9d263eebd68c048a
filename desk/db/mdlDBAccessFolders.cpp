// Creation of a project folder with its sub-folders and template databases.
#include "mdlDBAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

#include "NewFileMode.h"
#include "NewProjectSteps.h"
#include "RuntimeErrors.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"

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

} // namespace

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
