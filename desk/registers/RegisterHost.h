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

// What an original-file information dialog is given and gives back. The form
// follows the guideline edition and the category; the texts are written before
// the dialog opens and read back when it is confirmed.
struct OrgFileInfoRequest {
    enum class Form {
        Older,         // index codes 1 and 2: software and contents only
        Newer,         // meeting records, plans, facility documents
        NewerOthers,   // other documents: with serial number and reserve lines
    };
    Form form = Form::Newer;
    int editType = 0;              // original-file table code (18, 24, 35, 39)
    QString softwareCandidates;    // drop-down candidates, CR LF between them
    QString contentsCandidates;
    QString fileName;              // full path of the file shown
    QString fileTitleJP;
    QString software;
    QString contents;
    QString serialNo;              // other documents
    QString reserve;               // other documents: lines joined with CR LF
};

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
    // Drawing-standard codes of the order and completion drawings (0 when no project is open).
    virtual int StandardTypeDrawingS();
    virtual int StandardTypeDrawingF();

    // A message box through the prompt service; returns the button pressed.
    virtual int MsgBox(const QString& text, int style, const QString& title);
    // The run-time error message of a failed write.
    virtual void ShowRuntimeError(int number, const QString& description);

    // Text conversion of entered values; without a converter the text stays.
    virtual QString ConvertInput(const QString& text, int mode, int maxLength, int flags, bool force);
    virtual QString LastConversionDescription();
    virtual void SetStrConvMessagePending(bool pending);
    // ConvertInput, with the conversion's notice made pending when it changed
    // anything: how a value the user entered or chose is stored.
    QString ConvertTold(const QString& text, int mode, int maxLength, int flags = 0, bool force = false);

    // Input histories: the list with sep before every value; true when added.
    virtual QString GetHistoryList(int code, const QString& sep);
    virtual bool AddHistoryItem(int code, const QString& value);

    // Moves existing files to the user's trash in one step; failures are not
    // reported. With fromFolder, each is recorded as coming from there under
    // its own name (files set aside before they went).
    virtual void MoveFilesToTrash(const QStringList& paths, const QString& fromFolder = {});
    // Copies a file; never overwrites an existing target, also one another
    // program puts there meanwhile (error EEXIST). error gets why (errno).
    virtual bool CopyNewFile(const QString& source, const QString& target, int* error);

    // Maker, name and version of the software that made a file, from the
    // software-information table; empty when unknown.
    virtual QString SoftwareTextForFile(const QString& path);

    // The original-file information dialog, modal; true when the user
    // confirmed it. Without window code nothing is confirmed.
    virtual bool EditOrgFileInfo(OrgFileInfoRequest& request);
    // The main window stops watching the project database while file
    // information is saved, so that its own write is not taken for another's.
    virtual void SetDBWatchEnabled(bool enabled);

    // Shows the message of a failed write: run-time errors with their number,
    // SQL errors with their text, a missing project as 60001.
    void ReportError(const std::exception& error);
};

// The error a write raises while no project is open.
[[noreturn]] void RaiseNoProject();
// The error a write raises when its row has gone meanwhile.
[[noreturn]] void RaiseNoCurrentRecord();

} // namespace ob
