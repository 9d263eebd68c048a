#include "photo/PhotoNames.h"

#include <algorithm>
#include <cerrno>

#include "FolderListing.h"
#include "VbSemantics.h"
#include "basFileIO.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"

namespace ob::PhotoNames {

namespace {

QString NumberedName(QChar prefix, const QString& number, const QString& nameRead)
{
    const QString extension = ExtensionFromName(nameRead);
    QString name = prefix + (QStringLiteral("0000000") + number).right(7);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

} // namespace

QString ExtensionFromName(const QString& nameRead)
{
    return ExtensionOf(nameRead);
}

QString PhotoFileName(const QString& number, const QString& nameRead)
{
    return NumberedName(QLatin1Char('P'), number, nameRead);
}

QString PhotoFileName(qint32 number, const QString& nameRead)
{
    return PhotoFileName(QString::number(number), nameRead);
}

QString DrawingFileName(qint32 n, const QString& nameRead)
{
    return NumberedName(QLatin1Char('D'), QString::number(n), nameRead);
}

SerialNumber ReadSerialNumber(const QString& text)
{
    SerialNumber serial;
    if (text.isEmpty())
        return serial;
    bool ok = false;
    const qint32 value = CLng(text, &ok);
    serial.picid = ok ? value : 0;
    serial.serialNo = QString::number(serial.picid);
    return serial;
}

bool IsNameableSerial(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1 && value <= 9999999;
}

SerialNumber NewPhotoIdentity(sql::Database& db)
{
    SerialNumber serial;
    serial.picid = ProjectTables::NextId(db, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]"));
    serial.serialNo = QString::number(serial.picid);
    return serial;
}

QStringList DrawingNamesInUse(sql::Database& db)
{
    QStringList names;
    try {
        sql::Statement st = db.prepare(QStringLiteral("SELECT DraFileName FROM tPicInfoDra WHERE DraFileName <> ''"));
        while (st.step())
            names.append(st.text(0));
    } catch (const sql::SqlError& e) {
        throw RuntimeErrorException(DatabaseError(e));
    }
    return names;
}

QStringList PhotoNamesInUse(sql::Database& db)
{
    QStringList names;
    try {
        sql::Statement st = db.prepare(QStringLiteral("SELECT PicFileName FROM tPicInfo WHERE PicFileName <> ''"));
        while (st.step())
            names.append(st.text(0));
    } catch (const sql::SqlError& e) {
        throw RuntimeErrorException(DatabaseError(e));
    }
    return names;
}

TakenNames::TakenNames(const QStringList& folders, const QStringList& namesInUse)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        int error = 0;
        const std::optional<QList<FolderEntry>> entries = ListFolder(folder, &error);
        if (!entries) {
            // A folder not yet made holds no name, nor does a file standing
            // where it goes (what is copied there is refused on its own); one
            // that cannot be read holds names that are not known, which no
            // name may be given over.
            if (error != ENOENT && error != ENOTDIR && unlisted_.isEmpty())
                unlisted_ = UnlistedFolderText(folder, error);
            continue;
        }
        for (const FolderEntry& entry : *entries)
            taken_.insert(entry.name.toCaseFolded());
    }
    for (const QString& name : namesInUse)
        taken_.insert(name.toCaseFolded());
}

bool TakenNames::Contains(const QString& name) const { return taken_.contains(name.toCaseFolded()); }

void TakenNames::Insert(const QString& name) { taken_.insert(name.toCaseFolded()); }

DrawingFileNamer::DrawingFileNamer(const QStringList& folders, const QStringList& namesInUse)
    : taken_(folders, namesInUse)
{
}

QString DrawingFileNamer::Next(const QString& nameRead)
{
    QString name;
    do {
        ++counter_;
        name = DrawingFileName(counter_, nameRead);
    } while (taken_.Contains(name));
    return name;
}

PhotoFileNamer::PhotoFileNamer(const QStringList& folders, const QStringList& namesInUse)
    : taken_(folders, namesInUse)
{
}

namespace {

constexpr qint64 kPhotoNames = 10000000;

qint64 FirstNumber(qint32 number) { return ((qint64(number) % kPhotoNames) + kPhotoNames) % kPhotoNames; }

} // namespace

QString PhotoFileNamer::OwnName(qint32 number, const QString& nameRead)
{
    return PhotoFileName(QString::number(FirstNumber(number)), nameRead);
}

QString PhotoFileNamer::Next(qint32 number, const QString& nameRead) const
{
    // Its own name first (P0000000 for a photo read without a number), then
    // counted on, never round past P9999999: the add stops there and says so.
    for (qint64 n = FirstNumber(number); n < kPhotoNames; ++n) {
        const QString name = PhotoFileName(QString::number(n), nameRead);
        if (!taken_.Contains(name))
            return name;
    }
    return {};
}

QString NoPhotoNameLeftText()
{
    return QStringLiteral("写真のファイル名が P9999999 まで使われているため、これ以上写真を追加できません。");
}

QString PhotoFileNamer::NextBase(qint32 number, const QStringList& extensions) const
{
    // Counted on from the number, never round past P9999999 to P0000000,
    // which is no photo's number: the add stops there and says so.
    for (qint64 n = std::max<qint64>(number, 1); n < kPhotoNames; ++n) {
        const QString base = PhotoFileName(QString::number(n), QString());
        const bool free = std::none_of(extensions.cbegin(), extensions.cend(), [&](const QString& extension) {
            return taken_.Contains(base + QLatin1Char('.') + extension);
        });
        if (free)
            return base;
    }
    return {};
}

} // namespace ob::PhotoNames
