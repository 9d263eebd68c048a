#pragma once
// One import of a deliverable's photo management file PHOTO.XML into a
// project: the photos replace those of the project, join them, or make a new
// project. The reader is chosen by the file's DTD_version, the photo and
// drawing files come from the deliverable's media, and the construction
// information may be taken over into the project database.
//
// Nothing is lost: every run either completes or leaves the project's files
// and both databases as they were. The new photo database, the PHOTO tree and
// the copies are built in a hidden staging folder inside the project folder
// and put in place by renames only after the databases committed (one
// connection: photo.dt with index.dt attached, so one commit covers both). A
// killed run leaves only that staging folder. The next run in the project
// folder (or the wizard's check of it) clears it, and first finishes the
// renames the dead run noted there: an add notes where each copy goes before
// its commit, a new project marks its move before the first entry moves
// (StagedProject.h). A replace sets the project's own photo data aside where
// no run clears it before the new data moves in (StagedPhotoSwap.h).

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

#include "ProgressPace.h"
#include "CFiles.h"
#include "IPhotoImportOwner.h"
#include "project/SettingsRecords.h"
#include "rules/CErrorLogs.h"
#include "sql/Sqlite.h"
#include "staging/StagingRun.h"

namespace ob {
class ParallelCopier;
}

namespace ob::import {
class PhotoSourceSearch;
class ProjectFolders;
class RunTargets;
}

namespace ob::photoimport {


// ReadType values.
enum PhotoReadType : qint32 {
    kReadReplace = 0, // replace the photos of the project in SaveFolder
    kReadAdd = 1,     // add to the photos of the project in SaveFolder
    kReadNew = 2,     // make a new project in SaveFolder
};

// The reader a PHOTO.XML gets by its DTD_version.
enum class PhotoReaderKind { Edition03, Edition02, Edition01 };

// What the wizard reports of a finished run.
struct PhotoImportResult {
    bool Success = false;     // committed and in place
    bool Canceled = false;    // the user ended the run
    QString FailureText;      // why the run ended; empty on success and on a cancel
    QStringList LogLines;     // every logged text in order (the findings' texts)
    bool CutString = false;   // a text was cut to its maximum length
};

class CImportPHOTOXML {
public:
    CImportPHOTOXML();
    ~CImportPHOTOXML();
    CImportPHOTOXML(const CImportPHOTOXML&) = delete;
    CImportPHOTOXML& operator=(const CImportPHOTOXML&) = delete;

    IPhotoImportOwner* Owner = nullptr;
    QString SaveFolder;        // the project folder that receives the photos
    qint32 ReadType = kReadReplace;
    bool ReadKoji = false;     // take over the construction information
    // Kept for the wizard only; the run does not use them.
    QString KojiName, MediaNo, MediaCnt;

    // The folder of the chosen PHOTO.XML; trailing separators are dropped.
    void SetMediaDir(const QString& folder);
    const QString& MediaDir() const { return mediaDir_; }

    // Runs the import; True when it was committed and put in place.
    bool ImportXML();

    CErrorLogs& ErrorLogs() { return errorLogs_; }
    const CErrorLogs& ErrorLogs() const { return errorLogs_; }
    bool CutString() const { return cutString_; }
    PhotoImportResult Result() const;

    // The root element's DTD_version of a file; empty when it cannot be read.
    static QString GetDTDVersionString(const QString& path);
    // Why a PHOTO.XML over the import's size limit is not read, as the run's
    // failure and the wizard's refusal say it.
    static QString TooLargeText(qint64 bytes);
    // "03" and "02" read by their own readers, anything else by edition 01's.
    static PhotoReaderKind ReaderFor(const QString& dtdVersion);
    // The photo guideline code a new project gets: 5 for edition 03, else 2.
    static qint32 PhotoCodeOf(PhotoReaderKind kind);
    // A new project's guideline codes: the user's DefRuleIndexC (6),
    // DefRuleDrawings (5), DefRuleDrawingf (5) settings and the photo code.
    static GuidelineSettings NewProjectGuideline(PhotoReaderKind kind);
    // Replaces the guideline record (tSYSOPTION DataType 2) of the project
    // database in schema. Throws sql::SqlError, ending the caller's run.
    static void WriteGuidelineSettings(sql::Database& db, const QString& schema, const GuidelineSettings& settings);

