// After the commit: what the run built in its staging folder takes its place
// in the project by renames. Before the commit an add chooses the names its
// copies take, so that the rows it commits name the files that will stand
// there and no file of the project is replaced.
#include "CImportPHOTOXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>


#include "staging/NotedCopies.h"
#include "staging/ReservedNames.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunTargets.h"
#include "staging/StagedProject.h"
#include "basFileIO.h"
#include "basShell.h"
#include "mdlXMLExport.h"
#include "project/DbErrors.h"

namespace ob::photoimport {

namespace {

const QString kProjectSchema = QStringLiteral("project");

// What the user is told of a copy's name that another program took in
// folder while the run read.
QString TakenMeanwhileText(const QString& name, const QString& folder)
{
    return QStringLiteral("ファイル '%1' と同じ名前のファイルが読み込みの間に '%2' に作られたため、読み込みを中止しました。").arg(name, folder);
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
        const QString target = folder + QLatin1Char('/') + name;
        // The readers named every file by the next free number of the
        // project's folders as they were listed: a name taken since (another
        // program wrote the folder meanwhile) stops the run before its rows
        // commit, rather than take a name outside the naming rule.
        if (taken(target)) {
            Fail(TakenMeanwhileText(name, folder), true);
            return false;
        }
        claimed.insert(target.toLower());
        placements_.append({file.FileName, target});
    }
    return true;
}

QList<QPair<QString, QString>> CImportPHOTOXML::AddedMoves() const
{
    QList<QPair<QString, QString>> moves;
    for (const auto& [from, to] : std::as_const(placements_))
        moves.append({from.mid(staging_.size()), to.mid(save_.size())});
    if (newIndex_)
        moves.append({QStringLiteral("/index.dt"), QStringLiteral("/index.dt")});
    if (newPhoto_)
        moves.append({QStringLiteral("/photo.dt"), QStringLiteral("/photo.dt")});
    return moves;
}

bool CImportPHOTOXML::NoteAddedPlaces(import::ProjectFolders& targets)
{
    const QList<QPair<QString, QString>> moves = AddedMoves();
    // Rows are committed only when the project's folders can take their
    // copies: a link or a file where one stands stops the run with nothing
    // committed.
    QStringList told;
    if (!import::TargetsTakeNotedCopies(targets, moves, told)) {
        for (const QString& line : std::as_const(told))
            AddFinding(line);
        Fail(import::CopiesRefusedText(), true);
        return false;
    }
    // The names were checked against the folders as they stood (the
    // readers' naming rule gives each copy its number's name, so a name
    // taken since stops the run); taken now, before the rows that name
    // them commit, no file written meanwhile is ever what a row names.
    QList<QPair<QString, QString>> copies;
    for (const auto& [from, to] : std::as_const(placements_))
        copies.append({from.mid(staging_.size()), to.mid(save_.size())});
    QString takenMeanwhile;
    const import::RenameCopies stop = [&](const QString& folder, const QString& base, const QStringList& extensions,
                                          QStringList&) {
        const QString name = base + (extensions.value(0).isEmpty() ? QString() : QLatin1Char('.') + extensions.value(0));
        takenMeanwhile = TakenMeanwhileText(name, save_ + folder);
        return QString();
    };
    if (!import::ReserveNotedCopies(import::OpenRunFolder(staging_), targets, copies, stop, told)) {
        for (const QString& line : std::as_const(told))
            AddFinding(line);
        Fail(takenMeanwhile.isEmpty() ? import::CopiesRefusedText() : takenMeanwhile, true);
        return false;
    }
    // The token commits with the rows: a later run moves the copies in only
    // when the rows that name them are there.
    // A photo.dt made in the staging folder is told where that folder stands.
    const QString photo = newPhoto_ ? StagedDatabase(QStringLiteral("photo.dt")) : save_ + QStringLiteral("/photo.dt");
    QString why;
    const import::CommitToken commit = import::WriteCommitToken(db_, QStringLiteral("main"), photo, QStringLiteral("/photo.dt"), &why);
    if (commit.token != 0 && import::NotePendingMoves(staging_, commit, moves))
        return true;
    ReleaseAddedNames(targets);
    if (commit.token != 0)
        why = QStringLiteral("作業フォルダへの書き込みに失敗しました。");
    Fail(why + QStringLiteral("読み込みを中止します。"), true);
    return false;
}

void CImportPHOTOXML::ReleaseAddedNames(const import::ProjectFolders& targets)
{
    QList<QPair<QString, QString>> copies;
    for (const auto& [from, to] : std::as_const(placements_))
        copies.append({from.mid(staging_.size()), to.mid(save_.size())});
    import::ReleaseNotedCopies(import::OpenRunFolder(staging_), targets.Project(), copies, true);
}

bool CImportPHOTOXML::PlaceAddedFiles(import::ProjectFolders& targets)
{
    // Every copy moves from the run's own folder, held since the run made
    // it, and its sub-folders opened below it without following a link;
    // into the project's folders opened before the commit, by the loop that
    // finishes a dead run's copies too.
    const import::FolderHandle run = import::OpenRunFolder(staging_);
    QStringList told;
    const bool ok = import::MoveNotedCopies(run, targets, AddedMoves(), import::NotedBy::ThisRun, told);
    for (const QString& line : std::as_const(told))
        AddFinding(line);
    if (!ok) {
        // The rows are committed: the copies stay in the staging folder for
        // the user to put in place rather than be lost, and the next run
        // moves them in once it can, whatever commit comes in between (its
        // token is a later one).
        keepStaging_ = true;
        Fail(import::CopiesKeptText(staging_), true);
    }
    return ok;
}

bool CImportPHOTOXML::SwapReplaced()
{
    // The construction information taken over commits into the project's
    // own index.dt once the new photo data stands in the project, with a
    // token the swap notes: a run that ends in between leaves the old photos
    // with the old information or the new with the new.
    PhotoSwapOutcome swap;
    if (KojiInSwap()) {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        TakeOverConstructionInfo();
        swap = SwapInCommitting(staging_, save_, newIndex_, db_, kProjectSchema, targets_.get());
    } else {
        swap = SwapInStagedPhotoData(staging_, save_, newIndex_, {}, {}, targets_.get());
    }
    // Without its commit the connection rolls the information back as it closes.
    db_.close();
    keepStaging_ = keepStaging_ || swap.keepStaging;
    for (const QString& finding : std::as_const(swap.findings))
        AddFinding(finding);
    // Another program writes the photo data: its commit would land in the
    // data swapped out. The run stops as an add into it does.
    if (swap.inUse) {
        Fail(ProjectInUseText(), false);
        return false;
    }
    if (!swap.swapped)
        Fail(swap.restored ? QStringLiteral("読み込んだ写真データを入れ替えられませんでした。写真データは元のままです。")
                           : QStringLiteral("読み込んだ写真データを入れ替えられませんでした。写真データの一部を元に戻せませんでした。"
                                            "上のメッセージに挙げたフォルダやファイルを確かめてください。"),
             true);
    return swap.swapped;
}

bool CImportPHOTOXML::MoveNewProject()
{
    QStringList failures, inTheWay, foreign;
    const bool ok = import::MoveStagedProject(staging_, save_, failures, inTheWay, foreign, {}, targets_.get());
    for (const QString& file : inTheWay)
        AddFinding(QStringLiteral("保存先フォルダに同じ名前の '%1' があるため、読み込んだデータを移しませんでした。").arg(file));
    for (const QString& entry : foreign)
        AddFinding(import::ForeignEntryText(entry));
    for (const QString& failure : failures)
        AddFinding(failure);
    // A move that began is finished by the next run.
    if (!ok && import::StagedMovesPending(staging_))
        keepStaging_ = true;
    if (!ok)
        Fail(import::NotMovedText(keepStaging_ ? staging_ : QString()), true);
    return ok;
}

} // namespace ob::photoimport
