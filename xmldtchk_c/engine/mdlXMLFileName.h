#pragma once
// Naming patterns of the files of a deliverable, and the shape of years and
// dates. Every pattern is matched against the whole text, case-sensitively.

#include <QString>

namespace ob {

namespace mdlXMLFileName {
bool IsZumenFileName(const QString& name);
bool IsP21FileName(const QString& name);
bool IsSpecFileName(const QString& name);
bool IsMeetFileName(const QString& name);
bool IsPlanFileName(const QString& name);
bool IsPrgFileName(const QString& name);
bool IsChkFileName(const QString& name);
bool IsFacilityFileName(const QString& name);
bool IsPhotoFileName(const QString& name);
bool IsDraFileName(const QString& name);
bool IsJpgFileName80(const QString& name);
bool IsJpgFileName254(const QString& name);
bool IsJpgTifFileName254(const QString& name);

// The pattern notation of the rules: # a digit, ? any character, * any run,
// [..] one of the listed characters or ranges; everything else itself.
bool MatchesPattern(const QString& text, const QString& pattern);
} // namespace mdlXMLFileName

namespace mdlXMLDateFormat {
bool IsYear(const QString& value);   // [12]###
bool IsDate8(const QString& value);  // [12]###[01]#[0123]#
bool IsDate10(const QString& value); // [12]###-[01]#-[0123]#
} // namespace mdlXMLDateFormat

namespace mdlChangeDate {
// Exactly eight digits yyyymmdd become yyyy-mm-dd; anything else is returned as is.
QString ChangeDate(const QString& value);
} // namespace mdlChangeDate

namespace mdlDrawType {
// "完成図面"/"発注図面" for drawing codes 1 to 3, "完成図"/"発注図" otherwise.
QString GetDrawTypeName(int standardType, bool isFinish);
} // namespace mdlDrawType

} // namespace ob
