#pragma once
// What the readers of the three photo management file editions share: their
// members, the text cuts, the construction information and the writing of one
// photo with its folders, drawings, note lines and files to copy. Database is
// the run's photo.dt connection.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <limits>
#include <memory>

#include "ProgressPace.h"
#include "CImportReader.h"
#include "photo/CPicInfo2.h"
#include "photo/PhotoConstruction.h"
#include "photo/PhotoNames.h"
#include "photo/PhotoNotes.h"

namespace ob {
class IImportOwner;
}

namespace ob::import {

class CImportXMLPHOTO_Base : public CImportReader {
public:
    IImportOwner* Owner = nullptr;
    QString PhotoFile;
    // 1: the photos join a database that holds photos and take new identifiers.
    qint32 ReadType = 0;
    float ProgressMin = 50;
    float ProgressMax = 90;
    bool Cancel = false;
    bool NoMsgBox = false;
    bool ImportBusy = false;
    // The folder the run's project will move into when it is not the folder
    // of Database (a staging folder): the files standing in its PHOTO/PIC and
    // PHOTO/DRA are names the run's copies must not take. Empty for none.
    QString TakenFolder;
    // Where the names standing in the project folder's own PHOTO/PIC and
    // PHOTO/DRA are read when the project folder is a run's staging folder:
    // that folder where it stands now, as its run holds it, so that a link
    // swapped in under its name is never listed. Empty: the project folder.
    QString ListedFolder;

    bool ImportXML() override;

    // Why the reader stopped before the end of the file (the project's
    // database is another program's meanwhile); empty when it read on. The
    // same sentence is a finding, and ImportXML returns false.
    QString StopText() const { return stopText_; }

    // The lowest and highest non-zero medium number read; 0 when none was.
    qint32 StartMediaNo() const { return anyMedium() ? start_ : 0; }
    qint32 EndMediaNo() const { return anyMedium() ? end_ : 0; }
    QString StandardTypeName() const { return standardTypeName_; }
    qint32 NeedMediaCount() const { return 0; }

    // A text cut to 255 bytes of its CP932 form (a double-byte character split
    // by the cut is dropped) and trimmed; CutString is not touched.
    static QString ClipToBytes(const QString& text);
    // A text cut to 255 characters; a cut sets CutString.
    QString ClipToLength(const QString& text);

protected:
    // Window events a few times a second, not for every photo.
    ProgressPace eventsPace_{ProgressPace::kEventsMs};
    QString RootName() const override { return QStringLiteral("photodata"); }

    // Stores one photo in a savepoint of its own; its files join Files only
    // when it committed, and a failure is a finding naming the photo.
    void WritePhoto(CPicInfo2& pic);
    // How the edition stores the reserve text of a drawing.
    virtual PhotoNotes::DrawingNoteForm DrawingNoteForm() const { return PhotoNotes::DrawingNoteForm::WholeText; }
    // Whether the edition stores the photo's Japanese file name.
    virtual bool StoresJapaneseFileName() const { return true; }

    // The construction information in its own savepoint; a failure is a
    // finding and the photos are still read.
    void StoreConstruction(const QList<PhotoConstruction::ManageValue>& values);

    // Calls f(id, child) for the children of the root named in the group,
    // reporting progress for child i of all n before it is read and letting
    // pending events run after it.
    void ForEachRootChild(const xml::Node& root, int first, int count,
                          const std::function<void(int, const xml::Node&)>& f);
    // Reports progress for child i of n.
    void ReportProgress(int i, int n);
    // How an edition cuts a text: to 255 bytes (ClipToBytes) or to 255
    // characters (ClipToLength, which sets CutString).
    enum class TextCut { Bytes, Characters };
    QString Clip(TextCut cut, const QString& text) { return cut == TextCut::Bytes ? ClipToBytes(text) : ClipToLength(text); }

