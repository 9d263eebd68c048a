/*
 * Maps registry-style key paths onto ini files: a path is split by parse, and QSettings is opened
 * only once root, product and section are all filled. Nothing is kept between calls, so each one
 * opens the file anew.
 */
#include <QSettings>

#include "Cp932.h"
#include "basRegCtrl2.h"

namespace ob {

namespace {
QString valueName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Default") : name;
}
} // namespace

RegKeyPath RegKeyPath::parse(const QString& keyPath)
{
    QString path = keyPath;
    path.replace(u'\\', u'/');
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    RegKeyPath k;
    // Root, two product parts and at least one section part are needed: "A\B\1.0\x\y" gives root
    // A, product B/1.0, section x/y.
    if (parts.size() < 4)
        return k;
    // Root and product become folders of the ini file's path, so a dot part could lead out of the
    // settings folder.
    for (const QString& p : parts)
        if (p == u"." || p == u"..")
            return k;
    k.root = parts[0];
    k.product = parts[1] + u'/' + parts[2];
    k.section = parts.mid(3).join(u'/');
    return k;
}

QVariant QueryRegValue(const QString& keyPath, const QString& name)
{
    const RegKeyPath k = RegKeyPath::parse(keyPath);
    if (!k.valid())
        return {};
    QSettings s(SettingsFilePath(k.product, k.root), QSettings::IniFormat);
    const QString key = k.section + u'/' + valueName(name);
    if (!s.contains(key))
        return {};
    const QVariant v = s.value(key);
    return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString());
}

int SetRegValue(const QString& keyPath, const QString& name, const QVariant& value, int kind)
{
    const RegKeyPath k = RegKeyPath::parse(keyPath);
    if (!k.valid() || kind == REG_KIND_DWORD)
        return 0;
    QSettings s(SettingsFilePath(k.product, k.root), QSettings::IniFormat);
    s.beginGroup(k.section);
    // Asked before setValue, which would itself make the group non-empty and turn every 1 into 2.
    const bool existed = !s.allKeys().isEmpty();
    const bool binary = kind == REG_KIND_BINARY && value.typeId() == QMetaType::QByteArray;
    s.setValue(valueName(name), binary ? value : QVariant(SettingText(value)));
    s.endGroup();
    // Forces the write now, so that status() tells of this save.
    s.sync();
    if (s.status() != QSettings::NoError || binary)
        return 0;
    return existed ? 2 : 1;
}

bool KeyExists(const QString& keyPath, int accessMask)
{
    if (accessMask == 0)
        return true;
    const RegKeyPath k = RegKeyPath::parse(keyPath);
    if (!k.valid())
        return false;
    QSettings s(SettingsFilePath(k.product, k.root), QSettings::IniFormat);
    s.beginGroup(k.section);
    // allKeys also descends into nested groups, so a key holding only filled sub-keys counts.
    return !s.allKeys().isEmpty();
}

QString AnsiBytesToString(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return Cp932::decode(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace ob
