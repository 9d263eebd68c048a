#pragma once
// The proposed name of the spreadsheet list of submitted files: "提出ファイル一覧.xlsx"
// in the project folder, else "提出ファイル一覧1.xlsx", 2, … the first that is free.

#include <QString>

namespace ob {

QString ProposedSubmittedListName(const QString& projectFolder);

} // namespace ob
