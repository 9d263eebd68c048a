#pragma once
// The editor windows of the property grid and the file commands, as the main
// window sees them. A modal editor is created for one use, given its inputs,
// shown over its owner and read back; a modeless one is created once, held,
// placed at a cell and reports through its events. The windows themselves
// come from the editor libraries, which register a creator by form name
// (EditorWindowRegistry.h); a form without one opens nothing.

#include <QPoint>

#include <functional>

class QWidget;

namespace ob {

class IEditorWindow {
public:
    virtual ~IEditorWindow() = default;
    // The window itself (its owner is the main window).
    virtual QWidget* Widget() = 0;
};

class IModalEditor : public IEditorWindow {
public:
    // Shows the window modally over owner and returns when it has closed.
    virtual void ShowModal(QWidget* owner) = 0;
};

class IModelessEditor : public IEditorWindow {
public:
    // Size in pixels, read to place the window at its cell.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Moves the window to pos (screen pixels), shows it without blocking and
    // gives it the focus.
    virtual void ShowAt(QWidget* owner, const QPoint& pos) = 0;

    // Raised whenever the window hides, after its result event if any.
    std::function<void()> Hide;
};

} // namespace ob
