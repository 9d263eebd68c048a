#pragma once
// The points a new project's creation passes, from the template copies to
// the move to its name: a test ends the process at one of them and looks at
// what stands. None by default.

#include <functional>

namespace ob {

enum class NewProjectStep {
    IndexCopied, // index.dt copied from its template
    PhotoCopied, // photo.dt copied from its template
    Committed,   // the construction row and the guideline record committed
    Renaming,    // just before the built folder moves to its name
    Renamed,     // the project stands at its name
};

using NewProjectSeam = std::function<void(NewProjectStep step)>;
void SetNewProjectSeam(NewProjectSeam seam);
void NewProjectStepDone(NewProjectStep step);

} // namespace ob
