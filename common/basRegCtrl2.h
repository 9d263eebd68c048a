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
// Writes the value's text form (a Boolean as "True"/"False"); failures are ignored.
OBCOMMON_EXPORT void WriteSetting(const QString& product, const QString& section,
                                  const QString& name, const QVariant& value,
                                  const QString& root = kRegRoot);

// The same under this product.
OBCOMMON_EXPORT QVariant ReadSetting(const QString& section, const QString& name,
                                     const QVariant& defaultValue);
OBCOMMON_EXPORT void WriteSetting(const QString& section, const QString& name,
                                  const QVariant& value);

// The ini file that holds root\product.
OBCOMMON_EXPORT QString SettingsFilePath(const QString& product = kRegProduct,
                                         const QString& root = kRegRoot);

// Text form of a value as it is stored.
OBCOMMON_EXPORT QString SettingText(const QVariant& value);

} // namespace ob
