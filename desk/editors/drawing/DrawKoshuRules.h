#pragma once
// Target work types of drawings: the standard lists of the guideline
// editions, the project's added work types (numbered 100.. by position) and
// the renumbering of the drawings that refer to them.

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "ListEditorRows.h"

namespace ob {

inline constexpr int kMaxAddedWorkTypes = 899;

// Number ("001".."035", or "001".."025" for guideline codes 3 and 6) and name.
std::vector<std::pair<QString, QString>> StandardWorkTypes(int guidelineCode);

QString WorkTypeTable(int folderType); // tDRAWING_S_KOSYU / tDRAWING_F_KOSYU
QString DrawingTable(int folderType);  // tDRAWING_S / tDRAWING_F
int WorkTypeNoteHistoryCode(int folderType);

// The leading whole number of a text, blanks ignored; 0 when it starts with none.
int LeadingWorkTypeNumber(const QString& text);

// A drawing's TargetKosyu after a save: map takes kept old numbers to their
// new ones, deleted holds the numbers of removed added work types.
// Returns the new text, or nothing when the value stays.
std::optional<QString> RenumberedTarget(const QString& stored, bool isNull, const QHash<int, int>& map,
                                        const QSet<int>& deleted);

// tag AddKosyuID, columns number and summary, in vno order.
ListEditorRows ReadAddedWorkTypes(int folderType);
// Rewrites the added work types as 100.. by position and renumbers the
// register's drawings in the same savepoint. False (shown) when it failed.
bool SaveUserWorkTypes(int folderType, const ListEditorRows& rows);

} // namespace ob
