/*
 * Enters the windows for file properties, file information, folders, serial numbers and link lists
 * into the editor-window registry, so that callers can create them by name through an interface.
 */
#include "RegisterDocumentFileEditors.h"

#include <memory>

#include "EditorWindowRegistry.h"
#include "frmEditFileProperty.h"
#include "frmEditOrgFileInfo.h"
#include "frmEditOthrsFolders.h"
#include "frmMeetDrawLinkList.h"
#include "frmMeetPhotoLinkList.h"
#include "frmMeetSerialNo.h"

namespace ob {

namespace {
template <class Window>
void Enter()
{
    // The lambda captures nothing: each call builds a new window for the owner given then.
    RegisterEditorWindow(QString::fromLatin1(Window::kFormName),
                         [](QWidget* owner) -> std::unique_ptr<IEditorWindow> { return std::make_unique<Window>(owner); });
}
} // namespace

void RegisterDocumentFileEditors()
{
    Enter<frmEditFileProperty>();
    Enter<frmEditOrgFileInfo>();
    Enter<frmEditOrgFileInfo2>();
    Enter<frmEditOrgFileInfoOthrs>();
    Enter<frmEditOthrsFolders>();
    Enter<frmMeetSerialNo>();
    Enter<frmMeetDrawLinkList>();
    Enter<frmMeetPhotoLinkList>();
}

} // namespace ob
