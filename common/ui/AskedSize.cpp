#include "AskedSize.h"

namespace ob {

void AskedSizeCheck::Asked(QSize size)
{
    asked_ = size;
    short_ = QSize();
}

bool AskedSizeCheck::LookedAt(QSize real)
{
    if (!asked_.isValid() || !real.isValid()
        || (real.width() >= asked_.width() && real.height() >= asked_.height())) {
        short_ = QSize();
        return false;
    }
    if (real != short_) {
        short_ = real;
        return false;
    }
    short_ = QSize();
    return true;
}

} // namespace ob
