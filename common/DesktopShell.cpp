#include "DesktopShell.h"

#include <mutex>

namespace ob {

IDesktopShell::~IDesktopShell() = default;

bool RecordingDesktopShell::OpenPath(const QString& path, std::function<void()> noProgram)
{
    openedPaths.push_back(path);
    if (answer)
        noProgramAnswers.push_back(std::move(noProgram));
    return answer;
}

bool RecordingDesktopShell::OpenUrl(const QString& url)
{
    openedUrls.push_back(url);
    return answer;
}

bool RecordingDesktopShell::ShowItemProperties(const QString& path)
{
    propertiesShown.push_back(path);
    return answer;
}

namespace {
std::mutex g_shellMutex;
std::shared_ptr<IDesktopShell>& current()
{
    static std::shared_ptr<IDesktopShell> shell = std::make_shared<RecordingDesktopShell>();
    return shell;
}
} // namespace

void SetDesktopShell(std::shared_ptr<IDesktopShell> shell)
{
    std::lock_guard lock(g_shellMutex);
    current() = shell ? std::move(shell) : std::make_shared<RecordingDesktopShell>();
}

std::shared_ptr<IDesktopShell> DesktopShell()
{
    std::lock_guard lock(g_shellMutex);
    return current();
}

} // namespace ob
