/*
 * Looks up and starts a desktop system information program, and reads the kernel version into an
 * object's fields at construction. The lookup is repeated on each ShowSystemInfo call, so a
 * program installed meanwhile is found.
 */
#include "basMSSysInfo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include "PromptService.h"
#include "mdlAppCommon.h"

namespace ob {

QString GetSystemInfoPath()
{
    static const char* const programs[] = {"hardinfo2", "hardinfo", "gnome-system-monitor", "ksysguard"};
    for (const char* name : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void ShowSystemInfo()
{
    const QString path = GetSystemInfoPath();
    if (path.isEmpty() || !QProcess::startDetached(path, {}))
        MsgBox(QStringLiteral("システム情報を使用できません。"), vbOKOnly | vbExclamation, Title());
}

OSVersion::OSVersion()
{
    // Only the first number is required: "6.8.0-45-generic" gives 6, 8, 0. An absent group
    // captures an empty string, which toInt turns into 0.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(QSysInfo::kernelVersion());
    if (m.hasMatch()) {
        major_ = m.captured(1).toInt();
        minor_ = m.captured(2).toInt();
        build_ = m.captured(3).toInt();
    }
    csd_ = QSysInfo::prettyProductName();
}

} // namespace ob
