#include "DocumentRegister.h"

namespace ob {

DocumentRegister::~DocumentRegister() = default;

} // namespace ob
