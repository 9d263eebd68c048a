/*
 * Maps a help context number to an HTML page under the program's folder and hands that page to the
 * desktop if the file exists.
 */
#include "mdlHelpOB2.h"

#include "DesktopShell.h"
#include "basFileExist.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {
int lastContext = 0;
}

QString HelpFilePath()
{
    return AppPath() + QStringLiteral("/help/index.htm");
}

QString HelpTopicPath(int contextId)
{
    if (contextId <= 0)
        return HelpFilePath();
    return AppPath() + QStringLiteral("/help/%1.htm").arg(contextId);
}

int ShowHelpContext(int contextId)
{
    // Stored before the file check, so a request for a missing page still counts.
    lastContext = contextId;
    const QString file = HelpTopicPath(contextId);
    if (!FileExists(file))
        return 0;
    // The topics are pages for the desktop's browser.
    return DesktopShell()->OpenPath(file) ? 1 : 0;
}

int ShowHelpContents()
{
    return ShowHelpContext(0);
}

int LastHelpContext()
{
    return lastContext;
}

} // namespace ob
