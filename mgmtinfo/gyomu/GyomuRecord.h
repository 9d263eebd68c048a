#pragma once
// The design-services information of a project as its editors hold it: the
// one tGYOMU row and its child tables. The construction record's types,
// boundary texts and table routines are reused; this adds what the
// design-services tables have of their own.

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "koji/KojiRecord.h"
#include "sql/Sqlite.h"

namespace ob::mgmtinfo {

enum class GyomuEdition { Older, Newer };

struct GyomuRecord {
    bool hasRow = false;
    // Plain text columns of tGYOMU by name (the edition's column list).
    QMap<QString, QString> values;
    KojiDate GyomuBegin;
    KojiDate GyomuEnd;
    Boundary place[bsCount];
    QString GyomuNaiyo;      // stored 1-based position of the main contents
    QVector<TextPair> Addr;  // 住所コード, 住所
    // Newer edition: routes with their four lists, each list at least one
    // element. Older edition: code and name only.
    QVector<RosenInfo> Routes;
    QStringList BunyaCode;
    QStringList Keyword;
    QStringList Reserve;     // one entry per line

    QString value(const QString& column) const { return values.value(column); }
    bool operator==(const GyomuRecord&) const = default;
};

// The plain text columns of tGYOMU an edition reads and writes (dates,
// boundaries, main contents and, in the newer edition, the route-1 columns
// apart).
const QStringList& GyomuTextColumns(GyomuEdition edition);

// Degrees, minutes and seconds as stored. The newer edition keeps a sign and
// "99999999" (no particular area); the older has neither: each box is padded
// to 3/2/2 digits keeping its rightmost characters, all empty stays empty.
QString PackDms(GyomuEdition edition, const Boundary& b);
// The older edition's split: 3 + 2 + 2 characters, a missing part empty.
Boundary SplitDms(const QString& text);
Boundary SplitDms(GyomuEdition edition, const QString& text);

// The 0-based entry a stored main-contents position selects in a list of
// count entries: the stored 1-based position when it lies inside the list,
// else the first entry; -1 for an empty list.
int GyomuNaiyoIndex(const QString& stored, int count);

// The shown rows followed by the stored rows beyond the first shownCount, so
// that a form showing fewer rows than are stored loses none on saving.
QStringList KeepRowsBeyond(const QStringList& shown, const QStringList& stored, int shownCount);

struct GyomuLoadResult {
    bool ok = true;  // false: an error stopped the load half way (shown)
    GyomuRecord record;
};

// Reads the record of db (nullptr: nothing open → an empty record, ok). An
// empty tGYOMU gives business number and contractor code "0" and today's
// dates. A failure shows the database error and answers ok false with what
// was read so far.
GyomuLoadResult LoadGyomuInfo(sql::Database* db, GyomuEdition edition, const QDate& today);

// Writes the record in one transaction: the first tGYOMU row updated (or one
// added) and the edition's child tables replaced, values bound. An empty
// business number or contractor code is stored as "0". The newer edition
// derives the eight station columns from route 1; the older leaves the four
// route-information tables and the version and datum columns alone. A failure
// is rolled back and shown (the error table's text); no open database writes
// nothing and answers false.
bool SaveGyomuInfo(sql::Database* db, GyomuEdition edition, const GyomuRecord& record);

} // namespace ob::mgmtinfo
