#pragma once
// The names under which an import stores photos and reference drawings in the
// project's PHOTO/PIC and PHOTO/DRA folders, and the photo identifiers it
// gives: the file's serial number, or the next free identifier when photos are
// added to a project that already holds some.

#include <QSet>
#include <QString>
#include <QStringList>

#include "sql/Sqlite.h"

namespace ob::PhotoNames {

// The extension a new name takes from the name read from a management file:
// the text after its last dot, or the whole name when it holds no dot.
QString ExtensionFromName(const QString& nameRead);

// "P" + the last seven characters of ("0000000" + number) + "." + the
// extension of nameRead; without "." when that extension is empty. number is
// the photo's decimal serial text (or identifier): a longer one keeps its last
// seven digits. The result is a single name only when nameRead holds no folder
// separator; callers check the name read before they register a copy.
QString PhotoFileName(const QString& number, const QString& nameRead);
QString PhotoFileName(qint32 number, const QString& nameRead);
// "D" + seven digits of n + extension, formed as PhotoFileName.
QString DrawingFileName(qint32 n, const QString& nameRead);

// The shooting serial number (シリアル番号) as the readers keep it: the text
// converted to a 32-bit integer (0 when it is no number or out of range) and
// that integer's decimal text; an empty text leaves both empty (0 and "").
struct SerialNumber {
    qint32 picid = 0;
    QString serialNo;
};
SerialNumber ReadSerialNumber(const QString& text);
// A serial number text a photo's name can follow: a whole number from 1 to
// 9999999 (the seven digits of its P-name).
bool IsNameableSerial(const QString& text);

// The identifier of a photo added to a project that already holds photos
// (read type 1): the largest PicInfoID of tPicInfo plus 1, 1 for none, with its
// decimal text as serial number. Throws RuntimeErrorException when the engine
// refuses the query.
SerialNumber NewPhotoIdentity(sql::Database& db);

// The names the project's reference-drawing rows already hold (DraFileName of
// tPicInfoDra). Throws RuntimeErrorException when the engine refuses the query.
QStringList DrawingNamesInUse(sql::Database& db);
// The names the project's photo rows already hold (PicFileName of tPicInfo).
// Throws RuntimeErrorException when the engine refuses the query.
QStringList PhotoNamesInUse(sql::Database& db);

// Names that one import run must not give: the entries of some folders,
// listed once, names rows already hold, and every name the run gave.
// Compared without regard to letter case, as on the media the deliverables
// come from. A folder that is not there (nothing, or no folder, stands
// there) holds no name; one that could not be
// listed leaves the names unknown: Unlisted tells the user so, and the run
// gives no name.
class TakenNames {
public:
    explicit TakenNames(const QStringList& folders, const QStringList& namesInUse = {});
    bool Contains(const QString& name) const;
    void Insert(const QString& name);
    // What the user is told of the first folder that could not be listed;
    // empty when every folder was.
    const QString& Unlisted() const { return unlisted_; }

private:
    QSet<QString> taken_; // case-folded
    QString unlisted_;
};

// The D-names of one import run: the counter starts at 0 and every drawing
// takes the next number whose name is free. A name is taken when a file of
// that name stands in one of the folders (the project's PHOTO/DRA and the
// run's staging folder, listed once when the namer is made) or a drawing row
// already names it; names compare without regard to letter case, as on the
// media the deliverables come from.
class DrawingFileNamer {
public:
    explicit DrawingFileNamer(const QStringList& folders, const QStringList& namesInUse = {});

    // The next free name for a drawing whose file was read as nameRead.
    QString Next(const QString& nameRead);
    // Drawings named so far in this run, skipped numbers included.
    qint32 Counter() const { return counter_; }
    // A folder whose names could not be read (TakenNames::Unlisted).
    const QString& Unlisted() const { return taken_.Unlisted(); }

private:
    TakenNames taken_;
    qint32 counter_ = 0;
};

// The P-names of one import run, taken as the D-names are: a photo takes the
// name of its number when it is free, else the name of the next number (its
// seven digits counted on up to 9999999, never round to 0) that is free, so
// that no two photos of a run, and no photo and a file already there, share
// a file.
// What the user is told when every photo name up to P9999999 is taken: the
// add goes no further.
QString NoPhotoNameLeftText();

class PhotoFileNamer {
public:
    explicit PhotoFileNamer(const QStringList& folders, const QStringList& namesInUse = {});

    // The name for photo number whose file was read as nameRead; empty when
    // every name from the number's up to P9999999 is taken. The name is
    // taken once Claim is told it (the photo was stored).
    QString Next(qint32 number, const QString& nameRead) const;
    // The same for a photo stored as several files of one base name, one per
    // extension: the base ("P0000003") whose name is free with each of them,
    // counted on from number up to P9999999 only; empty past it.
    QString NextBase(qint32 number, const QStringList& extensions) const;
    // The first name Next tries: the name of the number's seven digits.
    static QString OwnName(qint32 number, const QString& nameRead);
    void Claim(const QString& name) { taken_.Insert(name); }
    // A folder whose names could not be read (TakenNames::Unlisted).
    const QString& Unlisted() const { return taken_.Unlisted(); }

private:
    TakenNames taken_;
};

} // namespace ob::PhotoNames
