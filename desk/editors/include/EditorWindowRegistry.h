#pragma once
// One registry of editor windows, by form name ("frmInputCalender"): the
// editor libraries register their creators at start; the main window creates
// windows only through it. A form without a creator opens nothing, and a
// command that needs it stays disabled.

#include "EditorWindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ob {

using EditorWindowCreator = std::function<std::unique_ptr<IEditorWindow>(QWidget* owner)>;

// Replaces any creator of that form; an empty creator removes it.
void RegisterEditorWindow(const QString& formName, EditorWindowCreator creator);
bool IsEditorWindowRegistered(const QString& formName);
std::unique_ptr<IEditorWindow> CreateEditorWindow(const QString& formName, QWidget* owner);
// The form names that have a creator, sorted.
QStringList RegisteredEditorWindows();

// The window of interface T under its form name; nullptr when none is
// registered or the creator made another kind of window.
template <class T>
std::unique_ptr<T> CreateEditor(QWidget* owner)
{
    std::unique_ptr<IEditorWindow> window = CreateEditorWindow(QString::fromLatin1(T::kFormName), owner);
    if (auto* typed = dynamic_cast<T*>(window.get())) {
        window.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

template <class T>
bool IsEditorRegistered()
{
    return IsEditorWindowRegistered(QString::fromLatin1(T::kFormName));
}

} // namespace ob
