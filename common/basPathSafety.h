#pragma once
// File names that come from a database, a management file or the user, and the
// names found on media written by Windows.

#include <QDir>
#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob {

// A single name: not empty, no '/', no '\', no control character (C0 or DEL),
// not "." or "..".
OBCOMMON_EXPORT bool IsSingleFileName(const QString& name);
// A '/'-separated path below some folder ("/DRAWINGS/SUB/A.P21"): a leading
// '/' and single names between the separators.
OBCOMMON_EXPORT bool IsDeliverablePath(const QString& relative);

// folder + "/" + name when name is a single name and the path, with every link
// resolved, still lies inside folder; empty otherwise. Check every name from
// outside this way before it is copied, opened or deleted.
OBCOMMON_EXPORT QString ChildPath(const QString& folder, const QString& name);

// path, with every link resolved, when it is absolute and lies inside folder
// (itself resolved); empty otherwise, also when either does not exist. Paths
// that a file hands over (data-check source comments, special-specification
// lists) are honoured only through it.
OBCOMMON_EXPORT QString PathInsideFolder(const QString& folder, const QString& path);

// PathInsideFolder for many paths of one folder: the folder is resolved once,
// and so is the parent of a path when the one before it had the same parent,
// so a file that is no link costs one lstat. The answers are PathInsideFolder's.
class OBCOMMON_EXPORT FolderPaths {
public:
    explicit FolderPaths(QString folder) : folder_(std::move(folder)) {}
    QString inside(const QString& path) const;

private:
    QString realPath(const QString& path) const;

    QString folder_;
    mutable QString base_; // the folder resolved, once known
    mutable bool baseKnown_ = false;
    mutable QString parent_, realParent_; // the last parent and its resolution
    mutable bool parentKnown_ = false;
};

// The entry of folder whose name equals name without regard to letter case (the
// exact spelling first); empty when there is none or name is not a single name.
// unlisted, when given, gets why the folder could not be listed (errno); it
// stays as it was when the folder was listed or is not there.
OBCOMMON_EXPORT QString FindNameNoCase(const QString& folder, const QString& name, int* unlisted = nullptr);

// How often folder was listed to find a name in it without regard to case,
// in this process. A look-up for many names lists a folder once (a medium
// with lower-case names holds thousands of files in one folder); tests see
// that it does.
OBCOMMON_EXPORT int CaseBlindListings(const QString& folder);
OBCOMMON_EXPORT void CountCaseBlindListing(const QString& folder);

} // namespace ob
