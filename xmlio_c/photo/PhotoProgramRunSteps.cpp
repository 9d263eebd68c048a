// The two ways of the run: replace (and new project) over the staging folder,
// add as one transaction over index.dt and photo.dt.
#include "PhotoProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "CImportPHOTOXML.h"
#include "ConstructionInfoCopy.h"
#include "NotCopiedTexts.h"
#include "PhotoDataFile.h"
#include "PhotoDataValues.h"
#include "staging/DataIdentity.h"
#include "staging/NotedCopies.h"
#include "staging/ReservedNames.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/StagedProject.h"
#include "VbSemantics.h"
#include "basRegCtrl2.h"
#include "PhotoMerge.h"
#include "PhotoSourceTree.h"
#include "FolderListing.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "mdlFileCopy.h"
#include "project/DbErrors.h"
#include "project/mdlDBConvConst.h"


namespace ob::photo {

namespace {

// The name the added data file's copy takes in the run's folder: one no
// database of the project has, so that nothing finishing a run's folder
// takes it for the project's.
const QString kAddedDataCopy = QStringLiteral("added-data.gxd");

// The folders of a new project; FACILITY is made when the first facility
// document needs it.
constexpr const char* kNewProjectFolders[] = {"DRAWINGS", "DRAWINGS/SPEC", "MEET", "MEET/ORG", "PLAN", "PLAN/ORG",
                                              "DRAWINGF", "PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG", "OTHRS",
                                              "OTHRS/ORG"};

// The data's PHOTO folder, found without regard to case; as written when
// there is none. unlisted gets why the data's folder could not be listed to
// find it (errno), which leaves where it stands unknown.
QString DataPhotoFolder(const QString& mediaDir, int* unlisted = nullptr)
{
    const QString found = FindNameNoCase(mediaDir, QStringLiteral("PHOTO"), unlisted);
    return mediaDir + QLatin1Char('/') + (found.isEmpty() ? QStringLiteral("PHOTO") : found);
}

// The files the data file's rows name, as paths below its PHOTO folder
// ("PIC/P0000001.JPG"), case-folded. A table or column the file lacks names
// nothing.
QSet<QString> NamedFiles(sql::Database& data)
{
    const struct {
        const char* table;
        const char* column;
        const char* folder;
    } sources[] = {{"tPicInfo", "PicFileName", "PIC"}, {"tPicInfo", "FigFileName", "FIG"}, {"tPicInfoDra", "DraFileName", "DRA"}};
    QSet<QString> named;
    for (const auto& source : sources) {
        const QString table = QLatin1String(source.table);
        const QString column = QLatin1String(source.column);
        if (!data.columnExists(table, column))
            continue;
        sql::Statement st = data.prepare(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" <> ''").arg(column, table));
        while (st.step())
            named.insert((QLatin1String(source.folder) + QLatin1Char('/') + st.text(0)).toCaseFolded());
    }
    return named;
}

} // namespace

void PhotoProgramRun::AttachConstructionSource(sql::Database& index, const QString& dataFile)
{
    // Attaching is refused inside a transaction: the data file joins the
    // project's connection before the run's transaction begins.
    kojiSource_ = false;
    if (!request_.importKoji)
        return;
    AttachDataFileReadOnly(index, dataFile, QStringLiteral("gxd"));
    const QString refusal = DataFileRefusal(index, QStringLiteral("gxd"));
    if (refusal.isEmpty())
        kojiSource_ = true;
    else
        result_.log << refusal;
}

void PhotoProgramRun::RunIndexSteps(sql::Database& index)
{
    {
        sql::Savepoint upgrade(index, "upgrade");
        if (mdlDBConvConst::UpgradeProjectDatabase(index))
            upgrade.release();
    }
    if (request_.option == PhotoImportOption::NewProject) {
        // The new project's photos follow the user's photo guideline, not one
        // derived from the data file.
        GuidelineSettings codes = photoimport::CImportPHOTOXML::NewProjectGuideline(photoimport::PhotoReaderKind::Edition03);
        codes.Photo = qint32(Val(ReadSetting(QStringLiteral("Common"), QStringLiteral("DefRulePhoto"), 5).toString()));
        photoimport::CImportPHOTOXML::WriteGuidelineSettings(index, QStringLiteral("main"), codes);
        photoimport::EnsureConstructionRow(index, QStringLiteral("main"));
    }
    if (kojiSource_) {
        QStringList findings;
        photoimport::CopyConstructionInfo(index, QStringLiteral("gxd"), QStringLiteral("main"), &findings);
        result_.log << findings;
    }
}

