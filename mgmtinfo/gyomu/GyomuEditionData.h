#pragma once
// What tells the two design-services editions apart, as tables: the item
// numbers (DataID) with the page and control a jump selects, the converter
// kind and maximum of each item, the help numbers and their texts.

#include <QString>
#include <QVector>

#include "gyomu/GyomuRecord.h"

namespace ob::mgmtinfo {

// The fields of the editors. Grids and the route tab strip stand for their
// whole control.
enum class GyomuField {
    None,
    TecrisVer, GyomuNo, GyomuCode, GyomuName, AddrGrid, Begin, End,
    Land, DWDo, DWFun, DWByou, DEDo, DEFun, DEByou, DNDo, DNFun, DNByou, DSDo, DSFun, DSByou,
    PlacePSn, PlacePSm, PlacePEn, PlacePEm, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, Shisetsu,
    RosenTabs, RosenCode, Rosen, Division, KasenGrid, LRGrid, SokutenGrid, KyorihyoGrid, RosenGrid,
    OrderCode, OrderName, ChargeName, ChargeEmail, CompCode, CompName,
    Naiyo, BunyaGrid, KeywordGrid, Gaiyo, Reserve,
};

// A degrees, minutes or seconds box: side (BoundarySide) and part 0..2.
bool IsBoundaryField(GyomuField f);
int BoundarySideOf(GyomuField f);
int BoundaryPartOf(GyomuField f);
GyomuField BoundaryField(int side, int part);
// The older form's eight station and distance-mark boxes, in focus order.
bool IsStationField(GyomuField f);

// Where SetFocusPos jumps for an item number: the 1-based page and the
// control; nullptr for numbers the edition does not list.
struct GyomuFocusItem {
    int dataId;
    int tab;
    GyomuField field;
};
const GyomuFocusItem* FindGyomuFocusItem(GyomuEdition edition, int dataId);

// The converter kind and maximum length of an item number.
struct GyomuConversion {
    int dataId;
    int kind;
    int maxLength;
};
const GyomuConversion* FindGyomuConversion(GyomuEdition edition, int dataId);

// The item number a field converts by when it is left; -1 for none.
int ConversionIdOf(GyomuEdition edition, GyomuField field);

// The text converted by the item's rule through the component's converter;
// an item the edition does not list, and a conversion that fails, give the
// text back unchanged.
QString ConvertFieldText(GyomuEdition edition, const QString& text, int dataId);

// Help number of a field (0: none) and the text the label shows for it
// (string-table entry 31000+n, older 30000+n).
int GyomuHelpNumber(GyomuEdition edition, GyomuField field);
QString GyomuHelpText(GyomuEdition edition, int helpNumber);

// The tGYOMU column a plain field edits; empty for the others.
QString GyomuColumnOf(GyomuField field);

// The range check before saving: the lines of every box out of range and the
// question whether to save anyway; empty when everything passes. The newer
// edition measures degrees by their size and lets 9999 and 99 pass; the
// older reports a negative degree value.
QString CheckBoundaryRanges(GyomuEdition edition, const Boundary (&place)[bsCount]);

// A boundary box's text as leaving it makes it, converted by the box's item:
// minutes and seconds padded to two digits; newer degrees the absolute value
// in three digits behind its sign; older degrees the sign and the absolute
// value padded to the box's width of three ("-5" → "-05", which the range
// check then reports). An empty box stays empty.
QString LeaveBoundaryText(GyomuEdition edition, GyomuField field, const QString& text);

} // namespace ob::mgmtinfo
