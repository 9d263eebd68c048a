#include "ProjectBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "FolderListing.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "staging/StagingFolders.h"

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

// The hidden folder a backup grows in, "<prefix><pid>-<hex>" in the backup
// folder, renamed to its dated name only once whole.
const QString kBackupWorkPrefix = QStringLiteral(".backup-");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies one file; on failure the reason, telling a file that cannot be read
// from a copy that cannot be written (a full disk, a folder without rights).
QString CopyOne(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイルを読み込めません: ") + Native(from);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("バックアップ先にファイルを作成できません: ") + Native(to);
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            return QStringLiteral("ファイルを読み込めません: ") + Native(from);
        if (n == 0)
            break;
        if (target.write(buffer, n) != n)
            return QStringLiteral("バックアップ先に書き込めません (ディスクの空き容量が不足している可能性があります): ") +
                   Native(to);
    }
    // On the disk before the folder takes its dated name: after a power cut
    // a backup named complete must not hold empty files.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        return QStringLiteral("バックアップ先に書き込めません (ディスクの空き容量が不足している可能性があります): ") +
               Native(to);
    target.close();
    // A file made read-only in the project stays so in its backup. The
    // "User" flags say what this process may do (everything, for root) and
    // would be set as the owner's: only the file's own bits are copied.
    target.setPermissions(source.permissions() &
                          ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser));
    return {};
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
    const QString target = BackupTargetFolder(from, backupFolder, QDateTime::currentDateTime());
    // What a killed run left would otherwise stay for ever: a work folder
    // names its run's process, and one whose process is gone is removed.
    ClearDeadRunFolders(backupFolder, kBackupWorkPrefix);
    QString work = QDir(backupFolder).filePath(RunFolderName(kBackupWorkPrefix, NewRunId()));
    bool ok = QDir().mkdir(work);
    if (!ok) {
        failure_ = QStringLiteral("バックアップ先フォルダに書き込めません: ") + Native(backupFolder);
        work.clear();
    }
    QSet<QString> folders{work};   // flushed, as the files, before the rename
    qint64 done = 0;
    for (qsizetype i = 0; i < files.size() && ok; ++i) {
        const QString& file = files[i];
        const QString relative = QDir(from).relativeFilePath(file);
        const QString copy = QDir(work).filePath(relative);
        const QString copyFolder = QFileInfo(copy).absolutePath();
        if (!QDir().mkpath(copyFolder)) {
            failure_ = QStringLiteral("バックアップ先にフォルダを作成できません: ") + Native(copyFolder);
        } else {
            for (QString f = copyFolder; f.size() > work.size() && !folders.contains(f); f = QFileInfo(f).absolutePath())
                folders.insert(f);
            failure_ = CopyOne(file, copy);
        }
        ok = failure_.isEmpty();
        if (ok) {
            QDateTime created, accessed, written;
            if (GetFileTimes(file, &created, &accessed, &written))
                SetFileTimes(copy, QDateTime(), accessed, written);
        }
        done += sizes[i];
        bool cancel = false;
        if (progress)
            progress->Progress(total > 0 ? int(done * 100 / total) : 100, relative, cancel);
        if (ok && (cancel || abort_))
            ok = false; // a cancel is no failure to report
    }
    for (auto f = folders.cbegin(); ok && f != folders.cend(); ++f) {
        if (!FlushToDisk(*f)) {
            ok = false;
            failure_ = QStringLiteral("バックアップ先に書き込めません: ") + Native(*f);
        }
    }
    if (ok && !QDir().rename(work, target)) {
        ok = false;
        failure_ = QStringLiteral("バックアップ先フォルダの名前を変更できません: ") + Native(target);
    }
    if (!ok) {
        if (!work.isEmpty())
            QDir(work).removeRecursively();
    } else {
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
