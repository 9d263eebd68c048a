#pragma once
// The windows of the data-check component in a window process. The settings
// dialog and the result report plug in here; until they exist the result list
// does not show.

#include "DataCheckWindows.h"

namespace ob {

class QtDataCheckWindows : public IDataCheckWindows {
public:
    bool IsForm(QObject* owner) const override;
    std::unique_ptr<IImageProbe> MakeImageProbe() override;
};

} // namespace ob
