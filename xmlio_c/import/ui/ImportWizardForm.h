#pragma once
// The window both import wizards (the deliverable's and the photos') share
// on top of the wizard frame: six pages, the close box's title bar, Back and
// Next shown by page, the confirmation and finish pages, and 完了 keeping the
// open-the-result choice.

#include "ChooserService.h"
#include "WizardForm.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace ob {

class ImportWizardForm : public WizardForm {
protected:
    ImportWizardForm(const char* objectName, QWidget* parent);

    // Turns to page and shows its Back and Next.
    void turnTo(int page);
    // Page 4's content with its introduction; page 6's content.
    QWidget* confirmContent(const QString& intro);
    QWidget* finishContent();

    void finishChosen() override;

    // The file dialog for the source file, opening where the previous choice
    // was; a chosen file that passes check goes into box. A file the user
    // keeps on their own disk rather than on a medium (memory kept) is
    // looked for as every other chooser does: in the folder last chosen,
    // also after a restart, else in the documents folder.
    void chooseSourceFile(const QString& title, const QString& filter, QLineEdit* box,
                          const std::function<bool(const QString&)>& check,
                          const ChooserFolderMemory& memory = {});

    QPlainTextEdit* txtConfirm_ = nullptr;
    QPlainTextEdit* txtFinish_ = nullptr;
    QCheckBox* chkOpenThisFile_ = nullptr;

private:
    QString lastFolder_; // of the previous file choice
};

} // namespace ob
