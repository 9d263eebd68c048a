#include "DrawingEditorWindows.h"

#include "EditorWindowRegistry.h"
#include "frmDrawLayers.h"

namespace ob {

namespace {
template <class W>
void enter(const char* form)
{
    RegisterEditorWindow(QString::fromLatin1(form),
                         [](QWidget* owner) -> std::unique_ptr<IEditorWindow> { return std::make_unique<W>(owner); });
}
} // namespace

void RegisterDrawingEditorWindows()
{
    enter<frmDrawLayers>(IDrawLayers::kFormName);
}

} // namespace ob
