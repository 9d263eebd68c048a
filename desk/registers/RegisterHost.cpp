#include "RegisterHost.h"

#include "RuntimeErrors.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"
#include "Trash.h"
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

QString IRegisterHost::ConvertTold(const QString& text, int mode, int maxLength, int flags, bool force)
{
    const QString converted = ConvertInput(text, mode, maxLength, flags, force);
    if (!LastConversionDescription().isEmpty())
        SetStrConvMessagePending(true);
    return converted;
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
    // Each file goes on its own, so that one the trash refuses keeps none of
    // the others where they are. What stayed is told once: the question
    // before the deletion said the files would go to the trash.
    QStringList stayed;
    for (const QString& p : paths) {
        if (!QFile::exists(p))
            continue;
        const QString origin = fromFolder.isEmpty() ? p : fromFolder + u'/' + QFileInfo(p).fileName();
        int error = 0;
        if (!MoveToTrashFrom(p, origin, &error))
            stayed << NotTrashedText(p, error);
    }
    if (!stayed.isEmpty())
        MsgBox(stayed.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nファイルは削除されていません。"),
               vbOKOnly | vbExclamation, QString());
}

bool IRegisterHost::CopyNewFile(const QString& source, const QString& target, int* error)
{
    return CopyFileNew(source, target, error);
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
