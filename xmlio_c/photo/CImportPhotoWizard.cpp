/*
 * Runs a photo import of either kind on behalf of the wizard and gathers its outcome for the last
 * page. Run picks the path by readType_; both paths derive the source and project folders from the
 * request, pass this object along as owner, and then turn the result into CreateLog and ErrorFlag.
 * Succeeded and FinishText read those fields, so they are meaningful only after Run returns.
 */
#include "CImportPhotoWizard.h"

#include "CImportPHOTOXML.h"
#include "PhotoProgramImport.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "mdlExportWizard.h"

namespace ob {

bool CImportPhotoWizard::QuestionCancel()
{
    if (!confirmCancel(PhotoCancelQuestionText(), PhotoWizardCaption(readType_)))
        return false;
    appendLog(PhotoUserCancelledText(readType_));
    return true;
}

void CImportPhotoWizard::appendLog(const QString& line)
{
    // The break goes between lines only: "a" then "b" gives "a\r\nb", with none before the first.
    if (!CreateLog.isEmpty())
        CreateLog += QStringLiteral("\r\n");
    CreateLog += line;
}

QString CImportPhotoWizard::ProjectFolderOf(const PhotoRunRequest& request)
{
    if (request.destination == PhotoDestination::NewProject)
        return StripTrailingBackslash(request.saveFolder.trimmed());
    // Replace and Add both write where the open project's index.dt stands.
    return ParentOf(request.currentKojiFile);
}

void CImportPhotoWizard::Run(const PhotoRunRequest& request)
{
    CutString = false;
    // Set before the outcome is known; from here ErrorFlag alone decides Succeeded.
    ran_ = true;
    if (IsManagementFileKind(readType_))
        RunManagementFileImport(request);
    else
        RunPhotoProgramImport(request);
}

void CImportPhotoWizard::RunManagementFileImport(const PhotoRunRequest& request)
{
    MediaDir = ParentOf(request.sourceFile.trimmed());
    FolderSaveTo = ProjectFolderOf(request);
    photoimport::CImportPHOTOXML driver;
    driver.Owner = this;
    driver.SetMediaDir(MediaDir);
    driver.SaveFolder = FolderSaveTo;
    driver.ReadKoji = request.readKoji;
    // The enum's number is handed over unchanged (Replace 0, Add 1, NewProject 2), so renumbering
    // PhotoDestination changes what the driver does.
    driver.ReadType = qint32(request.destination);
    if (LetEventsRun)
        LetEventsRun();
    if (QuestionCancel()) {
        ErrorFlag = true;
        return;
    }
    if (!driver.ImportXML())
        ErrorFlag = true;
    // The log is the run's findings; a line the cancel left (the question's
    // answer, the copy's own stop) stays before them, so that a stopped run
    // says why.
    QString log = CreateLog;
    for (const auto& finding : driver.ErrorLogs())
        log += QStringLiteral("\r\n") + finding->DisplayMessage();
    CreateLog = log;
    CutString = driver.CutString();
}

void CImportPhotoWizard::RunPhotoProgramImport(const PhotoRunRequest& request)
{
    MediaDir = ParentOf(request.sourceFile.trimmed());
    FolderSaveTo = ProjectFolderOf(request);
    photo::PhotoProgramImportRequest run;
    run.dataFile = request.sourceFile.trimmed();
    run.option = photo::PhotoImportOption(int(request.destination));
    run.currentIndexFile = request.currentKojiFile;
    run.saveFolder = FolderSaveTo;
    run.importKoji = request.readKoji;
    const photo::PhotoProgramImportResult result = photo::RunPhotoProgramImport(run, *this);
    // An empty result folder leaves the requested one standing.
    if (!result.projectFolder.isEmpty())
        FolderSaveTo = result.projectFolder;
    for (const QString& line : result.log)
        appendLog(line);
    // A cancelled run counts as not completed, like a failed one.
    if (result.failed || result.cancelled)
        ErrorFlag = true;
}

} // namespace ob
