#include "CImportPhotoWizard.h"

#include "PromptService.h"
#include "basFileIO.h"
#include "mdlExportWizard.h"

namespace ob {

void CImportPhotoWizard::UpdateProgress(float percentage)
{
    if (ShowProgress)
        ShowProgress(ProgressBarValue(percentage, ProgressMin, ProgressMax));
}

void CImportPhotoWizard::UpdateStatus(const QString& status1, const QString& status2)
{
    if (ShowStatus)
        ShowStatus(status1, status2);
}

bool CImportPhotoWizard::QuestionCancel()
{
    if (!canceled_)
        return false;
    canceled_ = false;
    if (MsgBox(PhotoCancelQuestionText(), vbYesNo | vbQuestion | vbDefaultButton2, PhotoWizardCaption(readType_)) != vbYes)
        return false;
    appendLog(PhotoUserCancelledText(readType_));
    return true;
}

void CImportPhotoWizard::appendLog(const QString& line)
{
    if (!CreateLog.isEmpty())
        CreateLog += QStringLiteral("\r\n");
    CreateLog += line;
}

QString CImportPhotoWizard::ProjectFolderOf(const PhotoRunRequest& request)
{
    if (request.destination == PhotoDestination::NewProject)
        return StripTrailingBackslash(request.saveFolder.trimmed());
    return ParentOf(request.currentKojiFile);
}

void CImportPhotoWizard::Run(const PhotoRunRequest& request)
{
    CutString = false;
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
    if (LetEventsRun)
        LetEventsRun();
    if (QuestionCancel()) {
        ErrorFlag = true;
        return;
    }
    ErrorFlag = true;
}

void CImportPhotoWizard::RunPhotoProgramImport(const PhotoRunRequest& request)
{
    MediaDir = ParentOf(request.sourceFile.trimmed());
    FolderSaveTo = ProjectFolderOf(request);
    ErrorFlag = true;
}

} // namespace ob
