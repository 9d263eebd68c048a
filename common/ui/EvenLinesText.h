#pragma once
// A read-only text box of the program's own sentences (a wizard's summary or
// findings) wraps each paragraph into lines of about even length, as the
// wrapped labels do, so that no sentence leaves its last characters alone on
// a line.

#include "obcommon_ui_export.h"

class QPlainTextEdit;

namespace ob {

// Gives the box a document of its own that lays its paragraphs out evenly;
// called before any text is set. With wholeWords a line never breaks inside
// a Japanese word either (KeepJapaneseWordsWhole); the text stays as set.
OBCOMMON_UI_EXPORT void KeepLinesEven(QPlainTextEdit* edit, bool wholeWords = false);

} // namespace ob
