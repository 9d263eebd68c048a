#pragma once
// The interface of the factory tests' component library. Declared in the header
// both sides include, with default visibility, as every component interface is.
#include "ComponentFactory.h"

namespace ob::test {
class OB_INTERFACE IProbe : public IComponent {
public:
    virtual int Answer() const = 0;
};
} // namespace ob::test
