#include "ChooserService.h"

#include <mutex>

namespace ob {

IChooserService::~IChooserService() = default;

QString ScriptedChooserService::Choose(const ChooserRequest& request)
{
    requests.push_back(request);
    if (answers.empty())
        return {};
    QString path = answers.front();
    answers.pop_front();
    return path;
}

namespace {
std::mutex g_chooserMutex;
std::shared_ptr<IChooserService>& current()
{
    static std::shared_ptr<IChooserService> service = std::make_shared<ScriptedChooserService>();
    return service;
}

QString ask(ChooserKind kind, const QString& prompt, const QString& startPath, const QString& filter,
            const QString& suffix, QObject* owner)
{
    ChooserRequest r;
    r.kind = kind;
    r.prompt = prompt;
    r.startPath = startPath;
    r.filter = filter;
    r.defaultSuffix = suffix;
    r.owner = owner;
    return ChooserService()->Choose(r);
}
} // namespace

void SetChooserService(std::shared_ptr<IChooserService> service)
{
    std::lock_guard lock(g_chooserMutex);
    current() = service ? std::move(service) : std::make_shared<ScriptedChooserService>();
}

std::shared_ptr<IChooserService> ChooserService()
{
    std::lock_guard lock(g_chooserMutex);
    return current();
}

QString ChooseFolder(const QString& prompt, const QString& startPath, QObject* owner)
{
    return ask(ChooserKind::Folder, prompt, startPath, {}, {}, owner);
}

QString ChooseOpenFile(const QString& prompt, const QString& startPath, const QString& filter, QObject* owner)
{
    return ask(ChooserKind::OpenFile, prompt, startPath, filter, {}, owner);
}

QStringList ChooseOpenFiles(const QString& prompt, const QString& startPath, const QString& filter, QObject* owner)
{
    const QString answer = ask(ChooserKind::OpenFiles, prompt, startPath, filter, {}, owner);
    return answer.isEmpty() ? QStringList() : answer.split(QChar(0), Qt::SkipEmptyParts);
}

QString ChooseSaveFile(const QString& prompt, const QString& startPath, const QString& filter,
                       const QString& defaultSuffix, QObject* owner)
{
    return ask(ChooserKind::SaveFile, prompt, startPath, filter, defaultSuffix, owner);
}

} // namespace ob
