#include "RegisterHost.h"

#include "Sqlite.h"

#include <QFile>

namespace ob {

IRegisterHost::~IRegisterHost() = default;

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

void IRegisterHost::MoveFilesToTrash(const QStringList& paths)
{
    for (const QString& p : paths)
        if (QFile::exists(p))
            QFile::moveToTrash(p);
}

bool IRegisterHost::CopyNewFile(const QString& source, const QString& target)
{
    // QFile::copy refuses an existing target, which is what a project folder needs.
    return !QFile::exists(target) && QFile::copy(source, target);
}

const char* NoProjectError::what() const noexcept
{
    return "データベースが初期化されていません。";
}

void IRegisterHost::ReportError(const std::exception& error)
{
    if (const auto* sqlError = dynamic_cast<const sql::SqlError*>(&error)) {
        ShowRuntimeError(sqlError->code(), sqlError->message());
        return;
    }
    if (dynamic_cast<const NoProjectError*>(&error)) {
        ShowRuntimeError(kErrNoDatabase, QString::fromUtf8(error.what()));
        return;
    }
    ShowRuntimeError(-1, QString::fromUtf8(error.what()));
}

} // namespace ob
