#pragma once
// The main program's open project (one at a time): its folder and paths, table
// access by table code on its connection, the transaction depth, its settings
// records and the creation of project folders. The project model every
// deliverable shares (table codes, records, upgrade, table access on an explicit
// connection) is core/project.
//
// Error policy of this layer:
// - Routines return bool / values and catch the engine's failures themselves.
//   Where the user must learn of a failure, the routine shows it through the
//   prompt service (ShowRuntimeError with the system's number and Japanese text)
//   before it returns false, zeros or an empty value; others fail silently as
//   noted below.
// - Exactly the routines marked "throws" pass a failure to their caller, as an
//   ob::RuntimeErrorException carrying the number and text (60001
//   "データベースが初期化されていません。" when no project is open; the engine's
//   refusal mapped by DatabaseError otherwise). Callers catch it where they
//   would have trapped the error.
// - Every value reaches SQL as a bound parameter: clauses are fixed text with
//   ?-placeholders, values come in the parameter list. Table and column names
//   come from TableCode or from fixed text in the caller's code.
//
// State lives per process (each deliverable that links this library keeps its
// own) and is used from the one user-interface thread only.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace ob::import {
class FolderHandle;
}

#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"
#include "project/ProjectSettings.h"
#include "project/ProjectTables.h"
#include "project/TableCode.h"

