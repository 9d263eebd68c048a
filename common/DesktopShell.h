#pragma once
// What logic asks of the desktop: open a file or folder with its program, open
// an address, show a file's properties. Window code installs the implementation
// (desktop services, the file manager over D-Bus); until then every request is
// refused, so logic run without windows never starts anything.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "obcommon_export.h"

namespace ob {

class OBCOMMON_EXPORT IDesktopShell {
public:
    virtual ~IDesktopShell();
    // A file with the program associated with it, or a folder in the file
    // manager. True when it was handed on without waiting for the answer;
    // when the desktop answers later that it has no program for the path,
    // noProgram runs then, on the thread of the window code.
    virtual bool OpenPath(const QString& path, std::function<void()> noProgram = {}) = 0;
    // A URL ("https:", "mailto:") with the desktop's handler.
    virtual bool OpenUrl(const QString& url) = 0;
    // The file manager's properties window of a file; false when it cannot.
    virtual bool ShowItemProperties(const QString& path) = 0;
};

// Refuses everything and records what it was asked; the default and the test double.
class OBCOMMON_EXPORT RecordingDesktopShell : public IDesktopShell {
public:
    bool OpenPath(const QString& path, std::function<void()> noProgram = {}) override;
    bool OpenUrl(const QString& url) override;
    bool ShowItemProperties(const QString& path) override;

    bool answer = false;
    // The late answers of the paths handed on, in order.
    std::vector<std::function<void()>> noProgramAnswers;
    std::vector<QString> openedPaths, openedUrls, propertiesShown;
};

// nullptr goes back to the refusing default.
OBCOMMON_EXPORT void SetDesktopShell(std::shared_ptr<IDesktopShell> shell);
OBCOMMON_EXPORT std::shared_ptr<IDesktopShell> DesktopShell();

} // namespace ob
