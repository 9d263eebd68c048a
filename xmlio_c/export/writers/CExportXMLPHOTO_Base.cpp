#include "CExportXMLPHOTO_Base.h"
#include "project/DbErrors.h"

#include <QFile>

#include <algorithm>

#include "ExportDisk.h"
#include "PromptService.h"
#include "WriterXml.h"
#include "xml/XmlWriter.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "mdlProjectSources.h"
#include "basPathSafety.h"
#include "mdlWriterRules.h"

namespace ob {

using namespace writers;

namespace {

constexpr qint64 kUnlimitedMedium = 1'000'000'000'000LL;
const QString kPicFolder = QStringLiteral("PHOTO/PIC");
const QString kDraFolder = QStringLiteral("PHOTO/DRA");

} // namespace

CExportXMLPHOTO_Base::CExportXMLPHOTO_Base()
{
    firstMediaSize_ = kUnlimitedMedium;
    mediaSize_ = kUnlimitedMedium;
}

bool CExportXMLPHOTO_Base::CreateXMLDoc()
{
    serializedValid_ = false;
    doc_.reset();
    exportXML_ = false;
    if (!FileExists(databaseFile_))
        return false;
    sql::Database db;
    try {
        db.open(databaseFile_, sql::Database::Mode::ReadOnly);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportXMLPHOTO_Base", e);
        return false;   // the run reports the photo file as not made
    }

    doc_ = std::make_unique<xml::Document>();
    xml::Node* root = doc_->appendChild(NewElement(QStringLiteral("photodata")));
    root->setAttribute(QStringLiteral("DTD_version"), DtdVersion());
    AppendHeaderGroups(root, db);

    if (abortFlag_) {
        doc_.reset();
        return false;
    }
    PhotoExportData data;
    try {
        data = LoadExportPhotos(db);
    } catch (const sql::SqlError& e) {
        AddFinding(errorLogs_,
                   QStringLiteral("写真データを読み込めないため、写真情報を作成できませんでした。(%1)").arg(DatabaseErrorText(e)));
        return true;
    }
    int written = 0;
    for (const auto& photo : data.photos) {
        if (written % 10 == 0 && abortFlag_) {
            doc_.reset();
            exportXML_ = false;
            return false;
        }
        AppendPhoto(root, *photo, data);
        ++written;
        exportXML_ = true;
    }
    return true;
}

bool CExportXMLPHOTO_Base::SaveXMLDoc(const QString& fileName)
{
    if (!doc_)
        return false;
    const QByteArray& bytes = Serialized();
    // The run saves into its own temporary folder and copies from there: the
    // document needs no forced write to the disk (which costs more than
    // building it), only a complete file or none.
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        f.remove();
        return false;
    }
    f.close();
    return f.error() == QFileDevice::NoError;
}

const QByteArray& CExportXMLPHOTO_Base::Serialized()
{
    const QStringList header = HeaderLines();
    if (!serializedValid_ || header != serializedHeader_) {
        serialized_ = xml::SerializeDocument(*doc_, header);
        serializedHeader_ = header;
        serializedValid_ = true;
    }
    return serialized_;
}

void CExportXMLPHOTO_Base::ReportBadFileName(const QString& name, bool photoFile, const QString& serialNo)
{
    const QString key = (photoFile ? QStringLiteral("P:") : QStringLiteral("D:")) + serialNo + QLatin1Char('/') + name;
    if (reportedNames_.contains(key))
        return;
    reportedNames_.insert(key);
    const QString text = photoFile
        ? QStringLiteral("写真 (シリアル番号 %1) の写真ファイル名 '%2' はファイル名として使えないため、"
                         "写真ファイルを提出データに含めませんでした。")
        : QStringLiteral("写真 (シリアル番号 %1) の参考図ファイル名 '%2' はファイル名として使えないため、"
                         "参考図ファイルを提出データに含めませんでした。");
    AddFinding(errorLogs_, text.arg(serialNo, name));
}

void CExportXMLPHOTO_Base::ReportMissingFile(const QString& name, bool photoFile, const QString& serialNo,
                                             ProjectSources::State state)
{
    if (dataCheck_ && state == ProjectSources::State::Missing)
        return; // the data check reports it itself
    const QString key = (photoFile ? QStringLiteral("p:") : QStringLiteral("d:")) + serialNo + QLatin1Char('/') + name;
    if (reportedNames_.contains(key))
        return;
    reportedNames_.insert(key);
    AddFinding(errorLogs_, ProjectSources::FindingText(QStringLiteral("写真 (シリアル番号 %1) の").arg(serialNo),
                                                       photoFile ? QStringLiteral("写真ファイル")
                                                                 : QStringLiteral("参考図ファイル"),
                                                       name, state));
}

