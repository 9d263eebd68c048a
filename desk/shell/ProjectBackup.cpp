#include "ProjectBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "Descriptor.h"
#include "FolderListing.h"
#include "ProjectLock.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"
#include "staging/StagingFolders.h"
#include "sql/Sqlite.h"

namespace ob {

IBackupProgress::~IBackupProgress() = default;

QString BackupTargetFolder(const QString& dataFolder, const QString& backupFolder, const QDateTime& now)
{
    const QString base = QDir(backupFolder).filePath(QFileInfo(QDir::cleanPath(dataFolder)).fileName() +
                                                     now.toString(QStringLiteral("_yyyyMMdd_HHmmss")));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

namespace {

// The hidden folder a backup grows in, "<prefix><run id>" in the backup
// folder (RunFolderName), locked by its run (RunLock); the copy in it takes
// its dated name only once whole.
const QString kBackupWorkPrefix = QStringLiteral(".backup-");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The folder's name in the work folder that grows into the backup; it takes
// its dated name by a rename out of the work folder, which keeps the run's
// lock file (RunLock) to the end.
const QString kCopyName = QStringLiteral("copy");

QString WorkFolderGoneText(const QString& work);

QString WriteFailedText(const QString& to)
{
    return QStringLiteral("バックアップ先に書き込めません (ディスクの空き容量が不足している可能性があります): ") + Native(to);
}

// Copies one file into name of the folder held open (to is where that is,
// for what the user is told); on failure the reason, telling a file that
// cannot be read from a copy that cannot be written (a full disk, a folder
// without rights). Made new through the folder's descriptor, never through
// a path: a folder that went away takes no file, and none lands elsewhere.
QString CopyOne(const QString& from, const import::FolderHandle& folder, const QString& name, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイルを読み込めません: ") + Native(from);
    const int fd = ::openat(folder.Fd(), QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    QFile target;
    if (fd < 0 || !target.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return QStringLiteral("バックアップ先にファイルを作成できません: ") + Native(to);
    }
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            return QStringLiteral("ファイルを読み込めません: ") + Native(from);
        if (n == 0)
            break;
        if (target.write(buffer, n) != n)
            return WriteFailedText(to);
    }
    // On the disk before the folder takes its dated name: after a power cut
    // a backup named complete must not hold empty files.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        return WriteFailedText(to);
    QDateTime created, accessed, written;
    if (GetFileTimes(from, &created, &accessed, &written)) {
        if (accessed.isValid())
            target.setFileTime(accessed, QFileDevice::FileAccessTime);
        if (written.isValid())
            target.setFileTime(written, QFileDevice::FileModificationTime);
    }
    // A file made read-only in the project stays so in its backup: only the
    // file's own bits are copied.
    struct stat st {};
    if (::fstat(source.handle(), &st) == 0)
        ::fchmod(target.handle(), st.st_mode & 0777);
    target.close();
    return {};
}

// The project's databases, at its top: copied through the engine, never
// byte by byte, since another program (a second computer with the project
// open, the photo program) may commit while the copy is taken.
bool IsProjectDatabase(const QString& relative)
{
    return relative.compare(QLatin1String("index.dt"), Qt::CaseInsensitive) == 0
        || relative.compare(QLatin1String("photo.dt"), Qt::CaseInsensitive) == 0;
}

// The engine's own files beside a database copied through it ("-journal",
// "-wal", "-shm", a super-journal "-mj…"): the copy holds what they hold
// that was committed, and a journal beside the copy would roll it back.
bool IsEngineFileOf(const QString& relative, const QString& database)
{
    return relative.size() > database.size() && relative.startsWith(database, Qt::CaseInsensitive)
        && relative.at(database.size()) == QLatin1Char('-');
}

QString DatabaseUnreadText(const QString& from, const QString& why)
{
    return QStringLiteral("データベース '%1' を読み込めません: ").arg(Native(from)) + why;
}

// Copies the database from into name of the folder held open, as one
// committed state (CopyDatabase), while the project's other programs may
// go on committing. The file is made through the folder's descriptor, as
// CopyOne makes its files, and the engine writes it where the held folder
// stands, refusing any link; the descriptor kept then shows that the file
// written is the one made. A file the engine takes for no database at all
// sets *notDatabase and is left to CopyOne: its bytes are all it has.
QString CopyDatabaseOne(const QString& from, const import::FolderHandle& folder, const QString& name, const QString& to,
                        bool* notDatabase)
{
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) != 0)
        return QStringLiteral("ファイルを読み込めません: ") + Native(from) + FileErrorReason(errno);
    sql::Database source;
    try {
        source.open(from, sql::Database::Mode::ReadWrite);
    } catch (const sql::SqlError& e) {
        if (e.isNotDatabase()) {
            *notDatabase = true;
            return {};
        }
        return DatabaseUnreadText(from, e.message());
    }
    const Descriptor made(::openat(folder.Fd(), QFile::encodeName(name).constData(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    const QString real = folder.RealPath();
    if (!made.ok() || real.isEmpty())
        return QStringLiteral("バックアップ先にファイルを作成できません: ") + Native(to);
    qint64 expected = 0;
    try {
        sql::Database copy;
        copy.open(real + QLatin1Char('/') + name, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        sql::CopyDatabase(source, copy);
        expected = copy.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                 * copy.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        copy.close();
    } catch (const sql::SqlError& e) {
        if (e.isBusy())
            return QStringLiteral("データベース '%1' を他のプログラムが更新し続けているため、バックアップできませんでした。"
                                  "しばらくしてからやり直してください。")
                .arg(Native(from));
        if (e.isDiskFull())
            return WriteFailedText(to);
        return QStringLiteral("データベース '%1' をバックアップ先にコピーできません: ").arg(Native(from)) + e.message();
    }
    source.close();
    // What the engine wrote is the file this run made: one swapped in for
    // it since holds nothing of the copy.
    struct stat written {};
    if (::fstat(made.get(), &written) != 0 || qint64(written.st_size) != expected)
        return WorkFolderGoneText(to);
    if (::fsync(made.get()) != 0)
        return WriteFailedText(to);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(made.get(), times);
    ::fchmod(made.get(), st.st_mode & 0777);
    return {};
}

// The backup's work folder, made and locked in the backup folder held open,
// and the folders of the copy below it, each held from its making on.
class WorkFolder {
public:
    WorkFolder(const QString& backupFolder, const QString& name)
        : backup_(import::FolderHandle::OpenFollowing(backupFolder)), name_(name), path_(QDir(backupFolder).filePath(name))
    {
        if (!backup_.IsOpen() || ::mkdirat(backup_.Fd(), QFile::encodeName(name).constData(), 0777) != 0)
            return;
        work_ = backup_.Child(name);
        // Locked before anything is written there, for the run's whole life.
        lock_ = import::RunLock::Take(work_);
        if (lock_.IsHeld())
            copy_ = work_.Child(kCopyName, true);
    }
    ~WorkFolder()
    {
        // Only while the name still names the folder this run made: what
        // took its place is someone else's.
        if (work_.IsOpen() && work_.StandsAt(path_))
            import::RemoveHeldRunFolder(backup_, name_, work_, lock_);
    }

    bool IsOpen() const { return copy_.IsOpen(); }
    const QString& Path() const { return path_; }
    QString CopyPath() const { return path_ + QLatin1Char('/') + kCopyName; }

    // True while the work folder and its copy stand where this run made
    // them: one removed or replaced since holds nothing of the run's.
    bool Stands() const
    {
        return work_.IsOpen() && copy_.IsOpen() && work_.StandsAt(path_) && copy_.StandsAt(CopyPath());
    }

    // The folder relative ("MEET/ORG") of the copy, made where missing,
    // never through a link; nullptr when it cannot be had.
    const import::FolderHandle* Folder(const QString& relative)
    {
        if (relative.isEmpty() || relative == QLatin1String("."))
            return &copy_;
        if (const auto it = folders_.find(relative); it != folders_.end())
            return &it->second;
        const import::FolderHandle* parent = Folder(relative.section(QLatin1Char('/'), 0, -2));
        if (!parent)
            return nullptr;
        import::FolderHandle made = parent->Child(relative.section(QLatin1Char('/'), -1), true);
        if (!made.IsOpen())
            return nullptr;
        return &folders_.emplace(relative, std::move(made)).first->second;
    }

    // Every folder of the copy on the disk; false when one could not be.
    bool Flush() const
    {
        bool ok = ::fsync(copy_.Fd()) == 0;
        for (const auto& [relative, folder] : folders_)
            ok = ::fsync(folder.Fd()) == 0 && ok;
        return ok;
    }

    // Gives the copy its dated name target (a name of the backup folder),
    // the folder this run made and none swapped in for it. 0, or why
    // (errno; EXDEV when something else stood in its place).
    int Publish(const QString& target)
    {
        bool displaced = false;
        errno = 0;
        if (import::RenameHeld(work_, kCopyName, copy_, backup_, target, &displaced))
            return 0;
        return displaced ? EXDEV : (errno != 0 ? errno : EIO);
    }

private:
    import::FolderHandle backup_;
    QString name_;
    QString path_;
    import::FolderHandle work_;
    import::RunLock lock_;
    import::FolderHandle copy_;
    std::map<QString, import::FolderHandle> folders_;
};

QString WorkFolderGoneText(const QString& work)
{
    return QStringLiteral("バックアップの作業フォルダ '%1' が削除されたか別のフォルダに置き換えられたため、"
                          "バックアップを完了できませんでした。")
        .arg(Native(work));
}

struct BackupFiles {
    QStringList files;
    QList<qint64> sizes;
    qint64 total = 0;
};

// Gathers the regular files below folder, in name order, into out; links
// are neither followed nor copied. A folder whose entries cannot be read,
// or an entry that cannot be looked at, fails the walk with why: a backup
// without them is no backup of the project.
QString Gather(const QString& folder, BackupFiles& out)
{
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(folder, &error);
    if (!names)
        return UnlistedFolderText(Native(folder), error);
    for (const QString& name : *names) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            if (errno == ENOENT)
                continue; // removed since the listing: no longer part of the project
            return QStringLiteral("'%1' を調べられませんでした。").arg(Native(path)) + FileErrorReason(errno);
        }
        if (S_ISDIR(st.st_mode)) {
            if (QString failure = Gather(path, out); !failure.isEmpty())
                return failure;
        } else if (S_ISREG(st.st_mode)) {
            out.files << path;
            out.sizes << qint64(st.st_size);
            out.total += qint64(st.st_size);
        }
    }
    return {};
}

} // namespace

qint32 ProjectBackup::RunBackup(const QString& dataFolder, const QString& backupFolder, qint32 mode, QObject* owner)
{
    failure_.clear();
    if (mode == 0)
        return 0;
    const QDir source(dataFolder);
    if (!source.exists()) {
        failure_ = QStringLiteral("工事フォルダが見つかりません: ") + Native(dataFolder);
        return 1;
    }
    if (backupFolder.isEmpty()) {
        failure_ = QStringLiteral("バックアップ先フォルダが設定されていません。");
        return 1;
    }
    // A backup folder inside the project would copy itself; judged before
    // anything is made there.
    const QString from = QDir(source.canonicalPath()).absolutePath();
    const QString wanted = QDir::cleanPath(QDir(backupFolder).absolutePath());
    QString existing = wanted;
    while (!QFileInfo::exists(existing) && existing != QDir::cleanPath(existing + QStringLiteral("/..")))
        existing = QDir::cleanPath(existing + QStringLiteral("/.."));
    const QString resolved = QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + wanted.mid(existing.size()));
    if (resolved == from || resolved.startsWith(from + QLatin1Char('/'))) {
        failure_ = QStringLiteral("バックアップ先フォルダが工事フォルダの中にあります: ") + Native(backupFolder);
        return 1;
    }
    if (!QDir().mkpath(backupFolder)) {
        failure_ = QStringLiteral("バックアップ先フォルダを作成できません: ") + Native(backupFolder);
        return 1;
    }

    // The shared hold every program keeps on an open project: no database
    // of it is replaced as a whole file while the copy is taken.
    const ProjectHold hold = ProjectHold::Shared(from);
    BackupFiles found;
    failure_ = Gather(from, found);
    if (!failure_.isEmpty())
        return 1;
    const QStringList& files = found.files;
    const QList<qint64>& sizes = found.sizes;
    const qint64 total = found.total;

    busy_ = true;
    abort_ = false;
    std::unique_ptr<IBackupProgress> progress = owner && progress_ ? progress_(owner) : nullptr;
    const QDateTime started = QDateTime::currentDateTime();
    QString target = BackupTargetFolder(from, backupFolder, started);
    // What a killed run left would otherwise stay for ever: a work folder
    // whose lock can be taken is a dead run's and is removed; a live one's,
    // of this computer or another on a shared disk, stays.
    ClearDeadRunFolders(backupFolder, kBackupWorkPrefix);
    std::optional<WorkFolder> work(std::in_place, backupFolder, RunFolderName(kBackupWorkPrefix, NewRunId()));
    bool ok = work->IsOpen();
    if (!ok)
        failure_ = QStringLiteral("バックアップ先フォルダに書き込めません: ") + Native(backupFolder);
    qint64 done = 0;
    QStringList throughEngine; // the databases copied as databases
    for (qsizetype i = 0; i < files.size() && ok; ++i) {
        const QString& file = files[i];
        const QString relative = QDir(from).relativeFilePath(file);
        const QString copy = QDir(work->CopyPath()).filePath(relative);
        // The lock every program holds on the project, made by this
        // backup's own hold too, and the replacements' gate are no part of
        // what is backed up.
        if (IsProjectLockFileName(relative))
            continue;
        const bool engines = std::any_of(throughEngine.cbegin(), throughEngine.cend(),
                                         [&relative](const QString& db) { return IsEngineFileOf(relative, db); });
        const import::FolderHandle* folder = engines ? nullptr : work->Folder(relative.section(QLatin1Char('/'), 0, -2));
        failure_.clear();
        if (engines) {
            // in the copy of its database already
        } else if (!folder) {
            failure_ = QStringLiteral("バックアップ先にフォルダを作成できません: ") + Native(QFileInfo(copy).absolutePath());
        } else {
            const bool database = IsProjectDatabase(relative);
            bool notDatabase = false;
            if (database)
                failure_ = CopyDatabaseOne(file, *folder, relative, copy, &notDatabase);
            if (!database || notDatabase)
                failure_ = CopyOne(file, *folder, relative.section(QLatin1Char('/'), -1), copy);
            else if (failure_.isEmpty())
                throughEngine << relative;
        }
        ok = failure_.isEmpty();
        done += sizes[i];
        bool cancel = false;
        if (progress)
            progress->Progress(total > 0 ? int(done * 100 / total) : 100, relative, cancel);
        if (ok && (cancel || abort_))
            ok = false; // a cancel is no failure to report
    }
    if (ok && !work->Flush()) {
        ok = false;
        failure_ = QStringLiteral("バックアップ先に書き込めません: ") + Native(work->CopyPath());
    }
    // A work folder another program removed or replaced holds nothing of
    // this run's: what was copied is gone, and no folder is named complete.
    if (work->IsOpen() && (ok || !failure_.isEmpty()) && !work->Stands()) {
        ok = false;
        failure_ = WorkFolderGoneText(work->Path());
    }
    if (ok) {
        // Another backup of the project, from another computer say, may have
        // taken the dated name since it was chosen: the next free one then.
        int why = work->Publish(QFileInfo(target).fileName());
        for (int attempt = 0; (why == EEXIST || why == ENOTEMPTY) && attempt < 100; ++attempt) {
            target = BackupTargetFolder(from, backupFolder, started);
            why = work->Publish(QFileInfo(target).fileName());
        }
        if (why != 0) {
            ok = false;
            failure_ = why == EXDEV ? WorkFolderGoneText(work->Path())
                                    : QStringLiteral("バックアップ先フォルダの名前を変更できません: ") + Native(target)
                                          + FileErrorReason(why);
        }
    }
    work.reset(); // the work folder goes, and with it the run's lock
    if (ok) {
        FlushToDisk(backupFolder); // the new name itself; the copy is whole either way
        last_ = target;
    }
    busy_ = false;
    abort_ = false;
    return ok ? 0 : 1;
}

void RegisterBackupComponent(ProjectBackup::ProgressFactory progress)
{
    RegisterInProcessClass(QStringLiteral("obbackup.Backup"), [progress] {
        return std::shared_ptr<IComponent>(std::make_shared<ProjectBackup>(progress));
    });
}

} // namespace ob
