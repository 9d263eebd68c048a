/*
 * Runs one import for the wizard: RunImport clears the state of the last run, sets up a CImportXML
 * driver with itself as Owner, and turns the driver's findings and flags into Outcome. The driver
 * calls QuestionCancel back during its run, and userCancelled_ carries that answer to the log
 * built at the end.
 */
#include "CImportWizard.h"

#include <QFileInfo>

#include "CImportXML.h"
#include "PromptService.h"
#include "mdlExportWizard.h"

namespace ob {

bool CImportWizard::QuestionCancel()
{
    if (!confirmCancel(ImportCancelQuestionText(), ImportWizardCaption()))
        return false;
    CreateLog = ImportUserCancelledText();
    userCancelled_ = true;
    return true;
}

bool CImportWizard::RunImport(const QString& indexFile, const QString& saveTo)
{
    Outcome = ImportOutcome();
    userCancelled_ = false;
    FileName.clear();
    PhotoFileName.clear();
    const QString trimmed = indexFile.trimmed();
    const QFileInfo index(trimmed);
    MediaDir = index.absolutePath();
    FolderSaveTo = NormalizedSaveFolder(saveTo);

    import::CImportXML driver;
    driver.Owner = this;
    driver.INDEXCFileName = index.fileName();
    driver.SetMediaDir(MediaDir);
    driver.SaveFolder = FolderSaveTo;

    if (LetEventsRun)
        LetEventsRun();
    // Asked once before the driver starts. A yes leaves here without setting Outcome.ran, so the
    // log holds the cancel text alone and nothing has been written to the save folder.
    if (QuestionCancel()) {
        Outcome.log = CreateLog;
        return false;
    }
    Outcome.ran = true;
    Outcome.ok = driver.ImportXML();
    if (Outcome.ok) {
        FileName = FolderSaveTo + QStringLiteral("/index.dt");
        PhotoFileName = FolderSaveTo + QStringLiteral("/photo.dt");
    }
    // A run the user ended says so before its findings: the report would
    // otherwise give an error without its reason.
    QString log = userCancelled_ ? ImportUserCancelledText() : QString();
    for (const auto& finding : driver.ErrorLogs())
        log += QStringLiteral("\r\n") + finding->DisplayMessage();
    CreateLog = log;
    Outcome.log = log;
    Outcome.cutString = driver.CutString();
    Outcome.taken = driver.Taken().notice(QStringLiteral("提出データの値"));
    Outcome.unreadFile = driver.UnreadFile();
    return Outcome.ok;
}

} // namespace ob
