#pragma once
// One note line of a photo (one row of a photo note table).

#include <QString>

namespace ob {

struct CPicInfo2Line {
    QString Note;
};

} // namespace ob
