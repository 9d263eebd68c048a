#pragma once
// The hint texts of the folder tree, the document list and the file list:
// each a title, a NUL character and a body with line-feed line breaks, kept
// by number as the string table holds them.

#include <QString>

namespace ob {

// The text of a hint number (40001 ... 40056); empty for an unknown number.
QString HintText(int id);

// The hint number for the selected tree node; 0 clears the hint.
int FolderHintId(const QString& nodeKey, int indexC);
int ListHintId(const QString& nodeKey, int indexC);
int FileListHintId(const QString& nodeKey, int indexC);

// Title and body of a hint text: the text before the first NUL and after it;
// a text without NUL is all title.
struct HintParts {
    QString title;
    QString body;
};
HintParts SplitHint(const QString& text);

} // namespace ob
