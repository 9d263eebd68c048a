#pragma once
// The export's own dialogs as the run sees them. The component installs the
// window implementation (frmConfirm, a folder chooser); without one, and in
// tests, a scripted implementation answers.

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace ob {

// frmConfirm's button layouts and pictures.
enum ConfirmButtons : int {
    kConfirmIgnoreAllIgnoreRetryAbort = 0,
    kConfirmIgnoreAbort = 1,
    kConfirmIgnoreAllIgnoreAbort = 2,
};
enum ConfirmIcon : int { kConfirmInfo = 1, kConfirmExclamation = 2 };

class IExportDialogs {
public:
    virtual ~IExportDialogs() = default;
    // Shows the confirmation window; the index of the button pressed (the last
    // one of the layout when the window is closed by its frame).
    virtual int Confirm(int btnType, int imageIcon, const QString& message) = 0;
    // False when nobody answered the last Confirm (a scripted answerer with
    // nothing queued): a run must then not loop on a question.
    virtual bool LastConfirmAnswered() const { return true; }
    // Asks for the folder where the next medium is mounted; empty when the
    // user cancels.
    virtual QString ChooseMediumFolder(const QString& caption, const QString& startFolder) = 0;
    // The wizard's folder browser: a folder chosen with prompt shown, starting
    // at startFolder; empty when the user cancels.
    virtual QString ChooseFolder(const QString& prompt, const QString& startFolder) = 0;
    // The wizard's project chooser: an existing file matching filter
    // ("<description> (<pattern>)"); empty when the user cancels.
    virtual QString ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder) = 0;
};

// Answers from queues; with a queue empty it answers the cancel button and an
// empty folder, so nothing waits when nobody can answer.
class ScriptedExportDialogs : public IExportDialogs {
public:
    int Confirm(int btnType, int imageIcon, const QString& message) override;
    bool LastConfirmAnswered() const override { return lastAnswered_; }
    QString ChooseMediumFolder(const QString& caption, const QString& startFolder) override;
    QString ChooseFolder(const QString& prompt, const QString& startFolder) override;
    QString ChooseOpenFile(const QString& title, const QString& filter, const QString& startFolder) override;

    std::deque<int> confirmAnswers;
    std::deque<QString> folderAnswers;
    std::vector<QString> confirmsShown;
    std::vector<QString> foldersAsked;
    // The wizard's choosers answer from chooserAnswers and note what was asked.
    std::deque<QString> chooserAnswers;
    std::vector<QString> choosersShown;

private:
    bool lastAnswered_ = true;
};

// Number of buttons a layout shows.
int ConfirmButtonCount(int btnType);

void SetExportDialogs(std::shared_ptr<IExportDialogs> dialogs);
std::shared_ptr<IExportDialogs> ExportDialogs();

} // namespace ob
