// The last step of a replace or a new project: the staged photo database and
// photo folder take the place of the project's own by renames inside the
// project folder, so the project never shows half of either.
#include "PhotoProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "basShell.h"
#include "mdlXMLExport.h"

#include <cstdio>

namespace ob::photo {

namespace {

const char* const kPhotoData[] = {"photo.dt", "PHOTO"};

bool Rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool Stands(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool SwapInPhotoData(const QString& staging, const QString& project, QStringList& failures)
{
    const QString old = staging + QStringLiteral("/old");
    QDir().mkpath(old);
    QStringList movedOut, movedIn;
    auto undo = [&] {
        for (const QString& name : std::as_const(movedIn))
            Rename(project + QLatin1Char('/') + name, staging + QLatin1Char('/') + name);
        for (const QString& name : std::as_const(movedOut))
            Rename(old + QLatin1Char('/') + name, project + QLatin1Char('/') + name);
    };
    for (const char* item : kPhotoData) {
        const QString name = QString::fromLatin1(item);
        if (!Stands(project + QLatin1Char('/') + name))
            continue;
        if (!Rename(project + QLatin1Char('/') + name, old + QLatin1Char('/') + name)) {
            failures << project + QLatin1Char('/') + name;
            undo();
            return false;
        }
        movedOut << name;
    }
    for (const char* item : kPhotoData) {
        const QString name = QString::fromLatin1(item);
        if (!Rename(staging + QLatin1Char('/') + name, project + QLatin1Char('/') + name)) {
            failures << staging + QLatin1Char('/') + name;
            undo();
            return false;
        }
        movedIn << name;
    }
    // The replaced photos go to the trash, where the user can still find
    // them; where there is none they stay beside the project under a free name.
    QStringList oldPaths;
    for (const QString& name : std::as_const(movedOut))
        oldPaths << old + QLatin1Char('/') + name;
    if (!oldPaths.isEmpty() && DeleteFiles(JoinFileList(oldPaths), 0x50) != 0) {
        for (const QString& name : std::as_const(movedOut)) {
            const QString kept = GetUniqueFileName(project + QLatin1Char('/') + name + QStringLiteral(".old"));
            if (Rename(old + QLatin1Char('/') + name, kept))
                failures << QStringLiteral("置き換えた '%1' を '%2' として残しました。").arg(name, QFileInfo(kept).fileName());
        }
    }
    return true;
}

} // namespace ob::photo
