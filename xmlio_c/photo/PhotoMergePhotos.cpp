// Every photo of a data-file folder joins its project folder under a new
// identifier and new file names. Names and files come from a file from
// outside: a file name is used only as a single name inside its PHOTO folder,
// and copies go to the run's staging folder only.
#include "PhotoMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "PrintFonts.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "photo/PhotoFolders.h"
#include "photo/PhotoNames.h"
#include "photo/PhotoNotes.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace ob::photo {

namespace {

constexpr const char* kVariantExtensions[] = {"JPG", "JPEG", "TIF", "TIFF", "EMF", "WMF",
                                             "BMP", "PNG", "DIG", "P21", "SFC"};

constexpr const char* kFontPrefixes[] = {"km", "sk", "js"};
constexpr const char* kFontFields[] = {"FontName", "FontSize", "Bold", "Italic", "Underline", "ForeColor"};

QVariant ValueOf(const sql::Statement& st, const char* column, const QVariant& fallback = {})
{
    const int i = st.columnIndex(QString::fromLatin1(column));
    return i < 0 ? fallback : st.value(i);
}

QVariantList FontValues(const PrintFont& font)
{
    return {font.name, qint64(qRound(font.size)), font.bold ? -1 : 0, font.italic ? -1 : 0, font.underline ? -1 : 0,
            qint64(font.color)};
}

bool IsDuplicateKey(const sql::SqlError& e)
{
    return e.code() == SQLITE_CONSTRAINT_UNIQUE || e.code() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

QString PhotoLabel(qint32 sourceId)
{
    return QStringLiteral("写真(ID %1)").arg(sourceId);
}

void RemoveFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        QFile::remove(path);
}

} // namespace

PictureFolder::PictureFolder(const QString& folder, const QString& root) : folder_(folder, root)
{
    for (const QString& name : SortedEntries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString folded = name.toCaseFolded();
        if (!names_.contains(folded)) // sorted: the first of equal foldings, always the same
            names_.insert(folded, name);
    }
}

ChildEntry PictureFolder::Find(const QString& name) const
{
    const auto it = names_.constFind(name.toCaseFolded());
    if (it == names_.cend())
        return {};
    ChildEntry found = folder_.entry(*it);
    if (!found.isFile)
        return {};
    return found;
}

QStringList CopyPictureVariants(const PictureFolder& source, const QString& sourceName, const QString& targetFolder,
                                const QString& targetBase, int* failures)
{
    QStringList copied;
    if (!IsSingleFileName(sourceName))
        return copied;
    const QString base = BaseNameOf(sourceName);
    for (const char* ext : kVariantExtensions) {
        const QString extension = QString::fromLatin1(ext);
        const ChildEntry entry = source.Find(base + QLatin1Char('.') + extension);
        if (entry.path.isEmpty())
            continue;
        const QString target = targetFolder + QLatin1Char('/') + targetBase + QLatin1Char('.') + extension;
        QFile::remove(target);
        if (QFile::copy(entry.path, target))
            copied << extension;
        else if (failures)
            ++*failures;
    }
    return copied;
}

QString MergedFileName(const QString& targetBase, const QString& sourceName, const QStringList& copied)
{
    if (copied.isEmpty())
        return {};
    QString extension = copied.first();
    const QString own = ExtensionOf(sourceName).toUpper();
    if (copied.contains(QLatin1String("JPG")))
        extension = QStringLiteral("JPG");
    else if (sourceName.contains(QLatin1Char('.')) && copied.contains(own))
        extension = own;
    return targetBase + QLatin1Char('.') + extension;
}

const PictureFolder& PhotoMerge::SourceFolder(const QString& kind)
{
    auto it = sourceFolders_.find(kind);
    if (it == sourceFolders_.end())
        it = sourceFolders_.insert(kind, std::make_shared<PictureFolder>(paths_.sourcePhoto + QLatin1Char('/') + kind,
                                                                         paths_.sourcePhoto));
    return **it;
}