namespace ob::mdlDBAccess {

// ---- engine and project -----------------------------------------------------

// Starts the layer: clears the state and opens the master database read-only.
// handleCommandLine is accepted for callers that pass it; the program takes
// nothing from its command line, so no project named there is opened.
void InitDatabaseEngine(bool handleCommandLine = false);
// Releases every handle (project, master and software-information databases)
// and clears the state without committing or saving; close the project first
// (CloseProject does that).
void ResetDatabaseState();

// Closes the current project, then opens the project in folder (trailing '/'
// removed): finishes or puts back what a dead import left in the folder
// (ClearStaleStagingFolders), runs the upgrade inside a transaction (committed when it reports
// success, rolled back otherwise), settles what a killed replacement of a
// drawing file left (FinishDrawingAsideFolders), loads OptionSettings and GuidelineSettings
// and normalises the guideline codes in memory. False, with no project left
// open, when the folder or its index.dt is missing (no message) or the engine
// refuses the file (its error is shown).
bool OpenProject(const QString& folder);
// Opens index.dt of the current project folder; used by OpenProject.
bool OpenProjectDatabase();
// Commits every open transaction level, saves OptionSettings and
// GuidelineSettings when they changed, and closes the project. Nothing when no
// project is open.
void CloseProject();

// The open project's connection; nullptr when no project is open.
sql::Database* ProjectDatabase();
// Folder of the open project without trailing '/'; empty when none is open.
QString ProjectFolder();
// True when index.dt was opened read-only (no write permission, read-only medium).
bool ProjectIsReadOnly();

// Project folder + "/index.dt" or "/photo.dt"; empty unless the project folder
// exists on disk (the file itself is not tested).
QString ProjectDatabasePath();
QString PhotoDatabasePath();

// Project folder + "/" + the sub-folder; empty while no project is open.
QString DrawingsFolder();     // DRAWINGS
QString DrawingsSpecFolder(); // DRAWINGS/SPEC
QString MeetFolder();         // MEET
QString MeetOrgFolder();      // MEET/ORG
QString PlanFolder();         // PLAN
QString PlanOrgFolder();      // PLAN/ORG
QString DrawingfFolder();     // DRAWINGF
QString PhotoFolder();        // PHOTO
QString PhotoPicFolder();     // PHOTO/PIC
QString PhotoDraFolder();     // PHOTO/DRA
QString PhotoFigFolder();     // PHOTO/FIG
QString OthrsFolder();        // OTHRS
QString OthrsOrgFolder();     // OTHRS/ORG
QString FacilityFolder();     // FACILITY
QString FacilityOrgFolder();  // FACILITY/ORG

// The codes of the in-memory GuidelineSettings; 0 while no project is open.
int StandardTypeIndexC();
int StandardTypeDrawingS();
int StandardTypeDrawingF();
int StandardTypePhoto();

// Hooks the main window calls around register changes and hand-overs; they do
// nothing themselves.
void BeginDatabaseUpdate();
void EndDatabaseUpdate();

// Makes the project connection idle before a component (export, check, import,
// management information, backup) opens the same file with its own connection:
// commits every open transaction level (as CloseProject does) and resets every
// statement still stepping, so that no lock is held while the other connection
// works. True when the connection is idle afterwards, or no project is open.
// A level that had to be committed or a statement that had to be reset is a
// caller's mistake and is logged.
bool EnsureProjectIdle();
// True when the project connection holds no transaction and no stepping
// statement (or no project is open).
bool ProjectIsIdle();

// ---- table access -------------------------------------------------------------

// SELECT columns (all when empty) FROM the code's table [WHERE where]
// [ORDER BY order], with params bound to the ?-placeholders of the clauses, on
// the project database; the statement is ready for step(). No statement for
// codes of photo.dt and codes that name no table. Throws when no project is
// open or the engine refuses the statement. Reset or destroy the statement
// before handing the project to a component.
std::optional<sql::Statement> OpenTable(int tableCode, const QString& columns = {},
                                        const QString& where = {}, const QString& order = {},
                                        const QVariantList& params = {});
// DELETE FROM the code's table [WHERE where]. Nothing for code 41 (the OTHRS
// sub-folders are rewritten by their own editor), for photo.dt and unknown
// codes. Throws when no project is open or the engine refuses the statement.
void DeleteRows(int tableCode, const QString& where = {}, const QVariantList& params = {});
// Table access on an explicit connection (CountRows, NextId, StripBrackets,
// NullToEmpty) lives with the project model; named here too for the callers
// that reach it through this layer.
using ProjectTables::CountRows;
using ProjectTables::NextId;
using ProjectTables::NullToEmpty;
using ProjectTables::StripBrackets;

// ---- transactions (savepoints on the project connection) --------------------

// Begins a level; false when no project is open or the engine refuses (shown).
bool BeginTrans();
// Commits / rolls back the innermost level. False, with nothing sent to the
// engine, at depth 0; false with the depth unchanged when the engine refuses
// (shown), so that CloseProject still commits the level.
bool CommitTrans();
bool RollbackTrans();
// Open levels; never below 0.
int TransactionDepth();

// ---- settings records ---------------------------------------------------------

// The stored record of the open project (zeros when none is stored or no
// project is open).
GuidelineSettings LoadGuidelineSettings();
OptionSettings LoadOptionSettings();
WorkSettings LoadWorkSettings();
// Write the in-memory record when it differs from the stored one; the old row
// and the new one are replaced together, so a failed save keeps the stored
// record. Nothing without a project; failures (a read-only project) are silent.
void SaveGuidelineSettings();
void SaveOptionSettings();
void SaveWorkSettings();
// Copies of the in-memory records. Throw 60001 when no project is open.
GuidelineSettings GetGuidelineSettings();
OptionSettings GetOptionSettings();
WorkSettings GetWorkSettings();
// Replace the in-memory record: GuidelineSettings and WorkSettings are saved at
// once, OptionSettings when the project closes. Throw 60001 when no project is
// open (nothing changes then). SetGuidelineSettings writes before it changes
// the in-memory record and throws the engine's refusal (DatabaseError) when
// the write fails: memory then keeps the stored record.
void SetGuidelineSettings(const GuidelineSettings& settings);
void SetOptionSettings(const OptionSettings& settings);
void SetWorkSettings(const WorkSettings& settings);
// Options/AutoConvert (default 1) is not 0 and, with a project open, its
// ConvertOff is 0.
bool AutoConvertEnabled();
using ProjectSettings::ReadGuidelineSettingsOf;

// ---- project folders ------------------------------------------------------------

// The sub-folders of a project folder, parents before children, in the order
// they are created.
const QStringList& ProjectSubFolders();
// Creates folder (with missing parents), its fifteen sub-folders and index.dt /
// photo.dt as copies of the installation's index.tpl / photo.tpl with the
// current time. The first failing step ends it: its run-time error is shown
// and the result is false; what was made stays.
bool CreateProjectFolders(const QString& folder);
// The same in the folder root held open (a new project's build folder):
// every sub-folder and copy is made through it, none through a path, so
// that a link swapped in for it or for a sub-folder takes nothing.
bool CreateProjectFoldersIn(const import::FolderHandle& root);

} // namespace ob::mdlDBAccess
