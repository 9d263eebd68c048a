#include "CImportXMLPHOTO_Base.h"

#include <optional>
#include <utility>

#include "Cp932.h"
#include "IImportOwner.h"
#include "RuntimeErrors.h"
#include "basPathSafety.h"
#include "photo/PhotoFolders.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"
#include "staging/StagedPhotoSwap.h"

namespace ob::import {

namespace {

constexpr int kMaxBytes = 255;
// Type mismatch: a medium number that is no number.
constexpr int kTypeMismatch = 13;
// Overflow: no photo number is left.
constexpr int kOverflow = 6;

// The leading whole number of a text (leading blanks and a sign allowed); 0
// when it starts with none.
qint64 LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int end = i;
    while (end < t.size() && end - i < 12 && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    return end > i ? t.left(end).toLongLong() : 0;
}

} // namespace

QString CImportXMLPHOTO_Base::ClipToBytes(const QString& text)
{
    if (Cp932::byteLength(text) <= kMaxBytes)
        return text;
    // The cut goes by characters so that a double-byte character split at the
    // last byte is dropped whole rather than decoded into a stray byte.
    QString kept;
    int bytes = 0;
    for (const QChar ch : text) {
        const int width = Cp932::byteLength(QString(ch));
        if (bytes + width > kMaxBytes)
            break;
        bytes += width;
        kept += ch;
    }
    return kept.trimmed();
}

QString CImportXMLPHOTO_Base::ClipToLength(const QString& text) { return Cut(text); }

bool CImportXMLPHOTO_Base::StopWhenInUse(int errorNumber)
{
    if (errorNumber != errDatabaseLocked)
        return false;
    if (stopText_.isEmpty()) {
        stopText_ = photoimport::ProjectInUseText();
        AddFinding(stopText_);
    }
    return true;
}

bool CImportXMLPHOTO_Base::ImportXML()
{
    Cancel = false;
    stopText_.clear();
    namer_.reset();
    photoNamer_.reset();
    folderOfPath_.clear();
    photosInFolder_.clear();
    if (Database && Database->isOpen()) {
        // A name is free only where the files end up too: a save folder may
        // already hold the photo program's PHOTO folder.
        QStringList projects{ListedFolder.isEmpty() ? ProjectFolder() : ListedFolder};
        if (!TakenFolder.isEmpty() && TakenFolder != ProjectFolder())
            projects << TakenFolder;
        QStringList drawingFolders, photoFolders;
        for (const QString& project : std::as_const(projects)) {
            drawingFolders << project + QStringLiteral("/PHOTO/DRA");
            photoFolders << project + QStringLiteral("/PHOTO/PIC");
        }
        QStringList inUse;
        try {
            inUse = PhotoNames::DrawingNamesInUse(*Database);
        } catch (const RuntimeErrorException& e) {
            if (StopWhenInUse(e.error().number))
                return false;
            AddFinding(QStringLiteral("参考図の名前を読めませんでした (%1)。").arg(e.error().description));
        }
        namer_ = std::make_unique<PhotoNames::DrawingFileNamer>(drawingFolders, inUse);
        QStringList photosInUse;
        try {
            photosInUse = PhotoNames::PhotoNamesInUse(*Database);
        } catch (const RuntimeErrorException& e) {
            if (StopWhenInUse(e.error().number))
                return false;
            AddFinding(QStringLiteral("写真の名前を読めませんでした (%1)。").arg(e.error().description));
        }
        photoNamer_ = std::make_unique<PhotoNames::PhotoFileNamer>(photoFolders, photosInUse);
        // A folder whose files are not known could hold any name given: no
        // row is written under one.
        for (const QString* unlisted : {&namer_->Unlisted(), &photoNamer_->Unlisted()}) {
            if (!unlisted->isEmpty()) {
                stopText_ = *unlisted + QStringLiteral("読み込みを中止しました。");
                AddFinding(stopText_);
                return false;
            }
        }
    }
    deferred_.clear();
    NoteFileSerials();
    const bool read = CImportReader::ImportXML();
    if (!stopText_.isEmpty())
        return false;
    if (!NameDeferredPhotos())
        return false;
    return read;
}

void CImportXMLPHOTO_Base::ReportProgress(int i, int n)
{
    if (Owner && n > 0)
        Owner->UpdateProgress(ProgressMin + (ProgressMax - ProgressMin) * float(i) / float(n));
}

void CImportXMLPHOTO_Base::ForEachRootChild(const xml::Node& root, int first, int count,
                                            const std::function<void(int, const xml::Node&)>& f)
{
    const auto& children = root.childNodes();
    const int n = int(children.size());
    for (int i = 0; i < n && stopText_.isEmpty(); ++i) {
        ReportProgress(i, n);
        const xml::Node& child = *children[size_t(i)];
        if (const int id = Match(child, first, count))
            f(id, child);
        LetEventsRun(eventsPace_);
    }
}

void CImportXMLPHOTO_Base::ForEachText(const xml::Node& node, int first, int count,
                                       const std::function<void(int, const QString&)>& f)
{
    ForEachChild(node, first, count, [&](int id, const xml::Node& child) {
        if (const QString text = TextOf(child); !text.isEmpty())
            f(id, text);
    });
}

void CImportXMLPHOTO_Base::NoteFileSerials()
{
    fileSerials_.clear();
    nextFree_ = 1;
    if (!Document || ReadType == 1)
        return;
    // Every serial of the file, wherever it stands: a number given to a photo
    // whose serial is none must be no later photo's own.
    const int serialName = SerialNameId();
    std::function<void(const xml::Node&)> walk = [&](const xml::Node& node) {
        for (const auto& child : node.childNodes()) {
            if (Match(*child, serialName, 1)) {
                const qint32 id = PhotoNames::ReadSerialNumber(TextOf(*child)).picid;
                if (id >= 1)
                    fileSerials_.insert(id);
            } else {
                walk(*child);
            }
        }
    };
    walk(*Document);
}

qint32 CImportXMLPHOTO_Base::FreePhotoId()
{
    qint64 id = std::max<qint64>(nextFree_, ProjectTables::NextId(*Database, QStringLiteral("tPicInfo"), QStringLiteral("[PicInfoID]")));
    if (id < 1)
        id = 1;
    const auto taken = [this](qint64 n) {
        return fileSerials_.contains(qint32(n))
            || Database->scalar(QStringLiteral("SELECT 1 FROM tPicInfo WHERE PicInfoID = ?1"), {n}).isValid();
    };
    while (id <= std::numeric_limits<qint32>::max() && taken(id))
        ++id;
    if (id > std::numeric_limits<qint32>::max())
        throw RuntimeErrorException(RuntimeError{kOverflow, QStringLiteral("写真の番号を決められませんでした"), {}, {}, 0});
    nextFree_ = id + 1;
    return qint32(id);
}

void CImportXMLPHOTO_Base::ReadSerial(CPicInfo2& pic, const QString& text)
{
    serialRead_ = text;
    const PhotoNames::SerialNumber serial = PhotoNames::ReadSerialNumber(text);
    // A serial that is no identifier is told where it gets its number.
    if (!PhotoNames::IsNameableSerial(text) && (serial.picid >= 1 || ReadType == 1))
        AddFinding(QStringLiteral("写真のシリアル番号 '%1' は 1 から 9999999 までの数ではありません。ファイル名はシリアル番号と一致しません。")
                       .arg(text));
    pic.picid = serial.picid;
    pic.SerialNo = serial.serialNo;
}

void CImportXMLPHOTO_Base::ReadShootDate(CPicInfo2& pic, const QString& text)
{
    pic.ShootDate = PhotoConstruction::StoredDate(text);
    shootDateRead_ = pic.ShootDate.isEmpty() ? text : QString();
}

void CImportXMLPHOTO_Base::ReadClassification(const xml::Node& group, int first, CPicInfo2& pic, TextCut cut)
{
    QString* folders[] = {&pic.Folder1, &pic.Folder2, &pic.Folder3, &pic.Folder4, &pic.Folder5};
    ForEachText(group, first, 7, [&](int id, const QString& text) {
        const int position = id - first;
        if (position < 5)
            *folders[position] = Clip(cut, text);
        else if (position == 5)
            pic.PicFileTitle = Clip(cut, text);
        else
            pic.FolderNote->Add()->Note = Clip(cut, text);
    });
}

void CImportXMLPHOTO_Base::ReadDrawing(const xml::Node& group, int first, bool withMime, CPicInfo2& pic, TextCut cut)
{
    auto dra = pic.DraFiles->Add();
    dra->DraFilePrint1 = dra->DraFilePrint2 = dra->DraFilePrint3 = 1;
    ForEachText(group, first, withMime ? 5 : 4, [&](int id, const QString& text) {
        int position = id - first;
        if (!withMime && position == 3)
            position = 4;
        const QString clipped = Clip(cut, text);
        switch (position) {
        case 0: dra->DraFileName = clipped; break;
        case 1: dra->DraFileNameJP = clipped; break;
        case 2: dra->DraFileTitle = clipped; break;
        case 3: dra->DraFileMIME = clipped; break;
        default:
            dra->DraFileNote += (dra->DraFileNote.isEmpty() ? QString() : QStringLiteral("\r\n")) + clipped;
            break;
        }
    });
}

void CImportXMLPHOTO_Base::StoreConstruction(const QList<PhotoConstruction::ManageValue>& values)
{
    if (!stopText_.isEmpty())
        return;
    // A date that is none is not stored: it is told, by its element. A
    // period whose start comes after its end is stored, and told.
    QString periodBegin, periodEnd;
    for (const PhotoConstruction::ManageValue& v : values) {
        const bool begin = v.column == PhotoConstruction::ManageColumn::KojiBegin;
        if (!begin && v.column != PhotoConstruction::ManageColumn::KojiEnd)
            continue;
        (begin ? periodBegin : periodEnd) = v.text;
        if (!v.text.isEmpty() && PhotoConstruction::StoredDate(v.text).isEmpty())
            AddFinding(QStringLiteral("工事情報の%1 '%2' は日付ではないため、読み込みませんでした。")
                           .arg(begin ? QStringLiteral("工期開始日") : QStringLiteral("工期終了日"), v.text));
    }
    TellPeriodOrder(QStringLiteral("工事情報"), periodBegin, periodEnd);
    RuntimeError failure;
    if (!PhotoConstruction::StoreConstructionInfo(*Database, values, &failure) && !StopWhenInUse(failure.number))
        AddFinding(QStringLiteral("工事情報を書き込めませんでした (%1)。").arg(ErrorText(failure.number, failure.description)));
}

qint32 CImportXMLPHOTO_Base::MediumOf(const CPicInfo2& pic)
{
    bool ok = false;
    const qint32 n = pic.MediaNo.trimmed().toInt(&ok);
    if (!ok) {
        RuntimeError e;
        e.number = kTypeMismatch;
        e.description = QStringLiteral("メディア番号 '%1' が数値ではありません。").arg(pic.MediaNo);
        throw RuntimeErrorException(e);
    }
    return n;
}

void CImportXMLPHOTO_Base::NoteMedium(const QString& text)
{
    const qint64 n = LeadingNumber(text);
    if (n == 0 || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
        return;
    start_ = std::min(start_, qint32(n));
    end_ = std::max(end_, qint32(n));
}

QString CImportXMLPHOTO_Base::AddPending(QList<PendingFile>& files, const QString& folder, const QString& nameRead,
                                         const QString& newName, qint32 mediaNo, const QString& table,
                                         const QString& keyColumn, qint64 key, const QString& column,
                                         const QString& record)
{
    const bool newNameSingle = IsSingleFileName(newName);
    if (!IsSingleFileName(nameRead) || !newNameSingle) {
        AddFinding(QStringLiteral("%1 のファイル名 '%2' は一つの名前ではないため、ファイルをコピーしませんでした。")
                       .arg(record, nameRead));
        // The row never keeps a path read from the file: later steps would
        // join it to the project's folder.
        return newNameSingle ? newName : QString();
    }
    files.append({ProjectFolder() + QStringLiteral("/PHOTO/") + folder + QLatin1Char('/') + newName,
                  QLatin1Char('/') + folder + QLatin1Char('/') + nameRead, mediaNo, table, keyColumn, column, key});
    return newName;
}

void CImportXMLPHOTO_Base::WritePhoto(CPicInfo2& pic)
{
    if (!stopText_.isEmpty())
        return;
    // Findings name the serial as the file wrote it, not as it was converted.
    const QString serialRead = std::exchange(serialRead_, QString());
    const QString record = QStringLiteral("写真 (シリアル番号 '%1')").arg(serialRead.isEmpty() ? pic.SerialNo : serialRead);
    if (const QString date = std::exchange(shootDateRead_, QString()); !date.isEmpty())
        AddFinding(QStringLiteral("%1 の撮影年月日 '%2' は日付ではないため、読み込みませんでした。").arg(record, date));
    QList<PendingFile> files;
    const qint32 startBefore = start_, endBefore = end_;
    const QStringList path{pic.Folder1, pic.Folder2, pic.Folder3, pic.Folder4, pic.Folder5};
    const QString pathKey = path.join(QChar(0x1f));
    bool folderFound = false;
    bool renumbered = false;
    QString numbered, photoName; // the name of the photo's number, and the one it takes
    std::optional<DeferredPhoto> deferred;
    // Any failure in the photo's steps rolls the photo back whole and is a
    // finding naming it; the next photo is still read.
    const auto failed = [&](const QString& reason) {
        AddFinding(QStringLiteral("%1 を書き込めませんでした (%2)。").arg(record, reason));
        start_ = startBefore;
        end_ = endBefore;
    };
    try {
        sql::Savepoint sp(*Database, "photo");
        if (ReadType == 1) {
            const PhotoNames::SerialNumber id = PhotoNames::NewPhotoIdentity(*Database);
            pic.picid = id.picid;
            pic.SerialNo = id.serialNo;
        } else if (!serialRead.isEmpty() && pic.picid < 1) {
            // Not a number, or none from 1 to the largest identifier: the
            // photo takes a free number instead of sharing 0 with others.
            pic.picid = FreePhotoId();
            pic.SerialNo = QString::number(pic.picid);
            renumbered = true;
        }
        RuntimeError folderFailure;
        if (const auto known = folderOfPath_.constFind(pathKey); known != folderOfPath_.constEnd()) {
            pic.FolderID = *known;
        } else {
            pic.FolderID = PhotoFolders::ResolveFolderPath(*Database, path, &folderFailure);
            // Leaving the step rolls the photo back.
            if (folderFailure.isSet() && StopWhenInUse(folderFailure.number))
                return;
            if (folderFailure.isSet())
                AddFinding(QStringLiteral("%1 のフォルダを作れませんでした (%2)。")
                               .arg(record, ErrorText(folderFailure.number, folderFailure.description)));
        }
        folderFound = !folderFailure.isSet();
        const auto counted = photosInFolder_.constFind(pic.FolderID);
        pic.ViewNo = counted != photosInFolder_.constEnd() ? *counted
                                                           : PhotoFolders::CountFolderPhotos(*Database, pic.FolderID);
        if (!pic.PicFileName.isEmpty()) {
            // The serial text is the identifier's decimal form, so either
            // names the file alike.
            numbered = PhotoNames::PhotoFileName(pic.picid, pic.PicFileName);
            const QString newName = photoNamer_ ? photoNamer_->Next(pic.picid, pic.PicFileName) : numbered;
            if (newName.isEmpty()) {
                // No name is left from this photo's own up to P9999999.
                stopText_ = PhotoNames::NoPhotoNameLeftText();
                AddFinding(stopText_);
                return;
            }
            if (photoNamer_ && newName != PhotoNames::PhotoFileNamer::OwnName(pic.picid, pic.PicFileName)) {
                // Its own name is taken: the photo is named after the whole
                // file was read, so that the name it moves to is no later
                // photo's own name and only this one photo moves.
                deferred = DeferredPhoto{pic.picid, pic.PicFileName, MediumOf(pic), record,
                                         PhotoNames::PhotoFileNamer::OwnName(pic.picid, pic.PicFileName)};
                pic.PicFileName.clear();
            } else {
                photoName = newName;
                pic.PicFileName = AddPending(files, QStringLiteral("PIC"), pic.PicFileName, newName, MediumOf(pic),
                                             QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"), pic.picid,
                                             QStringLiteral("PicFileName"), record);
            }
        }
        NoteMedium(pic.MediaNo);
        sql::Statement& st = Database->cached(QStringLiteral(
            "INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, PicFileNameJP, PicFileOrg, PicFileSize, "
            "PicFileWidth, PicFileHeight, PicFileRotate, MediaNo, PicFileMIME, PicFileNote, Folder1, Folder2, Folder3, "
            "Folder4, Folder5, Folder1RTF, Folder2RTF, Folder3RTF, Folder4RTF, Folder5RTF, FolderID, ViewNo, "
            "PicFileTitle, PicFileTitleRTF, FigFileName, FigFileFlags, Place, PlaceRTF, ShootDate, ManagedVal, "
            "ManagedValRTF, ManagedTableID, StateNote, ContractorNote, OldFlag, OldFilmNo, OldKomaNo, OldOrderNote, "
            "FlagsInputChk, FlagsPrint1, FlagsPrint2, FlagsPrint3, FlagsXMLExport, KeyFlags) VALUES (?,?,?,?,?,?,?,?,"
            "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        st.reset();
        st.clearBindings();
        st.bindAll({pic.picid, pic.SerialNo, pic.PicFileName,
                    StoresJapaneseFileName() ? pic.PicFileNameJP : QString(), pic.PicFileOrg, pic.PicFileSize,
                    pic.PicFileWidth, pic.PicFileHeight, pic.PicFileRotate, pic.MediaNo, pic.PicFileMIME,
                    pic.PicFileNote, pic.Folder1, pic.Folder2, pic.Folder3, pic.Folder4, pic.Folder5, pic.Folder1RTF,
                    pic.Folder2RTF, pic.Folder3RTF, pic.Folder4RTF, pic.Folder5RTF, pic.FolderID, pic.ViewNo,
                    pic.PicFileTitle, pic.PicFileTitleRTF, pic.FigFileName, pic.FigFileFlags, pic.Place, pic.PlaceRTF,
                    pic.ShootDate, pic.ManagedVal, pic.ManagedValRTF, pic.ManagedTableID, pic.StateNote,
                    pic.ContractorNote, pic.OldFlag, pic.OldFilmNo, pic.OldKomaNo, pic.OldOrderNote,
                    pic.FlagsInputChk, pic.FlagsPrint1, pic.FlagsPrint2, pic.FlagsPrint3, pic.FlagsXMLExport,
                    pic.PicKeyFlags});
        try {
            st.exec();
        } catch (const sql::SqlError& e) {
            if (!e.isDuplicateKey())
                throw;
            // The file repeats a serial: told in words, not the engine's.
            failed(QStringLiteral("番号 %1 の写真が既にあります").arg(pic.picid));
            return;
        }
        for (int i = 1; i <= pic.DraFiles->Count(); ++i) {
            CPicInfo2Dra& dra = *pic.DraFiles->Item(i);
            if (!dra.DraFileName.isEmpty() && namer_) {
                const QString newName = namer_->Next(dra.DraFileName);
                const qint64 draId = ProjectTables::NextId(*Database, QStringLiteral("tPicInfoDra"), QStringLiteral("[ID]"));
                dra.DraFileName = AddPending(files, QStringLiteral("DRA"), dra.DraFileName, newName, MediumOf(pic),
                                             QStringLiteral("tPicInfoDra"), QStringLiteral("ID"), draId,
                                             QStringLiteral("DraFileName"), record);
            }
            PhotoNotes::StoreDrawing(*Database, pic.picid, i, dra, DrawingNoteForm());
        }
        PhotoNotes::StoreNoteLines(*Database, PhotoNotes::NoteTable::FolderNote, pic.picid, *pic.FolderNote);
        PhotoNotes::StoreNoteLines(*Database, PhotoNotes::NoteTable::ShootNote, pic.picid, *pic.ShootNote);
        PhotoNotes::StoreNoteLines(*Database, PhotoNotes::NoteTable::ManageNote, pic.picid, *pic.ManagedNote);
        PhotoNotes::StoreNoteLines(*Database, PhotoNotes::NoteTable::PicInfoNote, pic.picid, *pic.PicInfoNote);
        sp.release();
    } catch (const RuntimeErrorException& e) {
        if (!StopWhenInUse(e.error().number))
            failed(ErrorText(e.error().number, e.error().description));
        return;
    } catch (const sql::SqlError& e) {
        // The engine's own words go to the log; the finding has the table's.
        const RuntimeError error = DatabaseError(e);
        if (!StopWhenInUse(error.number))
            failed(error.description);
        return;
    }
    if (renumbered)
        AddFinding(QStringLiteral("写真のシリアル番号 '%1' は 1 から %2 までの数ではないため、番号 %3 として読み込みました。")
                       .arg(serialRead)
                       .arg(std::numeric_limits<qint32>::max())
                       .arg(pic.picid));
    // Only a stored photo takes its name.
    if (photoNamer_ && !photoName.isEmpty())
        photoNamer_->Claim(photoName);
    if (deferred)
        deferred_.append(*deferred);
    // Folders added for a rolled-back photo went with it; those of a stored
    // one stay known.
    if (folderFound)
        folderOfPath_.insert(pathKey, pic.FolderID);
    photosInFolder_.insert(pic.FolderID, pic.ViewNo + 1);
    // Only a stored photo's files are copied: a rolled-back one must not
    // overwrite the file of the photo whose number it repeated.
    RegisterPending(files);
}

} // namespace ob::import

namespace ob::import {

bool CImportXMLPHOTO_Base::NameDeferredPhotos()
{
    for (const DeferredPhoto& photo : std::as_const(deferred_)) {
        if (!photoNamer_) {
            AddFinding(QStringLiteral("%1 のファイル名を決められなかったため、ファイルをコピーしませんでした。").arg(photo.record));
            continue;
        }
        const QString newName = photoNamer_->Next(photo.picid, photo.nameRead);
        if (newName.isEmpty()) {
            // Every name up to P9999999 is taken: the add stops before its
            // commit, as the photo program's add does.
            stopText_ = PhotoNames::NoPhotoNameLeftText();
            AddFinding(stopText_);
            deferred_.clear();
            return false;
        }
        QList<PendingFile> files;
        const QString stored = AddPending(files, QStringLiteral("PIC"), photo.nameRead, newName, photo.mediaNo,
                                          QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"), photo.picid,
                                          QStringLiteral("PicFileName"), photo.record);
        if (!Exec(QStringLiteral("UPDATE tPicInfo SET PicFileName = ? WHERE PicInfoID = ?"), {stored, photo.picid},
                  photo.record))
            continue;
        photoNamer_->Claim(newName);
        AddFinding(QStringLiteral("%1 のファイルは '%2' が既に使われているため '%3' として保存しました。")
                       .arg(photo.record, photo.ownName, newName));
        RegisterPending(files);
    }
    deferred_.clear();
    return true;
}

void CImportXMLPHOTO_Base::RegisterPending(const QList<PendingFile>& files)
{
    for (const PendingFile& f : files) {
        auto file = Files.Add(QString(), 0, 0, 0, QString(), 0);
        file->FileName = f.target;
        file->SrcFileName = f.source;
        file->MediaNo = f.mediaNo;
        file->RowTable = f.table;
        file->RowKeyColumn = f.keyColumn;
        file->RowKey = f.key;
        file->RowColumn = f.column;
    }
}

} // namespace ob::import
