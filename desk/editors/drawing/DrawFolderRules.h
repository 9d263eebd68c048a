#pragma once
// The sub-folders of a drawing register: their stored rows, the caption by
// register, and the duplicate rule.

#include <QString>

#include "ListEditorRows.h"

namespace ob {

// tDRAWING_S_FOLDER (order drawings, folderType 0) or tDRAWING_F_FOLDER.
QString DrawFolderTable(int folderType);
QString DrawFoldersCaption(int folderType);
// Pair history of names and summaries: '$' order, '(' completion drawings.
int DrawFolderHistoryCode(int folderType);

// Sub-folder names become folders of the deliverable, whose media may ignore
// letter case: names are the same when they differ only in ASCII letter case.
bool SameFolderName(const QString& a, const QString& b);

ListEditorRows ReadDrawFolderRows(int folderType);
// Rewrites the register's sub-folders: SubFolderID = vno = 1..n in list order.
bool SaveDrawFolderRows(int folderType, const ListEditorRows& rows);

} // namespace ob
