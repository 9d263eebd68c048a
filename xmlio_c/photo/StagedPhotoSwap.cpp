/*
 * Swaps a finished staging build into the project by an ordered list of renames that can be run
 * backwards. The project's own photo.dt and PHOTO move to an aside folder first, which frees their
 * names for the staged ones. The optional afterSwap call comes next, and only after it succeeds
 * are the old items sent to the trash. Until then, a failure walks the same list in reverse.
 */
#include "StagedPhotoSwap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "basFileIO.h"
#include "basShell.h"
#include "mdlXMLExport.h"

namespace ob::photoimport {

namespace {

// QFileInfo::exists follows links and is false for a dangling one, so the second test makes such a
// link count as occupying the name.
bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

} // namespace

PhotoSwapOutcome SwapInStagedPhotoData(const QString& staging, const QString& project, bool withIndex,
                                       const std::function<bool()>& afterSwap)
{
    PhotoSwapOutcome out;
    // A run stopped in the middle loses nothing: the aside folder is never
    // cleared by a later run.
    const QString aside = project + QStringLiteral("/.~tmold-") + QString::number(QCoreApplication::applicationPid());
    QDir(aside).removeRecursively();
    struct Move {
        QString from, to;
    };
    QList<Move> moves;
    for (const QString& name : {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")})
        if (Exists(project + QLatin1Char('/') + name))
            moves.append({project + QLatin1Char('/') + name, aside + QLatin1Char('/') + name});
    // The first asideCount entries of moves are the project's old items; the trash step below
    // relies on that order.
    const int asideCount = int(moves.size());
    moves.append({staging + QStringLiteral("/photo.dt"), project + QStringLiteral("/photo.dt")});
    moves.append({staging + QStringLiteral("/PHOTO"), project + QStringLiteral("/PHOTO")});
    if (withIndex)
        moves.append({staging + QStringLiteral("/index.dt"), project + QStringLiteral("/index.dt")});
    // The database is flushed before the first rename, so a failed flush leaves the project's data
    // unmoved.
    bool ok = FlushToDisk(staging + QStringLiteral("/photo.dt")) && (asideCount == 0 || QDir().mkdir(aside));
    int done = 0;
    for (; ok && done < moves.size(); ++done)
        ok = RenameNoReplace(moves.at(done).from, moves.at(done).to);
    // Every rename went through when done counts them all; a failed one
    // counts too and is not undone.
    if (ok && afterSwap && !afterSwap()) {
        ok = false;
        ++done;
    }
    if (!ok) {
        // Back as it was, newest first.
        if (done > 0)
            --done;
        // With four moves, a failure of the third leaves done at 3, then 2, so moves 1 and 0 are
        // undone. A failed afterSwap gives 5, then 4, and all four are undone.
        for (int i = done - 1; i >= 0; --i)
            if (!RenameNoReplace(moves.at(i).to, moves.at(i).from)) {
                out.keepStaging = true;
                out.findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(moves.at(i).to, moves.at(i).from);
            }
        if (!out.keepStaging)
            QDir(aside).removeRecursively();
        return out;
    }
    out.swapped = true;
    if (asideCount == 0)
        return out;
    QStringList old;
    for (int i = 0; i < asideCount; ++i)
        old << moves.at(i).to;
    if (DeleteFiles(JoinFileList(old), FOF_NOCONFIRMATION | FOF_ALLOWUNDO) != 0) {
        // The trash may have taken one item and refused the other, so each is looked at again.
        for (const QString& path : old) {
            if (!Exists(path))
                continue;
            const QString kept = GetUniqueFileName(project + QLatin1Char('/') + FileNameOf(path));
            if (kept != project + QLatin1Char('/') + FileNameOf(path) && RenameNoReplace(path, kept))
                out.findings << QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' として残しました。").arg(kept);
            else
                out.findings << QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' に残っています。").arg(path);
        }
    }
    // rmdir removes only an empty folder, so an old item still inside keeps it.
    QDir().rmdir(aside);
    return out;
}

} // namespace ob::photoimport
