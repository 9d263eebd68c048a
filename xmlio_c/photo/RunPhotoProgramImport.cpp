// The run's frame: the folders, the data file on its read-only connection,
// and the stop that leaves nothing behind.
#include "PhotoProgramRun.h"

#include "NewFileMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PhotoDataFile.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basFileIO.h"
#include "mdlAppCommon.h"
#include "mdlRunLeftovers.h"
#include "mdlFileCopy.h"
#include "project/DbErrors.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagingFolders.h"

#include <sqlite3.h>

namespace ob::photo {

PhotoProgramRun::PhotoProgramRun(const PhotoProgramImportRequest& request, IImportOwner& owner)
    : request_(request), owner_(owner)
{
}

PhotoProgramRun::~PhotoProgramRun() { Cleanup(); }

bool PhotoProgramRun::Stop(const QString& message, bool warn)
{
    if (warn) {
        Prompt p;
        p.title = Title();
        p.text = message;
        p.style = vbExclamation;
        PromptService()->Show(p);
    }
    result_.log << message;
    return false;
}

bool PhotoProgramRun::CancelAsked()
{
    QCoreApplication::processEvents();
    if (owner_.QuestionCancel())
        result_.cancelled = true;
    return result_.cancelled;
}

void PhotoProgramRun::Cleanup()
{
    source_.close();
    if (!staging_.isEmpty() && !keepStaging_)
        if (!import::RemoveRunFolder(staging_))
            result_.log << import::RunFolderLeftText(staging_);
    staging_.clear();
}

bool PhotoProgramRun::Prepare()
{
    // A full disk is told as such: the user frees space, not looks for a
    // fault of the folder.
    const QString folderFailed = QStringLiteral("作業フォルダの作成に失敗しました。");
    int error = 0;
    if (request_.option == PhotoImportOption::NewProject) {
        folderSaveTo_ = StripTrailingBackslash(request_.saveFolder.trimmed());
        if (folderSaveTo_.isEmpty() || !CreateFolderTree(folderSaveTo_, nullptr, &error))
            return Stop(folderFailed + DiskFullReason(error), true);
    } else {
        folderSaveTo_ = QFileInfo(request_.currentIndexFile).absolutePath();
    }
    // A database of the project beside which the engine would open a FIFO
    // or a link would hold every step below.
    if (const QString neighbour = ForeignDataNeighbour(folderSaveTo_); !neighbour.isEmpty())
        return Stop(ForeignDataNeighbourText(neighbour), true);
    result_.log << ClearStaleStagingFolders(folderSaveTo_);
    // A folder of this run's own: one an earlier run kept holds copies its
    // committed rows name. Everything the run writes goes into it as the run
    // holds it, never by its path.
    const QString staging = run_.FolderIn(folderSaveTo_);
    if (!import::MakeRunFolder(staging, &error))
        return Stop(folderFailed + DiskFullReason(error), true);
    staging_ = staging;
    targets_ = std::make_unique<import::RunTargets>(staging_);
    const QStringList folders = request_.option == PhotoImportOption::Add
        ? QStringList{QStringLiteral("PHOTO")}
        : QStringList{QStringLiteral("PHOTO/PIC"), QStringLiteral("PHOTO/DRA"), QStringLiteral("PHOTO/FIG")};
    for (const QString& folder : folders)
        if (!targets_->Folder(staging_ + QLatin1Char('/') + folder, &error))
            return Stop(folderFailed + DiskFullReason(error), true);
    if (request_.option == PhotoImportOption::Add)
        return true;
    // The data file becomes photo.dt as it is; only the staged copy is read
    // from here on, so what was checked is what is kept.
    // With the rows a -wal beside it holds.
    if (!CopyDataFileWhole(dataFile_, targets_->Run(), QStringLiteral("photo.dt"), &error))
        return Stop(QStringLiteral("コピー元ファイルを開くことができませんでした。") + DiskFullReason(error), true);
    // A new project is made whole in the staging folder, its own index.dt
    // included, and moves in as the other imports' new projects do: beside
    // what the save folder holds, never over it.
    if (request_.option == PhotoImportOption::NewProject) {
        stagedIndex_ = staging_ + QStringLiteral("/index.dt");
        if (const CopyResult copied = CopyFileInto(AppPath() + QStringLiteral("/index.tpl"), targets_->Run(), QStringLiteral("index.dt"), ProjectDatabaseMode());
            !copied.ok)
            return Stop(folderFailed + DiskFullReason(copied.errnum), true);
    }
    return true;
}

QString PhotoProgramRun::StagedDatabase(const QString& name) const
{
    const QString path = targets_ ? targets_->DatabasePath(name) : QString();
    if (path.isEmpty())
        throw sql::SqlError(SQLITE_CANTOPEN, QStringLiteral("the run folder cannot be told"));
    return path;
}

QString PhotoProgramRun::ProjectDatabase(const QString& name) const
{
    const QString real = import::OpenSaveFolder(staging_, folderSaveTo_).RealPath();
    return (real.isEmpty() ? folderSaveTo_ : real) + QLatin1Char('/') + name;
}

bool PhotoProgramRun::FoldersInPlace()
{
    const QString displaced = targets_ ? targets_->Displaced() : QString();
    return displaced.isEmpty() || Stop(import::FolderDisplacedText(displaced));
}

bool PhotoProgramRun::OpenSource(const QString& path)
{
    try {
        OpenDataFileReadOnly(source_, path);
        const QString refusal = DataFileRefusal(source_);
        if (!refusal.isEmpty()) {
            source_.close();
            return Stop(refusal);
        }
        return true;
    } catch (const sql::SqlError& e) {
        source_.close();
        result_.log << DatabaseErrorText(e);
        return Stop(QStringLiteral("コピー元ファイルを開くことができませんでした。"));
    }
}

PhotoProgramImportResult PhotoProgramRun::Run()
{
    // Until the run is over its staging folder is no one else's to finish.
    const auto claim = run_.Claimed();
    owner_.UpdateStatus(QStringLiteral("Lumetraデータ読み込みの準備をしています..."), QStringLiteral(" "));
    owner_.UpdateProgress(0);
    dataFile_ = QFileInfo(request_.dataFile.trimmed()).absoluteFilePath();
    mediaDir_ = QFileInfo(dataFile_).absolutePath();
    // Checked again here: the name may stand for another file since the
    // wizard looked at it.
    const QString fault = DataFileFault(dataFile_);
    bool ok = fault.isEmpty() ? Prepare() : Stop(fault, true);
    if (ok && CancelAsked())
        ok = false;
    if (ok) {
        owner_.UpdateProgress(5);
        try {
            ok = request_.option == PhotoImportOption::Add ? RunAdd() : RunReplace();
        } catch (const sql::SqlError& e) {
            ok = Stop(DatabaseErrorText(e));
        } catch (const RuntimeErrorException& e) {
            ok = Stop(ErrorText(e.error().number, e.error().description));
        }
    }
    Cleanup();
    result_.failed = !ok;
    if (ok)
        result_.projectFolder = folderSaveTo_;
    return result_;
}

PhotoProgramImportResult RunPhotoProgramImport(const PhotoProgramImportRequest& request, IImportOwner& owner)
{
    PhotoProgramRun run(request, owner);
    return run.Run();
}

} // namespace ob::photo
