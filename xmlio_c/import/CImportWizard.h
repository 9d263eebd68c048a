#pragma once
// The import wizard's state without its window: the owner side of the run
// (progress, status, the cancel question, the Cancel button) and the run step
// itself. frmImportXML binds it to its widgets through the progress view.

#include <QString>

#include "IImportOwner.h"
#include "ImportWizardOwner.h"
#include "mdlImportWizard.h"

namespace ob {

class CImportWizard : public ImportWizardOwner<IImportOwner> {
public:
    // After a successful run: index.dt and photo.dt in the save folder.
    QString FileName;
    QString PhotoFileName;
    ImportOutcome Outcome;

    // IImportOwner
    bool QuestionCancel() override;

    // Imports the deliverable of indexFile into saveTo; True when the project
    // stands in the save folder. The report is ReportText() afterwards.
    bool RunImport(const QString& indexFile, const QString& saveTo);
    QString ReportText() const { return ImportReportText(Outcome); }

private:
    bool userCancelled_ = false; // the cancel question answered はい
};

} // namespace ob
