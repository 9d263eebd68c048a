#include "XMLExport.h"

#include <QWidget>

#include <memory>

#include "PromptService.h"
#include "frmExportXML.h"

namespace ob {

void XMLExport::StartWizard(QObject* ownerForm)
{
    // Only a window can own the wizard; anything else shows it on its own.
    QWidget* owner = qobject_cast<QWidget*>(ownerForm);
    if (owner && !owner->isWindow())
        owner = nullptr;
    auto form = std::make_unique<frmExportXML>(owner);
    form->SetCurrentEditOBFile(obFile_);
    form->SetCurrentEditGXFile(gxFile_);
    form->SetPortal(portal_);
    if (!form->Initialize()) {
        MsgBox(QStringLiteral("提出データ作成ウィザードの初期化に失敗しました。"), vbExclamation, form->windowTitle());
        return;
    }
    form->exec();
    form.reset();
    if (owner)
        owner->update();
}

} // namespace ob
