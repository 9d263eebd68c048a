#pragma once
// Scripted stand-ins for the owner, the writers and the disks of an export run.

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <map>
#include <mutex>
#include <memory>
#include <utility>
#include <vector>

#include "CExportWriter.h"
#include "ExportDisk.h"
#include "IExportOwner.h"
#include "mdlWriterFactory.h"

namespace ob::test {

// Records every call in order; answers the cancel question by script.
class ScriptedOwner : public IExportOwner {
public:
    void UpdateProgress(float percentage) override
    {
        progress.push_back(percentage);
        events << QStringLiteral("P%1").arg(percentage);
    }
    void UpdateStatus(const QString& s1, const QString& s2) override
    {
        events << QStringLiteral("S[%1|%2]").arg(s1, s2);
        if (!s2.isEmpty())
            status2 << s2;
    }
    bool QuestionCancel() override
    {
        ++questions;
        events << QStringLiteral("Q");
        if (cancelAtQuestion == questions)
            return true;
        if (canceled) {
            canceled = false;
            ++userAsked;
            return answerWhenCanceled;
        }
        return false;
    }
    bool UserDivide() const override { return divide; }
    qint64 DiskSize() const override { return diskSize; }
    qint32 SectorSize() const override { return sectorSize; }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool value) override { canceled = value; }

    bool divide = false;
    qint64 diskSize = 0;
    qint32 sectorSize = 2048;
    bool canceled = false;
    bool answerWhenCanceled = true;
    int cancelAtQuestion = 0; // answer True at this question (1-based); 0 never
    int questions = 0;
    int userAsked = 0;
    std::vector<float> progress;
    QStringList status2;
    QStringList events;
};

// A file a fake writer lists.
struct FakeFile {
    QString relative; // "/DRAWINGS/D1.P21"
    QString source;   // full source path; empty for photos
    qint64 length = 0;
    qint32 serial = 0;
};

// What a fake writer of one class does.
struct WriterScript {
    bool hasData = true;
    bool createFails = false; // the project cannot be read
    bool saveFails = false;
    bool updateFails = false;
    qint64 needSpace = 0;
    QByteArray document = "<doc/>";
    // The document once the photos are laid out; empty: unchanged.
    QByteArray laidOutDocument;
    // CreateXMLDoc takes this long unless the writer is asked to stop.
    int buildMs = 0;
    // Run as CreateXMLDoc begins: what another program does meanwhile.
    std::function<void()> whileBuilding;
    std::vector<FakeFile> files;
    QStringList findings;
};

// Everything the fake writers saw, by class name. The photo writer builds on
// a thread of its own: every entry is made under the mutex.
struct WriterLog {
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::map<QString, int> created;
    std::map<QString, qint32> standardType;
    std::map<QString, bool> dataCheck;
    std::map<QString, QString> saveFolder;
    std::map<QString, QString> databaseFile;
    std::map<QString, bool> typeFinish;
    std::map<QString, bool> styleSheet;
    std::map<QString, QString> upperStandardName;
    std::map<QString, bool> portal;
    std::map<QString, qint64> firstMediaSize;
    std::map<QString, qint64> mediaSize;
    std::map<QString, qint32> firstMediaNo;
    std::map<QString, qint32> sectorSize;
    QStringList indexSaves; // "MediaNo/NeedMediaCount"
    bool photoBuiltOnRunThread = false;
    QStringList aborted; // writers that stopped building when asked to
};

// Lists compared as one text, so that failures read.
inline std::string Lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

class FakeWriter : public CExportWriter, public IStyleSheet {
public:
    FakeWriter(QString name, const std::map<QString, WriterScript>* scripts, WriterLog* log)
        : name_(std::move(name)), scripts_(scripts), log_(log)
    {
    }
    ~FakeWriter() override { record(); }

