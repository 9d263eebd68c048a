#include "basRegCtrl2.h"

#include <QSettings>
#include <QStandardPaths>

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

void WriteSetting(const QString& product, const QString& section, const QString& name,
                  const QVariant& value, const QString& root)
{
    QSettings s(SettingsFilePath(product, root), QSettings::IniFormat);
    s.setValue(section + u'/' + name, SettingText(value));
    s.sync();
}

QVariant ReadSetting(const QString& section, const QString& name, const QVariant& defaultValue)
{
    return ReadSetting(kRegProduct, section, name, defaultValue);
}

void WriteSetting(const QString& section, const QString& name, const QVariant& value)
{
    WriteSetting(kRegProduct, section, name, value);
}

} // namespace ob
