#pragma once
// The run of the photo program's data import, step by step. Every way of
// stopping leaves the project as it was: replace and new project work in the
// staging folder and swap in at the end; add writes in one transaction and
// moves its copied files in after the commit.

#include <QString>
#include <QStringList>

#include <memory>

#include "IImportOwner.h"
#include "PhotoProgramImport.h"
#include "sql/Sqlite.h"
#include "staging/RunTargets.h"
#include "staging/StagingRun.h"

namespace ob::photo {

class PhotoProgramRun {
public:
    PhotoProgramRun(const PhotoProgramImportRequest& request, IImportOwner& owner);
    ~PhotoProgramRun();
    PhotoProgramImportResult Run();

private:
    // Stops the run with a line in the log (and a warning box when warn).
    bool Stop(const QString& message, bool warn = false);
    bool CancelAsked();
    bool Prepare();            // the project folder and the run's staging folder
    bool OpenSource(const QString& path);
    bool RunAdd();
    bool RunReplace();
    bool CopyDataFolder();
    // Commits the new project's index.dt (open on index, in the staging
    // folder) and moves the project into the save folder.
    bool MoveNewProjectIn(sql::Database& index);
    // Upgrade, guideline record and construction row (new project), the
    // construction information (when asked), on the open index connection,
    // inside the run's transaction.
    void RunIndexSteps(sql::Database& index);
    // Attaches the data file as "gxd" for the construction copy (when asked
    // and the file passes its checks there).
    void AttachConstructionSource(sql::Database& index, const QString& dataFile);
    // Where the engine opens the run's database name, in its folder as the
    // run holds it; throws sql::SqlError when that cannot be told.
    QString StagedDatabase(const QString& name) const;
    // Where the engine opens the project's database name: in the project
    // folder the run opened when it made its own.
    QString ProjectDatabase(const QString& name) const;
    // False, with the run stopped, when a folder the run made below its own
    // no longer stands there: rows must not name copies its moves miss.
    bool FoldersInPlace();
    void Cleanup();

    const PhotoProgramImportRequest request_;
    IImportOwner& owner_;
    PhotoProgramImportResult result_;
    QString dataFile_;
    QString mediaDir_;         // the data file's folder
    QString folderSaveTo_;     // the project folder
    const StagingRun run_;     // names the staging folder, which Run claims while it goes
    QString staging_;          // this run's staging folder in the project folder
    std::unique_ptr<import::RunTargets> targets_; // its folders, held from their making
    QString stagedIndex_;      // a new project's index.dt, made in the staging folder
    sql::Database source_;     // the data file (or its staged copy), read-only
    bool kojiSource_ = false;  // the data file is attached to the project's connection
    bool keepStaging_ = false; // committed rows name copies that still wait in the staging folder
};


} // namespace ob::photo
