#pragma once
// The boundary coordinates' rules below the windows: when a field moves the
// focus on by itself, the order warning and the range test of one value.

#include <QString>

#include "koji/KojiRecord.h"

namespace ob::mgmtinfo {

struct KyokaiAdvance {
    bool advance = false; // the focus goes to the next field
    QString text;         // the field's text afterwards
};
// A degrees (limit 18) or minutes and seconds (limit 6) field after a change:
// it moves on when its value reaches the limit or it is full, and a value of
// ten times the limit or more (other than 9, 99, 999, 9999) loses its first
// digit. Limit 0 or less: only fullness counts and nothing is dropped.
// selectedLength: the selected part's length; caret: the caret position.
// plain (the older design-services form): the value itself is compared, not
// its size, and no digit is dropped.
KyokaiAdvance AdvanceWhenFull(const QString& text, int selectedLength, int caret, int maxLength, int limit,
                              bool plain = false);
// The texts that wait for the next digit so that 9999 and 99 can be typed.
bool WaitsForNines(const QString& text, bool degrees);

// A run of digits (a minus in front where it starts in the degrees) brought
// into part first (0 degrees, 1 minutes, 2 seconds) of a side in place of
// its whole text, as the same keys typed in turn would leave the side: each
// box typed into from empty (a box entered selects its text, so the first key
// replaces it), moving on under AdvanceWhenFull (limits 18 and 6, plain as
// there) unless the text waits for nines (where waitsForNines). ok false when
// the keys would not take the run whole in the side's boxes: a key refused
// (a minus elsewhere, a box full that does not move on) or digits left after
// the seconds moved on.
struct BoundaryRun {
    bool ok = false;
    QString texts[3]; // the side's boxes afterwards; those before first stay empty
    int focus = 0;    // the box the focus stands in afterwards; 3: the field after the seconds
};
BoundaryRun TypeBoundaryRun(const QString& run, int first, const int (&maxLength)[3], bool waitsForNines,
                            bool plain);

// The order warning for the four sides (empty: none).
QString CheckKyokaiOrder(const Boundary (&place)[bsCount]);

// 0 when text is not numeric, 2 when its value is above limit (below it
// with below true) and not the exception, else 1.
int RangeCheck(const QString& text, int limit, int exception, bool below = false);
// The absolute value of a numeric text as text, else "".
QString AbsNumberText(const QString& text);

// The value of a field's text taken to the nearest whole number (a half goes
// to the even neighbour); ok false for a text that is no number.
qint64 KyokaiValue(const QString& text, bool* ok = nullptr);

// The four sides as "対象地域なし" sets them: 9999, 99, 99.
Boundary NoAreaBoundary();

} // namespace ob::mgmtinfo
