#pragma once
// What the registers need from the rest of the program: the open project, the
// prompt service, the text converter, the input histories and the trash. The
// defaults go to the process-wide services of common; the project itself is
// bound by whoever owns it (the main window, or a test).

#include <QString>
#include <QStringList>

#include <exception>

#include "PromptService.h"

namespace ob {

namespace sql {
class Database;
}

// Raised when a register writes while no project is open.
inline constexpr int kErrNoDatabase = 60001;

class IRegisterHost {
public:
    virtual ~IRegisterHost();

    // The open project's database, or nullptr when no project is open.
    virtual sql::Database* ProjectDatabase() = 0;
    // Folder of the open project, without a trailing separator; empty when none.
    virtual QString ProjectFolder() = 0;
    // IndexC of the project's guideline settings (0 when no project is open).
    virtual int StandardTypeIndexC() = 0;

    // A message box through the prompt service; returns the button pressed.
    virtual int MsgBox(const QString& text, int style, const QString& title);
    // The run-time error message of a failed write.
    virtual void ShowRuntimeError(int number, const QString& description);

    // Text conversion of entered values; without a converter the text stays.
    virtual QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force);
    virtual QString LastConversionDescription();
    virtual void SetStrConvMessagePending(bool pending);

    // Input histories: the list with sep before every value; true when added.
    virtual QString GetHistoryList(int code, const QString& sep);
    virtual bool AddHistoryItem(int code, const QString& value);

    // Moves existing files to the user's trash in one step; failures are not reported.
    virtual void MoveFilesToTrash(const QStringList& paths);
    // Copies a file; never overwrites an existing target.
    virtual bool CopyNewFile(const QString& source, const QString& target);

    // Shows the message of a failed write: run-time errors with their number,
    // SQL errors with their text, a missing project as 60001.
    void ReportError(const std::exception& error);
};

// The error a write raises while no project is open.
[[noreturn]] void RaiseNoProject();

} // namespace ob
