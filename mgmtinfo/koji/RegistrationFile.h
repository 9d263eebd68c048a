#pragma once
// What the CORINS and TECRIS readers share: the bounded CP932 read of a file
// that comes from outside, their date fields, and the orderer code books.

#include <QString>
#include <QStringList>

#include <memory>

#include "RuntimeErrors.h"
#include "basRegularFile.h"
#include "master/MasterPaths.h"
#include "sql/Sqlite.h"

namespace ob::mgmtinfo {

// Registration files are a few kilobytes; anything above this is not one.
constexpr qint64 kRegistrationFileLimit = 4 * 1024 * 1024;

// How a reader's ReadFile went.
enum class RegistrationRead {
    Read,
    // Not read: the project database the orderer look-up needs is not open.
    // Its run-time error is shown.
    Unreadable,
    // Not read: the name chosen is no file to read (a folder, a FIFO or
    // device, gone since it was chosen) or the file could not be opened or
    // read. Nothing is shown: the error's description is the one sentence
    // that tells it, naming the file, for the import to show.
    NotRead,
    // Not read: what the file holds is no file of the reader's kind (no text,
    // larger than any, or not laid out as one). Nothing is shown: the import
    // tells the user so, naming the file (RegistrationFailureText).
    NotOfItsKind,
};

// The lines of the file (CR LF, LF or a lone CR end a line). A name that is
// no regular file, or a file that cannot be opened or read, is NotRead; a
// FIFO is never waited on. One larger than the limit, or holding bytes that
// are not CP932 text (a NUL among them), is NotOfItsKind. The error is set
// either way; nothing is ever written.
RegistrationRead ReadRegistrationLines(const QString& path, QStringList& lines, RuntimeError& error);

// The sentence of a NotRead file: "'<path>' はフォルダのため読み込めません。",
// "'<path>' は通常のファイルではないため読み込めません。",
// "ファイル '<path>' が見つかりません。" or "'<path>' を読み込めません。" with
// the reason (errnum: the failing call's errno).
QString RegistrationNotReadText(const QString& path, FileOpenFault fault, int errnum);

// The end of a reader's ReadFile: a successful read marks the object
// initialized, an unreadable file shows its error. Answers whether it read.
bool FinishRegistrationRead(RegistrationRead read, const RuntimeError& error, bool& initialized);

// Whether a line reads as the first line of a CORINS file: system name, file
// type and a version with a "." whose major part is a number, apart by
// commas ("CORINS,KOJI,5.0.0"). A TECRIS file holds one value a line.
bool IsCorinsHeaderLine(const QString& line);

// A run-time error of the readers, titled like every other of the system.
RuntimeError RegistrationError(int number, const QString& description = {});

// Year from characters 1-4, month 5-6, day 7-8, as "yyyy/MM/dd". A part that
// is not a number is a failure (false, error 13). A date the calendar does
// not have gives an empty text, so that no shifted period is ever imported.
bool RegistrationDate(const QString& text, QString& date, RuntimeError& error);

// A place code with its full-width digits and blanks made half-width: files
// made by hand give codes such as ２２１３８. The address look-up and the
// five-digit test read a code in this form.
QString HalfWidthPlaceCode(const QString& code);

// The four level names of an orderer and its codes in the other system.
struct OrderLevels {
    QString code[4];
    QString name[4];
};

// One read-only connection to an orderer code database for one file read,
// opened on first use, its statements prepared once. A database that cannot
// be opened answers every look-up with nothing.
class OrderCodeBook {
public:
    explicit OrderCodeBook(CodeDatabase which) : which_(which) {}
    // Level names 1-3 of levels.code (Order.dat and Order3.dat share these tables).
    void FillUpperNames(OrderLevels& levels);
    // Order.dat: level 4 name of levels.code as well.
    void FillOrder4Name(OrderLevels& levels);
    // Order3.dat: the first tOrder4 row (in code order) whose column equals
    // code. False when there is none; the columns read Null as empty.
    struct Order4Row {
        QString code[4];
        QString order4;
        bool order4Null = true;
        QString corins;
        QString tecris;
        bool tecrisNull = true;
    };
    bool FindOrder4(const char* column, const QString& code, Order4Row& row);

private:
    sql::Database* db();
    QString first(const QString& sql, const QVariantList& params);

    CodeDatabase which_;
    bool tried_ = false;
    sql::Database db_;
};

} // namespace ob::mgmtinfo
