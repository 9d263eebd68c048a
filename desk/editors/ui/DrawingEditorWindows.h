#pragma once
// Enters the drawing property editors and the cell pop-ups into the editor-
// window registry; the program calls it once at start.

namespace ob {

void RegisterDrawingEditorWindows();

} // namespace ob
