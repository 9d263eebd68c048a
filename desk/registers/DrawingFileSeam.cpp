#include "DrawingFileSeam.h"

#include <utility>

namespace ob {

namespace {

DrawingFileSeam& Seam()
{
    static DrawingFileSeam seam;
    return seam;
}

} // namespace

void SetDrawingFileSeam(DrawingFileSeam seam)
{
    Seam() = std::move(seam);
}

void ReachDrawingFileStep(DrawingFileStep step)
{
    if (Seam())
        Seam()(step);
}

} // namespace ob
