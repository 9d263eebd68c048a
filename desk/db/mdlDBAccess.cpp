#include "mdlDBAccess.h"
#include "DrawingAsideFinish.h"

#include <QDebug>
#include <QFileInfo>

#include "project/DbErrors.h"
#include "master/MasterDatabase.h"
#include "project/GuidelineEditions.h"
#include "master/SoftInfo.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"
#include "mdlDBAccessState.h"
#include "project/mdlDBConvConst.h"
#include "staging/StagingFolders.h"
#include "text/mdlStringConv.h"

namespace ob::mdlDBAccess {

namespace detail {

State& S()
{
    static State state;
    return state;
}

QString LevelName(int level)
{
    return QStringLiteral("ob_level%1").arg(level);
}

} // namespace detail

using detail::S;

namespace {

QString SubFolder(const char* name)
{
    if (S().projectFolder.isEmpty())
        return {};
    return S().projectFolder + QLatin1Char('/') + QLatin1String(name);
}

// Old codes are read as the editions that replaced them; each step sees the
// result of the ones before.
void NormaliseGuidelineSettings(GuidelineSettings& g)
{
    switch (g.IndexC) {
    case 0: case 3: case 4: case 5: case 8: case 9:
        g.IndexC = 5;
        break;
    default:
        break;
    }
    const auto drawingFor = [&g] { return g.IndexC == 1 ? 2 : g.IndexC == 2 ? 3 : 5; };
    if (g.DrawingS == 0 || g.DrawingS == 1)
        g.DrawingS = drawingFor();
    if (g.DrawingF == 0 || g.DrawingF == 1)
        g.DrawingF = drawingFor();
    switch (g.Photo) {
    case 0: case 1: case 3: case 4:
        g.Photo = GuidelineEditions::IsOlderIndexEdition(g.IndexC) ? 2 : 5;
        break;
    default:
        break;
    }
}

} // namespace

void InitDatabaseEngine(bool /*handleCommandLine*/)
{
    ResetDatabaseState();
    OpenMasterDatabase(true);
    // The converter in common asks the open project whether conversion is off.
    mdlStringConv::SetAutoConvertProvider([] { return AutoConvertEnabled(); });
}

void ResetDatabaseState()
{
    CloseMasterDatabase();
    CloseSoftInfoDatabase();
    auto& s = S();
    s.project.reset();
    s.hold.Release();
    s.projectFolder.clear();
    s.readOnly = false;
    s.depth = 0;
}

bool OpenProject(const QString& folder)
{
    CloseProject();
    const QString path = StripTrailingBackslash(folder);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // A FIFO (or a link) where the engine looks for a database's journal
    // would hold the opening, and the window with it, for good: the project
    // is refused before anything of it is opened.
    if (const QString neighbour = ForeignDataNeighbour(path); !neighbour.isEmpty()) {
        MsgBox(QStringLiteral("'%1' は通常のファイルではないため、工事を開けませんでした。").arg(neighbour), vbExclamation, Title());
        return false;
    }
    // Held from before anything of the project is read or finished until it
    // closes.
    S().hold = ProjectHold::Shared(path);
    // An import that died in this folder may have committed rows whose files
    // still wait in its staging folder, or stopped in the middle of its
    // swap: the project is shown as that run left it once finished or put
    // back, not with pictures missing until another import runs here.
    const QStringList leftovers = ClearStaleStagingFolders(path);
    if (!leftovers.isEmpty())
        MsgBox(leftovers.join(QStringLiteral("\r\n")), vbExclamation, Title());
    if (!QFileInfo::exists(path + QStringLiteral("/index.dt"))) {
        S().hold.Release();
        return false;
    }

    S().projectFolder = path;
    if (!OpenProjectDatabase()) {
        CloseProject();
        S().projectFolder.clear();
        S().hold.Release();
        return false;
    }

    if (BeginTrans()) {
        if (mdlDBConvConst::UpgradeProjectDatabase(*S().project))
            CommitTrans();
        else
            RollbackTrans();
    }
    // A replacement of a drawing file that died half-way left the old file
    // (and the new one) in a hidden folder of the drawings folder: the
    // drawing is shown with the file its row names, not with that file lost.
    const QStringList asides = FinishDrawingAsideFolders(path, *S().project);
    if (!asides.isEmpty())
        MsgBox(asides.join(QStringLiteral("\r\n")), vbExclamation, Title());

    auto& s = S();
    s.options = LoadOptionSettings();
    s.guideline = LoadGuidelineSettings();
    NormaliseGuidelineSettings(s.guideline);
    return true;
}

bool OpenProjectDatabase()
{
    const QString path = ProjectDatabasePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("工事データファイルが見つかりません。"), vbExclamation, Title());
        ShowRuntimeError();
        return false;
    }
    auto& s = S();
    s.project.reset();

    const QFileInfo info(path);
    s.readOnly = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
    auto db = std::make_unique<sql::Database>();
    try {
        db->open(path, s.readOnly ? sql::Database::Mode::ReadOnly : sql::Database::Mode::ReadWrite);
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return false;
    }
    // A read-only medium or folder makes the engine open the file read-only
    // although the file itself is writable.
    s.readOnly = s.readOnly || db->isReadOnly();
    s.project = std::move(db);
    s.depth = 0;
    return true;
}

