/*
 * Makes the names of run folders and finds them again in a folder's listing. NewRunId gives the id
 * that RunFolderName sets behind a prefix, and ReadRunFolderName takes such a name apart.
 * RunFoldersIn puts each listed name through that reader, then the caller's test, then a check of
 * its kind.
 */
#include "staging/RunFolderName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "staging/RunFolderHandle.h"

namespace ob {

QString NewRunId()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
        + QString::number(QRandomGenerator::global()->generate(), 16);
}

QString RunFolderName(const QString& prefix, const QString& runId) { return prefix + runId; }

std::optional<RunFolder> ReadRunFolderName(const QString& prefix, const QString& name)
{
    // At most 18 digits, so the number always fits a qint64. Behind the prefix, "4711-9f3c" gives
    // pid 4711 and the whole "4711-9f3c" as runId; a bare "4711" is read too.
    static const QRegularExpression id(QStringLiteral("^([0-9]{1,18})(-[0-9A-Za-z]{1,32})?$"));
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString rest = name.mid(prefix.size());
    const QRegularExpressionMatch m = id.match(rest);
    if (!m.hasMatch())
        return std::nullopt;
    return RunFolder{m.captured(1).toLongLong(), rest};
}

std::optional<QStringList> RunFoldersIn(const QString& folder, const QString& prefix,
                                        const std::function<bool(const RunFolder&)>& which, int* error)
{
    // The folder as the user chose it, links followed; its run folders are
    // listed and looked at through it, none followed.
    const import::FolderHandle listed = import::FolderHandle::OpenFollowing(folder);
    const std::optional<QStringList> names = listed.Entries(error);
    if (!names)
        return std::nullopt;
    QStringList found;
    for (const QString& name : *names) {
        const std::optional<RunFolder> run = ReadRunFolderName(prefix, name);
        // The caller's test runs before the kind is known, so it may be asked about a file or
        // link.
        if (!run || !which(*run) || listed.KindOf(name) != import::EntryKind::Folder)
            continue;
        found << QDir(folder).filePath(name);
    }
    return found;
}

} // namespace ob
