/*
 * Holds one shared launcher for the process and uses it to start the photo program or to hold a
 * command back while that program runs. StartGX creates the launcher on first need and refuses a
 * second start while it is busy; GXWait polls the same busy state against a replaceable clock. The
 * launcher and the clock are function-local statics, built on first use.
 */
#include "mdlGX.h"

#include <QCoreApplication>
#include <QThread>

#include "ComponentFactory.h"
#include "IGXStart.h"
#include "PromptService.h"
#include "SeamClock.h"
#include "mdlAppCommon.h"

namespace ob {

namespace {
std::shared_ptr<IGXStart>& launcher()
{
    static std::shared_ptr<IGXStart> l;
    return l;
}

SeamClock& waitClock()
{
    static SeamClock clock;
    return clock;
}
} // namespace

std::shared_ptr<IGXStart> GXLauncher()
{
    return launcher();
}

void SetGXWaitClock(std::function<qint64()> clock)
{
    waitClock().Set(std::move(clock));
}

void SetGXLauncher(std::shared_ptr<IGXStart> l)
{
    launcher() = std::move(l);
}

bool IsGXBusy()
{
    const std::shared_ptr<IGXStart>& l = launcher();
    return l && l->Busy();
}

bool GXWait()
{
    const qint64 until = waitClock().NowMs() + kGXWaitMs;
    while (IsGXBusy() && waitClock().NowMs() < until) {
        QCoreApplication::processEvents();
        QThread::msleep(kGXWaitStepMs);
    }
    PromptService()->RestoreDefaultPointer();
    // Asked again because the loop also ends on time: a program that closed during the last sleep
    // still counts as ended.
    if (!IsGXBusy())
        return true;
    MsgBox(QStringLiteral("Lumetra が実行中です。先に Lumetra を終了して下さい。"), vbOKOnly | vbExclamation, Title());
    return false;
}

void StartGX(const QString& photoDatabasePath)
{
    if (!launcher())
        launcher() = CreateObjectAs<IGXStart>(QStringLiteral("obphotoed.GXStart"));
    const std::shared_ptr<IGXStart> l = launcher();
    if (!l) {
        MsgBox(QStringLiteral("写真管理機能がインストールされていません。"), vbOKOnly | vbExclamation, Title());
        return;
    }
    if (l->Busy()) {
        MsgBox(QStringLiteral("Lumetra は既に起動しています。"), vbOKOnly | vbExclamation, Title());
        return;
    }
    l->SetStartType(0);
    l->SetFilePhotoPath(photoDatabasePath);
    l->Start();
}

} // namespace ob
