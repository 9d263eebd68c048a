#pragma once
// The export wizard's state without its window: the choices the pages
// collect, the owner side of the run (progress, status, cancel question,
// division settings) and the run step itself. frmExportXML binds it to its
// widgets through the progress view.

#include <QString>

#include <optional>

#include "FolderIdentity.h"

#include "IExportOwner.h"
#include "WizardRunOwner.h"
#include "mdlExportWizard.h"

namespace ob {

class CExportWizard : public WizardRunOwner<IExportOwner> {
public:
    // Handed in by the component class.
    QString CurrentEditOBFile;
    QString CurrentEditGXFile; // stored only
    qint32 Portal = 0;

    // The index.dt whose summary was loaded last.
    QString ProjectFile;
    QString SaveFolder;
    // The save folder as page 4 took it (the folder and its mount), held
    // open for as long as the wizard keeps it: the run writes into that very
    // folder, or into none.
    std::optional<FolderIdentity> SaveFolderSeen;
    QString MediaInfo;
    // Division chosen on page 5 (megabytes, bytes per sector).
    int MediumSize = 640;
    int ChosenSectorSize = 2048;
    bool Divide = false;
    // The messages of the last run, shown on the finish page.
    QString ResultText;

    // IExportOwner
    bool QuestionCancel() override;
    bool UserDivide() const override { return Divide; }
    qint64 DiskSize() const override { return qint64(MediumSize) * 1000000; }
    qint32 SectorSize() const override { return ChosenSectorSize; }

    // Runs the export of ProjectFile into SaveFolder with the chosen boxes;
    // after a run to the end the export history gains its line; every
    // finding goes into ResultText. True when the run reached its end.
    bool RunExport(const IncludeChoice& include, bool styleSheet, bool styleSheetEx);

    QString FinishText() const { return ob::FinishText(ResultText); }
};

} // namespace ob
