#pragma once
// The one-time take-over of the rule switches the previous major version kept
// directly in "xmlchk" into the older-edition sub-keys. It runs only when that
// version is installed; the locator says where.

#include <QString>

#include <functional>

namespace ob::mdlXMLRegConvert {

// The folder of the previous version's program as its installation records
// it, or empty. No previous version exists on this platform: the default
// answers empty. Tests install a fake.
using PreviousVersionLocator = std::function<QString()>;
void SetPreviousVersionLocator(PreviousVersionLocator locator);

void ConvertCheckSettings();

} // namespace ob::mdlXMLRegConvert
