#pragma once
// What the main window needs of the project data layer: open a project
// folder (closing the previous project first), close it, and the few facts
// the frame shows.

#include <QString>

#include <array>
#include <memory>

namespace ob {

class IProjectDatabase {
public:
    virtual ~IProjectDatabase() = default;
    // Closes the current project, then opens the one in folder; false when the
    // folder holds no readable index.dt (no project is open then).
    virtual bool OpenProject(const QString& folder) = 0;
    virtual void CloseProject() = 0;
    virtual bool IsOpen() const = 0;
    virtual QString ProjectFolder() const = 0;
    virtual QString ProjectDatabasePath() const = 0; // index.dt, empty without a project
    virtual QString PhotoDatabasePath() const = 0;   // photo.dt, empty without a project
    virtual int StandardTypeIndexC() const = 0;       // the index guideline code, 0 without a project
    virtual QString KojiName() const = 0;             // the construction name, empty when none
    // The eight guideline codes (index, design index, photo, drawing, order
    // drawing, completion drawing, survey, boring); zeros without a project.
    virtual std::array<int, 8> GuidelineCodes() const { return {}; }
    // Before a component opens the project's files with its own connection:
    // nothing of this connection may hold a lock.
    virtual void EnsureIdle() {}
    // Around a hand-over to a component.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// The project layer of this build: the project-database layer (one project per process).
std::unique_ptr<IProjectDatabase> CreateProjectDatabase();

} // namespace ob
