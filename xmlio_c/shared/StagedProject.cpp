// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole.
#include "StagedProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "basFileIO.h"
#include "basPathSafety.h"
#include "mdlTargetFolders.h"
#include "mdlXMLExport.h"

namespace ob::import {

namespace {

// The marks a run leaves in its staging folder; they never move with the
// project.
const QString kMoveBegun = QStringLiteral(".~move");
const QString kPendingMoves = QStringLiteral(".~moves");
const QString kIndex = QStringLiteral("index.dt");

bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

QStringList EntriesOf(const QString& folder)
{
    QStringList names;
    for (const QString& name : SortedEntries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (name != kMoveBegun && name != kPendingMoves)
            names << name;
    return names;
}

// The files of save that entries of from would land on.
void CollectInTheWay(const QString& from, const QString& to, const QString& skip, QStringList& inTheWay)
{
    for (const QString& name : EntriesOf(from)) {
        if (name == skip)
            continue;
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        if (!Exists(target))
            continue;
        if (IsRealFolder(target) && IsRealFolder(source))
            CollectInTheWay(source, target, QString(), inTheWay);
        else
            inTheWay << target;
    }
}

// Moves every entry of from into to (which exists); a folder that stands in
// both is merged into, a file whose place is taken stays. Findings name what
// could not be moved.
bool MoveEntries(const QString& from, const QString& to, const QString& skip, QStringList& failures,
                 const std::function<void(const QString&)>& step)
{
    bool ok = true;
    for (const QString& name : EntriesOf(from)) {
        if (name == skip)
            continue;
        if (step)
            step(name);
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        if (IsRealFolder(target) && IsRealFolder(source)) {
            ok = MoveEntries(source, target, QString(), failures, {}) && ok;
            continue;
        }
        if (!RenameNoReplace(source, target)) {
            failures << source;
            ok = false;
        }
    }
    return ok;
}

bool MoveIndexLast(const QString& staging, const QString& save, QStringList& failures,
                   const std::function<void(const QString&)>& step)
{
    const QString from = staging + QLatin1Char('/') + kIndex;
    if (!Exists(from))
        return true; // moved already by the run that began the move
    if (step)
        step(kIndex);
    // The project exists once index.dt stands in the save folder.
    if (FlushToDisk(from) && RenameNoReplace(from, save + QLatin1Char('/') + kIndex))
        return true;
    failures << from;
    return false;
}

bool WriteMark(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    return file.commit() && FlushToDisk(path);
}

} // namespace

bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: the check and the rename are apart,
    // but the folder is this run's alone.
    if (Exists(to))
        return false;
    return std::rename(a.constData(), b.constData()) == 0;
}

bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures, QStringList& inTheWay,
                       const std::function<void(const QString&)>& step)
{
    CollectInTheWay(staging, save, QString(), inTheWay);
    if (!inTheWay.isEmpty())
        return false;
    if (!WriteMark(staging + QLatin1Char('/') + kMoveBegun, QByteArray())) {
        failures << staging + QLatin1Char('/') + kMoveBegun;
        return false;
    }
    const bool moved = MoveEntries(staging, save, kIndex, failures, step);
    return moved && MoveIndexLast(staging, save, failures, step);
}

bool NotePendingMoves(const QString& staging, const QList<QPair<QString, QString>>& moves)
{
    QByteArray text;
    for (const auto& [from, to] : moves)
        text += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return WriteMark(staging + QLatin1Char('/') + kPendingMoves, text);
}

bool StagedMovesPending(const QString& staging)
{
    return QFileInfo::exists(staging + QLatin1Char('/') + kMoveBegun)
        || QFileInfo::exists(staging + QLatin1Char('/') + kPendingMoves);
}

bool FinishStagedMoves(const QString& staging, const QString& save)
{
    QStringList failures;
    if (QFileInfo::exists(staging + QLatin1Char('/') + kMoveBegun))
        return MoveEntries(staging, save, kIndex, failures, {}) && MoveIndexLast(staging, save, failures, {});
    QFile note(staging + QLatin1Char('/') + kPendingMoves);
    if (!note.exists())
        return true;
    if (!note.open(QIODevice::ReadOnly))
        return false;
    bool done = true;
    TargetFolders targets(save);
    for (const QByteArray& line : note.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> pair = line.split('\t');
        const QString from = pair.size() == 2 ? QString::fromUtf8(pair.at(0)) : QString();
        const QString to = pair.size() == 2 ? QString::fromUtf8(pair.at(1)) : QString();
        // The note is read back as any file: its paths stay below the two folders.
        if (!IsDeliverablePath(from) || !IsDeliverablePath(to)) {
            done = false;
            continue;
        }
        const QString source = staging + from;
        if (!Exists(source))
            continue; // renamed before the run ended
        // A database beside its engine's journal was never committed: the
        // run died before its commit, and nothing depends on it.
        if (Exists(source + QStringLiteral("-journal")))
            continue;
        const QString target = save + to;
        if (targets.MakeFolder(ParentOf(target)) != TargetFolders::Result::Ready || !RenameNoReplace(source, target))
            done = false;
    }
    return done;
}

} // namespace ob::import
