#include "basTempPath.h"

#include <QDir>
#include <QTemporaryFile>

#include "basFileExist.h"
#include "basFileIO.h"

namespace ob {

namespace {
QString createIn(const QString& folder, const QString& prefix)
{
    QString safePrefix = prefix.left(3);
    safePrefix.remove(u'/');
    QTemporaryFile file(AddBackslash(folder) + safePrefix + QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}
} // namespace

QString GetTempFolder(int)
{
    return AddBackslash(QDir::tempPath());
}

QString GetTempFileName(int, const QString& prefix, int)
{
    return createIn(QDir::tempPath(), prefix);
}

QString GetTempFileNameIn(const QString& folder, int, const QString& prefix, int)
{
    const QString trimmed = folder.trimmed();
    return createIn(DirectoryExists(trimmed) ? trimmed : QDir::tempPath(), prefix);
}

} // namespace ob
