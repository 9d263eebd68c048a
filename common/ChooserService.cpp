#include "ChooserService.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

#include "basGetSpecialFolder.h"
#include "basRegCtrl2.h"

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

QString startPathOf(const QString& given, const ChooserFolderMemory& memory)
{
    if (!memory.kept() || (!given.isEmpty() && !QFileInfo(given).isRelative()))
        return given;
    QString folder = ReadSetting(memory.section, memory.name, QString()).toString();
    // A folder kept from a medium or share that has gone since.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = GetSpecialFolder(CSIDL_PERSONAL);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return given.isEmpty() ? folder : QDir(folder).filePath(given);
}

void rememberFolder(ChooserKind kind, const QString& chosen, const ChooserFolderMemory& memory)
{
    if (!memory.kept() || chosen.trimmed().isEmpty())
        return;
    const QString first = chosen.section(QChar(0), 0, 0);
    const QString folder = kind == ChooserKind::Folder ? first : QFileInfo(first).absolutePath();
    if (QFileInfo(folder).isDir())
        WriteSetting(memory.section, memory.name, folder);
}

QString ask(ChooserKind kind, const QString& prompt, const QString& startPath, const QString& filter,
            const QString& suffix, QObject* owner, const ChooserFolderMemory& memory = {})
{
    ChooserRequest r;
    r.kind = kind;
    r.prompt = prompt;
    r.startPath = startPathOf(startPath, memory);
    r.filter = filter;
    r.defaultSuffix = suffix;
    r.owner = owner;
    const QString chosen = ChooserService()->Choose(r);
    rememberFolder(kind, chosen, memory);
    return chosen;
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

QString ChooseOpenFile(const QString& prompt, const QString& startPath, const QString& filter, QObject* owner,
                       const ChooserFolderMemory& memory)
{
    return ask(ChooserKind::OpenFile, prompt, startPath, filter, {}, owner, memory);
}

QStringList ChooseOpenFiles(const QString& prompt, const QString& startPath, const QString& filter, QObject* owner,
                            const ChooserFolderMemory& memory)
{
    const QString answer = ask(ChooserKind::OpenFiles, prompt, startPath, filter, {}, owner, memory);
    return answer.isEmpty() ? QStringList() : answer.split(QChar(0), Qt::SkipEmptyParts);
}

QString ChooseSaveFile(const QString& prompt, const QString& startPath, const QString& filter,
                       const QString& defaultSuffix, QObject* owner)
{
    return ask(ChooserKind::SaveFile, prompt, startPath, filter, defaultSuffix, owner);
}

} // namespace ob
