#pragma once
// The one door that keeps control characters out of the program's text
// boxes. A key never types one, but a paste, a drop or an input method hands
// a box whatever text it carries: a tab, U+0003, U+007F or a byte-order mark
// copied from a file would otherwise be saved with the value and written
// into a management file. A box of one line takes none of them; a box of
// several lines keeps its line breaks (each a line of the value) and nothing
// else. Read-only boxes show what they are given.

#include "obcommon_ui_export.h"

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QValidator;
class QWidget;

namespace ob {

// Every text box of every window of the process, those there now and those
// made later: line edits (also of editable combo boxes and grid cells), plain
// and rich text boxes. Called once by each program's start and by the
// components whose windows may be shown by another host; a second call does
// nothing.
OBCOMMON_UI_EXPORT void RefuseControlCharactersInTextBoxes();

// The same for one box at once (the process-wide guard does this for every
// box it meets). A line edit keeps the validator it has: the refusal comes
// first, then that validator. A paste into a line edit that loses characters
// stays one undo step of its own, as every paste is.
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QLineEdit* box);

// Adds rule to what a line edit takes, typed or brought: the refusal of
// control characters first, then the validator the box had, then rule (the
// box owns it). Whatever the order the box meets the guard and its rules in,
// none replaces another.
OBCOMMON_UI_EXPORT void AddTextRule(QLineEdit* box, QValidator* rule);
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QPlainTextEdit* box);
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QTextEdit* box);

// A box shown on several lines whose value is one line: it takes no line
// break either (the Enter key is the window's own business).
OBCOMMON_UI_EXPORT void TakeNoLineBreaks(QWidget* box);

} // namespace ob
