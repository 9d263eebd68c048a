// The data-check component's creation function: the one symbol the library
// exports.
#include <QApplication>
#include <QCoreApplication>

#include <cstring>

#include "ComponentFactory.h"
#include "DataCheck.h"
#include "QtDataCheckWindows.h"

namespace {

// Window processes get the real windows; logic without windows keeps the
// headless ones.
void installWindows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        ob::SetDataCheckWindowsFactory([] { return std::make_unique<ob::QtDataCheckWindows>(); });
}

} // namespace

extern "C" OB_COMPONENT_ENTRY ob::IComponent* ob_create_object(const char* className)
{
    if (!className)
        return nullptr;
    installWindows();
    if (std::strcmp(className, "DataCheck") == 0)
        return new ob::DataCheck;
    return nullptr;
}
