#pragma once
// The prompt service of window code: message boxes with the system's
// Japanese button captions, icon and default button.

#include "PromptService.h"
#include "obcommon_ui_export.h"

class QMessageBox;

namespace ob {

class OBCOMMON_UI_EXPORT QtPromptService : public IPromptService {
public:
    int Show(const Prompt& prompt) override;
    void RestoreDefaultPointer() override;
};

// The box's text lines stay whole where the screen has room for them; a
// longer line wraps into lines of about even length.
OBCOMMON_UI_EXPORT void KeepPromptLinesWhole(QMessageBox& box);

// Caption of a result's button ("はい(&Y)" for vbYes and so on).
OBCOMMON_UI_EXPORT QString PromptButtonCaption(int result);

// Installs a QtPromptService as the process's prompt service.
OBCOMMON_UI_EXPORT void InstallQtPromptService();

} // namespace ob
