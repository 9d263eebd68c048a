#pragma once
// Window-side shell services: opening a file with the program the desktop
// associates with it, opening a folder in the file manager, and the small
// icons of files by extension.

#include <QHash>
#include <QIcon>
#include <QString>

#include "obcommon_ui_export.h"

namespace ob {

// False when the path does not exist or the desktop did not take it.
OBCOMMON_UI_EXPORT bool OpenWithAssociation(const QString& path);
OBCOMMON_UI_EXPORT bool OpenFolder(const QString& folder);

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
