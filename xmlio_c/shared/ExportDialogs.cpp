/*
 * Holds the process-wide dialog object and the scripted answerer that takes the place of windows.
 * Each scripted question is recorded first and then takes the front of its answer queue, or gives
 * the cancelling answer when that queue is empty. ChooseFolder and ChooseOpenFile share one queue,
 * so their answers must be queued in the order the two are called.
 */
#include "ExportDialogs.h"

namespace ob {

int ConfirmButtonCount(int btnType)
{
    switch (btnType) {
    case kConfirmIgnoreAbort: return 2;
    case kConfirmIgnoreAllIgnoreAbort: return 3;
    default: return 4;
    }
}

int ScriptedExportDialogs::Confirm(int btnType, int, const QString& message)
{
    confirmsShown.push_back(message);
    // Noted before the pop; afterwards, the last queued answer would look like no answer.
    lastAnswered_ = !confirmAnswers.empty();
    // Buttons count from 0 and the last one aborts: kConfirmIgnoreAbort has 2 buttons, so this
    // gives 1.
    if (confirmAnswers.empty())
        return ConfirmButtonCount(btnType) - 1;
    const int answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

QString ScriptedExportDialogs::ChooseMediumFolder(const QString&, const QString& startFolder)
{
    foldersAsked.push_back(startFolder);
    if (folderAnswers.empty())
        return {};
    const QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

QString ScriptedExportDialogs::ChooseFolder(const QString& prompt, const QString&)
{
    choosersShown.push_back(prompt);
    if (chooserAnswers.empty())
        return {};
    const QString answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
}

QString ScriptedExportDialogs::ChooseOpenFile(const QString& title, const QString& filter, const QString&)
{
    choosersShown.push_back(title + QLatin1Char('|') + filter);
    if (chooserAnswers.empty())
        return {};
    const QString answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
}

namespace {
std::shared_ptr<IExportDialogs>& current()
{
    // Built on first use, so a caller gets an answerer even before SetExportDialogs has run.
    static std::shared_ptr<IExportDialogs> dialogs = std::make_shared<ScriptedExportDialogs>();
    return dialogs;
}
} // namespace

void SetExportDialogs(std::shared_ptr<IExportDialogs> dialogs)
{
    // Null puts back a new scripted answerer with empty queues, so current() does not become null.
    current() = dialogs ? std::move(dialogs) : std::make_shared<ScriptedExportDialogs>();
}

std::shared_ptr<IExportDialogs> ExportDialogs() { return current(); }

} // namespace ob
