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
    return AppPath() + QStringLiteral("/obdesk.CHM");
}

int ShowHelpContext(int contextId)
{
    lastContext = contextId;
    const QString file = HelpFilePath();
    if (!FileExists(file))
        return 0;
    // A help file put beside the program opens with the desktop's viewer for it;
    // topics by context number need a viewer that knows them.
    return DesktopShell()->OpenPath(file) ? 1 : 0;
}

int LastHelpContext()
{
    return lastContext;
}

} // namespace ob
