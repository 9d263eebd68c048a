/*
 * Message boxes become Prompt values handed to one process-wide service, which returns the chosen
 * button. Until another service is set, a scripted one answers from its queue, or with the
 * prompt's default once that is empty. A mutex guards the service pointer, not the showing.
 */
#include "PromptService.h"

#include <mutex>

namespace ob {

IPromptService::~IPromptService() = default;

std::vector<int> Prompt::buttons() const
{
    switch (buttonSet()) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int Prompt::defaultResult() const
{
    const std::vector<int> list = buttons();
    const int index = defaultIndex();
    // An index past the last button falls back to the first: index 2 with Yes/No gives vbYes.
    return index < int(list.size()) ? list[index] : list.front();
}

int Prompt::escapeResult() const
{
    for (int b : buttons())
        if (b == vbCancel)
            return b;
    if (buttonSet() == vbOKOnly)
        return vbOK;
    // Sets without Cancel, such as Yes/No, give their default button.
    return defaultResult();
}

int ScriptedPromptService::Show(const Prompt& prompt)
{
    shown.push_back(prompt);
    if (answers.empty())
        return prompt.defaultResult();
    // The queued answer is returned without a check that the prompt offers that button.
    const int result = answers.front();
    answers.pop_front();
    return result;
}

namespace {
std::mutex g_promptMutex;
std::shared_ptr<IPromptService>& currentService()
{
    static std::shared_ptr<IPromptService> service = std::make_shared<ScriptedPromptService>();
    return service;
}
} // namespace

void SetPromptService(std::shared_ptr<IPromptService> service)
{
    std::lock_guard lock(g_promptMutex);
    currentService() = service ? std::move(service) : std::make_shared<ScriptedPromptService>();
}

std::shared_ptr<IPromptService> PromptService()
{
    std::lock_guard lock(g_promptMutex);
    return currentService();
}

namespace {

int showBox(const QString& text, int style, const QString& title, bool late)
{
    Prompt p;
    p.title = title;
    p.text = text;
    p.style = style;
    p.late = late;
    // The returned shared_ptr keeps the service alive through Show, which runs after the mutex is
    // released, so a prompt may open another.
    return PromptService()->Show(p);
}

} // namespace

int MsgBox(const QString& text, int style, const QString& title)
{
    return showBox(text, style, title, false);
}

int LateMsgBox(const QString& text, int style, const QString& title)
{
    return showBox(text, style, title, true);
}

} // namespace ob