bool PhotoProgramRun::CopyDataFolder()
{
    int unread = 0;
    const QString from = DataPhotoFolder(mediaDir_, &unread);
    QStringList refused, notRegular, folders;
    QString unlisted = unread != 0 ? UnlistedFolderText(mediaDir_, unread) : QString();
    const QStringList files =
        unlisted.isEmpty() ? ListDataFiles(from, &refused, &notRegular, NamedFiles(source_), &folders, &unlisted) : QStringList();
    // Pictures not known to be there are never taken for absent: the run
    // stops before anything of the project's data moves.
    if (!unlisted.isEmpty())
        return Stop(unlisted + QStringLiteral("読み込みを中止しました。"));
    for (const QString& link : std::as_const(refused))
        result_.log << LinkOutText(link, LinkBound::PhotoFolder);
    for (const QString& entry : std::as_const(notRegular))
        result_.log << NotCopiedText(entry, FileOpenFault::NotRegular);
    for (const QString& folder : std::as_const(folders))
        result_.log << NotCopiedText(folder, FileOpenFault::Folder);
    const QDir base(from);
    const int count = int(files.size());
    for (int i = 1; i <= count; ++i) {
        const QString target = staging_ + QStringLiteral("/PHOTO/") + base.relativeFilePath(files.at(i - 1));
        owner_.UpdateStatus(QString(), QStringLiteral("'") + QFileInfo(target).fileName() + QStringLiteral("' のデータをコピーしています"));
        owner_.UpdateProgress(float(10.0 + 90.0 / count * i));
        // Into the run's folders as it holds them, each made new.
        if (const auto folder = targets_->FolderOf(target); !folder)
            result_.log << TargetNotReadyText(files.at(i - 1));
        else if (const CopyResult copied = CopyFileInto(files.at(i - 1), *folder, QFileInfo(target).fileName()); !copied.ok)
            result_.log << CopyFailedText(files.at(i - 1), copied);
        if (CancelAsked())
            return false;
    }
    return true;
}

