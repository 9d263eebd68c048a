#pragma once
// The export's save folder: it must hold nothing, the wizard's test of the
// typed folder and the proposal of page 4.
//
// A deliverable is every file under its media: whatever stands in the save
// folder (an earlier deliverable, the user's own files, a hidden file, a
// link, a folder) would be delivered beside the new files, as part of them,
// though no management file of theirs lists it. Such a folder is refused
// before anything is written; nothing of the user's is removed. So is a
// folder inside an earlier deliverable, which would then hold the new files,
// listed by none of its own.

#include <QString>
#include <QStringList>

#include <functional>

namespace ob {

namespace import {
class FolderHandle;
}

// The refusal of folder when it holds anything at all but the hidden partial
// copies a killed run left at its root (the run clears those before it
// writes). An entry of an earlier deliverable (names compared without regard
// to case, since media are read by Windows) is named, the first in sorted
// order by its real name:
//   "<folder>/<name> にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"
// for a folder that holds anything, else (a file, a link, a folder the run
// would not write into)
//   "<folder>/<name> が存在しています。\r\n保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。";
// anything else refuses the folder itself:
//   "<folder> にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"
// followed by a line naming the first entry that refused it, said to be
// hidden when its name begins with a dot. At the root of a mounted file
// system, the folders the file system keeps there (IsFileSystemOwnName)
// refuse nothing and are left as they are. "ドライブの準備ができていません。" when folder, or a folder of an
// earlier deliverable in it, cannot be listed (it is never taken for an empty
// one). A folder that is no folder, or lies below something that is none,
// is refused with what stands there named (NotAFolderRefusal). Empty when
// folder does not exist or holds nothing.
// held, when given and the folder is not refused, gets the folder opened for
// the test (not open when folder does not exist): the run writes into the
// very folder it looked at, never into whatever stands at its path later.
QString OccupiedSaveFolderRefusal(const QString& folder, import::FolderHandle* held = nullptr);
// The same refusal; when there is none, the partial copies at folder's root
// are removed through the folder held open for its test and that one listing
// (see ClearStaleCopies), and stayed gets the path of each that stays.
QString ClaimSaveFolder(const QString& folder, QStringList* stayed, import::FolderHandle* held = nullptr);
// Called with the folder once its check found it free, before the refusal
// returns: a test swaps the folder there. None by default.
using SaveFolderCheckedSeam = std::function<void(const QString& folder)>;
void SetSaveFolderCheckedSeam(SaveFolderCheckedSeam seam);

// The same sentence for one entry found standing at path where the run was to
// make it.
QString StandingEntryRefusal(const QString& path);

// Tests the typed save folder. Unless quiet, each refusal is shown (exclamation
// icon, the wizard's caption) and a missing folder is offered for creation
// (one that cannot be made is told with the reason); quiet, refusals give
// false without a word and a missing folder gives true.
// userDivide keeps a last element "PHOTO"; projectFolder (may be empty) and
// everything inside it are refused, so is a folder inside a deliverable (a
// folder above it holds an index file, or a DISKn folder holding one), and
// so is a folder that OccupiedSaveFolderRefusal refuses.
bool CheckSaveFolder(const QString& path, bool quiet, bool userDivide, const QString& projectFolder);

// Page 4's proposal when the typed folder is not acceptable. The base is the
// first of the typed folder, Documents, the home folder and the temporary
// folder that exists and neither holds anything of a deliverable nor lies
// inside one or inside projectFolder (may be empty); the temporary folder
// when none does. On a removable drive the base itself, else the first free
// of "<base>/提出データ", "<base>/提出データ1" ... "<base>/提出データ100"; when all
// exist, the first of them that is empty, else the last.
QString ProposeSaveFolder(const QString& typed, const QString& projectFolder = QString());

} // namespace ob
