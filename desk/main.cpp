// Start-up of the main program: one instance per user, the installation
// folder recorded, the splash, the database engine and text conversion, then
// the main window; shutdown in the reverse order.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

#include "DrawingEditorWindows.h"
#include "IProjectDatabase.h"
#include "DeskStart.h"
#include "QtChooserService.h"
#include "frmBackupProgress.h"
#include "QtDesktopShell.h"
#include "QtPromptService.h"
#include "QtTranslation.h"
#include "RegisterDocumentFileEditors.h"
#include "SettledStartReport.h"
#include "SingleInstance.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "text/mdlStringConv.h"

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    ob::PrepareJapaneseLocale();
    QApplication app(argc, argv);
    ob::PrepareDeskProcess();
    QApplication::setApplicationVersion(QStringLiteral(OB_VERSION));

    // A second start brings the first one's window forward and ends here,
    // without writing anything.
    ob::SingleInstance instance(ob::SingleInstance::DefaultServerName());
    if (!instance.Claim())
        return 0;

    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QApplication::applicationDirPath());
    ob::ResetAppCommonCache();
    ob::InstallQtPromptService();
    ob::InstallQtDesktopShell();
    ob::InstallQtChooserService();
    ob::RegisterBackupComponent(ob::BackupProgressWindows());
    ob::RegisterDocumentFileEditors();

    auto splash = std::make_unique<ob::frmSplash>();
    splash->show();
    splash->raise();
    QApplication::processEvents();

    // The database engine with the master database, then text conversion.
    ob::mdlDBAccess::InitDatabaseEngine(false);
    ob::mdlStringConv::CreateStringConverter();

    ob::RegisterDrawingEditorWindows();
    auto mainWindow = std::make_unique<ob::frmMain>(ob::CreateProjectDatabase());
    QObject::connect(&instance, &ob::SingleInstance::activationRequested, mainWindow.get(),
                     &ob::frmMain::ActivateFromOtherInstance);
    ob::ReportSettledStartWhenAsked(mainWindow.get(), ob::frmMain::ShowsStartPageAtStart(), sinceStart);
    mainWindow->show();
    splash->hide();
    QApplication::processEvents();
    splash.reset();

    const int rc = QApplication::exec();
    mainWindow.reset();
    ob::mdlDBAccess::ResetDatabaseState();
    ob::mdlStringConv::ReleaseStringConverter();
    return rc;
}