    bool CreateXMLDoc() override
    {
        record();
        if (name_.startsWith(QLatin1String("CExportXMLPHOTO"))) {
            std::lock_guard lock(*log_->mutex);
            log_->photoBuiltOnRunThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        }
        // Drawing writers find their script as "<class>#S"/"<class>#F" first.
        const auto it = scripts_->find(key());
        const auto plain = scripts_->find(name_);
        script_ = it != scripts_->end() ? it->second : plain != scripts_->end() ? plain->second : WriterScript{};
        if (script_.whileBuilding)
            script_.whileBuilding();
        for (int waited = 0; waited < script_.buildMs && !AbortFlag(); waited += 2)
            QThread::msleep(2);
        if (AbortFlag()) {
            std::lock_guard lock(*log_->mutex);
            log_->aborted << key();
            return false;
        }
        if (script_.createFails)
            return false;
        exportXML_ = script_.hasData;
        needSpace_ = script_.needSpace;
        for (const QString& text : script_.findings)
            errorLogs_.Add(0, 0, 0, 99, text);
        if (!name_.startsWith(QLatin1String("CExportXMLPHOTO")))
            for (const FakeFile& f : script_.files)
                files_.Add(f.relative, 1, f.length, f.serial, f.source, 0);
        return true;
    }
    bool SaveXMLDoc(const QString& fileName) override
    {
        if (script_.saveFails)
            return false;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        return file.write(script_.document) == script_.document.size();
    }
    // Photos: greedy over the media as the photo writer does, without
    // rounding.
    bool UpdateXMLMediaNo() override
    {
        record();
        if (script_.updateFails)
            return false;
        if (!script_.laidOutDocument.isEmpty())
            script_.document = script_.laidOutDocument;
        files_.Clear(); // the layout may be made again, as the real writer's
        qint64 room = firstMediaSize_ - script_.document.size();
        qint64 total = script_.document.size();
        qint32 medium = firstMediaNo_;
        for (const FakeFile& f : script_.files) {
            total += f.length;
            if (f.length > room) {
                ++medium;
                room = mediaSize_;
                if (f.length > room)
                    return false;
            }
            room -= f.length;
            files_.Add(f.relative, medium, f.length, f.serial, QString(), 5);
        }
        useSpace_ = mediaSize_ - room;
        needSpace_ = total;
        needMediaCount_ = medium;
        return true;
    }
    IStyleSheet* StyleSheet() override
    {
        return name_.endsWith(QLatin1String("_03")) || name_.endsWith(QLatin1String("C03")) ? this : nullptr;
    }
    bool ExportStyleSheet() const override { return styleSheet_; }
    void SetExportStyleSheet(bool value) override { styleSheet_ = value; }

protected:
    // Drawing writers are logged per kind: "<class>#S" and "<class>#F".
    QString key() const
    {
        if (!name_.startsWith(QLatin1String("CExportXMLDRAWING")))
            return name_;
        return name_ + (typeFinish_ ? QStringLiteral("#F") : QStringLiteral("#S"));
    }
    void record()
    {
        std::lock_guard lock(*log_->mutex);
        const QString name_ = key();
        log_->standardType[name_] = standardType_;
        log_->dataCheck[name_] = dataCheck_;
        log_->saveFolder[name_] = saveFolder_;
        log_->databaseFile[name_] = databaseFile_;
        log_->typeFinish[name_] = typeFinish_;
        log_->styleSheet[name_] = styleSheet_;
        log_->upperStandardName[name_] = upperStandardName_;
        log_->portal[name_] = portal_;
        log_->firstMediaSize[name_] = firstMediaSize_;
        log_->mediaSize[name_] = mediaSize_;
        log_->firstMediaNo[name_] = firstMediaNo_;
        log_->sectorSize[name_] = sectorSize_;
    }

    QString name_;
    const std::map<QString, WriterScript>* scripts_;
    WriterScript script_;
    WriterLog* log_;
    bool styleSheet_ = false;
};

class FakeIndexWriter : public CExportIndexWriter, public IStyleSheet {
public:
    FakeIndexWriter(QString name, WriterScript script, WriterLog* log)
        : name_(std::move(name)), script_(std::move(script)), log_(log)
    {
    }
    bool CreateXMLDoc() override
    {
        std::lock_guard lock(*log_->mutex);
        log_->standardType[name_] = standardType_;
        log_->dataCheck[name_] = dataCheck_;
        log_->databaseFile[name_] = databaseFile_;
        log_->styleSheet[name_] = styleSheet_;
        exportXML_ = true;
        return true;
    }
    bool SaveXMLDoc(const QString& fileName) override
    {
        if (script_.saveFails)
            return false;
        {
            std::lock_guard lock(*log_->mutex);
            log_->indexSaves << QStringLiteral("%1/%2").arg(mediaNo_).arg(needMediaCount_);
        }
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray text = "<constdata>" + QByteArray::number(mediaNo_) + "/"
            + QByteArray::number(needMediaCount_) + "</constdata>";
        return file.write(text) == text.size();
    }
    IStyleSheet* StyleSheet() override { return name_.endsWith(QLatin1String("C03")) ? this : nullptr; }
    bool ExportStyleSheet() const override { return styleSheet_; }
    void SetExportStyleSheet(bool value) override { styleSheet_ = value; }

private:
    QString name_;
    WriterScript script_;
    WriterLog* log_;
    bool styleSheet_ = false;
};

