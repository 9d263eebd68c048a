#include "ProjectBackup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "basFileTime.h"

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

qint32 ProjectBackup::RunBackup(const QString& dataFolder, const QString& backupFolder, qint32 mode, QObject* owner)
{
    if (mode == 0)
        return 0;
    const QDir source(dataFolder);
    if (!source.exists() || backupFolder.isEmpty() || !QDir().mkpath(backupFolder))
        return 1;
    // A backup folder inside the project would copy itself.
    const QString from = QDir(source.canonicalPath()).absolutePath();
    const QString to = QDir(QDir(backupFolder).canonicalPath()).absolutePath();
    if (to == from || to.startsWith(from + QLatin1Char('/')))
        return 1;

    busy_ = true;
    abort_ = false;
    std::unique_ptr<IBackupProgress> progress = owner && progress_ ? progress_(owner) : nullptr;
    QStringList files;
    QList<qint64> sizes;
    qint64 total = 0;
    for (QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        files << it.filePath();
        sizes << it.fileInfo().size();
        total += sizes.last();
    }
    const QString target = BackupTargetFolder(from, backupFolder, QDateTime::currentDateTime());
    const QString work = QDir(backupFolder).filePath(
        QStringLiteral(".backup-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool ok = QDir().mkdir(work);
    qint64 done = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!ok)
            break;
        const QString& file = files[i];
        const QString relative = QDir(from).relativeFilePath(file);
        const QString copy = QDir(work).filePath(relative);
        ok = QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(file, copy);
        if (ok) {
            QDateTime created, accessed, written;
            if (GetFileTimes(file, &created, &accessed, &written))
                SetFileTimes(copy, QDateTime(), accessed, written);
        }
        done += sizes[i];
        bool cancel = false;
        if (progress)
            progress->Progress(total > 0 ? int(done * 100 / total) : 100, relative, cancel);
        if (cancel || abort_)
            ok = false;
    }
    if (ok)
        ok = QDir().rename(work, target);
    if (!ok)
        QDir(work).removeRecursively();
    else
        last_ = target;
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
