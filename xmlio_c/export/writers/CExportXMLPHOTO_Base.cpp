#include "CExportXMLPHOTO_Base.h"
#include "project/DbErrors.h"

#include <QFile>
#include <QStringBuilder>

#include <algorithm>
#include <cstring>
#include <future>
#include <span>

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
    const UnwritableCharacters unwritable;
    if (lookups_.valid())
        lookups_.wait();
    lookups_ = {};
    found_.reset();
    serializedValid_ = false;
    pendingMediaNumbers_.clear();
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
        TellUnwritableCharacters(*doc_, QStringLiteral("PHOTO.XML"), errorLogs_);
        return true;
    }
    startLookups(data);
    int written = 0;
    bool complete = true;
    for (const auto& photo : data.photos) {
        if (written % 10 == 0 && abortFlag_) {
            doc_.reset();
            exportXML_ = false;
            complete = false;
            break;
        }
        AppendPhoto(root, *photo, data);
        ++written;
        exportXML_ = true;
    }
    if (complete)
        TellUnwritableCharacters(*doc_, QStringLiteral("PHOTO.XML"), errorLogs_);
    return complete;
}

void CExportXMLPHOTO_Base::startLookups(const PhotoExportData& data)
{
    QStringList photos;
    QStringList drawings;
    photos.reserve(data.photos.size());
    for (const auto& photo : data.photos) {
        if (IsSingleFileName(photo->PicFileName))
            photos.append(photo->PicFileName);
        for (const auto& dra : *photo->DraFiles)
            if (IsSingleFileName(dra->DraFileName))
                drawings.append(dra->DraFileName);
    }
    lookups_ = std::async(std::launch::async, [project = projectFolder_, photos, drawings] {
        ProjectSources sources(project);
        FoundFiles found;
        const auto photoFiles = sources.FindAll(kPicFolder, photos);
        found.photos.reserve(photos.size());
        for (qsizetype i = 0; i < photos.size(); ++i)
            found.photos.insert(photos[i], photoFiles[std::size_t(i)]);
        const auto drawingFiles = sources.FindAll(kDraFolder, drawings);
        for (qsizetype i = 0; i < drawings.size(); ++i)
            found.drawings.insert(drawings[i], drawingFiles[std::size_t(i)]);
        return found;
    });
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
    if (serializedValid_ && header == serializedHeader_ && !pendingMediaNumbers_.empty() && !PatchMediaNumbers())
        serializedValid_ = false;
    pendingMediaNumbers_.clear();
    if (!serializedValid_ || header != serializedHeader_) {
        xml::SerializeDocument(*doc_, header, serialized_);
        serializedHeader_ = header;
        serializedValid_ = true;
    }
    return serialized_;
}

namespace {

qsizetype digits(qint32 number)
{
    return QByteArray::number(number).size();
}

} // namespace

