// The XML component's creation function: the one symbol the library exports.
#include <QApplication>
#include <QCoreApplication>

#include <cstring>

#include "ComponentFactory.h"
#include "ExportDialogs.h"
#include "QtExportDialogs.h"
#include "QtDiskChangeQuestion.h"
#include "XMLCheck.h"
#include "XMLExport.h"
#include "XMLImport.h"
#include "PhotoImport.h"
#include "media/DiskChangeQuestion.h"

namespace {

// Window processes get the real dialogs; logic without windows keeps the
// headless answers.
void installDialogs()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ob::SetExportDialogs(std::make_shared<ob::QtExportDialogs>());
        ob::media::SetDiskChangeQuestion(std::make_shared<ob::media::QtDiskChangeQuestion>());
    }
}

} // namespace

extern "C" OB_COMPONENT_ENTRY ob::IComponent* ob_create_object(const char* className)
{
    if (!className)
        return nullptr;
    installDialogs();
    if (std::strcmp(className, "XMLExport") == 0)
        return new ob::XMLExport;
    if (std::strcmp(className, "XMLImport") == 0)
        return new ob::XMLImport;
    if (std::strcmp(className, "PhotoImport") == 0)
        return new ob::PhotoImport;
    if (std::strcmp(className, "XMLCheck") == 0)
        return new ob::XMLCheck;
    return nullptr;
}
