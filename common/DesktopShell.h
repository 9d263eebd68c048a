#pragma once
// What logic asks of the desktop: open a file or folder with its program, open
// an address, show a file's properties. Window code installs the implementation
// (desktop services, the file manager over D-Bus); until then every request is
// refused, so logic run without windows never starts anything.

#include <QString>

#include <memory>
#include <vector>

#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT IDesktopShell {
public:
    virtual ~IDesktopShell();
    // A file with the program associated with it, or a folder in the file manager.
    virtual bool OpenPath(const QString& path) = 0;
    // A URL ("https:", "mailto:") with the desktop's handler.
    virtual bool OpenUrl(const QString& url) = 0;
    // The file manager's properties window of a file; false when it cannot.
    virtual bool ShowItemProperties(const QString& path) = 0;
};

// Refuses everything and records what it was asked; the default and the test double.
class OBCOMMON_EXPORT RecordingDesktopShell : public IDesktopShell {
public:
    bool OpenPath(const QString& path) override;
    bool OpenUrl(const QString& url) override;
    bool ShowItemProperties(const QString& path) override;

    bool answer = false;
    std::vector<QString> openedPaths, openedUrls, propertiesShown;
};

// nullptr goes back to the refusing default.
OBCOMMON_EXPORT void SetDesktopShell(std::shared_ptr<IDesktopShell> shell);
OBCOMMON_EXPORT std::shared_ptr<IDesktopShell> DesktopShell();

} // namespace ob
