/*
 * Turns a raised cancel flag into a yes/no question, lowering the flag before the box opens so
 * that a press made meanwhile is kept.
 */
#include "WizardRunOwner.h"

#include "PromptService.h"

namespace ob {

bool ConfirmCancelRequest(bool& canceled, const QString& question, const QString& caption)
{
    if (!canceled)
        return false;
    canceled = false;
    return MsgBox(question, vbYesNo | vbQuestion | vbDefaultButton2, caption) == vbYes;
}

} // namespace ob
