#include "ResultWindow.h"

#include <QStandardPaths>

#include "ChooserService.h"
#include "VerifySwitchNames.h"

namespace ob::verify {

report::frmDataCheckReportTree* CreateResultWindow(QWidget* owner)
{
    auto* w = new report::frmDataCheckReportTree(owner, QString::fromLatin1(vsw::kSection));
    // Modeless and kept above the wizard by the window manager: a modal
    // window behind the wizard would leave it dead to every click.
    w->setAttribute(Qt::WA_DeleteOnClose);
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