bool CExportXMLPHOTO_Base::PatchMediaNumbers()
{
    // The element's tags as the serialiser writes them. A text or attribute
    // value never holds a '<' of its own (it is escaped), so outside comments
    // these bytes only stand for the element itself.
    static const auto tags = [] {
        auto element = NewElement(QStringLiteral("メディア番号"));
        element->appendChild(xml::Document::createTextNode(QStringLiteral("0")));
        QByteArray bytes;
        xml::WriteNode(*element, bytes);
        const qsizetype value = bytes.indexOf('>') + 1;
        return std::pair{bytes.left(value), bytes.mid(value + 1, bytes.lastIndexOf('>') - value)};
    }();
    const QByteArray& open = tags.first;
    const QByteArray& close = tags.second;

    // Where each value stands; a file whose numbers keep their length (the
    // usual case) is written over in place, without a second buffer.
    std::vector<std::pair<qsizetype, qsizetype>> values;
    values.reserve(pendingMediaNumbers_.size());
    bool sameLengths = true;
    for (qsizetype at = serialized_.indexOf(open); at >= 0; at = serialized_.indexOf(open, at + 1)) {
        const qsizetype value = at + open.size();
        const qsizetype end = serialized_.indexOf(close, value);
        if (values.size() == pendingMediaNumbers_.size() || end < 0)
            return false;
        sameLengths = sameLengths && digits(pendingMediaNumbers_[values.size()]) == end - value;
        values.emplace_back(value, end);
    }
    if (values.size() != pendingMediaNumbers_.size())
        return false;
    if (sameLengths) {
        char* data = serialized_.data();
        for (std::size_t k = 0; k < values.size(); ++k) {
            const QByteArray number = QByteArray::number(pendingMediaNumbers_[k]);
            std::memcpy(data + values[k].first, number.constData(), std::size_t(number.size()));
        }
        return true;
    }
    QByteArray out;
    out.reserve(serialized_.size() + qsizetype(pendingMediaNumbers_.size()) * 4);
    qsizetype from = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        out.append(serialized_.constData() + from, values[k].first - from);
        out.append(QByteArray::number(pendingMediaNumbers_[k]));
        from = values[k].second;
    }
    out.append(serialized_.constData() + from, serialized_.size() - from);
    serialized_.swap(out);
    return true;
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
    bool singleName = true;
    QString serialNo;             // of the photo file information before it
    ProjectSources::Source found; // filled in once every name is known
};

// The 写真情報 elements in order: their files and media-number elements, kept
// side by side for all of them (ten thousand photos make one list each).
struct PhotoGroups {
    std::vector<GroupFile> files;
    std::vector<xml::Node*> mediaNumbers;
    // Where each element's files and media numbers end in the lists above.
    std::vector<std::pair<std::size_t, std::size_t>> ends;

    std::span<const GroupFile> filesOf(std::size_t group) const
    {
        const std::size_t from = group == 0 ? 0 : ends[group - 1].first;
        return {files.data() + from, ends[group].first - from};
    }
    std::span<xml::Node* const> mediaNumbersOf(std::size_t group) const
    {
        const std::size_t from = group == 0 ? 0 : ends[group - 1].second;
        return {mediaNumbers.data() + from, ends[group].second - from};
    }
};

QString firstChildText(const xml::Node* parent, const QString& name)
{
    const xml::Node* child = parent->firstChildElement(name);
    return child ? child->text() : QString();
}

