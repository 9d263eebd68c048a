#include "RegisterHost.h"

#include "RuntimeErrors.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"
#include "basShell.h"
#include "mdlAppCommon.h"

#include <QFile>
#include <QFileInfo>

namespace ob {

IRegisterHost::~IRegisterHost() = default;

int IRegisterHost::MsgBox(const QString& text, int style, const QString& title)
{
    return ob::MsgBox(text, style, title.isEmpty() ? Title() : title);
}

void IRegisterHost::ShowRuntimeError(int number, const QString& description)
{
    RuntimeError e;
    e.number = number;
    e.description = description;
    e.source = Title();
    ob::ShowRuntimeError(e);
}

QString IRegisterHost::ConvertInput(const QString& text, int, int, int, bool)
{
    return text;
}

QString IRegisterHost::LastConversionDescription()
{
    return QString();
}

void IRegisterHost::SetStrConvMessagePending(bool)
{
}

QString IRegisterHost::GetHistoryList(int, const QString&)
{
    return QString();
}

bool IRegisterHost::AddHistoryItem(int, const QString&)
{
    return false;
}

void IRegisterHost::MoveFilesToTrash(const QStringList& paths, const QString& fromFolder)
{
    QStringList existing;
    for (const QString& p : paths)
        if (QFile::exists(p))
            existing.append(p);
    if (!fromFolder.isEmpty()) {
        for (const QString& p : existing)
            MoveToTrashFrom(p, fromFolder + u'/' + QFileInfo(p).fileName());
        return;
    }
    // A file that cannot go to the trash stays where it is, unreported.
    if (!existing.isEmpty())
        DeleteFiles(JoinFileList(existing), FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI);
}

bool IRegisterHost::CopyNewFile(const QString& source, const QString& target)
{
    // QFile::copy refuses an existing target, which is what a project folder needs.
    return !QFile::exists(target) && QFile::copy(source, target);
}

int IRegisterHost::StandardTypeDrawingS()
{
    return 0;
}

int IRegisterHost::StandardTypeDrawingF()
{
    return 0;
}

QString IRegisterHost::SoftwareTextForFile(const QString&)
{
    return QString();
}

bool IRegisterHost::EditOrgFileInfo(OrgFileInfoRequest&)
{
    return false;
}

void IRegisterHost::SetDBWatchEnabled(bool)
{
}

void RaiseNoProject()
{
    RuntimeError e;
    e.number = kErrNoDatabase;
    e.description = QStringLiteral("データベースが初期化されていません。");
    throw RuntimeErrorException(e);
}

void RaiseNoCurrentRecord()
{
    RuntimeError e;
    e.number = 3021;
    e.description = QStringLiteral("カレント レコードがありません。");
    throw RuntimeErrorException(e);
}

void IRegisterHost::ReportError(const std::exception& error)
{
    if (const auto* runtime = dynamic_cast<const RuntimeErrorException*>(&error)) {
        ShowRuntimeError(runtime->error().number, runtime->error().description);
        return;
    }
    if (const auto* sqlError = dynamic_cast<const sql::SqlError*>(&error)) {
        // The user reads the error table's words; the engine's go to the log.
        const RuntimeError e = DatabaseError(*sqlError);
        ShowRuntimeError(e.number, e.description);
        return;
    }
    ShowRuntimeError(-1, QString::fromUtf8(error.what()));
}

} // namespace ob
