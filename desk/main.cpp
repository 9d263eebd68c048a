// Start-up of the main program: one instance per user, the installation
// folder recorded, the splash, the project layer, then the main window.
#include <QApplication>
#include <QTimer>

#include <memory>

#include "IProjectDatabase.h"
#include "QtDesktopShell.h"
#include "QtPromptService.h"
#include "SingleInstance.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlAppCommon.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("obdesk"));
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

    auto splash = std::make_unique<ob::frmSplash>();
    splash->show();
    splash->raise();
    QApplication::processEvents();

    ob::frmMain mainWindow(ob::CreateSqliteProjectDatabase());
    QObject::connect(&instance, &ob::SingleInstance::activationRequested, &mainWindow,
                     &ob::frmMain::ActivateFromOtherInstance);
    mainWindow.show();
    splash->hide();
    QApplication::processEvents();
    splash.reset();

    return QApplication::exec();
}
