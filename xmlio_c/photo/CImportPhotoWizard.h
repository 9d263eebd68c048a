#pragma once
// The photo import wizard's state without its window: the owner side of a run
// (progress, status lines, the cancel question, the Cancel button), the run
// of either kind, and the text of the last page. frmImportPHOTO binds it to
// its widgets through the view hooks.

#include <QString>

#include "IPhotoImportOwner.h"
#include "ImportWizardOwner.h"
#include "mdlImportPHOTO.h"

namespace ob {

// Where the photos go: the option buttons of page 3.
enum class PhotoDestination : int {
    Replace = 0, // the photos of the open project are replaced
    Add = 1,     // added to the photos of the open project
    NewProject = 2,
};

// What a run needs from the pages.
struct PhotoRunRequest {
    QString sourceFile;     // the file box
    QString saveFolder;     // the save-folder box (a new project)
    QString currentKojiFile; // the open project's index.dt
    PhotoDestination destination = PhotoDestination::NewProject;
    bool readKoji = false;  // the construction-information box is enabled and ticked
};

class CImportPhotoWizard : public ImportWizardOwner<photoimport::IPhotoImportOwner> {
public:
    explicit CImportPhotoWizard(int readType = 0) : readType_(readType) {}

    int ReadType() const { return readType_; }
    void SetReadType(int value) { readType_ = value; }

    // The run did not complete / a text was cut.
    bool ErrorFlag = false;
    bool CutString = false;
    // The run completed: its project folder holds the result.
    bool Succeeded() const { return ran_ && !ErrorFlag; }

    // IImportOwner
    bool QuestionCancel() override;
    // IPhotoImportOwner: the copy ended at the user's request.
    void SetCreateLog(const QString& text) override { CreateLog = text; }

    // The project folder a run writes to.
    static QString ProjectFolderOf(const PhotoRunRequest& request);

    // Runs the import of the wizard's kind; the last page's text is
    // FinishText() afterwards.
    void Run(const PhotoRunRequest& request);
    QString FinishText() const { return PhotoFinishText(ErrorFlag, CutString, CreateLog); }

private:
    void RunManagementFileImport(const PhotoRunRequest& request);
    void RunPhotoProgramImport(const PhotoRunRequest& request);
    void appendLog(const QString& line);

    int readType_ = 0;
    bool ran_ = false;
};

} // namespace ob
