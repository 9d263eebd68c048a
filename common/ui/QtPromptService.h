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

// The text as a box shows it: a zero-width space after each separator of a
// path ("/", "\\"), so that a path breaks there rather than be cut at the
// box's edge, and every 16 characters inside a name of a path longer than 24
// (never inside a surrogate pair or before a combining mark). A date or
// fraction outside a path ("2026/12/18") stays whole.
OBCOMMON_UI_EXPORT QString PathsBreakable(const QString& text);

// Caption of a result's button ("はい(&Y)" for vbYes and so on).
OBCOMMON_UI_EXPORT QString PromptButtonCaption(int result);

// Installs a QtPromptService as the process's prompt service.
OBCOMMON_UI_EXPORT void InstallQtPromptService();

} // namespace ob
