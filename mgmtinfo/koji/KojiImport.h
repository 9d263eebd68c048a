#pragma once
// The tables of taking a registration file into a construction-information
// editor: what each of the confirmation dialog's 20 entries offers from a
// CORINS or TECRIS record, and where an edition takes a ticked entry. The
// dialog's rows are a table, so the design-services editors show their own.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

#include "koji/CorinsFile.h"
#include "koji/KojiEditionData.h"
#include "koji/TecrisFile.h"
#include "text/ValueIntake.h"

namespace ob::sql {
class Database;
}

namespace ob::mgmtinfo {

constexpr int kImportEntryCount = 20;

// The rows of a confirmation dialog: the check-box captions by row number
// (the last row is shown on top), and whether the dialog has the header of a
// file's system name and version.
struct ImportRowTable {
    const char* objectName;
    QStringList captions;
    bool header;
};
// The construction editors' 20 entries.
const ImportRowTable& KojiImportRows();

// A place of a registration file: its address code and name apart, each
// without the blanks around it (half-width or full-width). The dialog shows
// them joined by a blank; a ticked place is taken from here, so that a blank
// the file puts before a code cannot move the code into the name.
struct ImportPlace {
    QString code;
    QString name;
};

// The dialog's contents. An entry without a value was never set (its box
// stays enabled and unticked); an empty value is offered as "no data".
struct ImportOffer {
    bool corinsHeader = false; // the header captions and values are shown
    QString systemName;
    QString systemVersion;
    QVector<std::optional<QString>> data = QVector<std::optional<QString>>(kImportEntryCount);
    // The start and end place (entries 9 and 10) of the construction editors.
    ImportPlace place[2];
    // What the file's values lost to the character rule of every stored
    // value (TakeInOffer), told once before the dialog shows them.
    ValueIntake taken;
};

// The dialog's name of a row: its check-box caption without its access key
// and colon ("工事名称(&K):" is 工事名称, "工種/工法型式 &1 :" is 工種/工法型式 1).
QString ImportRowName(const QString& caption);

// Takes the refused characters out of every value of an offer (rows named
// by their captions in rows, the places as their rows, the header as
// システム名 and バージョン) and notes them in offer.taken. A row left with
// nothing but blanks is then offered as having no data; a place keeps no
// blank around its code or name.
void TakeInOffer(ImportOffer& offer, const ImportRowTable& rows);

// A row the user ticked, with the value the dialog shows for it.
struct TickedRow {
    int row = -1;
    QString data;
};

// The check-box caption of an entry.
QString ImportEntryCaption(int entry);

// Entries of the first record of a file that has one. Entries 2 to 8 are
// looked up in Corins.dat and stay unset when it is missing or does not know
// the code.
ImportOffer CorinsOffer(const CorinsFile& file, KojiEdition edition);
ImportOffer TecrisOffer(const TecrisFile& file);

// Shown after a TECRIS import took a region code the current address list
// does not hold (TecrisFile::UnlistedRegionCode): the code stays, the user
// picks the present region. Only a code the list knows to have been changed
// (TecrisFile::UnlistedRegionChanged) is called so; any other is unknown.
// Nothing for an empty code.
void ShowUnlistedRegionNotice(const QString& code, bool changed);

// An address code is two digits of prefecture and three of municipality.
bool IsFiveDigitAddressCode(const QString& code);

// A place code of a registration file (without the blanks around it) as an
// import takes it into an address list. When its half-width form
// (HalfWidthPlaceCode) is five digits the code goes through convert, the
// field's conversion, which makes it so and tells what it changed; any
// other code is taken in its half-width form, neither cut nor closed up, and
// the user is told (ShowOddPlaceCodeNotice, for every code taken that is not
// five digits). With the automatic conversion off (mdlOB1DB) the code is
// taken as given, whole, and told so whenever it is not five digits.
QString TakePlaceCode(const QString& code, const std::function<QString(const QString&)>& convert);

// Shown after an import took place codes that are not five digits once their
// blanks are gone: the user checks them and picks the addresses. Nothing for
// no code.
void ShowOddPlaceCodeNotice(const QStringList& codes, bool corins);

// The place code of entry 9 (start) or 10 (end) of the file's first record
// when the file gives no name with it; empty otherwise.
QString CorinsNamelessPlaceCode(const CorinsFile& file, int entry);

// Shown after a CORINS import took place codes without a name: the codes
// stay, the user picks the addresses. Nothing for no code.
void ShowNamelessPlaceNotice(const QStringList& codes);

enum class ImportTargetKind { None, Text, Date, KosyuRow, AddressRow, NewRoute };

// Where a ticked entry goes: a text field converted by item, a date picker,
// a row of a list (two items: a work type split at its first blank, a place
// as the offer's code and name), or a new route named by the converted entry.
struct ImportTarget {
    ImportTargetKind kind = ImportTargetKind::None;
    KojiField field = KojiField::None;
    int item = -1;
    int item2 = -1;
};
ImportTarget ImportTargetOf(KojiEdition edition, int entry, bool fromCorins);

// A ticked entry's value converted for item as leaving its field converts
// it. What the conversion changed (a cut at the byte maximum among it) is
// added to notes, one line each, named by the entry's caption
// ("工事名称: ..."), so that the import tells what it changed as typing does.
QString ConvertImportValue(KojiEdition edition, int entry, const QString& value, int item, int kmDigits,
                           QString& notes);
// The lines of a conversion's description added to notes, each named by the
// entry's check-box caption without its access key and colon; nothing for an
// empty description. The construction and the design-services imports tell
// their changes so.
void AddImportConversionNotes(const QString& caption, const QString& description, QString& notes);

// The text before the first blank and from it on (the blank kept); false
// when the text has no blank.
bool SplitAtFirstBlank(const QString& text, QString& head, QString& rest);

// What a code table answers first for code (the query's ?1): the name a
// registration file's code stands for. Nothing without db, when the table
// has no such code, or when it cannot be read (logged under what): the row is
// then simply not offered.
std::optional<QString> CodeTableValue(sql::Database* db, const QString& sql, const QString& code, const char* what);

} // namespace ob::mgmtinfo
