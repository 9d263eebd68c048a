#pragma once
// The one prompt service for message boxes. Logic asks it; window code installs
// the Qt implementation, tests install a scripted one. The service lives in
// libobcommon so that every component loaded into the process asks the same one.

#include <QString>

#include <deque>
#include <memory>
#include <vector>

#include "obcommon_export.h"

namespace ob {

// Button sets, icons and default buttons, combined with `|` as in VB's MsgBox.
enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer: which button was pressed.
enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct OBCOMMON_EXPORT Prompt {
    QString title;
    QString text;
    int style = vbOKOnly;
    QString helpFile;
    int helpContext = 0;
    // An answer that comes after the action that asked for it (a program's
    // late reply, a timer): it belongs to the main window, or the modal
    // dialog over it, not to whatever window the user has turned to since.
    bool late = false;

    int buttonSet() const { return style & 0x0F; }   // vbOKOnly .. vbRetryCancel
    int icon() const { return style & 0x70; }        // 0 or vbCritical .. vbInformation
    int defaultIndex() const { return (style >> 8) & 0x03; } // 0-based
    // The buttons of the set, left to right, as results.
    std::vector<int> buttons() const;
    // The result of the default button (the first one when the index is out of range).
    int defaultResult() const;
    // The result when the user closes the box without a button: Cancel where the set
    // has one, OK for vbOKOnly, else the default button.
    int escapeResult() const;
};

class OBCOMMON_EXPORT IPromptService {
public:
    virtual ~IPromptService();
    // Shows the box and returns the button pressed (a VbMsgBoxResult).
    virtual int Show(const Prompt& prompt) = 0;
    // Puts the screen's mouse pointer back to the default arrow. Logic cannot
    // touch the pointer itself; headless services ignore it.
    virtual void RestoreDefaultPointer() {}
};

// Answers from a queue and records every prompt; with the queue empty it answers
// the default button. Also the service in force before window code installs one,
// so logic never blocks when nobody can answer.
class OBCOMMON_EXPORT ScriptedPromptService : public IPromptService {
public:
    int Show(const Prompt& prompt) override;
    void RestoreDefaultPointer() override { ++pointerResets; }

    void Answer(int result) { answers.push_back(result); }

    std::deque<int> answers;
    std::vector<Prompt> shown;
    int pointerResets = 0;
};

// Installs the process-wide service; nullptr goes back to the headless default.
OBCOMMON_EXPORT void SetPromptService(std::shared_ptr<IPromptService> service);
// The service in force (never null).
OBCOMMON_EXPORT std::shared_ptr<IPromptService> PromptService();

OBCOMMON_EXPORT int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
// The same for an answer that comes late (Prompt::late).
OBCOMMON_EXPORT int LateMsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});

} // namespace ob
