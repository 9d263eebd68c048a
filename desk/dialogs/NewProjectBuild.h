#pragma once
// The hidden folder beside the chosen one that a new project is built in,
// ".~tmnew-<pid>-<hex>", moved to the chosen name only once it is whole:
// a creation cut short never leaves a folder the start page would take for
// a project, and never removes anything at the chosen name, which may be
// another program's by then. While its run lives the folder holds a locked
// file, so that the next creation tells a dead run's folder from a live one.

#include <QString>

#include "staging/RunFolderHandle.h"

namespace ob {

inline const QString kNewProjectPrefix = QStringLiteral(".~tmnew-");
// The locked file in a build folder; gone before the folder takes its name.
inline const QString kNewProjectLockName = QStringLiteral(".~tmnew.lock");

// Removes the build folders in location whose run is over: its lock can be
// taken (or, with no lock file yet or any more, its process is gone). A
// folder of a run that lives, and anything not a folder itself, stays.
void ClearDeadNewProjectFolders(const import::FolderHandle& location);

class NewProjectBuild {
public:
    // Makes a build folder of its own in location (mkdir: never one that
    // stands) and locks it. IsOpen() false when it cannot, Error() why.
    explicit NewProjectBuild(const import::FolderHandle& location);
    // Removes the folder unless it took its name.
    ~NewProjectBuild();
    NewProjectBuild(const NewProjectBuild&) = delete;
    NewProjectBuild& operator=(const NewProjectBuild&) = delete;

    bool IsOpen() const { return held_.IsOpen() && lock_ >= 0; }
    int Error() const { return error_; }
    // The build folder's path, where the project's files are made.
    QString Path() const { return path_; }

    // Moves the folder to folder of the location unless something stands
    // there (a folder, a file, a link, dangling or not). 0 once it stands
    // there, else why (errno: EEXIST for a name taken).
    int MoveTo(const QString& folder);

private:
    const import::FolderHandle& location_;
    QString name_;
    QString path_;
    import::FolderHandle held_;
    int lock_ = -1;
    int error_ = 0;
    bool moved_ = false;
};

} // namespace ob
