// After the commit: what the run built in its staging folder takes its place
// in the project by renames. Before the commit an add chooses the names its
// copies take, so that the rows it commits name the files that will stand
// there and no file of the project is replaced.
#include "CImportPHOTOXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "StagedProject.h"
#include "basFileIO.h"
#include "basShell.h"
#include "mdlTargetFolders.h"
#include "mdlXMLExport.h"

namespace ob::photoimport {

namespace {

// Renames from to to unless something stands at to.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: the check and the rename are apart,
    // but the project folder is this run's alone.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    return std::rename(a.constData(), b.constData()) == 0;
}

bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

} // namespace

void CImportPHOTOXML::NoteProjectNames()
{
    // The names the project's rows hold before the run: a file missing on
    // disc still belongs to its row.
    projectNames_.clear();
    for (const char* query : {"SELECT PicFileName FROM main.tPicInfo", "SELECT DraFileName FROM main.tPicInfoDra"}) {
        sql::Statement st = db_.prepare(QString::fromLatin1(query));
        while (st.step())
            projectNames_.insert(st.value(0).toString().toLower());
    }
}

bool CImportPHOTOXML::ReserveAddedNames()
{
    // The folders are made only after the commit: a run that ends before it
    // leaves the project's tree as it was.
    QSet<QString> claimed;
    placements_.clear();
    for (const auto& entry : copied_) {
        CFile& file = *entry;
        const QString relative = file.FileName.mid(staging_.size());
        const QString folder = save_ + ParentOf(relative);
        const QString name = FileNameOf(relative);
        auto taken = [&](const QString& candidate) {
            return claimed.contains(candidate.toLower()) || projectNames_.contains(FileNameOf(candidate).toLower())
                || Exists(candidate);
        };
        QString target = folder + QLatin1Char('/') + name;
        if (taken(target)) {
            const int dot = int(name.lastIndexOf(QLatin1Char('.')));
            const QString base = dot > 0 ? name.left(dot) : name;
            const QString ext = dot > 0 ? name.mid(dot) : QString();
            target.clear();
            for (int n = 1; n <= 10000 && target.isEmpty(); ++n) {
                const QString candidate = folder + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(n) + ext;
                if (!taken(candidate))
                    target = candidate;
            }
            if (target.isEmpty()) {
                Fail(QStringLiteral("ファイル '%1' の保存先の名前を決められませんでした。").arg(name), true);
                return false;
            }
            if (!file.RowTable.isEmpty())
                db_.exec(QStringLiteral("UPDATE main.%1 SET %2 = ? WHERE %3 = ?").arg(file.RowTable, file.RowColumn, file.RowKeyColumn),
                         {FileNameOf(target), file.RowKey});
            AddFinding(QStringLiteral("ファイル '%1' は同じ名前のファイルがあるため '%2' として保存しました。")
                           .arg(name, FileNameOf(target)));
        }
        claimed.insert(target.toLower());
        placements_.append({file.FileName, target});
    }
    return true;
}

bool CImportPHOTOXML::PlaceAddedFiles()
{
    bool ok = true;
    TargetFolders targets(save_);
    for (const auto& [from, to] : placements_) {
        if (targets.MakeFolder(ParentOf(to)) == TargetFolders::Result::Ready && RenameNoReplace(from, to))
            continue;
        // The row is committed: the copy stays in the staging folder for the
        // user to put in place rather than be lost.
        ok = false;
        keepStaging_ = true;
        AddFinding(QStringLiteral("ファイル '%1' を '%2' へ移せませんでした。").arg(from, to));
    }
    if (newIndex_ && !RenameNoReplace(staging_ + QStringLiteral("/index.dt"), save_ + QStringLiteral("/index.dt"))) {
        ok = false;
        keepStaging_ = true;
        AddFinding(QStringLiteral("'%1' を保存先フォルダへ移せませんでした。").arg(staging_ + QStringLiteral("/index.dt")));
    }
    if (newPhoto_ && !RenameNoReplace(staging_ + QStringLiteral("/photo.dt"), save_ + QStringLiteral("/photo.dt"))) {
        ok = false;
        keepStaging_ = true;
        AddFinding(QStringLiteral("'%1' を保存先フォルダへ移せませんでした。").arg(staging_ + QStringLiteral("/photo.dt")));
    }
    if (!ok)
        Fail(QStringLiteral("読み込んだ写真のファイルを写真フォルダへ移せませんでした。作業フォルダ '%1' に残っています。").arg(staging_), true);
    return ok;
}

bool CImportPHOTOXML::SwapReplaced()
{
    // The old ones step aside into a folder of their own, which no later run
    // clears: a run stopped in the middle loses nothing.
    const QString aside = save_ + QStringLiteral("/.~tmold-") + QString::number(QCoreApplication::applicationPid());
    QDir(aside).removeRecursively();
    struct Move {
        QString from, to;
    };
    QList<Move> moves;
    for (const QString& name : {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")})
        if (Exists(save_ + QLatin1Char('/') + name))
            moves.append({save_ + QLatin1Char('/') + name, aside + QLatin1Char('/') + name});
    const int asideCount = int(moves.size());
    moves.append({staging_ + QStringLiteral("/photo.dt"), save_ + QStringLiteral("/photo.dt")});
    moves.append({staging_ + QStringLiteral("/PHOTO"), save_ + QStringLiteral("/PHOTO")});
    if (newIndex_)
        moves.append({staging_ + QStringLiteral("/index.dt"), save_ + QStringLiteral("/index.dt")});
    bool ok = FlushToDisk(staging_ + QStringLiteral("/photo.dt")) && (asideCount == 0 || QDir().mkdir(aside));
    int done = 0;
    for (; ok && done < moves.size(); ++done)
        ok = RenameNoReplace(moves.at(done).from, moves.at(done).to);
    if (!ok) {
        // Back as it was, newest first.
        if (done > 0)
            --done;
        for (int i = done - 1; i >= 0; --i)
            if (!RenameNoReplace(moves.at(i).to, moves.at(i).from)) {
                keepStaging_ = true;
                AddFinding(QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(moves.at(i).to, moves.at(i).from));
            }
        if (!keepStaging_)
            QDir(aside).removeRecursively();
        Fail(QStringLiteral("読み込んだ写真データを入れ替えられませんでした。写真データは元のままです。"), true);
        return false;
    }
    if (asideCount == 0)
        return true;
    QStringList old;
    for (int i = 0; i < asideCount; ++i)
        old << moves.at(i).to;
    if (DeleteFiles(JoinFileList(old), FOF_NOCONFIRMATION | FOF_ALLOWUNDO) != 0) {
        // They stay, visible, beside the new ones.
        for (const QString& path : old) {
            if (!Exists(path))
                continue;
            const QString kept = GetUniqueFileName(save_ + QLatin1Char('/') + FileNameOf(path));
            if (kept != save_ + QLatin1Char('/') + FileNameOf(path) && RenameNoReplace(path, kept))
                AddFinding(QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' として残しました。").arg(kept));
            else
                AddFinding(QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' に残っています。").arg(path));
        }
    }
    QDir().rmdir(aside);
    return true;
}

bool CImportPHOTOXML::MoveNewProject()
{
    QStringList failures;
    const bool ok = import::MoveStagedProject(staging_, save_, failures);
    for (const QString& failure : failures)
        AddFinding(QStringLiteral("'%1' を保存先フォルダへ移せませんでした。").arg(failure));
    if (!ok)
        Fail(QStringLiteral("読み込んだデータを保存先フォルダへ移せませんでした。"), true);
    return ok;
}

} // namespace ob::photoimport