    // Calls f(id, text) for each child of node named in the group whose text
    // is not empty; every such child is read, whatever its siblings hold.
    void ForEachText(const xml::Node& node, int first, int count,
                     const std::function<void(int, const QString&)>& f);
    // The serial number (シリアル番号) into picid and SerialNo; one that its
    // photo's name cannot follow is a finding naming it. One that is no
    // number from 1 to the largest 32-bit one gets a free number when the
    // photo is written (a finding naming both), unless ReadType is 1.
    void ReadSerial(CPicInfo2& pic, const QString& text);
    // The shooting date (撮影年月日) into ShootDate as "yyyymmdd"; one that is
    // no date is not stored and is a finding naming the photo when it is
    // written.
    void ReadShootDate(CPicInfo2& pic, const QString& text);
    // The string id of the edition's serial number element.
    virtual int SerialNameId() const = 0;
    // The shooting classification (撮影工種区分) whose names start at first:
    // the five folder texts, the title and the lines of FolderNote.
    void ReadClassification(const xml::Node& group, int first, CPicInfo2& pic, TextCut cut);
    // One 付加情報 whose names start at first: a new drawing of the photo,
    // with print marks 1, its file name, Japanese name, title, MIME text (only
    // withMime) and reserve texts, a further one appended after CR LF.
    void ReadDrawing(const xml::Node& group, int first, bool withMime, CPicInfo2& pic, TextCut cut);
    // The text of an element cut to 255 bytes.
    QString ClippedText(const xml::Node& node) { return ClipToBytes(TextOf(node)); }

    QString standardTypeName_;

private:
    // The file to copy of a photo or drawing, held until its photo commits.
    struct PendingFile {
        QString target, source;
        qint32 mediaNo = 0;
        QString table, keyColumn, column;
        qint64 key = 0;
    };

    // A photo whose own name another file held when it was stored: it is
    // named once the whole file was read (NameDeferredPhotos).
    struct DeferredPhoto {
        qint32 picid = 0;
        QString nameRead;
        qint32 mediaNo = 0;
        QString record;
        QString ownName; // the name of its number, which another file held
    };
    // False once no name is left up to P9999999: the run stops (stopText_).
    bool NameDeferredPhotos();
    // The copies of a stored photo into Files.
    void RegisterPending(const QList<PendingFile>& files);

    bool anyMedium() const { return start_ != std::numeric_limits<qint32>::max(); }
    // A database another program holds fails every later photo alike: the
    // first such failure stops the reader with one finding. True when the
    // failure was of that kind.
    bool StopWhenInUse(int errorNumber);
    QString stopText_;
    // Lowers StartMediaNo and raises EndMediaNo by the leading number of text.
    void NoteMedium(const QString& text);
    // The medium number of a file to copy; throws when the text is no number.
    static qint32 MediumOf(const CPicInfo2& pic);
    // The pending copy of a name read from the file into the project's
    // PHOTO/<folder>, and the name the row stores: newName, or, when either
    // name is not a single name, no copy (a finding) and newName only when
    // that one is single.
    QString AddPending(QList<PendingFile>& files, const QString& folder, const QString& nameRead,
                       const QString& newName, qint32 mediaNo, const QString& table, const QString& keyColumn,
                       qint64 key, const QString& column, const QString& record);

    // What the run's committed photos made known, so that a photo asks the
    // database neither for a folder path seen before nor for the number of
    // photos of a folder seen before: the folder of a path (its texts joined)
    // and the photos each folder holds.
    QHash<QString, qint32> folderOfPath_;
    QHash<qint32, int> photosInFolder_;

    // The serials the file gives (every positive 32-bit one), read before
    // the photos: a free number is none of them.
    void NoteFileSerials();
    // The lowest number from nextFree_ and above the largest PicInfoID that no
    // row holds and no serial of the file names. Throws RuntimeErrorException
    // when none is left.
    qint32 FreePhotoId();
    QSet<qint32> fileSerials_;
    qint64 nextFree_ = 1;

    QList<DeferredPhoto> deferred_;
    QString serialRead_; // the current photo's シリアル番号 as written
    QString shootDateRead_; // the current photo's 撮影年月日 when it is no date

    qint32 start_ = std::numeric_limits<qint32>::max();
    qint32 end_ = std::numeric_limits<qint32>::min();
    std::unique_ptr<PhotoNames::DrawingFileNamer> namer_;
    std::unique_ptr<PhotoNames::PhotoFileNamer> photoNamer_;
};

} // namespace ob::import