    // The hidden folder of this driver's run in the project folder.
    QString StagingFolder() const;

private:
    // Copies the files of the list whose medium lies in start..end, medium by
    // medium, from the folder of PHOTO.XML (or the DISKn sibling folders of a
    // deliverable on a fixed disk, or where the user points) into the
    // staging folder. False when the run is to end.
    bool CopyPhotoFilesByMedia(const CFiles& files, qint32 start, qint32 end, float from, float to);
    bool Run();
    bool Prepare();
    bool OpenDatabases();
    bool ReadPhotoFile();
    // The copy of one file; False when the user ended the run.
    // copied: the copy ran ahead and succeeded.
    bool CopyOne(const QString& folder, const CFile& file, import::PhotoSourceSearch& search, bool copied);
    // A copied file: writable, and listed among the run's copies.
    bool Placed(const CFile& file, const QString& shown);
    // A target inside the staging folder, as single names below it.
    bool InStaging(const QString& target) const;
    bool AskAbort();
    // Add: the names the staged copies take in PHOTO/PIC and PHOTO/DRA,
    // chosen before the commit so that the rows name them.
    bool ReserveAddedNames();
    void NoteProjectNames();
    // After the commit: the staged copies into the project (add), the new
    // photo.dt and PHOTO swapped in (replace), the new project moved in.
    // Notes in the staging folder where each copy of an add goes, before the
    // commit, so that a run that dies after it loses no file to the clearing
    // of its folder: the next run finishes the renames. The project's
    // folders they go into (targets) are opened first: one that is a link or
    // cannot be opened stops the run before its commit.
    // Each copy's name is taken in the project before it is noted
    // (ReserveNotedCopies): a name another program took since the run chose
    // it stops the run before its commit.
    bool NoteAddedPlaces(import::ProjectFolders& targets);
    // Gives back the names NoteAddedPlaces took, for a commit that failed.
    void ReleaseAddedNames(const import::ProjectFolders& targets);
    bool PlaceAddedFiles(import::ProjectFolders& targets);
    // The add's copies as a note holds them: below the staging folder and
    // below the project.
    QList<QPair<QString, QString>> AddedMoves() const;
    bool SwapReplaced();
    // The construction information (when asked) and the construction row
    // into the project database, inside the open transaction.
    void TakeOverConstructionInfo();
    // A replace that keeps the project's own index.dt: the construction
    // information commits there inside the swap.
    bool KojiInSwap() const;
    bool MoveNewProject();
    // Where the engine opens the run's database name (its folder as the run
    // holds it; empty when that cannot be told) and the project's (in the
    // project folder the run opened, links resolved).
    QString StagedDatabase(const QString& name) const;
    QString ProjectDatabase(const QString& name) const;
    bool CancelCheck();
    void Fail(const QString& message, bool box);
    void AddFinding(const QString& message);

    const StagingRun run_; // names the staging folder, which ImportXML claims while it runs
    QString mediaDir_;
    QString save_;
    QString staging_;
    std::unique_ptr<import::RunTargets> targets_; // the staging folder's folders, held from their making
    CFiles copied_; // the files copied into the staging folder (add: with their final names)
    CErrorLogs errorLogs_;
    bool cutString_ = false;
    bool ignoreAll_ = false;
    bool canceled_ = false;
    bool succeeded_ = false;
    bool keepStaging_ = false; // something of the project's own waits there
    bool newIndex_ = false;    // index.dt made in the staging folder
    bool newPhoto_ = false;    // photo.dt made in the staging folder
    QString failure_;
    PhotoReaderKind kind_ = PhotoReaderKind::Edition01;
    QSet<QString> projectNames_;                       // add: file names the rows held, lower case
    QList<std::pair<QString, QString>> placements_;     // add: staged copy → its place
    sql::Database db_;
    // Window events a few times a second, not for every file.
    ProgressPace eventsPace_{ProgressPace::kEventsMs};
};

} // namespace ob::photoimport