// The photo groups of the document in order, with the names of their files.
PhotoGroups collectGroups(const xml::Node* root)
{
    const QString photoTag = QStringLiteral("写真情報");
    const QString fileTag = QStringLiteral("写真ファイル情報");
    const QString drawingTag = QStringLiteral("付加情報");
    const QString serialTag = QStringLiteral("シリアル番号");
    const QString photoNameTag = QStringLiteral("写真ファイル名");
    const QString drawingNameTag = QStringLiteral("参考図ファイル名");
    const QString mediaTag = QStringLiteral("メディア番号");
    PhotoGroups groups;
    const std::size_t count = root->childNodes().size();
    groups.ends.reserve(count);
    groups.files.reserve(count + count / 4);
    groups.mediaNumbers.reserve(count);
    for (const auto& photo : root->childNodes()) {
        if (photo->nodeType() != xml::NodeType::Element || photo->nodeName() != photoTag)
            continue;
        QString serialNo;
        for (const auto& part : photo->childNodes()) {
            if (part->nodeType() != xml::NodeType::Element)
                continue;
            const bool isPhoto = part->nodeName() == fileTag;
            if (!isPhoto && part->nodeName() != drawingTag)
                continue;
            if (isPhoto) {
                serialNo = firstChildText(part.get(), serialTag);
                if (xml::Node* mediaNo = part->firstChildElement(mediaTag))
                    groups.mediaNumbers.push_back(mediaNo);
            }
            GroupFile file;
            file.name = firstChildText(part.get(), isPhoto ? photoNameTag : drawingNameTag);
            if (file.name.isEmpty())
                continue;
            file.photoFile = isPhoto;
            file.singleName = IsSingleFileName(file.name);
            file.serialNo = serialNo;
            groups.files.push_back(std::move(file));
        }
        groups.ends.emplace_back(groups.files.size(), groups.mediaNumbers.size());
    }
    return groups;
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
    // The file's own size comes from its bytes, made on a thread of their
    // own while the names are collected and looked up: both only read the
    // document, and nothing changes it until the bytes are there.
    auto ownBytes = std::async(std::launch::async, [this] { return Serialized().size(); });

    // The findings come in the order of the photos, whenever their files
    // were looked up.
    PhotoGroups groups = collectGroups(root);
    if (lookups_.valid())
        found_ = lookups_.get();
    {
        // The files looked up while the document was built serve every name
        // written as stored; the others (a name the text conversion changed)
        // are looked up now, in one go per folder.
        QStringList names[2];
        std::vector<GroupFile*> waiting[2];
        for (GroupFile& file : groups.files) {
            if (!file.singleName)
                continue;
            const int k = file.photoFile ? 0 : 1;
            if (found_) {
                const auto& early = file.photoFile ? found_->photos : found_->drawings;
                const auto it = early.constFind(file.name);
                if (it != early.constEnd()) {
                    file.found = *it;
                    continue;
                }
            }
            names[k].append(file.name);
            waiting[k].push_back(&file);
        }
        ProjectSources sources(projectFolder_);
        for (int k = 0; k < 2; ++k) {
            if (names[k].isEmpty())
                continue;
            const auto found = sources.FindAll(k == 0 ? kPicFolder : kDraFolder, names[k]);
            for (std::size_t i = 0; i < found.size(); ++i)
                waiting[k][i]->found = found[i];
        }
    }
    files_.Reserve(int(groups.files.size()));
    const qint64 ownNeed = RoundUpToUnit(ownBytes.get(), unit);
    qint64 left = firstRoom - ownNeed;
    qint64 needed = ownNeed;
    qint32 medium = firstMediaNo_;

    // A data-check file's comments name source paths, which may hold any
    // text: its bytes are made anew instead of having numbers written in.
    std::vector<qint32> numbers;
    numbers.reserve(groups.mediaNumbers.size());
    bool changed = false;

    qint32 numberOf = 0;
    QString number;
    for (std::size_t group = 0; group < groups.ends.size(); ++group) {
        const std::span<const GroupFile> files = groups.filesOf(group);
        qint64 groupSize = 0;
        for (const GroupFile& file : files) {
            if (!file.singleName)
                ReportBadFileName(file.name, file.photoFile, file.serialNo);
            else if (file.found.state != ProjectSources::State::Found)
                ReportMissingFile(file.name, file.photoFile, file.serialNo, file.found.state);
            else
                groupSize += RoundUpToUnit(file.found.size, unit);
        }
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
            if (changed)
                serializedValid_ = false;
            return false;
        }
        left -= groupSize;

        for (const GroupFile& file : files) {
            if (file.found.state != ProjectSources::State::Found)
                continue;
            files_.Add(u'/' % (file.photoFile ? kPicFolder : kDraFolder) % u'/' % file.name, medium,
                       file.found.size, 0, QString(), kCatPhoto);
        }
        if (medium != numberOf) {
            numberOf = medium;
            number = QString::number(medium);
        }
        for (xml::Node* mediaNo : groups.mediaNumbersOf(group)) {
            numbers.push_back(medium);
            if (mediaNo->text() != number) {
                mediaNo->setText(number);
                changed = true;
            }
        }
    }

    if (changed) {
        if (dataCheck_)
            serializedValid_ = false;
        else
            pendingMediaNumbers_ = std::move(numbers);
    }

    useSpace_ = mediumSize - left;
    needSpace_ = needed;
    needMediaCount_ = medium;
    return true;
}

} // namespace ob