class FakeSpecFiles : public CExportSPECFilesBase {
public:
    FakeSpecFiles(WriterScript script, WriterLog* log) : script_(std::move(script)), log_(log) {}
    bool CreateSPECFiles() override
    {
        std::lock_guard lock(*log_->mutex);
        log_->standardType[QStringLiteral("CExportSPECFiles")] = standardType_;
        log_->saveFolder[QStringLiteral("CExportSPECFiles")] = saveFolder_;
        log_->dataCheck[QStringLiteral("CExportSPECFiles")] = dataCheck_;
        needSpace_ = script_.needSpace;
        for (const FakeFile& f : script_.files)
            files_.Add(f.relative, 1, f.length, 0, f.source, 1);
        return true;
    }

private:
    WriterScript script_;
    WriterLog* log_;
};

// Installs fake writers for every class for the life of the object.
class FakeWriters {
public:
    FakeWriters()
    {
        SetWriterMaker([this](const QString& name) -> std::unique_ptr<CExportListBuilder> {
            {
                std::lock_guard lock(*log.mutex);
                ++log.created[name];
            }
            if (missing.contains(name))
                return nullptr;
            const auto found = scripts.find(name);
            WriterScript script = found != scripts.end() ? found->second : WriterScript{};
            if (name == kSpecFilesClass)
                return std::make_unique<FakeSpecFiles>(script, &log);
            if (name.startsWith(QLatin1String("CExportXMLINDEX")))
                return std::make_unique<FakeIndexWriter>(name, script, &log);
            return std::make_unique<FakeWriter>(name, &scripts, &log);
        });
    }
    ~FakeWriters() { SetWriterMaker({}); }

    std::map<QString, WriterScript> scripts;
    QStringList missing;
    WriterLog log;
};

// Disks by folder prefix; everything else is a fixed disk with plenty of room.
class FakeDisk : public IExportDisk {
public:
    int DriveType(const QString& path) override { return find(path).type; }
    bool IsReady(const QString& path) override { return find(path).ready; }
    qint64 FreeBytes(const QString& path) override
    {
        // The run asks right before it writes a medium.
        if (whenAskedForRoom)
            std::exchange(whenAskedForRoom, nullptr)(path);
        return find(path).free;
    }
    qint32 BlockSize(const QString& path) override { return find(path).block; }
    bool Flush(const QStringList& files, const QString& folder) override
    {
        flushed << folder;
        flushedFiles += files;
        return flushOk;
    }
    // The folders of media the test plays count as mounted media; any other
    // folder is asked of the real disks.
    bool IsOnMedium(const QString& folder, const QString& projectFolder) override
    {
        for (const QString& medium : media)
            if (folder == medium || folder.startsWith(medium + QLatin1Char('/')))
                return true;
        return LocalExportDisk().IsOnMedium(folder, projectFolder);
    }
    // Two folders of one played medium are on one medium; the rest is
    // asked of the real disks.
    bool IsOnMediumOf(const QString& folder, const QString& earlier, const FolderIdentity& seen) override
    {
        const auto under = [](const QString& path, const QString& medium) {
            return path == medium || path.startsWith(medium + QLatin1Char('/'));
        };
        for (const QString& medium : media)
            if (under(earlier, medium))
                return under(folder, medium);
        return LocalExportDisk().IsOnMediumOf(folder, earlier, seen);
    }

    struct Drive {
        int type = kDriveFixed;
        bool ready = true;
        qint64 free = 1LL << 40;
        qint32 block = 4096;
    };
    std::vector<std::pair<QString, Drive>> drives;
    Drive fallback;
    QStringList flushed;
    QStringList flushedFiles;
    bool flushOk = true;
    // Folders played as mounted media (see IsOnMedium).
    QStringList media;
    // Run once, the first time the free room is asked for: what another
    // program does while the run writes.
    std::function<void(const QString& path)> whenAskedForRoom;

private:
    const Drive& find(const QString& path) const
    {
        for (const auto& [prefix, drive] : drives)
            if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
                return drive;
        return fallback;
    }
};

// A project folder with index.dt holding the guideline codes, the category
// folders, and files of given sizes.
class FixtureProject {
public:
    explicit FixtureProject(const QString& root);
    void SetCodes(qint32 indexC, qint32 drawingS, qint32 drawingF, qint32 photo);
    // Writes a file of length bytes at relative ("DRAWINGS/D1.P21").
    QString AddFile(const QString& relative, qint64 length);
    QString folder;
};

// An installation folder with the DTD and stylesheet sources a run copies,
// installed as Common/Path for the life of the object.
class FixtureInstallation {
public:
    FixtureInstallation();
    ~FixtureInstallation();
    QString AddDefine(const QString& relative, const QByteArray& content);
    QTemporaryDir dir;
    QString previous;
};

} // namespace ob::test
