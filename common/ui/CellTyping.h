#pragma once
// What a key that starts a grid cell's edit puts into the cell, for every
// grid of every program. The window system gives a key held with Ctrl a
// control character as its text (Ctrl+C U+0003, Ctrl+V U+0016, Ctrl+3 U+001B,
// Ctrl+8 U+007F) and a key held with Alt its letter: neither is typing. Such a
// key leaves the cell's text as it was, all selected, so that Ctrl+C copies it
// and Ctrl+V pastes over it as in any text box. The cell editors refuse
// control characters whatever brings them (a paste, a drop, an input method).

#include <QString>

#include "TextBoxGuard.h"
#include "obcommon_ui_export.h"

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace ob {

// The text a key types into a cell: its own text when that is printable and
// neither Ctrl, Alt nor Meta is held; else empty.
OBCOMMON_UI_EXPORT QString CellTypedText(const QKeyEvent* key);

// Enters the key that opened a cell's editor into that editor. A typed key
// replaces the cell's text with its own. Any other key leaves the text as it
// was, all selected; without Alt the key then acts in the editor as in any
// text box (Ctrl+C copies, Ctrl+V pastes over the text, Ctrl+X cuts it).
OBCOMMON_UI_EXPORT void EnterKeyIntoCellEditor(QWidget* editor, QKeyEvent* key);

// The line edit a cell editor types into: the editor itself, an editable
// combo's, or the one it hands its focus to; nullptr when there is none.
OBCOMMON_UI_EXPORT QLineEdit* CellEditorLine(QWidget* editor);

// The same for the line edits of every cell editor a view opens, from the
// moment the editor is shown.
OBCOMMON_UI_EXPORT void RefuseControlCharactersInCellEditors(QAbstractItemView* view);

} // namespace ob
