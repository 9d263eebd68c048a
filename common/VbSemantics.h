#pragma once
// The few Visual Basic conversions the logic relies on, with VB's results.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "obcommon_export.h"

namespace ob {

// The number a text begins with: blanks, tabs and line feeds are skipped
// wherever they stand; an optional sign, digits, one point and an exponent
// (E or D); "&H" and "&O" give hexadecimal and octal numbers. 0 when none.
OBCOMMON_EXPORT double Val(const QString& text);

// To a 32-bit integer with halves rounded to the even neighbour (2.5 → 2,
// 3.5 → 4). *ok is false (and the result 0) on overflow or for a text that is
// not a number.
OBCOMMON_EXPORT qint32 CLng(double value, bool* ok = nullptr);
OBCOMMON_EXPORT qint32 CLng(const QString& text, bool* ok = nullptr);

// A whole text that is a number (sign, digits with thousands separators, point,
// exponent, full-width forms allowed); the value in *value.
OBCOMMON_EXPORT bool IsNumeric(const QString& text, double* value = nullptr);

// A date and/or time the text stands for: "yyyy/m/d", "yyyy-m-d", "yyyy.m.d",
// "yyyy年m月d日", each optionally followed by "h:mm" or "h:mm:ss", or a time
// alone (on 1899-12-30); full-width digits and signs count as their ASCII forms.
// Invalid when the text is none of these or not a real date.
OBCOMMON_EXPORT QDateTime CDate(const QString& text);
OBCOMMON_EXPORT bool IsDate(const QString& text);

// VB's Format for the patterns in use: numbers with "0", "00", "000", "#,##0",
// "#,###", "0.0", "0.00" (halves away from zero), dates with "yyyy-mm-dd",
// "yyyymmdd", "yyyy/mm/dd" and the other y m d h n s letters ("m" after an hour
// is the minute). A date pattern takes a QDate, a QDateTime or a text that
// IsDate accepts; a number pattern takes a number or a numeric text. Any other
// value comes back as its own text.
OBCOMMON_EXPORT QString Format(const QVariant& value, const QString& pattern);

// True for a variant holding an integer of any width (VB's Byte/Integer/Long).
OBCOMMON_EXPORT bool IsWholeNumberValue(const QVariant& value);

} // namespace ob
