#pragma once
// Where a test meets the replacement of a drawing's file (mdlRuleDrawing::
// SetDrawingFile): its aside folder made and locked (no mark yet), the old
// files moved aside, the new ones placed, the row updated (not yet
// committed), the commit made (the old files not yet in the trash). None by
// default.

#include <functional>

namespace ob {

enum class DrawingFileStep { AsideMade, AsideMoved, Placed, Updated, Committed };
using DrawingFileSeam = std::function<void(DrawingFileStep step)>;
void SetDrawingFileSeam(DrawingFileSeam seam);
// Called by the register at each step.
void ReachDrawingFileStep(DrawingFileStep step);

} // namespace ob
