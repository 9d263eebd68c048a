#pragma once
// What a replacement of a drawing file left when the program died in it:
// the marked aside folders ".~tm..." of DRAWINGS and DRAWINGF, finished as
// the drawing's row says the replacement ended (DrawingAsideMark.h).

#include <QString>
#include <QStringList>

namespace ob {

namespace sql {
class Database;
}

// Settles every marked aside folder of the two drawings folders of
// projectFolder by the row of db it names: when the row names the new file
// the old files go to the trash (recorded as coming from the drawings
// folder), else the new files and the copy go and the old ones move back.
// The folder and its mark go once settled. A folder without a mark of ours
// is left as it is. Returns what the user must be told, one line per folder
// that could not be settled (it stays, with its mark, for the next opening).
QStringList FinishDrawingAsideFolders(const QString& projectFolder, sql::Database& db);

} // namespace ob
