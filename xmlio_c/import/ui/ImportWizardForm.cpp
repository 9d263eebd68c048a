/*
 * Turns the pages of an import wizard, builds its confirmation and finish pages and runs its
 * source file dialog. finishChosen reads the check box that finishContent hands over to be filled
 * in, so the finish page must be built first. chooseSourceFile remembers its folder from one call
 * to the next.
 */
#include "ImportWizardForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "ChooserService.h"
#include "ImportWizardSteps.h"
#include "basRegCtrl2.h"
#include "mdlImportWizard.h"

namespace ob {

ImportWizardForm::ImportWizardForm(const char* objectName, QWidget* parent)
    : WizardForm(objectName, kImportWizardPages, parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Changing the flags makes a new window: modal again.
    setModal(true);
}

void ImportWizardForm::turnTo(int page)
{
    // Pages count from 1, the stacked widget from 0.
    pages_->setCurrentIndex(page - 1);
    const ImportPageButtons b = ImportButtonsOfPage(page);
    cmdBack_->setVisible(b.backVisible);
    cmdNext_->setVisible(b.nextVisible);
}

QWidget* ImportWizardForm::confirmContent(const QString& intro)
{
    return ImportConfirmPage(intro, this, &txtConfirm_);
}

QWidget* ImportWizardForm::finishContent() { return ImportFinishPage(this, &txtFinish_, &chkOpenThisFile_); }

void ImportWizardForm::finishChosen()
{
    WriteSetting(QStringLiteral("Import"), QStringLiteral("OpenFile"), chkOpenThisFile_->isChecked());
}

void ImportWizardForm::chooseSourceFile(const QString& title, const QString& filter, QLineEdit* box,
                                        const std::function<bool(const QString&)>& check,
                                        const ChooserFolderMemory& memory)
{
    // An empty start leaves the choice of folder to the kept memory.
    const QString start = memory.kept() ? QString() : lastFolder_.isEmpty() ? IndexFileStartFolder() : lastFolder_;
    const QString chosen = ChooseOpenFile(title, start, filter, this, memory);
    if (chosen.isEmpty())
        return;
    // The folder is remembered before the check, so after a refused file the dialog can open there
    // again.
    lastFolder_ = QFileInfo(chosen).absolutePath();
    if (check(chosen))
        box->setText(QFileInfo(chosen).absoluteFilePath());
}

} // namespace ob
