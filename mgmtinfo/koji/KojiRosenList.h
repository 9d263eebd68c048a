#pragma once
// The newer editor's routes in memory: the list with its count and shown
// position, the station and distance-post value texts of the route grids, and
// the left/right-bank and line codes. Widget-free, so the design-services
// editors and the registration-file import share it.

#include <QString>
#include <QVector>

#include <functional>

#include "koji/KojiRecord.h"

namespace ob::mgmtinfo {

struct LRCodeEntry {
    const char* code;
    const char* listName; // as the drop-down list shows it
    const char* name;     // as the name column shows it
};
// The left/right-bank and line codes in the order of the drop-down list.
const QVector<LRCodeEntry>& LRCodeTable();
// The name of a code read as a two-digit number (1 → 01 → 左岸); "" for any
// code outside the table.
QString LRCodeName(const QString& code);
// A code as the grid keeps it: a number written with two digits, any other
// text as it stands.
QString LRCodeText(const QString& code);

// One part zero-filled on the left to width; a negative number keeps the
// width with its "-" in place of one digit. A longer value is never cut;
// empty stays empty and a text that is no number is kept as it stands.
QString PlacePartText(const QString& part, int width);
// One side of a range as its cell shows it: number "+" plus part, or "" when
// both parts are empty.
QString PlaceSideText(const QString& number, const QString& plus, int numberWidth);

// A side as the station pop-up's answer writes it: each part zero-filled to
// its width, an empty one as zeros alone ("12" and "" → "0012+000"), so that
// the grid's leave step takes it; "" when both parts are empty.
QString AnswerSideText(const QString& number, const QString& plus, int numberWidth);

// One part of the station pop-up as it leaves its box and as OK sends it: the
// whole number read from the text (a sign and digits, nothing readable 0),
// its digits converted (class 1) and zero-filled to n characters, a negative
// one to n - 1 behind its "-". Empty, or n of 0 or less: the text unchanged.
QString SokutenPartText(const QString& text, int n);

// A stored part as the station pop-up opens with it: converted by convert
// with its leading "-" kept out of the conversion and put back, as the
// construction editor's station items take digits only and would drop it.
QString PopupPartText(const QString& part, const std::function<QString(const QString&)>& convert);

struct PlaceSide {
    QString number;
    QString plus;
};
// A side's cell text split at its first plus sign (full- or half-width), both
// parts trimmed; without one the whole text is the number.
PlaceSide SplitPlaceCell(const QString& text);

// What leaving a range grid does with one side's cell: a text longer than the
// full width (7 for stations, 6 for distance posts) replaces the stored side,
// an empty cell clears it (as Delete does), a shorter text keeps it. Answers
// whether stored changed.
bool TakePlaceCell(const QString& cell, int numberWidth, QString& number, QString& plus);

// A route as the add command makes it: empty texts and one empty entry in
// each list.
RosenInfo EmptyRosenInfo();

// The route list: only the first mRosenCount entries are routes; after the
// last one is deleted the list keeps one blank slot that does not count.
class RosenList {
public:
    QVector<RosenInfo> mRosenInfo;
    int mRosenCount = 0;
    int mRosenIndex = -1;
    const RosenInfo mEmptyRosenInfo = EmptyRosenInfo();

    // The loaded routes; every list of each route gets at least one entry.
    void Load(const QVector<RosenInfo>& routes);
    // Appends a route with the name given and answers its position.
    int Add(const QString& rosen = QString());
    // Removes route index; the routes after it move up.
    void Delete(int index);
    // The routes as saved: the first mRosenCount entries.
    QVector<RosenInfo> Routes() const { return mRosenInfo.mid(0, mRosenCount); }
    // The shown route, or nullptr when none is shown.
    RosenInfo* Shown();
};

} // namespace ob::mgmtinfo
