#pragma once
// The hidden folder beside the chosen one that a new project is built in,
// ".~tmnew-<pid>-<hex>", moved to the chosen name only once it is whole:
// a creation cut short never leaves a folder the start page would take for
// a project, and never removes anything at the chosen name, which may be
// another program's by then. While its run lives the folder holds its run's
// lock (RunLock), so that the next creation tells a dead run's folder from a
// live one; the project grows in a folder below it, which alone moves.

#include <QString>

#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"

namespace ob {

inline const QString kNewProjectPrefix = QStringLiteral(".~tmnew-");
// The folder in a build folder that the project grows in.
inline const QString kNewProjectBuildName = QStringLiteral("project");

// Removes the build folders in location whose run is over: its lock can be
// taken. A folder of a run that lives, and anything not a folder itself,
// stays.
void ClearDeadNewProjectFolders(const import::FolderHandle& location);

class NewProjectBuild {
public:
    // Makes a build folder of its own in location (mkdir: never one that
    // stands), locks it and makes the project's folder in it. IsOpen() false
    // when it cannot, Error() why.
    explicit NewProjectBuild(const import::FolderHandle& location);
    // Removes the build folder (the project too unless it took its name).
    ~NewProjectBuild();
    NewProjectBuild(const NewProjectBuild&) = delete;
    NewProjectBuild& operator=(const NewProjectBuild&) = delete;

    bool IsOpen() const { return held_.IsOpen() && lock_.IsHeld() && project_.IsOpen(); }
    int Error() const { return error_; }
    // Where the project's files are made until it moves.
    QString Path() const;
    // The project's folder, held open from its making: every file of the
    // project is made through it.
    const import::FolderHandle& Project() const { return project_; }

    // Moves the project to folder of the location unless something stands
    // there (a folder, a file, a link, dangling or not). 0 once it stands
    // there, else why (errno: EEXIST for a name taken).
    int MoveTo(const QString& folder);

private:
    const import::FolderHandle& location_;
    QString name_;
    QString path_;
    import::FolderHandle held_;
    import::RunLock lock_;
    import::FolderHandle project_;
    int error_ = 0;
};

} // namespace ob
