#include "ResultWindow.h"

#include <QStandardPaths>

#include "ChooserService.h"
#include "VerifySwitchNames.h"

namespace ob::verify {

report::frmDataCheckReportTree* CreateResultWindow(QWidget* owner)
{
    auto* w = new report::frmDataCheckReportTree(owner, QString::fromLatin1(vsw::kSection));
    // Modal over the wizard, as a dialog-type window: the window manager
    // keeps it above the wizard, which answers again once it is closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::WindowModal);
    w->SetCloseHides(false);
    w->AskSaveFileName = [w]() -> QString {
        // A medium is often read-only: the chooser starts in the documents folder.
        return ChooseSaveFile(QStringLiteral("表示されているチェックリストの保存"),
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                              QStringLiteral("CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*"),
                              QStringLiteral("CSV"), w);
    };
    return w;
}

} // namespace ob::verify
