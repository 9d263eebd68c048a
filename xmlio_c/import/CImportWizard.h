#pragma once
// The import wizard's state without its window: the owner side of the run
// (progress, status, the cancel question, the Cancel button) and the run step
// itself. frmImportXML binds it to its widgets through the progress view.

#include <QString>

#include <functional>

#include "IImportOwner.h"
#include "WizardProgressView.h"
#include "mdlImportWizard.h"

namespace ob {

class CImportWizard : public IImportOwner, public WizardProgressView {
public:
    // Set when the import starts: the trimmed save folder.
    QString FolderSaveTo;
    // The folder of the chosen index file.
    QString MediaDir;
    // After a successful run: index.dt and photo.dt in the save folder.
    QString FileName;
    QString PhotoFileName;
    // The report's log (the cancel line, or the findings of the run).
    QString CreateLog;
    ImportOutcome Outcome;

    // Lets the window's events through before the run starts.
    std::function<void()> LetEventsRun;

    // IImportOwner
    void UpdateProgress(float percentage) override { ShowPercentage(percentage); }
    void UpdateStatus(const QString& status1, const QString& status2) override { ShowStatusLines(status1, status2); }
    bool QuestionCancel() override;
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool value) override { canceled_ = value; }
    void PressCancel() override { canceled_ = true; }

    // Imports the deliverable of indexFile into saveTo; True when the project
    // stands in the save folder. The report is ReportText() afterwards.
    bool RunImport(const QString& indexFile, const QString& saveTo);
    QString ReportText() const { return ImportReportText(Outcome); }

private:
    bool canceled_ = false;
    bool userCancelled_ = false; // the cancel question answered はい
};

} // namespace ob
