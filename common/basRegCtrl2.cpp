#include "basRegCtrl2.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

#include <cerrno>

#include "basFileIO.h"

namespace ob {

QString SettingsFilePath(const QString& product, const QString& root)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + u'/' + root + u'/' + product + QStringLiteral(".ini");
}

QString SettingText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QVariant ReadSetting(const QString& product, const QString& section, const QString& name,
                     const QVariant& defaultValue, const QString& root)
{
    QSettings s(SettingsFilePath(product, root), QSettings::IniFormat);
    const QString key = section + u'/' + name;
    if (!s.contains(key))
        return defaultValue;
    const QVariant v = s.value(key);
    if (!v.isValid())
        return defaultValue;
    return v.toString();
}

namespace {

// Why the settings file at path could not take a change, as an errno; 0 when
// nothing stands in the way that can be seen before writing.
int unwritableErrno(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            return EISDIR;
        if (!info.isFile())
            return EINVAL;
        return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
    }
    // The folders still missing are made by the save: the nearest that
    // stands must be a folder that can be written into.
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    if (!QFileInfo(folder).isDir())
        return ENOTDIR;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

} // namespace

bool WriteSetting(const QString& product, const QString& section, const QString& name,
                  const QVariant& value, const QString& root)
{
    const QString path = SettingsFilePath(product, root);
    // QSettings keeps a change it could not save in a cache the whole process
    // shares: it would be read back as if stored, and written by the next save
    // that succeeds. A file that cannot take the change is not handed it.
    if (unwritableErrno(path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    const QString key = section + u'/' + name;
    const bool had = s.contains(key);
    const QVariant before = s.value(key);
    s.setValue(key, SettingText(value));
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    // A save that failed only as it wrote (a full disk) leaves the change in
    // that cache: the value the file holds is put back there.
    if (had)
        s.setValue(key, before);
    else
        s.remove(key);
    return false;
}

QString SettingsNotSavedText(const QString& product, const QString& root)
{
    // QSettings keeps no errno; what stands at the file and its folder is
    // asked again so the user learns where to look.
    return QStringLiteral("設定を保存できませんでした。") + FileErrorReason(unwritableErrno(SettingsFilePath(product, root)));
}

QVariant ReadSetting(const QString& section, const QString& name, const QVariant& defaultValue)
{
    return ReadSetting(kRegProduct, section, name, defaultValue);
}

bool WriteSetting(const QString& section, const QString& name, const QVariant& value)
{
    return WriteSetting(kRegProduct, section, name, value);
}

} // namespace ob