bool PhotoProgramRun::RunReplace()
{
    // The data file may be a copy of the project's own photo.dt: what waits
    // for the old data must never be taken for the new's.
    QString stagedData;
    try {
        // The run's databases are opened in its folder as it holds it, and
        // never through a link.
        stagedData = StagedDatabase(QStringLiteral("photo.dt"));
        sql::Database staged;
        staged.open(stagedData, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        // The copy came from elsewhere: defensive before its first write.
        DistrustDataFile(staged);
        import::RenewDataIdentity(staged, QStringLiteral("main"), ProjectDatabase(QStringLiteral("photo.dt")));
        if (const QString notice = TakeInDataValues(staged); !notice.isEmpty())
            result_.log << notice;
    } catch (const sql::SqlError& e) {
        if (e.isBusy())
            return Stop(photoimport::ProjectInUseText());
        result_.log << DatabaseErrorText(e);
        return Stop(QStringLiteral("コピー元ファイルを開くことができませんでした。"));
    }
    if (!OpenSource(stagedData))
        return false;
    owner_.UpdateStatus(QStringLiteral("Lumetraデータを読み込んでいます..."), QStringLiteral(" "));
    owner_.UpdateProgress(10);
    if (!CopyDataFolder())
        return false;

    sql::Database index;
    try {
        if (stagedIndex_.isEmpty())
            index.open(ProjectDatabase(QStringLiteral("index.dt")));
        else
            index.open(StagedDatabase(QStringLiteral("index.dt")), sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
    } catch (const sql::SqlError& e) {
        result_.log << DatabaseErrorText(e);
        return Stop(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
    }
    AttachConstructionSource(index, stagedData);
    // The swap's mark ties to an identity that stands before its commit.
    import::EnsureDataIdentity(index, QStringLiteral("main"));
    // Closed without a commit, the connection rolls every index step back.
    index.exec(QStringLiteral("BEGIN IMMEDIATE"));
    RunIndexSteps(index);
    owner_.UpdateProgress(100);
    owner_.UpdateStatus(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    source_.close();
    if (!FoldersInPlace())
        return false;
    if (request_.option == PhotoImportOption::NewProject)
        return MoveNewProjectIn(index);

    // index.dt commits once the new photo data stands in the project; a
    // failed commit puts the old photo data back.
    const photoimport::PhotoSwapOutcome swap =
        photoimport::SwapInCommitting(staging_, folderSaveTo_, false, index, QStringLiteral("main"), targets_.get());
    result_.log << swap.findings;
    keepStaging_ = swap.keepStaging;
    // Another program writes the photo data: its commit would land in the
    // data swapped out.
    if (swap.inUse)
        return Stop(photoimport::ProjectInUseText());
    if (!swap.swapped)
        return Stop(QStringLiteral("読み込んだデータを工事フォルダへ移せませんでした。"));
    return true;
}

bool PhotoProgramRun::MoveNewProjectIn(sql::Database& index)
{
    index.exec(QStringLiteral("COMMIT"));
    index.close();
    for (const char* sub : kNewProjectFolders)
        targets_->MakeFolder(staging_ + QLatin1Char('/') + QLatin1String(sub));
    // What the save folder holds stays: the folders merge, and a file of the
    // same name as one of the new project's stops the move before anything
    // moves. The project exists once index.dt, moved last, stands there.
    QStringList failures, inTheWay, foreign;
    const bool moved = import::MoveStagedProject(staging_, folderSaveTo_, failures, inTheWay, foreign, {}, targets_.get());
    for (const QString& file : std::as_const(inTheWay))
        result_.log << QStringLiteral("保存先フォルダに同じ名前の '%1' があるため、読み込んだデータを移しませんでした。").arg(file);
    for (const QString& entry : std::as_const(foreign))
        result_.log << import::ForeignEntryText(entry);
    result_.log << failures;
    if (moved)
        return true;
    // A move that began is finished by the next run.
    keepStaging_ = import::StagedMovesPending(staging_);
    return Stop(QStringLiteral("読み込んだデータを工事フォルダへ移せませんでした。"));
}

bool PhotoProgramRun::RunAdd()
{
    const QString photoFile = folderSaveTo_ + QStringLiteral("/photo.dt");
    sql::Database index;
    try {
        if (!QFileInfo(photoFile).isFile())
            return Stop(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
        index.open(ProjectDatabase(QStringLiteral("index.dt")));
        index.attach(ProjectDatabase(QStringLiteral("photo.dt")), QStringLiteral("photo"));
        // The whole merge is one transaction: its pages stay in memory
        // until the commit instead of spilling into the files on the way.
        index.execScript(QStringLiteral("PRAGMA main.cache_size = -65536; PRAGMA photo.cache_size = -65536;"));
        // The note ties to an identity that stands before the commit.
        import::EnsureDataIdentity(index, QStringLiteral("photo"));
    } catch (const sql::SqlError& e) {
        result_.log << DatabaseErrorText(e);
        return Stop(QStringLiteral("コピー先ファイルを開くことができませんでした。"));
    }
    // A copy of the data file in the run's folder, with the rows a -wal
    // beside it holds, is what the run reads: its texts pass the character
    // rule before the first is merged, so that a folder name matches the
    // project's as it will be stored.
    QString source;
    try {
        int error = 0;
        if (!CopyDataFileWhole(dataFile_, targets_->Run(), kAddedDataCopy, &error))
            return Stop(QStringLiteral("コピー元ファイルを開くことができませんでした。") + DiskFullReason(error));
        source = StagedDatabase(kAddedDataCopy);
        sql::Database copy;
        copy.open(source, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        if (const QString notice = TakeInDataValues(copy); !notice.isEmpty())
            result_.log << notice;
    } catch (const sql::SqlError& e) {
        result_.log << DatabaseErrorText(e);
        return Stop(QStringLiteral("コピー元ファイルを開くことができませんでした。"));
    }
    if (CancelAsked() || !OpenSource(source))
        return false;
    const SourceFolderTree tree = LoadSourceFolderTree(source_);
    owner_.UpdateStatus(QStringLiteral("Lumetraデータを読み込んでいます..."), QStringLiteral(" "));
    owner_.UpdateProgress(10);

    AttachConstructionSource(index, source);
    // One transaction over both files: a cancel or a failure leaves both as
    // they were, and the copied files wait in the staging folder.
    index.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QString stagingPhoto = staging_ + QStringLiteral("/PHOTO");
    int unread = 0;
    const QString sourcePhoto = DataPhotoFolder(mediaDir_, &unread);
    if (unread != 0)
        return Stop(UnlistedFolderText(mediaDir_, unread) + QStringLiteral("読み込みを中止しました。"));
    PhotoMerge merge(index, source_, owner_, result_.log,
                     MergePaths{sourcePhoto, folderSaveTo_ + QStringLiteral("/PHOTO"), stagingPhoto}, *targets_);
    merge.MergeConstructionTables();
    merge.MergeSurveyPointSettings();
    if (!merge.MergeFolders(tree) && merge.Cancelled()) {
        result_.cancelled = true;
        return false;
    }
    // The rows went nowhere the project keeps: the run has added nothing,
    // and says so rather than that it worked. Its transaction rolls back.
    if (merge.DatabaseFailed())
        return Stop(QStringLiteral("コピー先ファイルに書き込めなかったため、読み込みを中止しました。"));
    if (!merge.StopText().isEmpty())
        return Stop(merge.StopText() + QStringLiteral("読み込みを中止しました。"));
    RunIndexSteps(index);
    owner_.UpdateProgress(100);
    owner_.UpdateStatus(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    if (!FoldersInPlace())
        return false;
    // Where each copy goes is noted before the commit: a run that dies after
    // it leaves the renames to the next run instead of losing the copies.
    // The copies are read through the run folder's handle, and the project's
    // folders they go into are opened once, before the commit, below the
    // project folder the run opened when it made its own: a folder that
    // cannot be read or a project folder that is a link stops the run while
    // it has committed nothing.
    QStringList told;
    const import::FolderHandle run = import::OpenRunFolder(staging_);
    std::optional<QList<QPair<QString, QString>>> copies = import::StagedPhotoCopies(run, told);
    const import::FolderHandle project = import::OpenSaveFolder(staging_, folderSaveTo_);
    import::ProjectFolders targets(project);
    if (!copies || !import::TargetsTakeNotedCopies(targets, *copies, told)) {
        result_.log << told;
        return Stop(copies ? import::CopiesRefusedText()
                           : QStringLiteral("作業フォルダの写真のファイルを確かめられないため、読み込みを中止しました。"));
    }
    // Each copy's name is taken in the project before the rows that name
    // it commit: a name another took since the merge chose it is passed
    // over, rows and all, so that no committed row names a file the run did
    // not make.
    const import::RenameCopies rename = [&merge](const QString& folder, const QString& base, const QStringList& extensions,
                                                 QStringList& findings) {
        return merge.RenameCopies(folder, base, extensions, findings);
    };
    if (!import::ReserveNotedCopies(run, targets, *copies, rename, told)) {
        result_.log << told;
        return Stop(QStringLiteral("写真のファイル名を写真フォルダに用意できないため、読み込みを中止しました。"));
    }
    // Until the commit, what the run took goes back whenever it stops.
    auto giveBack = [&] { import::ReleaseNotedCopies(run, project, *copies, true); };
    // The token commits with the rows: a later run moves the copies in only
    // when the rows that name them are there.
    QString why;
    const import::CommitToken commit = import::WriteCommitToken(index, QStringLiteral("photo"), photoFile, QStringLiteral("/photo.dt"), &why);
    if (commit.token == 0) {
        giveBack();
        return Stop(why + QStringLiteral("読み込みを中止します。"));
    }
    if (!import::NotePendingMoves(staging_, commit, *copies)) {
        giveBack();
        return Stop(QStringLiteral("作業フォルダへの書き込みに失敗しました。読み込みを中止します。"));
    }
    try {
        index.exec(QStringLiteral("COMMIT"));
    } catch (const sql::SqlError&) {
        giveBack();
        throw;
    }
    index.close();
    owner_.UpdateStatus(QString(), QStringLiteral("写真のファイルを写真フォルダへ移しています..."));
    const bool moved = import::MoveNotedCopies(run, targets, *copies, import::NotedBy::ThisRun, told);
    result_.log << told;
    if (moved)
        return true;
    // The rows are committed: the copies they name stay in the staging
    // folder for the user to put in place rather than be deleted with it,
    // and for the next run to move in once it can.
    keepStaging_ = true;
    return Stop(import::CopiesKeptText(staging_));
}

} // namespace ob::photo
