#pragma once
// The program's help file. No help file is installed with this system, so the
// help buttons find none and do nothing, as they do on an installation
// without one.

#include <QString>

namespace ob {

// AppPath() + "/obdesk.CHM".
QString HelpFilePath();
// Shows the help topic of the context number (the contents for 0 or less).
// 0 when the help file is missing or cannot be shown; else nonzero.
int ShowHelpContext(int contextId);
// The topic last asked for (0 before any), for tests.
int LastHelpContext();

} // namespace ob
