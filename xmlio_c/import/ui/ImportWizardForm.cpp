#include "ImportWizardForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>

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

} // namespace ob
