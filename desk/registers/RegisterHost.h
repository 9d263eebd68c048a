#pragma once
// What the registers need from the rest of the program: the open project, the
// prompt service, the text converter, the input histories and the trash. The
// main window binds these to the program's services; tests bind their own.

#include <QString>
#include <QStringList>

#include <exception>

namespace ob {

namespace sql {
class Database;
}

// Message-box styles and answers, numbered as the prompt service numbers them.
inline constexpr int kMsgOKOnly = 0;
inline constexpr int kMsgYesNo = 4;
inline constexpr int kMsgExclamation = 48;
inline constexpr int kMsgInformation = 64;
inline constexpr int kMsgDefaultButton2 = 256;
inline constexpr int kMsgYes = 6;
inline constexpr int kMsgNo = 7;

// Raised when a register writes while no project is open.
inline constexpr int kErrNoDatabase = 60001;

class NoProjectError : public std::exception {
public:
    const char* what() const noexcept override;
};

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
    virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
    // The run-time error message of a failed write.
    virtual void ShowRuntimeError(int number, const QString& description) = 0;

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

    // Shows the message of a failed write: SQL errors with their text, a
    // missing project as 60001.
    void ReportError(const std::exception& error);
};

} // namespace ob