xml::Node* CExportXMLPHOTO_Base::AddFileNameElement(xml::Node* parent, const QString& tag, const QString& name,
                                                    bool photoFile, const QString& serialNo, bool always)
{
    if (name.isEmpty() && !always)
        return nullptr;
    if (!name.isEmpty() && !IsSingleFileName(name)) {
        ReportBadFileName(name, photoFile, serialNo);
        return AddText(parent, tag, name);
    }
    if (dataCheck_ && !name.isEmpty())
        return AddTextWithComment(parent, tag, name,
                                  projectFolder_ + QLatin1Char('/') + (photoFile ? kPicFolder : kDraFolder)
                                      + QLatin1Char('/') + name);
    return AddText(parent, tag, name);
}

namespace {

// One file of a photo group as the layout sees it.
struct GroupFile {
    QString name;
    bool photoFile = true;
    qint64 size = 0;      // bytes; only for files that exist
    bool exists = false;
};

QString firstChildText(const xml::Node* parent, const QString& name)
{
    const xml::Node* child = parent->firstChildElement(name);
    return child ? child->text() : QString();
}

} // namespace

bool CExportXMLPHOTO_Base::UpdateXMLMediaNo()
{
    if (!doc_)
        return false;
    xml::Node* root = doc_->documentElement();
    if (!root)
        return false;

    qint64 firstRoom = std::max<qint64>(0, firstMediaSize_);
    qint64 mediumSize = std::max<qint64>(0, mediaSize_);
    qint64 unit = sectorSize_;
    // On a removable drive the inserted medium itself decides: its free room,
    // the size of a fresh medium and the file system's allocation unit.
    const auto disk = ExportDisk();
    if (!saveFolder_.isEmpty() && disk->DriveType(saveFolder_) == kDriveRemovable) {
        firstRoom = disk->FreeBytes(saveFolder_);
        mediumSize = qint64(GetDiskTotalBytes(saveFolder_).value_or(double(mediumSize)));
        unit = disk->BlockSize(saveFolder_);
    }

    files_.Clear();
    const qint64 ownNeed = RoundUpToUnit(Serialized().size(), unit);
    qint64 left = firstRoom - ownNeed;
    qint64 needed = ownNeed;
    qint32 medium = firstMediaNo_;

    // Each folder is resolved once; every stored name then costs one lstat.
    ProjectSources sources(projectFolder_);

    for (xml::Node* photo : root->childElements(QStringLiteral("写真情報"))) {
        QList<GroupFile> groupFiles;
        QString serialNo;
        for (xml::Node* part : photo->childElements()) {
            const bool isPhoto = part->nodeName() == QStringLiteral("写真ファイル情報");
            const bool isDrawing = part->nodeName() == QStringLiteral("付加情報");
            if (!isPhoto && !isDrawing)
                continue;
            if (isPhoto)
                serialNo = firstChildText(part, QStringLiteral("シリアル番号"));
            const QString name =
                firstChildText(part, isPhoto ? QStringLiteral("写真ファイル名") : QStringLiteral("参考図ファイル名"));
            if (name.isEmpty())
                continue;
            GroupFile file{name, isPhoto, 0, false};
            if (!IsSingleFileName(name)) {
                ReportBadFileName(name, isPhoto, serialNo);
            } else {
                const ProjectSources::Source found = sources.Find(isPhoto ? kPicFolder : kDraFolder, name);
                if (found.state == ProjectSources::State::Found) {
                    file.exists = true;
                    file.size = found.size;
                } else {
                    ReportMissingFile(name, isPhoto, serialNo, found.state);
                }
            }
            groupFiles.append(file);
        }

        qint64 groupSize = 0;
        for (const GroupFile& file : groupFiles)
            if (file.exists)
                groupSize += RoundUpToUnit(file.size, unit);
        needed += groupSize;
        if (groupSize > left) {
            ++medium;
            left = mediumSize;
        }
        if (groupSize > left) {
            if (AbortOnNoRoom())
                abortFlag_ = true;
            if (!dataCheck_)
                MsgBox(NoRoomMessage(), vbCritical);
            return false;
        }
        left -= groupSize;

        for (const GroupFile& file : groupFiles) {
            if (!file.exists)
                continue;
            files_.Add(QLatin1Char('/') + (file.photoFile ? kPicFolder : kDraFolder) + QLatin1Char('/') + file.name,
                       medium, file.size, 0, QString(), kCatPhoto);
        }
        for (xml::Node* info : photo->childElements(QStringLiteral("写真ファイル情報")))
            if (xml::Node* mediaNo = info->firstChildElement(QStringLiteral("メディア番号"))) {
                const QString number = QString::number(medium);
                if (mediaNo->text() != number) {
                    mediaNo->setText(number);
                    serializedValid_ = false;
                }
            }
    }

    useSpace_ = mediumSize - left;
    needSpace_ = needed;
    needMediaCount_ = medium;
    return true;
}

} // namespace ob
