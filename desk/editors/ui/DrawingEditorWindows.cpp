#include "DrawingEditorWindows.h"

#include "EditorWindowRegistry.h"
#include "frmDrawAddedZumenType.h"
#include "frmDrawCoordinateBLs.h"
#include "frmDrawCoordinateXYs.h"
#include "frmDrawFileName.h"
#include "frmDrawLayers.h"
#include "frmDrawTargetKoshus.h"
#include "frmEditDrawFolders.h"
#include "frmInputCalender.h"
#include "frmInputCoordinate.h"
#include "frmInputSokuten.h"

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
    enter<frmDrawFileName>(IDrawFileName::kFormName);
    enter<frmDrawCoordinateBLs>(IDrawCoordinateBLs::kFormName);
    enter<frmDrawCoordinateXYs>(IDrawCoordinateXYs::kFormName);
    enter<frmDrawTargetKoshus>(IDrawTargetKoshus::kFormName);
    enter<frmEditDrawFolders>(IEditDrawFolders::kFormName);
    enter<frmDrawAddedZumenType>(IDrawAddedZumenType::kFormName);
    enter<frmInputCalender>(IInputCalender::kFormName);
    enter<frmInputCoordinate>(IInputCoordinate::kFormName);
    enter<frmInputSokuten>(IInputSokuten::kFormName);
}

} // namespace ob
