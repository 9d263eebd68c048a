#pragma once
// Per-user settings. The Windows registry key root\product\section becomes the
// ini file <config>/<root>/<product>.ini with one group per section.

#include <QString>
#include <QVariant>

#include "obcommon_export.h"

namespace ob {

inline const QString kRegRoot = QStringLiteral("Talvern Corporation");
inline const QString kRegProduct = QStringLiteral("darovoza/2.0");

// Reads `name` of `section`; the default when the value is missing. An
// existing empty value gives the empty string, not the default.
OBCOMMON_EXPORT QVariant ReadSetting(const QString& product, const QString& section,
                                     const QString& name, const QVariant& defaultValue,
                                     const QString& root = kRegRoot);
// Writes the value's text form (a Boolean as "True"/"False"). False when the
// settings file could not be written (a read-only or full folder, a folder
// under its name); a caller that must keep what it saves tells the user
// (SettingsNotSavedText), the others may ignore it.
OBCOMMON_EXPORT bool WriteSetting(const QString& product, const QString& section,
                                  const QString& name, const QVariant& value,
                                  const QString& root = kRegRoot);

// The same under this product.
OBCOMMON_EXPORT QVariant ReadSetting(const QString& section, const QString& name,
                                     const QVariant& defaultValue);
OBCOMMON_EXPORT bool WriteSetting(const QString& section, const QString& name,
                                  const QVariant& value);

// The ini file that holds root\product.
OBCOMMON_EXPORT QString SettingsFilePath(const QString& product = kRegProduct,
                                         const QString& root = kRegRoot);

// What a dialog tells when its settings were not written:
// "設定を保存できませんでした。" and why (in the words of FileErrorReason) when
// the settings file or its folder shows it.
OBCOMMON_EXPORT QString SettingsNotSavedText(const QString& product = kRegProduct,
                                             const QString& root = kRegRoot);

// Text form of a value as it is stored.
OBCOMMON_EXPORT QString SettingText(const QVariant& value);

// Key paths as the original wrote them ("SOFTWARE\Talvern Corporation\darovoza\2.0\xmlchk\INDEX_C02",
// '\' or '/' separated, the leading "SOFTWARE" optional): root, then a two-part
// product (name and version), then the section. The hive of the original has no
// counterpart: everything is the user's.
struct OBCOMMON_EXPORT RegKeyPath {
    QString root, product, section;
    bool valid() const { return !root.isEmpty() && !product.isEmpty() && !section.isEmpty(); }
    static RegKeyPath parse(const QString& keyPath);
};

enum RegValueKind : int { REG_KIND_TEXT = 1, REG_KIND_BINARY = 3, REG_KIND_DWORD = 4 };

// The value under keyPath, or an invalid QVariant when the key or value is
// missing. An empty name reads the key's default value (stored as "Default").
OBCOMMON_EXPORT QVariant QueryRegValue(const QString& keyPath, const QString& name);
// Writes name under keyPath: 1 when the key was created, 2 when it existed, 0
// when nothing was written. Text (kind 1) is written as text; a byte array with
// kind 3 is stored but answers 0, as the original did; kind 4 writes nothing.
OBCOMMON_EXPORT int SetRegValue(const QString& keyPath, const QString& name, const QVariant& value,
                                int kind = REG_KIND_TEXT);
// True when the key holds any value or sub-key; a mask of 0 gives True.
OBCOMMON_EXPORT bool KeyExists(const QString& keyPath, int accessMask = 1);
// CP932 bytes to text, cut before the first NUL.
OBCOMMON_EXPORT QString AnsiBytesToString(const QByteArray& bytes);

} // namespace ob