QString PhotoMerge::NextFreeName(const QString& kind)
{
    auto taken = takenBases_.find(kind);
    if (taken == takenBases_.end()) {
        QSet<QString> bases;
        const QString project = paths_.projectPhoto + QLatin1Char('/') + kind;
        for (const QString& name : SortedEntries(project, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            bases.insert(BaseNameOf(name).toUpper());
        const QStringList inUse = kind == QLatin1String("DRA")
            ? PhotoNames::DrawingNamesInUse(target_)
            : QStringList();
        for (const QString& name : inUse)
            bases.insert(BaseNameOf(name).toUpper());
        if (kind == QLatin1String("FIG")) {
            sql::Statement st = target_.prepare(QStringLiteral("SELECT FigFileName FROM tPicInfo WHERE FigFileName <> ''"));
            while (st.step())
                bases.insert(BaseNameOf(st.text(0)).toUpper());
        }
        taken = takenBases_.insert(kind, bases);
    }
    const QString prefix = kind == QLatin1String("FIG") ? QStringLiteral("F") : QStringLiteral("D");
    qint32& number = nextNumber_[kind];
    QString base;
    do {
        ++number;
        base = prefix + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
    } while (taken->contains(base));
    taken->insert(base);
    return base;
}

QString PhotoMerge::CopyPhotoFile(const QString& kind, const QString& sourceName, QString newBase, qint32 sourceId,
                                  QStringList& staged)
{
    owner_.UpdateStatus(QString(), QStringLiteral("'") + sourceName + QStringLiteral("' をコピーしています"));
    QCoreApplication::processEvents();
    if (!IsSingleFileName(sourceName)) {
        log_ << QStringLiteral("%1のファイル名 '%2' は %3 フォルダの中のファイルを指していないため、コピーしませんでした。")
                    .arg(PhotoLabel(sourceId), sourceName, kind);
        return {};
    }
    const PictureFolder& folder = SourceFolder(kind);
    const QString base = BaseNameOf(sourceName);
    bool found = false;
    for (const char* ext : kVariantExtensions)
        found = found || !folder.Find(base + QLatin1Char('.') + QString::fromLatin1(ext)).path.isEmpty();
    if (!found) {
        log_ << QStringLiteral("%1のファイル '%2' が %3 フォルダに見つからないため、コピーしませんでした。")
                    .arg(PhotoLabel(sourceId), sourceName, kind);
        return {};
    }
    if (newBase.isEmpty())
        newBase = NextFreeName(kind);
    const QString targetFolder = paths_.stagingPhoto + QLatin1Char('/') + kind;
    QDir().mkpath(targetFolder);
    int failures = 0;
    const QStringList copied = CopyPictureVariants(folder, sourceName, targetFolder, newBase, &failures);
    for (const QString& extension : copied)
        staged << targetFolder + QLatin1Char('/') + newBase + QLatin1Char('.') + extension;
    if (failures > 0)
        log_ << QStringLiteral("%1のファイル '%2' をコピーできませんでした。").arg(PhotoLabel(sourceId), sourceName);
    return MergedFileName(newBase, sourceName, copied);
}

qint32 PhotoMerge::NewPhotoRow()
{
    // Another writer may take the largest identifier plus one first; the
    // unique key refuses it and the next one is tried.
    qint32 id = ProjectTables::NextId(target_, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]"));
    for (;;) {
        try {
            sql::Statement& add = target_.cached(QStringLiteral("INSERT INTO tPicInfo (PicInfoID) VALUES (?1)"));
            add.bind(1, qint64(id));
            add.exec();
            return id;
        } catch (const sql::SqlError& e) {
            if (!IsDuplicateKey(e))
                throw;
            id = qMax(id + 1, ProjectTables::NextId(target_, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]")));
        }
    }
}

qint32 PhotoMerge::CopyControlTable(qint32 sourceTableId)
{
    QVariantList values;
    bool fromSource = false;
    if (sourceTableId != 0 && source_.tableExists(QStringLiteral("tPicInfoTable"))) {
        sql::Statement& st = source_.cached(QStringLiteral("SELECT * FROM tPicInfoTable WHERE ID = ?1 LIMIT 1"));
        st.bind(1, qint64(sourceTableId));
        if (st.step()) {
            fromSource = true;
            for (const char* prefix : kFontPrefixes)
                for (const char* field : kFontFields)
                    values << ValueOf(st, (QByteArray(prefix) + field).constData(), QVariant());
        }
        st.reset();
    }
    if (!fromSource) {
        if (tableFonts_.isEmpty()) {
            for (int number = 30; number <= 32; ++number) {
                const std::optional<PrintFont> font = GetRegFontSetting(number, 1);
                tableFonts_ << FontValues(font ? *font : *ParsePrintFont(kPrintFontDefault));
            }
        }
        for (const QVariantList& font : std::as_const(tableFonts_))
            values << font;
    }
    const qint32 tableId = ProjectTables::NextId(target_, QStringLiteral("tPicInfoTable"), QStringLiteral("[ID]"));
    sql::Statement& add = target_.cached(QStringLiteral(
        "INSERT INTO tPicInfoTable (ID, kmFontName, kmFontSize, kmBold, kmItalic, kmUnderline, kmForeColor,"
        " skFontName, skFontSize, skBold, skItalic, skUnderline, skForeColor,"
        " jsFontName, jsFontSize, jsBold, jsItalic, jsUnderline, jsForeColor)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)"));
    add.bind(1, qint64(tableId));
    for (int i = 0; i < values.size(); ++i)
        add.bind(i + 2, values.at(i));
    add.exec();
    if (fromSource && source_.tableExists(QStringLiteral("tPicInfoTableRow"))) {
        sql::Statement& rows = source_.cached(QStringLiteral("SELECT * FROM tPicInfoTableRow WHERE KanriID = ?1 ORDER BY rowid"));
        rows.bind(1, qint64(sourceTableId));
        while (rows.step()) {
            sql::Statement& row = target_.cached(
                QStringLiteral("INSERT INTO tPicInfoTableRow (KanriID, Komoku, Sekkei, Jissoku) VALUES (?1, ?2, ?3, ?4)"));
            row.bind(1, qint64(tableId)).bind(2, ValueOf(rows, "Komoku")).bind(3, ValueOf(rows, "Sekkei"));
            row.bind(4, ValueOf(rows, "Jissoku"));
            row.exec();
        }
        rows.reset();
    }
    return tableId;
}

void PhotoMerge::LogRowFailure(qint32 sourceId, const std::function<void()>& step)
{
    try {
        step();
    } catch (const sql::SqlError& e) {
        log_ << PhotoLabel(sourceId) + QStringLiteral(": ") + DatabaseErrorText(e);
    } catch (const RuntimeErrorException& e) {
        log_ << PhotoLabel(sourceId) + QStringLiteral(": ") + ErrorText(e.error().number, e.error().description);
    }
}

void PhotoMerge::CopyDrawings(qint32 sourcePhoto, qint32 picId, QStringList& staged)
{
    if (!source_.tableExists(QStringLiteral("tPicInfoDra")))
        return;
    QStringList names{QStringLiteral("ID"), QStringLiteral("PicInfoID"), QStringLiteral("DraFileName")};
    QStringList marks{QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")};
    for (int i = 0; i < drawingColumns_.size(); ++i) {
        names << drawingColumns_.at(i);
        marks << QStringLiteral("?%1").arg(i + 4);
    }
    const QString insert = QStringLiteral("INSERT INTO tPicInfoDra (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sql::Statement drawings = source_.prepare(QStringLiteral("SELECT * FROM tPicInfoDra WHERE PicInfoID = ?1 ORDER BY ViewNo"));
    drawings.bind(1, qint64(sourcePhoto));
    while (drawings.step()) {
        const QString sourceName = ValueOf(drawings, "DraFileName").toString();
        QStringList files;
        const QString name = sourceName.isEmpty() ? QString() : CopyPhotoFile(QStringLiteral("DRA"), sourceName, {}, sourcePhoto, files);
        try {
            const qint32 id = ProjectTables::NextId(target_, QStringLiteral("tPicInfoDra"), QStringLiteral("[ID]"));
            sql::Statement& add = target_.cached(insert);
            add.bind(1, qint64(id)).bind(2, qint64(picId)).bind(3, name);
            for (int i = 0; i < drawingColumns_.size(); ++i)
                add.bind(i + 4, ValueOf(drawings, drawingColumns_.at(i).toLatin1().constData()));
            add.exec();
        } catch (const sql::SqlError&) {
            RemoveFiles(files); // the row that would name them is not there
            throw;
        } catch (const RuntimeErrorException&) {
            RemoveFiles(files);
            throw;
        }
        staged << files;
    }
}

void PhotoMerge::CopyNotes(qint32 sourcePhoto, qint32 picId)
{
    for (const PhotoNotes::NoteTable table : {PhotoNotes::NoteTable::FolderNote, PhotoNotes::NoteTable::ShootNote,
                                              PhotoNotes::NoteTable::ManageNote, PhotoNotes::NoteTable::PicInfoNote}) {
        const QString name = QString::fromLatin1(PhotoNotes::NoteTableName(table));
        if (!source_.tableExists(name))
            continue;
        sql::Statement& lines = source_.cached(QStringLiteral("SELECT * FROM %1 WHERE PicInfoID = ?1 ORDER BY ViewNo").arg(name));
        lines.bind(1, qint64(sourcePhoto));
        while (lines.step()) {
            const qint32 id = ProjectTables::NextId(target_, name, QStringLiteral("[ID]"));
            sql::Statement& add = target_.cached(
                QStringLiteral("INSERT INTO %1 (ID, PicInfoID, ViewNo, Note) VALUES (?1, ?2, ?3, ?4)").arg(name));
            add.bind(1, qint64(id)).bind(2, qint64(picId)).bind(3, ValueOf(lines, "ViewNo")).bind(4, ValueOf(lines, "Note"));
            add.exec();
        }
        lines.reset();
    }
}

void PhotoMerge::MergeFolderPhotos(qint32 targetFolder, qint32 sourceFolder, const QStringList& names, int progressBase)
{
    if (!source_.tableExists(QStringLiteral("tPicInfo")))
        return;
    QStringList folderNames = names.mid(0, 5);
    while (folderNames.size() < 5)
        folderNames << QString();
    QStringList richNames;
    for (int j = 1; j <= 5; ++j)
        richNames << ChangeRichProperty(6 + j, 1, folderNames.at(j - 1));

    const int existing = PhotoFolders::CountFolderPhotos(target_, targetFolder);
    const int total = source_.scalar(QStringLiteral("SELECT COUNT(*) FROM tPicInfo WHERE FolderID = ?1"),
                                     {qint64(sourceFolder)}, 0).toInt();
    if (total == 0)
        return;
    sql::Statement photos = source_.prepare(QStringLiteral("SELECT * FROM tPicInfo WHERE FolderID = ?1 ORDER BY ViewNo"));
    photos.bind(1, qint64(sourceFolder));

    QStringList sets{QStringLiteral("SerialNo = ?2"), QStringLiteral("PicFileName = ?3"),
                     QStringLiteral("FigFileName = ?4"), QStringLiteral("ViewNo = ?5"),
                     QStringLiteral("FolderID = ?6"), QStringLiteral("FolderID1 = ?6"), QStringLiteral("FolderID2 = ?6"),
                     QStringLiteral("ManagedTableID = ?7")};
    int next = 8;
    for (int j = 1; j <= 5; ++j) {
        sets << QStringLiteral("Folder%1 = ?%2").arg(j).arg(next++);
        sets << QStringLiteral("Folder%1RTF = ?%2").arg(j).arg(next++);
    }
    const int firstCopied = next;
    for (const QString& column : std::as_const(photoColumns_))
        sets << QStringLiteral("%1 = ?%2").arg(column).arg(next++);
    const QString update = QStringLiteral("UPDATE tPicInfo SET %1 WHERE PicInfoID = ?1").arg(sets.join(QLatin1Char(',')));

    for (int n = 1; photos.step(); ++n) {
        if (progressBase > 0)
            owner_.UpdateProgress(float(progressBase + 20.0 * n / total));
        const qint32 sourceId = ValueOf(photos, "PicInfoID", 0).toInt();
        QStringList staged;
        // One photo at a time: a photo whose row cannot be written leaves
        // neither rows nor files behind.
        sql::Savepoint sp(target_, "mergephoto");
        qint32 picId = 0;
        try {
            picId = NewPhotoRow();
            const QString picName = CopyPhotoFile(QStringLiteral("PIC"), ValueOf(photos, "PicFileName").toString(),
                                                  PhotoNames::PhotoFileName(picId, QString()), sourceId, staged);
            const QString figSource = ValueOf(photos, "FigFileName").toString();
            const QString figName = figSource.isEmpty() ? QString()
                                                        : CopyPhotoFile(QStringLiteral("FIG"), figSource, {}, sourceId, staged);
            qint32 tableId = 0;
            LogRowFailure(sourceId, [&] { tableId = CopyControlTable(ValueOf(photos, "ManagedTableID", 0).toInt()); });
            sql::Statement& write = target_.cached(update);
            write.bind(1, qint64(picId)).bind(2, QString::number(picId)).bind(3, picName).bind(4, figName);
            write.bind(5, existing + n).bind(6, qint64(targetFolder)).bind(7, qint64(tableId));
            for (int j = 0; j < 5; ++j) {
                write.bind(8 + 2 * j, folderNames.at(j));
                write.bind(9 + 2 * j, richNames.at(j));
            }
            for (int i = 0; i < photoColumns_.size(); ++i)
                write.bind(firstCopied + i, ValueOf(photos, photoColumns_.at(i).toLatin1().constData()));
            write.exec();
        } catch (const sql::SqlError& e) {
            RemoveFiles(staged);
            Report(DatabaseError(e));
            return;
        } catch (const RuntimeErrorException& e) {
            RemoveFiles(staged);
            Report(e.error());
            return;
        }
        // The rows around the photo are kept apart: one that fails is logged
        // and the photo keeps the rest.
        LogRowFailure(sourceId, [&] { CopyDrawings(sourceId, picId, staged); });
        LogRowFailure(sourceId, [&] { CopyNotes(sourceId, picId); });
        sp.release();
    }
}

QStringList MoveStagedPhotoFiles(const QString& stagingPhoto, const QString& projectPhoto)
{
    QStringList failures;
    for (const QString& kind : SortedEntries(stagingPhoto, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString from = stagingPhoto + QLatin1Char('/') + kind;
        const QString to = projectPhoto + QLatin1Char('/') + kind;
        QDir().mkpath(to);
        for (const QString& name : SortedEntries(from, QDir::Files | QDir::Hidden | QDir::System)) {
            if (std::rename(QFile::encodeName(from + QLatin1Char('/') + name).constData(),
                            QFile::encodeName(to + QLatin1Char('/') + name).constData()) != 0)
                failures << to + QLatin1Char('/') + name;
        }
    }
    return failures;
}

} // namespace ob::photo
