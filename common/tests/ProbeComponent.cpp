// A component library for the factory tests, staged in the library folder.
#include <cstring>

#include "ComponentFactory.h"
#include "ProbeComponent.h"

namespace {
class Probe : public ob::test::IProbe {
public:
    int Answer() const override { return 42; }
};
} // namespace

extern "C" OB_COMPONENT_ENTRY ob::IComponent* ob_create_object(const char* className)
{
    if (std::strcmp(className, "Probe") == 0)
        return new Probe;
    return nullptr;
}
