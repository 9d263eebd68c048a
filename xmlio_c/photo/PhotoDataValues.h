#pragma once
// The photo program's data enters the project as a copy of its data file
// (replaced, new project) or row by row from one (added). Its texts were
// typed in another program, so they pass the character rule of every stored
// value before anything reads the copy: what a value loses is told once for
// the run, by item.

#include <QString>

namespace ob::sql {
class Database;
}

namespace ob::photo {

// Takes the refused characters out of every text of the data file's copy
// open read-write on db (the run's own copy, never the user's file; the
// connection is put in defensive mode first), as of a value read from a
// file (ValueIntake::takeFromFile: the line and paragraph separators go,
// the blanks without a code of their own become U+0020, line breaks kept as
// they came), in one transaction. File names (the columns whose name ends in
// "FileName", and "PicFileOrg") stay as they are: they must match the files,
// which are judged where they are taken. The notice ("Lumetra データから使用
// できない文字を削除しました。" and a line per item, then the blanks
// changed), empty when nothing was noted or the copy is one the run refuses
// to read (its refusal is told where it is opened). Throws sql::SqlError when the copy cannot be written.
QString TakeInDataValues(sql::Database& db);

} // namespace ob::photo
