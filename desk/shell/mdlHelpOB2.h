#pragma once
// The program's help: pages in the installation's "help" folder, shown in the
// desktop's browser. No help pages are installed with this system, so the help
// commands and buttons find none and do nothing, as on an installation without
// them.

#include <QString>

namespace ob {

// AppPath() + "/help/index.htm", the contents.
QString HelpFilePath();
// The page of a context number, "help/<n>.htm"; the contents for 0 or less.
QString HelpTopicPath(int contextId);
// 0 when the page is missing or cannot be shown; else nonzero.
int ShowHelpContext(int contextId);
int ShowHelpContents();
// The topic last asked for (0 before any), for tests.
int LastHelpContext();

} // namespace ob
