#include "EditorHelp.h"

namespace ob {

namespace {
int lastContext = 0;
}

void ShowHelpContext(int context)
{
    lastContext = context;
}

int LastHelpContext()
{
    return lastContext;
}

} // namespace ob
