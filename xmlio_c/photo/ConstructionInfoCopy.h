#pragma once
// The construction information between a photo database and a project
// database: the photo imports (a deliverable's PHOTO.XML, the photo
// program's data file) copy tManageInfo and its companions into tKOJI and
// its companions, and make sure a project always has its one construction
// row.
//
// Both databases are reached through one connection: the caller names the
// schema of each ("main" or the name it attached the file under), so the
// copy is part of the caller's transaction.

#include <QString>
#include <QStringList>

#include "sql/Sqlite.h"

namespace ob::photoimport {

// The text of the construction row a project gets when nothing names it.
inline const QString kNoKojiName = QStringLiteral("（工事名称なし）");

// When tKOJI of projectSchema holds no row, adds ID 1 with KojiName
// "（工事名称なし）". A failure is logged and otherwise ignored: the
// project stays usable without the row, and the editor adds one later.
void EnsureConstructionRow(sql::Database& db, const QString& projectSchema = QStringLiteral("main"));

// The table pairs of the copy, target (project) and source (photo), in order.
struct ConstructionTablePair {
    const char* target;
    const char* source;
};
extern const ConstructionTablePair kConstructionTables[10];

// Copies the construction information of photoSchema into projectSchema,
// columns matched by name (without case):
// - nothing at all when the source tManageInfo has no row (or cannot be
//   read): the project keeps what it has;
// - else each target table is emptied and receives the source rows in order;
//   tKOJI keeps one row, which a later source row overwrites;
// - a source column that is an auto-numbered integer gets the count of the
//   target's rows plus 1 (1, 2, 3 in copy order), another integer column the
//   source value as a 32-bit integer (left at its default when it is none),
//   any other column the value unchanged.
// A row that cannot be stored is left out with a text in *findings; a table
// missing on either side is passed over. True when the information was
// copied. Throws sql::SqlError only when a target cannot be emptied, which
// ends the caller's transaction.
bool CopyConstructionInfo(sql::Database& db, const QString& photoSchema, const QString& projectSchema,
                          QStringList* findings = nullptr);

} // namespace ob::photoimport
