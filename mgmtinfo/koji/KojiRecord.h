#pragma once
// The construction information of a project as the editors hold it: the one
// tKOJI row, the work-type, address and reserve lists and the routes. Both
// editions load and save through here; what differs between them is data
// (KojiEditionData), so later editors extend the tables rather than the code.

#include <QDate>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "sql/Sqlite.h"

namespace ob::mgmtinfo {

enum class KojiEdition { Older, Newer };

// A date column: the stored text, and the date it names (invalid: not set,
// the stored text is written back unchanged).
struct KojiDate {
    QString stored;
    QDate date;
    bool operator==(const KojiDate&) const = default;
};

// Degrees, minutes and seconds of one side of the boundary.
struct Boundary {
    QString Do, Fun, Byou;
    bool operator==(const Boundary&) const = default;
};
enum BoundarySide { bsWest, bsEast, bsNorth, bsSouth, bsCount };

struct PlaceRange {
    QString Sn, Sm, En, Em;
    bool isEmpty() const { return Sn.isEmpty() && Sm.isEmpty() && En.isEmpty() && Em.isEmpty(); }
    bool operator==(const PlaceRange&) const = default;
};

struct RosenInfo {
    int ID = 0;
    QString RosenCode; // design-services routes only
    QString Rosen;
    QString RoadDivision;
    QStringList KasenCode;
    QStringList LRCode;
    QVector<PlaceRange> Sokuten;
    QVector<PlaceRange> Kyorihyo;
    bool operator==(const RosenInfo&) const = default;
};

using TextPair = QPair<QString, QString>;

struct KojiRecord {
    bool hasRow = false;
    // Plain text columns of tKOJI by name (the edition's column list).
    QMap<QString, QString> values;
    KojiDate KojiBegin;
    KojiDate KojiEnd;
    Boundary place[bsCount];
    QVector<TextPair> Kosyu; // 工種, 工法型式
    QVector<TextPair> Addr;  // 住所コード, 住所
    QStringList Reserve;     // one entry per line
    QVector<RosenInfo> Routes;

    QString value(const QString& column) const { return values.value(column); }
    bool operator==(const KojiRecord&) const = default;
};

// The plain text columns of tKOJI an edition reads and writes (dates,
// boundaries and, in the newer edition, the route-1 columns apart).
const QStringList& KojiTextColumns(KojiEdition edition);

// Boundary text of one side: "" / "99999999" / "-DDDMMSS" / "DDDMMSS".
QString KyokaiText(const Boundary& b);
Boundary SplitKyokaiText(const QString& text);

// The lines of the boundary range check (degrees above 180 or 90, minutes or
// seconds above 60), followed by the question whether to save anyway; empty
// when every field passes. Signed: degrees measured by their size, 9999 and
// 99 standing for "no area". Unsigned (the older design-services form): a
// negative degree value has a line of its own and no value is an exception.
enum class KyokaiRange { Signed, Unsigned };
QString CheckKyokaiRange(const Boundary (&place)[bsCount], KyokaiRange rule = KyokaiRange::Signed);

// Zero-filled on the left to width; a longer value is kept as it is, so no
// stored digit is ever lost. Empty stays empty.
QString PadDigits(const QString& value, int width);
// KmDigits of a RuleTypeKoji: 3 for 0, 4 for 1.
int KmDigitsOf(int ruleTypeKoji);

// A stored date: yyyyMMdd, yyyy/MM/dd or yyyy-MM-dd; anything else not set.
KojiDate ParseKojiDate(const QString& stored);
// What a date column saves: the date as yyyyMMdd, or the stored text when unset.
QString KojiDateText(const KojiDate& d);

// Reserve text (lines ended by CR LF or LF) → its lines, empty lines skipped.
QStringList ReserveLines(const QString& text);

struct KojiLoadResult {
    bool ok = true;        // false: an error stopped the load half way (shown)
    KojiRecord record;
};

// Reads the record of db (nullptr: nothing open → an empty record, ok).
// A failure shows the database error and answers ok false with what was read.
KojiLoadResult LoadKojiInfo(sql::Database* db, KojiEdition edition, const QDate& today);

// Writes the record in one transaction; kmDigits is the width of the older
// edition's kilometre numbers. A failure is rolled back and shown (the error
// table's text); no open database answers false.
bool SaveKojiInfo(sql::Database* db, KojiEdition edition, const KojiRecord& record, int kmDigits);

} // namespace ob::mgmtinfo
