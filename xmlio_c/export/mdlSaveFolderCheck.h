#pragma once
// The export's save folder: what may already stand in it, the wizard's test
// of the typed folder and the proposal of page 4.
//
// A deliverable is every file under its media: whatever stands in the save
// folder under a name the export writes (the index file with its DTD and
// stylesheet, the extension files, a category folder that holds anything or
// is named in another case than the run writes it, a DISKn medium folder)
// would be delivered beside the new files, as part of them, though no
// management file of theirs lists it. Such a folder is
// refused before anything is written; nothing of the user's is removed.

#include <QString>

namespace ob {

// The refusal of folder when it holds anything the export would write or
// that would stand beside it in the deliverable, names compared without
// regard to case (media are read by Windows): the real name of the first such
// entry in sorted order, as
//   "<folder>/<name> にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"
// for a folder that holds anything, else (a file, a link, an empty folder the
// run would not write into)
//   "<folder>/<name> が存在しています。\r\n保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。";
// "ドライブの準備ができていません。" when folder, or such a folder in it, cannot
// be opened (it is never taken for an empty one). Empty when folder does not
// exist or holds none of them.
QString OccupiedSaveFolderRefusal(const QString& folder);
// The same sentence for one entry found standing at path where the run was to
// make it.
QString StandingEntryRefusal(const QString& path);

// Tests the typed save folder. Unless quiet, each refusal is shown (exclamation
// icon, the wizard's caption) and a missing folder is offered for creation
// (one that cannot be made is told with the reason); quiet, refusals give
// false without a word and a missing folder gives true.
// userDivide keeps a last element "PHOTO"; projectFolder (may be empty) and
// everything inside it are refused, and so is a folder that
// OccupiedSaveFolderRefusal refuses.
bool CheckSaveFolder(const QString& path, bool quiet, bool userDivide, const QString& projectFolder);

// Page 4's proposal when the typed folder is not acceptable: the first
// existing of the typed folder, Documents, the home folder and the temporary
// folder; on a removable drive that folder itself, else the first free of
// "<base>/提出データ", "<base>/提出データ1" ... "<base>/提出データ100"; when all
// exist, the first of them that holds nothing of a deliverable, else the last.
QString ProposeSaveFolder(const QString& typed);

} // namespace ob
