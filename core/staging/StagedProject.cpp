// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole.
#include "staging/StagedProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "sql/Sqlite.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/mdlTargetFolders.h"

namespace ob::import {

namespace {

// The marks a run leaves in its staging folder; they never move with the
// project.
const QString kMoveBegun = QStringLiteral(".~move");
const QString kPendingMoves = QStringLiteral(".~moves");
const QByteArray kCommitLine = QByteArrayLiteral("#commit");
const QByteArray kCommittedLine = QByteArrayLiteral("#committed");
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

bool WriteMarkFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    return file.commit() && FlushToDisk(path);
}

bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures, QStringList& inTheWay,
                       const std::function<void(const QString&)>& step)
{
    CollectInTheWay(staging, save, QString(), inTheWay);
    if (!inTheWay.isEmpty())
        return false;
    if (!WriteMarkFile(staging + QLatin1Char('/') + kMoveBegun, QByteArray())) {
        failures << staging + QLatin1Char('/') + kMoveBegun;
        return false;
    }
    const bool moved = MoveEntries(staging, save, kIndex, failures, step);
    return moved && MoveIndexLast(staging, save, failures, step);
}

CommitToken NewCommitToken(const QString& database)
{
    // Never 0, which every database carries that no run marked.
    return CommitToken{qint32(QRandomGenerator::global()->bounded(1, 0x7FFFFFFF)), database};
}

void WriteCommitToken(sql::Database& db, const QString& schema, const CommitToken& token)
{
    db.exec(QStringLiteral("PRAGMA \"%1\".user_version = %2").arg(schema).arg(token.token));
}

bool NotePendingMoves(const QString& staging, const CommitToken& commit, const QList<QPair<QString, QString>>& moves)
{
    QByteArray text = kCommitLine + '\t' + QByteArray::number(commit.token) + '\t' + commit.database.toUtf8() + '\n';
    for (const auto& [from, to] : moves)
        text += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return WriteMarkFile(staging + QLatin1Char('/') + kPendingMoves, text);
}

bool NoteMovesCommitted(const QString& staging)
{
    QFile note;
    if (!OpenRegularFile(note, staging + QLatin1Char('/') + kPendingMoves))
        return false;
    QByteArray text = note.readAll();
    note.close();
    const qsizetype end = text.indexOf('\n');
    if (end < 0)
        return false;
    text.replace(0, end, kCommittedLine);
    return WriteMarkFile(staging + QLatin1Char('/') + kPendingMoves, text);
}

std::optional<bool> TokenCommitted(const QString& staging, const QString& save, const CommitToken& commit)
{
    if (commit.token == 0 || !IsDeliverablePath(commit.database))
        return std::nullopt;
    bool read = false;
    for (const QString& folder : {staging, save}) {
        const QString path = folder + commit.database;
        if (RegularFileFault(path) != FileOpenFault::None)
            continue;
        try {
            // The first read rolls back a journal the dead run left hot.
            sql::Database db;
            db.open(path, sql::Database::Mode::ReadWrite);
            const qint64 carried = db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
            read = true;
            if (carried == commit.token)
                return true;
        } catch (const sql::SqlError& e) {
            // Undecided: the dead run's folder stays as it is.
            qWarning("Staging: %s could not be read: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        }
    }
    if (!read)
        return std::nullopt;
    return false;
}

void SettleDeadTransactions(const QString& save)
{
    const QDir dir(save);
    for (const QString& name : {kIndex, QStringLiteral("photo.dt")}) {
        const QString path = dir.filePath(name);
        if (RegularFileFault(path) != FileOpenFault::None)
            continue;
        try {
            // The first read rolls back a journal the dead run left hot; one
            // that is not (its commit had happened) would stay beside the
            // file until the next write, so an empty write takes its place.
            sql::Database db;
            db.open(path, sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const qint64 version = db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
            db.exec(QStringLiteral("COMMIT"));
        } catch (const sql::SqlError& e) {
            // Whoever opens it next meets the same fault and says so.
            qWarning("Staging: %s could not be read: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        }
    }
    // A master journal is named only by the journals of an unfinished
    // commit; with none left, it is the trace of a commit that never began
    // to write (the engine removes those it rolled back from).
    if (!dir.entryList({QStringLiteral("*.dt-journal")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return;
    for (const QString& name : dir.entryList({QStringLiteral("*.dt-mj*")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

bool StagedMovesPending(const QString& staging)
{
    return QFileInfo::exists(staging + QLatin1Char('/') + kMoveBegun)
        || QFileInfo::exists(staging + QLatin1Char('/') + kPendingMoves);
}

bool FinishStagedMoves(const QString& staging, const QString& save)
{
    QStringList failures;
    if (QFileInfo::exists(staging + QLatin1Char('/') + photoimport::kSwapMark))
        return photoimport::FinishDeadSwap(staging, save);
    if (QFileInfo::exists(staging + QLatin1Char('/') + kMoveBegun))
        return MoveEntries(staging, save, kIndex, failures, {}) && MoveIndexLast(staging, save, failures, {});
    QFile note(staging + QLatin1Char('/') + kPendingMoves);
    if (!note.exists())
        return true;
    if (!OpenRegularFile(note, note.fileName()))
        return false;
    QList<QByteArray> lines = note.readAll().split('\n');
    // The note is read back as any file: its paths stay below the two folders.
    const QList<QByteArray> head = lines.isEmpty() ? QList<QByteArray>() : lines.takeFirst().split('\t');
    const bool knownCommitted = head.size() == 1 && head.at(0) == kCommittedLine;
    if (!knownCommitted) {
        if (head.size() != 3 || head.at(0) != kCommitLine)
            return false;
        const CommitToken commit{head.at(1).toInt(), QString::fromUtf8(head.at(2))};
        const std::optional<bool> committed = TokenCommitted(staging, save, commit);
        if (!committed)
            return false;
        // A run that died before its commit wrote nothing that names its
        // copies: they go with its folder.
        if (!*committed)
            return true;
    }
    note.close();
    bool done = true;
    TargetFolders targets(save);
    for (const QByteArray& line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> pair = line.split('\t');
        const QString from = pair.size() == 2 ? QString::fromUtf8(pair.at(0)) : QString();
        const QString to = pair.size() == 2 ? QString::fromUtf8(pair.at(1)) : QString();
        if (!IsDeliverablePath(from) || !IsDeliverablePath(to)) {
            done = false;
            continue;
        }
        const QString source = staging + from;
        if (!Exists(source))
            continue; // renamed before the run ended
        const QString target = save + to;
        if (targets.MakeFolder(ParentOf(target)) != TargetFolders::Result::Ready || !RenameNoReplace(source, target))
            done = false;
    }
    // The copies that still wait are named by committed rows: the next run
    // must know that when a later commit no longer carries the token.
    if (!done && !knownCommitted)
        NoteMovesCommitted(staging);
    return done;
}

} // namespace ob::import
