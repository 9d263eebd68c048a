#pragma once
// Naming patterns of the files of a deliverable. Every pattern is matched
// against the whole name, case-sensitively.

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

} // namespace ob
