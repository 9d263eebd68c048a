#pragma once
// The small icons of files by extension (opening files and folders is the
// desktop shell's, QtDesktopShell).

#include <QHash>
#include <QIcon>
#include <QString>

#include "obcommon_ui_export.h"

namespace ob {

// Small icons of files keyed by the upper-cased extension (the text after the
// last dot); the first file of an extension asks the desktop for its icon.
class OBCOMMON_UI_EXPORT FileIconList {
public:
    QIcon GetFileIcon(const QString& path);
    int size() const { return int(icons_.size()); }
    void clear() { icons_.clear(); }

private:
    QHash<QString, QIcon> icons_;
};

// The key GetFileIcon files an icon under.
OBCOMMON_UI_EXPORT QString FileIconKey(const QString& path);

} // namespace ob
