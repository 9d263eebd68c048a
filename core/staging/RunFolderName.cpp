#include "staging/RunFolderName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace ob {

QString NewRunId()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
        + QString::number(QRandomGenerator::global()->generate(), 16);
}

QString RunFolderName(const QString& prefix, const QString& runId) { return prefix + runId; }

std::optional<RunFolder> ReadRunFolderName(const QString& prefix, const QString& name)
{
    static const QRegularExpression id(QStringLiteral("^([0-9]{1,18})(-[0-9A-Za-z]{1,32})?$"));
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString rest = name.mid(prefix.size());
    const QRegularExpressionMatch m = id.match(rest);
    if (!m.hasMatch())
        return std::nullopt;
    return RunFolder{m.captured(1).toLongLong(), rest};
}

QStringList RunFoldersIn(const QString& folder, const QString& prefix, const std::function<bool(const RunFolder&)>& which)
{
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const std::optional<RunFolder> run = ReadRunFolderName(prefix, name);
        if (!run || !which(*run))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (!info.isSymLink() && info.isDir())
            found << info.filePath();
    }
    return found;
}

} // namespace ob
