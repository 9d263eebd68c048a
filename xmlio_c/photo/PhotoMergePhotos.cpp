// Every photo of a data-file folder joins its project folder under a new
// identifier and new file names. Names and files come from a file from
// outside: a file name is used only as a single name inside its PHOTO folder,
// and copies go to the run's staging folder only.
#include "PhotoMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "FolderListing.h"
#include "NotCopiedTexts.h"
#include "PhotoProgramImport.h"
#include "PrintFonts.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "photo/PhotoFolders.h"
#include "photo/PhotoNames.h"
#include "photo/PhotoNotes.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"

#include <dirent.h>
#include <cerrno>

#include <algorithm>

#include <functional>

namespace ob::photo {

namespace {

constexpr const char* kVariantExtensions[] = {"JPG", "JPEG", "TIF", "TIFF", "EMF", "WMF",
                                             "BMP", "PNG", "DIG", "P21", "SFC"};

constexpr const char* kFontPrefixes[] = {"km", "sk", "js"};
constexpr const char* kFontFields[] = {"FontName", "FontSize", "Bold", "Italic", "Underline", "ForeColor"};

QVariantList FontValues(const PrintFont& font)
{
    return {font.name, qint64(qRound(font.size)), font.bold ? -1 : 0, font.italic ? -1 : 0, font.underline ? -1 : 0,
            qint64(font.color)};
}

QString PhotoLabel(qint32 sourceId)
{
    return QStringLiteral("写真(ID %1)").arg(sourceId);
}


} // namespace

PictureFolder::PictureFolder(const QString& folder, const QString& root) : folder_(folder, root)
{
    // The entries' kinds come with the listing: only links need a look of
    // their own, once a row names them.
    int error = 0;
    const std::optional<QList<FolderEntry>> listed = ListFolder(folder, &error);
    if (!listed) {
        // A folder the data does not have (nothing, or no folder, stands
        // there) holds no picture; one that cannot be read holds pictures
        // that are not known.
        if (error != ENOENT && error != ENOTDIR)
            unlisted_ = UnlistedFolderText(folder, error);
        return;
    }
    for (const FolderEntry& e : *listed) {
        const QString& name = e.name;
        // What is no file is kept too, so that a row naming it is told why
        // its picture is not copied.
        Entry entry{name, Kind::Look};
        if (e.type == DT_REG)
            entry.kind = Kind::File;
        else if (e.type == DT_DIR)
            entry.kind = Kind::Folder;
        else if (e.type != DT_LNK && e.type != DT_UNKNOWN)
            entry.kind = Kind::Other;
        byBase_[BaseNameOf(name).toCaseFolded()].append(entry);
    }
    // In name order, so that of names equal but for case the same one wins
    // every time.
    for (QList<Entry>& entries : byBase_)
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

QList<PictureVariant> PictureFolder::FilesOfBase(const QString& sourceName) const
{
    QList<PictureVariant> files;
    if (!folder_.confined())
        return files;
    const auto it = byBase_.constFind(BaseNameOf(sourceName).toCaseFolded());
    if (it == byBase_.cend())
        return files;
    for (const Entry& entry : *it) {
        const QString shown = folder_.folder() + entry.name;
        PictureVariant file{ExtensionOf(entry.name).toUpper(), shown, {}};
        switch (entry.kind) {
        case Kind::File:
            break;
        case Kind::Folder:
            file.refusal = NotCopiedText(shown, FileOpenFault::Folder);
            break;
        case Kind::Other:
            file.refusal = NotCopiedText(shown, FileOpenFault::NotRegular);
            break;
        case Kind::Look: {
            const ChildEntry child = folder_.entry(entry.name);
            if (child.path.isEmpty()) {
                file.refusal = LinkOutText(shown, LinkBound::PhotoFolder);
            } else if (child.isFile) {
                file.path = child.path;
            } else {
                const FileOpenFault fault = RegularFileFault(child.path);
                if (fault != FileOpenFault::NotRegular && fault != FileOpenFault::Folder)
                    continue; // a link to nothing: the name is missing
                file.refusal = NotCopiedText(shown, fault);
            }
            break;
        }
        }
        files.append(file);
    }
    return files;
}

QList<PictureVariant> PictureVariants(const PictureFolder& source, const QString& sourceName, QStringList* refusals)
{
    QList<PictureVariant> found;
    if (!IsSingleFileName(sourceName))
        return found;
    const QList<PictureVariant> files = source.FilesOfBase(sourceName);
    for (const char* ext : kVariantExtensions) {
        const PictureVariant* refused = nullptr;
        const PictureVariant* taken = nullptr;
        for (const PictureVariant& file : files) {
            if (file.extension != QLatin1String(ext))
                continue;
            if (file.refusal.isEmpty()) {
                taken = &file;
                break;
            }
            if (!refused)
                refused = &file;
        }
        if (taken)
            found.append(*taken);
        else if (refused && refusals)
            *refusals << refused->refusal;
    }
    return found;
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

bool PhotoMerge::ListFolders()
{
    // Every folder a name is looked up in or given against is read before
    // the first row: one that cannot be read stops the run with nothing
    // written, never taken for an empty one.
    for (const char* kind : {"PIC", "FIG", "DRA"}) {
        if (const QString& unlisted = SourceFolder(QLatin1String(kind)).Unlisted(); !unlisted.isEmpty()) {
            stopText_ = unlisted;
            return false;
        }
    }
    for (const char* kind : {"FIG", "DRA"}) {
        const QString folder = paths_.projectPhoto + QLatin1Char('/') + QLatin1String(kind);
        int error = 0;
        const std::optional<QStringList> names = ListFolderNames(folder, &error);
        // Not there, or no folder where it goes (the copies into it are
        // refused on their own): no name is taken in it.
        if (!names && error != ENOENT && error != ENOTDIR) {
            stopText_ = UnlistedFolderText(folder, error);
            return false;
        }
        QSet<QString>& bases = takenBases_[QLatin1String(kind)];
        for (const QString& name : names.value_or(QStringList()))
            bases.insert(BaseNameOf(name).toUpper());
    }
    // The photos are named as the photo import names its photos: the
    // identifier's name unless a file of the project's PHOTO/PIC, a row or
    // a photo of this run holds it with any of the extensions copied. The
    // run's own folder is listed where it stands, as the run holds it: a
    // link swapped in under its name is never read.
    const QString real = staged_.Run().RealPath();
    QStringList folders{paths_.projectPhoto + QStringLiteral("/PIC")};
    if (!real.isEmpty() && paths_.stagingPhoto.startsWith(staged_.Root()))
        folders << real + paths_.stagingPhoto.mid(staged_.Root().size()) + QStringLiteral("/PIC");
    photoNamer_ = std::make_unique<PhotoNames::PhotoFileNamer>(folders, PhotoNames::PhotoNamesInUse(target_));
    if (!photoNamer_->Unlisted().isEmpty()) {
        stopText_ = photoNamer_->Unlisted();
        return false;
    }
    listed_ = true;
    return true;
}

QString PhotoMerge::NextFreeName(const QString& kind)
{
    // The folders were listed before the first photo (ListFolders); the
    // names the rows hold join at the first name of the kind.
    QSet<QString>& taken = takenBases_[kind];
    if (!namesRead_.contains(kind)) {
        namesRead_.insert(kind);
        const QStringList inUse = kind == QLatin1String("DRA")
            ? PhotoNames::DrawingNamesInUse(target_)
            : QStringList();
        for (const QString& name : inUse)
            taken.insert(BaseNameOf(name).toUpper());
        if (kind == QLatin1String("FIG")) {
            sql::Statement st = target_.prepare(QStringLiteral("SELECT FigFileName FROM tPicInfo WHERE FigFileName <> ''"));
            while (st.step())
                taken.insert(BaseNameOf(st.text(0)).toUpper());
        }
    }
    const QString prefix = kind == QLatin1String("FIG") ? QStringLiteral("F") : QStringLiteral("D");
    qint32& number = nextNumber_[kind];
    QString base;
    do {
        ++number;
        base = prefix + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
    } while (taken.contains(base));
    taken.insert(base);
    return base;
}

bool PhotoMerge::PlanFile(const QString& kind, const QString& sourceName, qint32 sourceId, PlannedFile& file)
{
    owner_.UpdateStatus(QString(), QStringLiteral("'") + sourceName + QStringLiteral("' をコピーしています"));
    file = PlannedFile{kind, sourceName, {}};
    if (!IsSingleFileName(sourceName)) {
        log_ << QStringLiteral("%1のファイル名 '%2' は %3 フォルダの中のファイルを指していないため、コピーしませんでした。")
                    .arg(PhotoLabel(sourceId), sourceName, kind);
        return false;
    }
    QStringList refusals;
    file.variants = PictureVariants(SourceFolder(kind), sourceName, &refusals);
    // What stands under the name but is no file to copy is told as it is.
    log_ << refusals;
    if (file.variants.isEmpty() && !refusals.isEmpty())
        return false;
    if (file.variants.isEmpty()) {
        log_ << QStringLiteral("%1のファイル '%2' が %3 フォルダに見つからないため、コピーしませんでした。")
                    .arg(PhotoLabel(sourceId), sourceName, kind);
        return false;
    }
    return true;
}

QString PhotoMerge::PictureBase(const PlannedFile& file, qint32 picId)
{
    // Named as the photo import names its photos: the identifier's name
    // unless a file of the project's PHOTO/PIC, a row or a photo of this run
    // holds it with any of the extensions copied (the namer of ListFolders).
    QStringList extensions;
    for (const PictureVariant& variant : file.variants)
        extensions << variant.extension;
    const QString base = photoNamer_->NextBase(picId, extensions);
    if (base.isEmpty())
        stopText_ = NoPhotoNameLeftText();
    return base;
}

QString PhotoMerge::RenameCopies(const QString& folder, const QString& base, const QStringList& extensions,
                                 QStringList& findings)
{
    const QString kind = FileNameOf(folder);
    const char* column = kind == QLatin1String("PIC") ? "PicFileName" : kind == QLatin1String("FIG") ? "FigFileName" : "DraFileName";
    const char* table = kind == QLatin1String("DRA") ? "tPicInfoDra" : "tPicInfo";
    QString renamed;
    if (kind == QLatin1String("PIC")) {
        // Every name of the base is another's now, whichever of them it
        // took: the photo keeps its files under one base.
        for (const QString& extension : extensions)
            photoNamer_->Claim(base + QLatin1Char('.') + extension);
        renamed = photoNamer_->NextBase(base.mid(1).toInt(), extensions);
        if (renamed.isEmpty()) {
            findings << NoPhotoNameLeftText();
            return {};
        }
        for (const QString& extension : extensions)
            photoNamer_->Claim(renamed + QLatin1Char('.') + extension);
    } else {
        renamed = NextFreeName(kind);
    }
    try {
        for (const QString& extension : extensions)
            target_.exec(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(QLatin1String(table), QLatin1String(column)),
                         {renamed + QLatin1Char('.') + extension, base + QLatin1Char('.') + extension});
    } catch (const sql::SqlError& e) {
        findings << DatabaseErrorText(e);
        return {};
    }
    return renamed;
}

QString PhotoMerge::NameOf(const PlannedFile& file, const QString& base)
{
    QStringList extensions;
    for (const PictureVariant& variant : file.variants)
        extensions << variant.extension;
    return MergedFileName(base, file.sourceName, extensions);
}

void PhotoMerge::CopyPictureVariants(const PlannedFile& file, const QString& base)
{
    // Made, and held, below the run's folder as the run holds it: a link
    // swapped in for it, or for one of its folders, never takes a copy, and
    // no copy is made over a file standing under its name.
    const QString targetFolder = paths_.stagingPhoto + QLatin1Char('/') + file.kind;
    int error = 0;
    const std::shared_ptr<const import::FolderHandle> folder = staged_.Folder(targetFolder, &error);
    // A copy that fails is logged when the copies are finished; one whose
    // folder cannot be had, with why.
    for (const PictureVariant& variant : file.variants) {
        if (!folder) {
            log_ << TargetNotReadyText(variant.path, error);
            continue;
        }
        pending_.append({copier_->submitInto(variant.path, folder, base + QLatin1Char('.') + variant.extension), variant.path});
    }
}

void PhotoMerge::CopyControlTable(qint32 sourceTableId, qint32 tableId)
{
    QVariantList values;
    bool fromSource = false;
    if (sourceTableId != 0 && HasSourceTable("tPicInfoTable")) {
        sql::Statement& st = source_.cached(QStringLiteral("SELECT * FROM tPicInfoTable WHERE ID = ?1 LIMIT 1"));
        st.bind(1, qint64(sourceTableId));
        if (st.step()) {
            fromSource = true;
            for (const char* prefix : kFontPrefixes)
                for (const char* field : kFontFields)
                    values << MapOf(st).value(st, (QByteArray(prefix) + field).constData());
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
    sql::Statement& add = target_.cached(QStringLiteral(
        "INSERT INTO tPicInfoTable (ID, kmFontName, kmFontSize, kmBold, kmItalic, kmUnderline, kmForeColor,"
        " skFontName, skFontSize, skBold, skItalic, skUnderline, skForeColor,"
        " jsFontName, jsFontSize, jsBold, jsItalic, jsUnderline, jsForeColor)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)"));
    add.bind(1, qint64(tableId));
    for (int i = 0; i < values.size(); ++i)
        add.bind(i + 2, values.at(i));
    add.exec();
    if (fromSource && HasSourceTable("tPicInfoTableRow")) {
        sql::Statement& rows = source_.cached(QStringLiteral("SELECT * FROM tPicInfoTableRow WHERE KanriID = ?1 ORDER BY rowid"));
        rows.bind(1, qint64(sourceTableId));
        while (rows.step()) {
            sql::Statement& row = target_.cached(
                QStringLiteral("INSERT INTO tPicInfoTableRow (KanriID, Komoku, Sekkei, Jissoku) VALUES (?1, ?2, ?3, ?4)"));
            const ColumnMap& columns = MapOf(rows);
            row.bind(1, qint64(tableId)).bind(2, columns.value(rows, "Komoku")).bind(3, columns.value(rows, "Sekkei"));
            row.bind(4, columns.value(rows, "Jissoku"));
            row.exec();
        }
        rows.reset();
    }
}

bool PhotoMerge::LogRowFailure(qint32 sourceId, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const sql::SqlError& e) {
        log_ << PhotoLabel(sourceId) + QStringLiteral(": ") + DatabaseErrorText(e);
    } catch (const RuntimeErrorException& e) {
        log_ << PhotoLabel(sourceId) + QStringLiteral(": ") + ErrorText(e.error().number, e.error().description);
    }
    return false;
}

void PhotoMerge::CopyDrawings(qint32 sourcePhoto, qint32 picId)
{
    if (!HasSourceTable("tPicInfoDra"))
        return;
    if (insertDrawing_.isEmpty()) {
        QStringList names{QStringLiteral("ID"), QStringLiteral("PicInfoID"), QStringLiteral("DraFileName")};
        QStringList marks{QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")};
        for (int i = 0; i < drawingColumns_.size(); ++i) {
            names << drawingColumns_.at(i);
            marks << QStringLiteral("?%1").arg(i + 4);
        }
        insertDrawing_ = QStringLiteral("INSERT INTO tPicInfoDra (%1) VALUES (%2)")
                             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    sql::Statement& drawings = source_.cached(QStringLiteral("SELECT * FROM tPicInfoDra WHERE PicInfoID = ?1 ORDER BY ViewNo"));
    drawings.bind(1, qint64(sourcePhoto));
    const ColumnMap& columns = MapOf(drawings);
    while (drawings.step()) {
        const QString sourceName = columns.value(drawings, "DraFileName").toString();
        PlannedFile file;
        QString base, name;
        if (!sourceName.isEmpty() && PlanFile(QStringLiteral("DRA"), sourceName, sourcePhoto, file)) {
            base = NextFreeName(QStringLiteral("DRA"));
            name = NameOf(file, base);
        }
        const qint32 id = ProjectTables::NextId(target_, QStringLiteral("tPicInfoDra"), QStringLiteral("[ID]"));
        sql::Statement& add = target_.cached(insertDrawing_);
        add.bind(1, qint64(id)).bind(2, qint64(picId)).bind(3, name);
        for (int i = 0; i < drawingColumns_.size(); ++i)
            add.bind(i + 4, columns.value(drawings, drawingColumns_.at(i).toLatin1().constData()));
        add.exec();
        // Copied once the row that names it stands.
        if (!base.isEmpty())
            CopyPictureVariants(file, base);
    }
    drawings.reset();
}

void PhotoMerge::CopyNotes(qint32 sourcePhoto, qint32 picId)
{
    for (const PhotoNotes::NoteTable table : {PhotoNotes::NoteTable::FolderNote, PhotoNotes::NoteTable::ShootNote,
                                              PhotoNotes::NoteTable::ManageNote, PhotoNotes::NoteTable::PicInfoNote}) {
        const QString name = QString::fromLatin1(PhotoNotes::NoteTableName(table));
        if (!HasSourceTable(PhotoNotes::NoteTableName(table)))
            continue;
        sql::Statement& lines = source_.cached(QStringLiteral("SELECT * FROM %1 WHERE PicInfoID = ?1 ORDER BY ViewNo").arg(name));
        lines.bind(1, qint64(sourcePhoto));
        const ColumnMap& columns = MapOf(lines);
        while (lines.step()) {
            const qint32 id = ProjectTables::NextId(target_, name, QStringLiteral("[ID]"));
            sql::Statement& add = target_.cached(
                QStringLiteral("INSERT INTO %1 (ID, PicInfoID, ViewNo, Note) VALUES (?1, ?2, ?3, ?4)").arg(name));
            add.bind(1, qint64(id)).bind(2, qint64(picId)).bind(3, columns.value(lines, "ViewNo")).bind(4, columns.value(lines, "Note"));
            add.exec();
        }
        lines.reset();
    }
}

void PhotoMerge::MergeFolderPhotos(qint32 targetFolder, qint32 sourceFolder, const QStringList& names, int progressBase)
{
    if (!HasSourceTable("tPicInfo") || !stopText_.isEmpty() || (!listed_ && !ListFolders()))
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
    const ColumnMap columns(photos);

    QStringList written{QStringLiteral("PicInfoID"), QStringLiteral("SerialNo"), QStringLiteral("PicFileName"),
                      QStringLiteral("FigFileName"), QStringLiteral("ViewNo"), QStringLiteral("FolderID"),
                      QStringLiteral("FolderID1"), QStringLiteral("FolderID2"), QStringLiteral("ManagedTableID")};
    for (int j = 1; j <= 5; ++j)
        written << QStringLiteral("Folder%1").arg(j) << QStringLiteral("Folder%1RTF").arg(j);
    const int firstCopied = int(written.size()) + 1;
    written << photoColumns_;
    QStringList marks;
    for (int i = 1; i <= written.size(); ++i)
        marks << QStringLiteral("?%1").arg(i);
    sql::Statement& insert = target_.cached(QStringLiteral("INSERT INTO tPicInfo (%1) VALUES (%2)")
                                                .arg(written.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));

    // What every photo of the folder shares is bound once; bindings stay
    // until they are bound again.
    insert.bind(6, qint64(targetFolder)).bind(7, qint64(targetFolder)).bind(8, qint64(targetFolder));
    for (int j = 0; j < 5; ++j) {
        insert.bind(10 + 2 * j, folderNames.at(j));
        insert.bind(11 + 2 * j, richNames.at(j));
    }
    QList<int> copiedPositions;
    for (const QString& column : std::as_const(photoColumns_))
        copiedPositions << columns.position(column);

    for (int n = 1; photos.step(); ++n) {
        if (progressBase > 0)
            owner_.UpdateProgress(float(progressBase + 20.0 * n / total));
        PumpEvents();
        const qint32 sourceId = columns.value(photos, "PicInfoID", 0).toInt();
        PlannedFile picture, figure;
        const bool hasPicture = PlanFile(QStringLiteral("PIC"), columns.value(photos, "PicFileName").toString(), sourceId, picture);
        const QString figSource = columns.value(photos, "FigFileName").toString();
        QString figBase;
        if (!figSource.isEmpty() && PlanFile(QStringLiteral("FIG"), figSource, sourceId, figure))
            figBase = NextFreeName(QStringLiteral("FIG"));

        // Rows are written photo row first: a photo whose row cannot be
        // stored leaves no row behind, and its files are never copied.
        qint32 picId = 0;
        qint32 tableId = 0;
        QString picBase;
        LogRowFailure(sourceId, [&] {
            tableId = ProjectTables::NextId(target_, QStringLiteral("tPicInfoTable"), QStringLiteral("[ID]"));
        });
        try {
            insert.bind(4, figBase.isEmpty() ? QString() : NameOf(figure, figBase));
            insert.bind(5, existing + n).bind(9, qint64(tableId));
            for (int i = 0; i < copiedPositions.size(); ++i)
                insert.bind(firstCopied + i, copiedPositions.at(i) < 0 ? QVariant() : photos.value(copiedPositions.at(i)));
            // Another writer may take the largest identifier plus one first;
            // the unique key refuses it and the next one is tried.
            picId = ProjectTables::NextId(target_, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]"));
            for (;;) {
                insert.bind(1, qint64(picId)).bind(2, QString::number(picId));
                if (hasPicture && (picBase = PictureBase(picture, picId)).isEmpty())
                    return; // no name left: the run stops (StopText)
                insert.bind(3, hasPicture ? NameOf(picture, picBase) : QString());
                try {
                    insert.exec();
                    break;
                } catch (const sql::SqlError& e) {
                    insert.reset();
                    if (!e.isDuplicateKey())
                        throw;
                    picId = qMax(picId + 1, ProjectTables::NextId(target_, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]")));
                }
            }
        } catch (const sql::SqlError& e) {
            Report(DatabaseError(e));
            return;
        } catch (const RuntimeErrorException& e) {
            Report(e.error());
            return;
        }
        if (tableId != 0 && !LogRowFailure(sourceId, [&] { CopyControlTable(columns.value(photos, "ManagedTableID", 0).toInt(), tableId); })) {
            // The photo names no table rather than one that is not there.
            LogRowFailure(sourceId, [&] {
                target_.exec(QStringLiteral("UPDATE tPicInfo SET ManagedTableID = 0 WHERE PicInfoID = ?1"), {qint64(picId)});
            });
        }
        if (hasPicture) {
            for (const PictureVariant& variant : std::as_const(picture.variants))
                photoNamer_->Claim(picBase + QLatin1Char('.') + variant.extension);
            CopyPictureVariants(picture, picBase);
        }
        if (!figBase.isEmpty())
            CopyPictureVariants(figure, figBase);
        // The rows around the photo are kept apart: one that fails is logged
        // and the photo keeps the rest.
        LogRowFailure(sourceId, [&] { CopyDrawings(sourceId, picId); });
        LogRowFailure(sourceId, [&] { CopyNotes(sourceId, picId); });
    }
}

} // namespace ob::photo
