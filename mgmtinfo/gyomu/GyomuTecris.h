#pragma once
// Taking a TECRIS or CORINS registration file into a design-services editor:
// the 21 rows of the confirmation dialog "読み込み確認", what each offers from
// the file's first record, and where a ticked row goes. The form implements
// GyomuImportTarget over its widgets; GyomuRecordImportTarget does the same
// over a record.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "gyomu/GyomuLists.h"
#include "gyomu/GyomuRecord.h"
#include "koji/CorinsFile.h"
#include "koji/KojiImport.h"
#include "koji/TecrisFile.h"

namespace ob::sql {
class Database;
}

namespace ob::mgmtinfo {

constexpr int kGyomuImportRowCount = 21;

// The dialog's rows (object name "frmTecris", no header; row 20 on top).
const ImportRowTable& GyomuImportRows();

// What a file offers: the dialog's rows and the codes that go with the
// address and the two routes, which the dialog does not show.
struct GyomuImport {
    bool corins = false;
    ImportOffer offer;
    QString areaCode;     // row 5, without the blanks around it
    QString routeCode[2]; // rows 6, 7 (CORINS: none)
    // An area code without a name: from TECRIS one the current address list
    // has no name for (a ward since reorganised,
    // TecrisFile::UnlistedRegionCode), from CORINS one the file gives with no
    // name. Row 5 offers the code itself so that it can be ticked, and a
    // ticked row 5 adds the code with no name.
    QString namelessAreaCode;
    // From TECRIS: namelessAreaCode is one the address list took out in a
    // reorganisation (TecrisFile::UnlistedRegionChanged).
    bool namelessAreaChanged = false;
};

// The first record of a file that has one (an empty offer otherwise). Every
// row is written, empty where the file or the edition has nothing, except
// row 10 (the main contents): it is written only when tecrisDb holds the
// file's main-contents code in tGyomuNaiyo, else it stays unset (empty,
// unticked, enabled). Row 20 carries the file's system version in the newer
// edition. An area code with no name in the current address list is offered
// as itself in row 5 (namelessAreaCode).
GyomuImport GyomuTecrisImport(const TecrisFile& file, GyomuEdition edition, sql::Database* tecrisDb);
// Rows 2, 3, 4, 5, 6 and 8 of the first record; every other row empty. A
// start place code with no name is offered as itself in row 5
// (namelessAreaCode).
GyomuImport GyomuCorinsImport(const CorinsFile& file);

// The single-value fields a ticked row replaces, with the editor's control.
enum class GyomuImportField {
    GyomuNo,    // txtGyomuNo
    GyomuCode,  // txtGyomuCode
    GyomuName,  // txtGyomuName
    OrderCode,  // txtOrderCode
    OrderName,  // txtOrderName
    GyomuNaiyo, // cboGyomuNaiyo: the list item of that text
    GyomuGaiyo, // txtGyomuGaiyo
    TecrisVer,  // cboTecrisVer (newer edition)
};
QString GyomuImportControlName(GyomuImportField field);

// Where the ticked rows go. Each call is one step: a value the target cannot
// take (a date its picker refuses, a main content not in its list) is left
// out by the target and the other rows still go in.
class GyomuImportTarget {
public:
    virtual ~GyomuImportTarget() = default;
    virtual void SetText(GyomuImportField field, const QString& text) = 0;
    // The begin (false) or end (true) date.
    virtual void SetDate(bool end, const QDate& date) = 0;
    // The list rules of the editor (GyomuLists.h).
    virtual void AddAddressRow(const QString& code, const QString& address) = 0;
    virtual void AddFieldCode(const QString& code) = 0;
    virtual void AddKeyword(const QString& keyword) = 0;
    // Newer edition: a new route, as the route page's add button adds one,
    // with this code and name, its tab selected. Older edition: AddRosenRow,
    // which skips a code-and-name pair already listed.
    virtual void AddRoute(const QString& code, const QString& name) = 0;
};

// Applies the ticked rows in row order, each value through the row's DataID
// of the edition (dates read as "yyyy/MM/dd"; the version unconverted). Only
// the rows the file's kind offers are applied; empty list values add nothing,
// except that the newer edition adds a route even without a name. With
// notes, what each conversion changed (a cut at the byte maximum among it) is
// added one line each, named by the row's caption ("業務名称: ..."): the
// component converter's description, so convert must be ConvertFieldText.
void ApplyGyomuImport(const GyomuImport& import, GyomuEdition edition, const QVector<TickedRow>& ticked,
                      const GyomuConvert& convert, GyomuImportTarget& target, QString* notes = nullptr);

// The same rules over a record: the main contents by its position in
// naiyoNames (a name not listed leaves it), routes of the newer edition with
// one empty element per list.
class GyomuRecordImportTarget : public GyomuImportTarget {
public:
    GyomuRecordImportTarget(GyomuRecord& record, GyomuEdition edition, QStringList naiyoNames = {});
    void SetText(GyomuImportField field, const QString& text) override;
    void SetDate(bool end, const QDate& date) override;
    void AddAddressRow(const QString& code, const QString& address) override;
    void AddFieldCode(const QString& code) override;
    void AddKeyword(const QString& keyword) override;
    void AddRoute(const QString& code, const QString& name) override;

private:
    GyomuRecord& record_;
    GyomuEdition edition_;
    QStringList naiyoNames_;
};

} // namespace ob::mgmtinfo
