#include "PhotoImport.h"

#include <QWidget>

#include <memory>

#include "frmImportPHOTO.h"

namespace ob {

void PhotoImport::StartWizard(QObject* ownerForm)
{
    // Only a window can own the wizard; anything else shows it on its own.
    QWidget* owner = qobject_cast<QWidget*>(ownerForm);
    if (owner && !owner->isWindow())
        owner = nullptr;
    auto form = std::make_unique<frmImportPHOTO>(readType_, owner);
    form->SetCurrentKojiFile(currentEditOBFile_);
    form->exec();
    if (owner)
        owner->update();
    thisFile_ = form->ResultFolder();
}

} // namespace ob
