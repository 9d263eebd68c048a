#include "CExportWizard.h"

#include <QCoreApplication>

#include "CExportXML.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "mdlExportLists.h"

namespace ob {

bool CExportWizard::QuestionCancel()
{
    if (!confirmCancel(CancelQuestionText(), ExportWizardCaption()))
        return false;
    AppendResultLine(ResultText, UserCancelledText());
    return true;
}

bool CExportWizard::RunExport(const IncludeChoice& include, bool styleSheet, bool styleSheetEx)
{
    ResultText.clear();
    CExportXML run;
    run.Owner = this;
    QCoreApplication::processEvents();
    if (QuestionCancel())
        return false;
    run.KojiFolder = ParentOf(ProjectFile);
    run.SaveFolder = SaveFolder;
    run.SaveFolderSeen = SaveFolderSeen;
    run.ExportMeet = include[kIncludeMeet];
    run.ExportPlan = include[kIncludePlan];
    run.ExportOthrs = include[kIncludeOthrs];
    run.ExportFacility = include[kIncludeFacility];
    run.ExportDrawingS = include[kIncludeDrawingS];
    run.ExportDrawingF = include[kIncludeDrawingF];
    run.ExportPhoto = include[kIncludePhoto];
    run.ExportStyleSheet = styleSheet;
    run.ExportStyleSheetEx = styleSheetEx;
    run.MediaInfo = MediaInfo;
    const bool done = run.ExportXML();
    if (done) {
        WriteExportLog(SaveFolder);
    } else if (canceled_) {
        // The run's own question ("提出データのコピーを中断しますか?") was
        // answered yes without passing through QuestionCancel.
        canceled_ = false;
        if (!ResultText.contains(UserCancelledText()))
            AppendResultLine(ResultText, UserCancelledText());
    }
    for (const auto& finding : run.ErrorLogs())
        AppendResultLine(ResultText, finding->DisplayMessage());
    // A run that stopped must never read as a success on the last page.
    if (!done && ResultText.isEmpty())
        AppendResultLine(ResultText, QStringLiteral("提出データの作成を中断しました。"));
    return done;
}

} // namespace ob
