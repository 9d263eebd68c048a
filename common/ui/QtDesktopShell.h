#pragma once
// The desktop shell of window code: files and folders through the desktop's
// associations, addresses through its URL handler, file properties through
// the file manager's D-Bus interface.

#include "DesktopShell.h"
#include "obcommon_ui_export.h"

namespace ob {

class OBCOMMON_UI_EXPORT QtDesktopShell : public IDesktopShell {
public:
    bool OpenPath(const QString& path, std::function<void()> noProgram = {}) override;
    bool OpenUrl(const QString& url) override;
    bool ShowItemProperties(const QString& path) override;
};

// Installs a QtDesktopShell as the process's desktop shell.
OBCOMMON_UI_EXPORT void InstallQtDesktopShell();

} // namespace ob