void CloseProject()
{
    auto& s = S();
    if (!s.project) {
        s.hold.Release();
        return;
    }
    const int levels = s.depth;
    for (int i = 0; i < levels; ++i)
        CommitTrans();
    SaveOptionSettings();
    SaveGuidelineSettings();
    s.depth = 0;
    s.projectFolder.clear();
    s.project.reset();
    s.hold.Release();
}

sql::Database* ProjectDatabase()
{
    return S().project.get();
}

QString ProjectFolder()
{
    return S().projectFolder;
}

bool ProjectIsReadOnly()
{
    return S().readOnly;
}

QString ProjectDatabasePath()
{
    const QString& folder = S().projectFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder + QStringLiteral("/index.dt");
}

QString PhotoDatabasePath()
{
    const QString& folder = S().projectFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return folder + QStringLiteral("/photo.dt");
}

QString DrawingsFolder() { return SubFolder("DRAWINGS"); }
QString DrawingsSpecFolder() { return SubFolder("DRAWINGS/SPEC"); }
QString MeetFolder() { return SubFolder("MEET"); }
QString MeetOrgFolder() { return SubFolder("MEET/ORG"); }
QString PlanFolder() { return SubFolder("PLAN"); }
QString PlanOrgFolder() { return SubFolder("PLAN/ORG"); }
QString DrawingfFolder() { return SubFolder("DRAWINGF"); }
QString PhotoFolder() { return SubFolder("PHOTO"); }
QString PhotoPicFolder() { return SubFolder("PHOTO/PIC"); }
QString PhotoDraFolder() { return SubFolder("PHOTO/DRA"); }
QString PhotoFigFolder() { return SubFolder("PHOTO/FIG"); }
QString OthrsFolder() { return SubFolder("OTHRS"); }
QString OthrsOrgFolder() { return SubFolder("OTHRS/ORG"); }
QString FacilityFolder() { return SubFolder("FACILITY"); }
QString FacilityOrgFolder() { return SubFolder("FACILITY/ORG"); }

int StandardTypeIndexC() { return S().project ? S().guideline.IndexC : 0; }
int StandardTypeDrawingS() { return S().project ? S().guideline.DrawingS : 0; }
int StandardTypeDrawingF() { return S().project ? S().guideline.DrawingF : 0; }
int StandardTypePhoto() { return S().project ? S().guideline.Photo : 0; }

void BeginDatabaseUpdate() {}
void EndDatabaseUpdate() {}

bool ProjectIsIdle()
{
    const auto& s = S();
    if (!s.project)
        return true;
    return s.depth == 0 && !s.project->inTransaction() && !s.project->hasBusyStatements();
}

bool EnsureProjectIdle()
{
    auto& s = S();
    if (!s.project)
        return true;
    if (s.depth > 0) {
        qWarning("EnsureProjectIdle: committing %d open transaction level(s)", s.depth);
        const int levels = s.depth;
        for (int i = 0; i < levels; ++i)
            CommitTrans();
    }
    for (const QString& sql : s.project->resetBusyStatements())
        qWarning("EnsureProjectIdle: reset a statement still reading: %s", qPrintable(sql));
    return ProjectIsIdle();
}

} // namespace ob::mdlDBAccess
