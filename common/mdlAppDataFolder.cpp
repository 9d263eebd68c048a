#include "mdlAppDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include "FolderListing.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {

bool isSafeRelativePath(const QString& rel)
{
    if (rel.isEmpty() || rel.startsWith(u'/') || rel.contains(QChar(0)) || rel.contains(u'\\'))
        return false;
    for (const QString& part : rel.split(u'/', Qt::SkipEmptyParts))
        if (part == u"." || part == u"..")
            return false;
    return true;
}

// Copies an installed file to its per-user place without ever replacing a copy
// the user already has. The installed file may be read-only; the copy must not be.
bool seedFile(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
        return QFileInfo::exists(target);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    if (!QFile::copy(source, target))
        return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}

QString documentsFolder()
{
    return StripTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace

QString UserDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + u'/' + kRegRoot + u'/' + kRegProduct;
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString UserDataFile(const QString& relativePath)
{
    if (!isSafeRelativePath(relativePath))
        return {};
    const QString folder = UserDataFolder();
    if (folder.isEmpty())
        return {};
    const QString target = folder + u'/' + relativePath;
    seedFile(AppPath() + u'/' + relativePath, target);
    return target;
}

QString InstalledDataFolder()
{
    return AppPath() + QStringLiteral("/Data");
}

QString DataFolder()
{
    const QString user = UserDataFolder();
    if (user.isEmpty())
        return InstalledDataFolder();
    const QString target = user + QStringLiteral("/Data");
    if (!QDir().mkpath(target))
        return InstalledDataFolder();
    // An installed folder whose names cannot be read cannot be copied from:
    // the installed files are read where they are, as when the user's
    // folder cannot be made, never a user folder that lacks some of them.
    // Nothing installed is nothing to copy.
    const QString installed = InstalledDataFolder();
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(installed, &error);
    if (!names)
        return error == ENOENT ? target : installed;
    for (const QString& name : *names)
        seedFile(installed + u'/' + name, target + u'/' + name); // files only
    return target;
}

QString DefineFolder()
{
    const QString app = AppPath();
    return app.isEmpty() ? QString() : app + QStringLiteral("/define");
}

QString DataRoot(bool createSubfolder)
{
    const QString dataPath = ReadSetting(QStringLiteral("Common"), QStringLiteral("DataPath"), QString())
                                 .toString();
    if (!dataPath.isEmpty() && DirectoryExists(dataPath))
        return dataPath;

    QString root = documentsFolder();
    // The installation is never written: where projects are to be made, a
    // documents folder that a fresh account lacks is made instead.
    if (createSubfolder && !root.isEmpty() && !DirectoryExists(root))
        CreateFolderTree(root);
    if (root.isEmpty() || !DirectoryExists(root))
        root = AppPath();
    if (createSubfolder) {
        root = AddBackslash(root) + QStringLiteral("工事データ");
        CreateFolderTree(root);
    }
    if (root.isEmpty() || !DirectoryExists(root)) {
        root = documentsFolder();
        if (root.isEmpty() || !DirectoryExists(root))
            root = AppPath();
    }
    return root;
}

} // namespace ob
