#pragma once
// The per-class converters of the guidelines' value rules: each turns any
// input into text that its character class allows. The data check, the
// management-information editors and the input converter (StringCtrl) share
// them.

#include <QString>
#include <QStringList>

#include <functional>

#include "obcommon_export.h"

namespace ob {

// What a conversion changed, so that the user can be told in Japanese.
struct OBCOMMON_EXPORT ConversionLog {
    QStringList replaced;  // "①→(1)"
    QStringList widened;   // "ｶﾞ→ガ"
    QStringList narrowed;  // "１→1"
    QStringList upcased;   // "a→A"
    QStringList dropped;   // "≒"
    QStringList noCode;    // characters written as 〓
    QStringList spaced;    // blanks such as U+00A0 taken as U+0020
    int truncatedAt = 0;   // the maximum length in bytes when text was cut off

    bool empty() const;
    // Japanese text, one line per kind of change; empty when nothing changed.
    QString description() const;

    void addReplaced(const QString& from, const QString& to);
    void addWidened(const QString& from, const QString& to);
    void addNarrowed(const QString& from, const QString& to);
    void addUpcased(const QString& from, const QString& to);
    void addDropped(const QString& ch);
    void addNoCode(const QString& ch);
    void addSpaced(const QString& ch);
};

// Line-end replacements of the free-text classes (empty: line ends are dropped).
struct LineEndReplacement {
    QString cr;
    QString lf;
};

namespace TextConverters {

// Classes 1, 2, 3 and 8: maxLength counts characters (all half-width), 0 = no limit.
OBCOMMON_EXPORT QString ConvertNumeric(const QString& value, int maxLength, ConversionLog* log = nullptr);
OBCOMMON_EXPORT QString ConvertUpperAscii(const QString& value, int maxLength, ConversionLog* log = nullptr);
OBCOMMON_EXPORT QString ConvertAscii(const QString& value, int maxLength, ConversionLog* log = nullptr);
OBCOMMON_EXPORT QString ConvertFileName(const QString& value, int maxLength, ConversionLog* log = nullptr);
// Classes 4, 5 and 6: maxLength counts CP932 bytes; a character that would
// cross it is removed whole.
OBCOMMON_EXPORT QString ConvertFullWidth(const QString& value, int maxLength, ConversionLog* log = nullptr);
OBCOMMON_EXPORT QString ConvertTextUpper(const QString& value, int maxLength, const LineEndReplacement& lineEnds = {},
                                         ConversionLog* log = nullptr);
OBCOMMON_EXPORT QString ConvertText(const QString& value, int maxLength, const LineEndReplacement& lineEnds = {},
                                    ConversionLog* log = nullptr);
// Class 7: maxLength counts characters; leading and trailing blanks are removed.
OBCOMMON_EXPORT QString ConvertFullWidthName(const QString& value, int maxLength, ConversionLog* log = nullptr);

// The half-width filter behind classes 1, 2, 3 and 8: every character is
// narrowed (and upper-cased when asked), then kept when `allowed` accepts it
// given the result so far; maxLength counts characters, 0 = no limit.
using HalfWidthRule = std::function<bool(char32_t ch, const QString& soFar)>;
OBCOMMON_EXPORT QString ConvertHalfWidth(const QString& value, int maxLength, bool upper,
                                         const HalfWidthRule& allowed, ConversionLog* log = nullptr);

// Cuts text to at most maxBytes CP932 bytes without splitting a character
// (0 = no limit).
OBCOMMON_EXPORT QString CutToBytes(const QString& text, int maxBytes, ConversionLog* log = nullptr);

} // namespace TextConverters
} // namespace ob
