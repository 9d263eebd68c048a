#pragma once
// The prompt service of window code: message boxes with the system's
// Japanese button captions, icon and default button.

#include "PromptService.h"
#include "obcommon_ui_export.h"

class QMessageBox;
class QWidget;

namespace ob {

class OBCOMMON_UI_EXPORT QtPromptService : public IPromptService {
public:
    int Show(const Prompt& prompt) override;
    void RestoreDefaultPointer() override;
};

// The window a message box goes over: the modal window that stands, else
// the active window, else (nothing of the program active) the program's main
// window; a late box (Prompt::late) passes over the active window. fromMainWindow
// tells the last.
OBCOMMON_UI_EXPORT QWidget* PromptOwner(bool* fromMainWindow = nullptr, bool late = false);

// The box's text lines stay whole where the screen has room for them; a
// longer line wraps into lines of about even length.
OBCOMMON_UI_EXPORT void KeepPromptLinesWhole(QMessageBox& box);

// Caption of a result's button ("はい(&Y)" for vbYes and so on).
OBCOMMON_UI_EXPORT QString PromptButtonCaption(int result);

// Installs a QtPromptService as the process's prompt service.
OBCOMMON_UI_EXPORT void InstallQtPromptService();

} // namespace ob
