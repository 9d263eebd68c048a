#pragma once
// The system information program and the operating-system version.

#include <QString>

#include "obcommon_ui_export.h"

class QWidget;

namespace ob {

// The first system information program found on the search path (a fixed
// list of the usual Linux desktop tools); empty when there is none.
OBCOMMON_UI_EXPORT QString GetSystemInfoPath();
// Starts it; without one, or when it does not start, the warning
// "システム情報を使用できません。" titled "システム情報".
OBCOMMON_UI_EXPORT void ShowSystemInfo();

// The running kernel's version, read once when the object is made.
class OBCOMMON_UI_EXPORT OSVersion {
public:
    OSVersion();
    int Major() const { return major_; }
    int Minor() const { return minor_; }
    int Build() const { return build_; }
    // 2: the NT family on Windows; here always 2, the one family there is.
    int PlatformID() const { return 2; }
    // The distribution's name and version (the service-pack text's place).
    QString CSDVersion() const { return csd_; }

private:
    int major_ = 0;
    int minor_ = 0;
    int build_ = 0;
    QString csd_;
};

} // namespace ob
