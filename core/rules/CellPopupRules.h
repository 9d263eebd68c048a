#pragma once
// The cell pop-ups' number rules: when a box moves the focus on by itself, and
// the padded forms a box takes on leaving and at OK.

#include <QString>

namespace ob {

// The whole-number value of a box's text (a text that is not a number is 0).
int BoxValue(const QString& text);

// typedLength: the text length less the selected part; caret: the caret
// position; maxLength: the box's maximum length (0: none).
bool DegreesAdvance(const QString& text, int typedLength, int caret, int maxLength);
bool MinutesAdvance(const QString& text, int typedLength, int caret);
bool StationAdvance(int typedLength, int caret, int maxLength);

// Degrees on leaving the box: the magnitude converted (kind 7), zero-padded
// to three digits, a minus before a negative value; empty stays empty.
QString DegreesOnLeave(const QString& text);
// Degrees at OK: as on leaving (kind 16), the minus only when degreesLength is 4.
QString DegreesOnOk(const QString& text, int degreesLength);
// A two-part or minutes box: converted (kind 7) and zero-padded to its last
// length characters; empty stays empty, and so does every text of an
// unlimited box (length 0).
QString PaddedDigits(const QString& text, int length);

// A run of digits brought into box first (0 degrees, 1 minutes, 2 seconds)
// of the degrees pop-up in place of its whole text, as the same keys typed in
// turn would leave the boxes (each typed into from empty, moving on under
// DegreesAdvance and MinutesAdvance). ok false when the keys would not take
// it whole: a minus where none is taken, a full box, digits left after the
// seconds moved on. focus: the box the focus stands in afterwards, 3 the OK
// button.
struct CoordinateRun {
    bool ok = false;
    QString texts[3];
    int focus = 0;
};
CoordinateRun TypeCoordinateRun(const QString& run, int first, int degreesLength, bool allowMinus);

// The station pop-up's two boxes (lengths 0: no limit) as the same keys
// typed in turn from box first would leave them, each moving on under
// StationAdvance; ok false when the keys would not take the run whole (a key
// that is no digit, a minus not first in its box or where none is taken, a
// full box, digits left after the second moved on).
// focus 2: the OK button.
struct StationRun {
    bool ok = false;
    QString texts[2];
    int focus = 0;
};
StationRun TypeStationRun(const QString& run, int first, const int (&lengths)[2], bool allowMinus);

// The reference-point dialog's latitude or longitude boxes (degrees of four
// characters with a minus in front, minutes and seconds of two): whether a
// box part (0 degrees, 1 minutes, 2 seconds) keeps the focus after a key
// left text in it. Degrees move on from 9 (latitude) or 18 (longitude) up,
// minutes and seconds from 6 up; a full box always moves on.
bool ReferencePointStays(int part, const QString& text, int typedLength, int caret, bool latitude);
// A run brought into box first of one side, as the same keys typed in turn
// would leave the three boxes (see TypeCoordinateRun); focus 3: past the seconds.
CoordinateRun TypeReferencePointRun(const QString& run, int first, bool latitude);

// Keys the number boxes pass: digits (and a minus where allowed).
bool NumberKeyAllowed(QChar c, bool allowMinus);

} // namespace ob
